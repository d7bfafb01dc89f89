#pragma once
// Collects the log entries written while it lives and keeps them off standard error.

#include "engine/base/Log.h"

#include <algorithm>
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
            m_entries.push_back({type, std::string(message)});
        });
    }
    ~LogCapture() {
        Engine::Log::RemoveListener(m_id);
        Engine::Log::SetSink({});
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }

    bool Contains(Engine::LogType type, const std::string& text) const {
        return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
            return e.type == type && e.message.find(text) != std::string::npos;
        });
    }
    std::size_t Count(Engine::LogType type) const {
        return static_cast<std::size_t>(std::count_if(
            m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.type == type; }));
    }

private:
    std::vector<Entry> m_entries;
    Engine::Log::ListenerId m_id = 0;
};

} // namespace TestSupport
