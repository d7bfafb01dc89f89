#pragma once
// The observer list shared by subjects and reactive properties.
//
// Copy-on-write: subscribing or detaching builds a new immutable list, and a
// delivery walks the list that was current when it began, skipping entries
// detached since. So an observer added during a delivery first hears the next
// value, and one detached during a delivery hears nothing more, even later in
// the same pass. A delivery allocates nothing.

#include "engine/rx/Disposable.h"
#include "engine/rx/Observer.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace Rx::detail {

template <class T>
class ObserverList {
public:
    struct Entry {
        explicit Entry(Observer<T> o) : observer(std::move(o)) {}
        Observer<T> observer;
        bool detached = false;
    };

    bool Empty() const { return !m_entries; }

    std::shared_ptr<Entry> Add(Observer<T> observer) {
        auto entry = std::make_shared<Entry>(std::move(observer));
        auto next = std::make_shared<List>();
        if (m_entries) {
            next->reserve(m_entries->size() + 1);
            *next = *m_entries;
        }
        next->push_back(entry);
        m_entries = std::move(next);
        return entry;
    }

    void Remove(const std::shared_ptr<Entry>& entry) {
        if (entry->detached) {
            return;
        }
        entry->detached = true;
        if (!m_entries) {
            return;
        }
        auto at = std::find(m_entries->begin(), m_entries->end(), entry);
        if (at == m_entries->end()) {
            return;
        }
        if (m_entries->size() == 1) {
            m_entries.reset();
            return;
        }
        auto next = std::make_shared<List>();
        next->reserve(m_entries->size() - 1);
        for (const auto& other : *m_entries) {
            if (other != entry) {
                next->push_back(other);
            }
        }
        m_entries = std::move(next);
    }

    // Delivers to every attached observer in subscription order. An observer
    // whose chain throws is detached first and then told the error.
    void Next(const T& value) {
        const std::shared_ptr<const List> entries = m_entries;
        if (!entries) {
            return;
        }
        for (const auto& entry : *entries) {
            if (entry->detached) {
                continue;
            }
            if (std::exception_ptr error = TryNext(entry->observer, value)) {
                Remove(entry);
                DeliverError(entry->observer, std::move(error));
            }
        }
    }

    // Detaches every observer, then tells each one the end.
    void Complete() {
        const std::shared_ptr<const List> entries = std::exchange(m_entries, nullptr);
        if (!entries) {
            return;
        }
        for (const auto& entry : *entries) {
            entry->detached = true;
        }
        for (const auto& entry : *entries) {
            DeliverCompleted(entry->observer);
        }
    }

    void Error(const std::exception_ptr& error) {
        const std::shared_ptr<const List> entries = std::exchange(m_entries, nullptr);
        if (!entries) {
            return;
        }
        for (const auto& entry : *entries) {
            entry->detached = true;
        }
        for (const auto& entry : *entries) {
            DeliverError(entry->observer, error);
        }
    }

    // Detaches every observer without telling them anything.
    void Clear() {
        const std::shared_ptr<const List> entries = std::exchange(m_entries, nullptr);
        if (!entries) {
            return;
        }
        for (const auto& entry : *entries) {
            entry->detached = true;
        }
    }

    // The subscription handle of one entry. It holds the list and the entry
    // weakly: disposing it after the owner has gone, or after the entry was
    // detached by completion, does nothing.
    static Disposable Handle(const std::shared_ptr<ObserverList>& list, const std::shared_ptr<Entry>& entry) {
        return Disposable([list = std::weak_ptr<ObserverList>(list), entry = std::weak_ptr<Entry>(entry)] {
            auto liveEntry = entry.lock();
            if (!liveEntry) {
                return;
            }
            if (auto liveList = list.lock()) {
                liveList->Remove(liveEntry);
            } else {
                liveEntry->detached = true;
            }
        });
    }

private:
    using List = std::vector<std::shared_ptr<Entry>>;
    std::shared_ptr<const List> m_entries;
};

} // namespace Rx::detail
