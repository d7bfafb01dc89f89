#pragma once
// The modal system: opens dialogs over the open ones and finds the open ones.
// Registered app-wide (App::Locator) under this interface.
//
// A dialog is listed from the moment Open returns until its closing animation
// has ended (or IClearable::Clear removed it). Classes match exactly: a dialog
// of a subclass of T is not a T here.

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Modal/Parameters.h"

#include "engine/core/Handle.h"

#include <memory>
#include <typeinfo>

namespace Quarn::Common::Modal {

class IModalSystem {
public:
    virtual ~IModalSystem() = default;

    // Opens the dialog the parameters describe (its object template, on its canvas
    // layer) on top of the open dialogs; plays the opening sound when iIsSe. The
    // dialog exists as soon as this returns. A template path that names no
    // template throws, and nothing is opened.
    virtual void Open(std::shared_ptr<Parameters> parameters, bool iIsSe = true) = 0;

    // Whether an open dialog's run-time class is exactly T.
    template <class T>
    bool Exists() {
        return Exists(typeid(T));
    }
    virtual bool Exists(const std::type_info& type) = 0;

    // Whether any dialog is open (closing ones included).
    virtual bool Any() = 0;

    // The most recently opened dialog whose run-time class is exactly T, or null.
    template <class T>
    Engine::Handle<T> GetModal() {
        return Engine::HandleCast<T>(GetModal(typeid(T)));
    }

    // The same by run-time class; what GetModal<T> asks.
    virtual Engine::Handle<ModalBase> GetModal(const std::type_info& type) = 0;
};

} // namespace Quarn::Common::Modal
