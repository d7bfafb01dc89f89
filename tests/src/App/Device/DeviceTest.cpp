/*
 * Checks how the client describes and adapts to its device: the build's revision, the system
 * report, the safe-area rates and the screen resolution. Several tests first set engine-wide
 * state, such as the version, the device facts or the resolution, and then read back what the code
 * derives from it. That setup has to come before the call under test.
 */
#include "src/App/Device/BuildResources.h"
#include "src/App/Device/ConfigApp.h"
#include "src/App/Device/SafeAreaScaleData.h"
#include "src/App/Device/ScreenScale.h"
#include "src/App/Settings/Settings.h"
#include "tests/support/TestSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/Application.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using App::BuildResources;

TEST(BuildResources, ThePrettyRevisionIsAHashAndAtMostEightCharacters) {
    Engine::Application::SetVersion("1.0.0");
    struct Case {
        std::optional<std::string_view> manifest;
        const char* pretty;
    };
    // The pretty form is "#" and up to eight characters of the id: "abc" stays whole, and the
    // 40-digit id is cut to "#01234567". A manifest without the id, no manifest and text that is
    // not JSON all leave the bare "#".
    for (const Case& c : {Case{R"({"scmCommitId":"abc"})", "#abc"},
                          Case{R"({"scmCommitId":"0123456789abcdef0123456789abcdef01234567"})", "#01234567"},
                          Case{R"({"scmBranch":"main"})", "#"}, Case{std::nullopt, "#"}, Case{"not json", "#"}}) {
        const BuildResources build(c.manifest);
        EXPECT_EQ(build.getPrettyCommitId(), c.pretty) << c.manifest.value_or("(none)");
        EXPECT_EQ(build.getBuildInfoDescription(), std::string("Version: 1.0.0-") + c.pretty);
    }
    // Without an id the optional is empty; only the pretty form puts a "#" in its place.
    EXPECT_FALSE(BuildResources(std::nullopt).getCommitId());
    EXPECT_EQ(BuildResources(R"({"scmCommitId":"abc"})").getCommitId(), "abc");
    EXPECT_EQ(BuildResources(std::nullopt).getBuildTypeDescription(), "release");
}

TEST(BuildResources, TheBuildWritesItsRevisionIntoTheClient) {
    const BuildResources build;
    // The manifest must exist even in a build without a revision; only the id inside it may be
    // missing.
    ASSERT_TRUE(build.GetCloudBuildManifest());
    const std::string revision = build.getCommitId().value_or("");
    // A checkout's revision: 40 hexadecimal digits (a build outside one has none).
    if (!revision.empty()) {
        EXPECT_EQ(revision.size(), 40u);
        EXPECT_EQ(revision.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
}

TEST(ConfigApp, TheSystemReportListsTheBuildTheServerAndNineteenDeviceFacts) {
    App::Settings::Install(TestSupport::BuildSettingsWith({}));
    App::ConfigApp::ConfigureApplication();
    Engine::DeviceInfo device;
    device.operatingSystem = "Android OS 14";
    device.deviceUniqueIdentifier = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
    device.deviceType = Engine::DeviceType::Handheld;
    device.graphicsMultiThreaded = true;
    device.systemMemorySize = 7623;
    Engine::Application::SetDevice(device);

    const std::string info = App::ConfigApp::GetSystemInfo();
    // The expected start stops at "#", because the revision after it differs from build to build.
    EXPECT_EQ(info.rfind("\n--- ビルド & デバイス情報 ---\n\napplication version: 1.0.0\nbuildId: 1.0.0-#", 0), 0u)
        << info;
    EXPECT_NE(info.find("\nbuildType: release\nserver: https://api.quarn.example\noperatingSystem: Android OS 14\n"),
              std::string::npos)
        << info;
    EXPECT_NE(info.find("\ndeviceType: Handheld\ndeviceUniqueIdentifier: 0f1e2d3c4b5a69788796a5b4c3d2e1f0\n"),
              std::string::npos);
    EXPECT_NE(info.find("\ngraphicsMultiThreaded: True\n"), std::string::npos);
    // "systemMemorySize: 7623" is 22 characters long, so this also shows that the report ends
    // without a line break.
    EXPECT_EQ(info.substr(info.size() - 22), "systemMemorySize: 7623");
    std::istringstream lines(info.substr(info.find("operatingSystem")));
    int facts = 0;
    for (std::string line; std::getline(lines, line);) ++facts;
    EXPECT_EQ(facts, 19);
    App::Settings::Uninstall();
}

TEST(SafeAreaScaleData, RatesAreReportedOnlyOnceSetAndTheSmallerPanelRateWins) {
    // Holds only while nothing else in the process has created the instance.
    EXPECT_EQ(SafeAreaScaleData::Instance(), nullptr);
    SafeAreaScaleData& store = SafeAreaScaleData::CreateInstance();
    EXPECT_EQ(SafeAreaScaleData::Instance(), &store);
    EXPECT_FALSE(store.IsChangedScale());
    // Equal products: the y rate.
    store.SetScaleRate({1334, 750}, {1200, 700}, {1.0f, 2.0f}, {0.8f, 0.4f});
    EXPECT_TRUE(store.IsChangedScale());
    // 1.0 * 0.8 and 2.0 * 0.4 are both 0.8, and the tie goes to the y panel rate, 0.4.
    EXPECT_EQ(store.GetPanelScaleRateMin(), 0.4f);
    store.SetScaleRate({1334, 750}, {1200, 700}, {1.0f, 1.0f}, {0.9f, 0.95f});
    EXPECT_EQ(store.GetPanelScaleRateMin(), 0.9f);
    const auto camera = store.GetCameraSize();
    // The width is 1200 * 0.9 / 1334, about 0.81, and x is half of what remains, about 0.095,
    // which centres the area. Vertically nothing is centred: y 0.1 and height 0.9 add up to 1.
    EXPECT_FLOAT_EQ(camera.width, 1200.0f * 0.9f / 1334.0f);
    EXPECT_FLOAT_EQ(camera.x, (1.0f - camera.width) * 0.5f);
    EXPECT_FLOAT_EQ(camera.y, 1.0f - 0.9f);
    EXPECT_FLOAT_EQ(camera.height, 0.9f);
}

TEST(ScreenScale, ATallScreenRendersAt1024LinesAndASmallOneIsLeftAlone) {
    Engine::ManualClock clock;
    Engine::Runtime runtime(clock);
    struct Case {
        int width, height, newWidth, newHeight;
    };
    // 3840 * 1024 / 2160 is 1820.4, cut to 1820, which keeps the aspect ratio. A screen of exactly
    // 1024 lines is already at the limit and stays as it is.
    for (const Case& c : {Case{3840, 2160, 1820, 1024}, Case{1334, 750, 1334, 750}, Case{1820, 1024, 1820, 1024}}) {
        Engine::Screen::SetResolution(c.width, c.height, false);
        Engine::GameObject::Create("Camera")->AddComponent<ScreenScale>();
        runtime.Tick();
        EXPECT_EQ(Engine::Screen::width(), c.newWidth) << c.height;
        EXPECT_EQ(Engine::Screen::height(), c.newHeight) << c.height;
        // Full screen and the refresh rate are checked only where the resolution was changed.
        if (c.height != c.newHeight) {
            EXPECT_TRUE(Engine::Screen::fullScreen());
            EXPECT_EQ(Engine::Screen::preferredRefreshRate(), 15);
        }
    }
}

} // namespace
