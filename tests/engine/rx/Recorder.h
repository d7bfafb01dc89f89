/*
 * Turns stream callbacks into plain fields that a test can compare after publishing.
 */
#pragma once
// Records what a stream tells one observer.

#include "engine/rx/Observable.h"

#include <exception>
#include <string>
#include <vector>

namespace RxTest {

template <class T>
struct Recorder {
    std::vector<T> values;
    int completions = 0;
    std::exception_ptr error;

    Rx::Observer<T> AsObserver() {
        // The callbacks capture this, so the recorder must neither move nor die while a stream can
        // still call it.
        return Rx::Observer<T>([this](const T& v) { values.push_back(v); }, [this](std::exception_ptr e) { error = e; },
                               [this] { ++completions; });
    }
    Rx::Disposable SubscribeTo(const Rx::Observable<T>& stream) { return stream.Subscribe(AsObserver()); }

    std::string ErrorMessage() const {
        if (!error) {
            return {};
        }
        // An exception_ptr can only be read by rethrowing it; "?" marks anything not derived from
        // std::exception.
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
            return "?";
        }
    }
};

} // namespace RxTest
