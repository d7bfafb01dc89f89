/*
 * Replaces the log's sink with one that drops its input and adds a listener that stores each
 * entry. The constructor and destructor bracket the capture, and the queries in between read the
 * stored entries under the listener's mutex.
 */
#pragma once
// Collects the log entries written while it lives and keeps them off standard error.
// Entries may arrive from any thread; readers get copies taken under the lock.

#include "engine/base/Log.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

class LogCapture {
public:
    struct Entry {
        Engine::LogType type;
        std::string message;
    };

    LogCapture() {
        Engine::Log::SetSink([](Engine::LogType, std::string_view) {});
        m_id = Engine::Log::AddListener([this](Engine::LogType type, std::string_view message) {
            // The text is copied before the lock is taken, which keeps the locked part short; the
            // view itself is not kept.
            Entry entry{type, std::string(message)};
            const std::lock_guard lock(m_mutex);
            m_entries.push_back(std::move(entry));
        });
    }
    ~LogCapture() {
        // The listener writes into this object, so it has to be unregistered before the members
        // go.
        Engine::Log::RemoveListener(m_id);
        Engine::Log::SetSink({});
    }
    // The registered listener holds this object's address, so a copy would not be the one
    // receiving entries.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const {
        const std::lock_guard lock(m_mutex);
        return m_entries;
    }
    void Clear() {
        const std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

    bool Contains(Engine::LogType type, const std::string& text) const {
        const std::lock_guard lock(m_mutex);
        return std::any_of(m_entries.begin(), m_entries.end(),
                           [&](const Entry& e) { return e.type == type && e.message.find(text) != std::string::npos; });
    }
    std::size_t Count(Engine::LogType type) const {
        const std::lock_guard lock(m_mutex);
        return static_cast<std::size_t>(
            std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.type == type; }));
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    Engine::Log::ListenerId m_id = 0;
};

} // namespace TestSupport
