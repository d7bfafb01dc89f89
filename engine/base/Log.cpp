/*
 * Each entry ends up in one write routine, which copies the sink and the listeners out of
 * mutex-guarded state and then calls them on the writing thread with the lock released. The on/off
 * switch is an atomic outside that state, so an entry dropped while the log is off takes no lock.
 * Changes to the sink or listeners take the same mutex and show from the next copy on.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace Engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<Log::ListenerId, Log::Listener>> listeners;
    Log::Sink sink;
    // Ids count up and are not reused after a removal, so a stale id cannot remove a later
    // listener.
    Log::ListenerId nextId = 1;
};

// Made on the first call, so a static initialiser elsewhere can log before this file's own statics
// are set up.
LogState& State() {
    static LogState state;
    return state;
}

std::atomic<bool> g_enabled{true};

void WriteToStandardError(LogType type, std::string_view message) {
    // The precision bounds the read, since a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()), message.data());
}

} // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
    case LogType::Log:
        return "Log";
    case LogType::Warning:
        return "Warning";
    case LogType::Error:
        return "Error";
    case LogType::Exception:
        return "Exception";
    case LogType::Assert:
        return "Assert";
    }
    return "Log";
}

void Log::Info(std::string_view message) { Write(LogType::Log, message); }
void Log::Warning(std::string_view message) { Write(LogType::Warning, message); }
void Log::Error(std::string_view message) { Write(LogType::Error, message); }
void Log::Assert(std::string_view message) { Write(LogType::Assert, message); }
void Log::Exception(const std::exception& error) { Write(LogType::Exception, error.what()); }

void Log::Write(LogType type, std::string_view message) {
    if (!g_enabled.load(std::memory_order_relaxed)) {
        return;
    }
    auto& state = State();
    Sink sink;
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(state.mutex);
        sink = state.sink;
        listeners.reserve(state.listeners.size());
        // Copies, not references: a listener removed after this point still receives this entry.
        for (auto& entry : state.listeners) {
            listeners.push_back(entry.second);
        }
    }
    // Called outside the lock so a listener may log or add listeners itself.
    if (sink) {
        sink(type, message);
    } else {
        WriteToStandardError(type, message);
    }
    for (auto& listener : listeners) {
        listener(type, message);
    }
}

void Log::SetEnabled(bool enabled) { g_enabled.store(enabled, std::memory_order_relaxed); }
bool Log::Enabled() { return g_enabled.load(std::memory_order_relaxed); }

Log::ListenerId Log::AddListener(Listener listener) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    const ListenerId id = state.nextId++;
    state.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(ListenerId id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.listeners, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetSink(Sink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sink = std::move(sink);
}

} // namespace Engine
