#pragma once
// The client's fixed facts: the reference canvas of the interface (landscape)
// and the production flag, the report of build and device facts for support,
// and the application's facts the platform reports (name, version).

#include <string>
#include <string_view>

namespace App {

class ConfigApp {
public:
    ConfigApp() = delete;

    static constexpr float CANVAS_WIDTH = 1334.0f;
    static constexpr float CANVAS_HEIGHT = 750.0f;
    static constexpr bool ProductionBuild = true;

    // The application's name as the device shows it (the title of its notifications).
    static constexpr std::string_view ProductName = "quarn";

    // Gives the platform the application's name and the version of the build's
    // settings. Run once at start-up, after the settings are installed.
    static void ConfigureApplication();

    // The build and device report: a heading, the application version, the
    // build id, the build type, the game server's address, then the 19 facts
    // of the device, one "name: value" a line.
    static std::string GetSystemInfo();
};

} // namespace App
