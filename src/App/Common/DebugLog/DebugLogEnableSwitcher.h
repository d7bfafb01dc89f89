#pragma once
// The log switch run before the first scene loads: the engine logger stays on
// in development builds and is turned off in release builds.

namespace Quarn::Application::Common {

class DebugLogEnableSwitcher {
public:
    DebugLogEnableSwitcher() = delete;

    // The build's development flag; the one place the client reads it for logging.
    static constexpr bool IsLogEnable = QUARN_DEVELOPMENT_BUILD != 0;

    // Sets the engine logger's switch to IsLogEnable.
    static void Initialize();
};

} // namespace Quarn::Application::Common
