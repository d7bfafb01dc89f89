#pragma once
// The engine log. Every entry has a type and a text; entries go to the sink
// (standard error unless replaced) and to every listener, in the order listeners
// were added. Safe to call from any thread; listeners run on the calling thread.

#include "engine/base/Format.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogType { Log, Warning, Error, Exception, Assert };

const char* LogTypeName(LogType type);

class Log {
public:
    using Listener = std::function<void(LogType type, std::string_view message)>;
    using Sink = std::function<void(LogType type, std::string_view message)>;
    using ListenerId = std::uint64_t;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(const std::exception& error);
    static void Assert(std::string_view message);
    static void Write(LogType type, std::string_view message);

    // The entry text made by the composite formatter (Format.h); a bad format
    // throws FormatException, as formatting elsewhere does. Nothing is formatted
    // while the logger is off.
    template <typename... Args>
    static void InfoFormat(std::string_view format, const Args&... args) {
        WriteFormat(LogType::Log, format, args...);
    }
    template <typename... Args>
    static void WarningFormat(std::string_view format, const Args&... args) {
        WriteFormat(LogType::Warning, format, args...);
    }
    template <typename... Args>
    static void ErrorFormat(std::string_view format, const Args&... args) {
        WriteFormat(LogType::Error, format, args...);
    }
    template <typename... Args>
    static void WriteFormat(LogType type, std::string_view format, const Args&... args) {
        if (Enabled()) {
            Write(type, Engine::Format(format, args...));
        }
    }

    // The logger switch: while off, entries are dropped before the sink and the
    // listeners see them. On by default.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // A listener sees every entry written while the logger is on; forwarding
    // errors to a crash reporter and on-screen log views hang off this.
    static ListenerId AddListener(Listener listener);
    static void RemoveListener(ListenerId id);

    // Replaces where entries are printed; an empty sink restores standard error.
    static void SetSink(Sink sink);
};

} // namespace Engine
