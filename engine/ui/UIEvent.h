#pragma once
// The event of a widget (a button's click, a toggle's or slider's value).
//
// Two kinds of listeners: those the object template sets up when it builds
// the widget (AddPersistentListener, the template's own wiring) and those code
// adds at run time (AddListener). RemoveAllListeners drops only the latter, so
// a screen that re-initialises a widget does not lose what its template wired.
// Invoke calls the template's listeners, then code's, each in the order added,
// from a snapshot: a listener added or removed during a call takes effect with
// the next Invoke. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    ListenerId AddListener(Listener listener) { return Add(m_listeners, std::move(listener)); }
    void RemoveListener(ListenerId id) {
        std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }

    ListenerId AddPersistentListener(Listener listener) { return Add(m_persistent, std::move(listener)); }
    std::size_t GetPersistentEventCount() const noexcept { return m_persistent.size(); }
    std::size_t GetListenerCount() const noexcept { return m_listeners.size(); }

    void Invoke(Args... args) const {
        if (m_persistent.empty() && m_listeners.empty()) {
            return;
        }
        std::vector<Entry> snapshot = m_persistent;
        snapshot.insert(snapshot.end(), m_listeners.begin(), m_listeners.end());
        for (const Entry& entry : snapshot) {
            entry.listener(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    ListenerId Add(std::vector<Entry>& list, Listener listener) {
        if (!listener) {
            return 0;
        }
        const ListenerId id = ++m_nextId;
        list.push_back(Entry{id, std::move(listener)});
        return id;
    }

    std::vector<Entry> m_persistent;
    std::vector<Entry> m_listeners;
    ListenerId m_nextId = 0;
};

} // namespace Engine
