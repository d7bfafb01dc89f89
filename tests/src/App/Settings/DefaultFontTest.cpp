#include "src/App/Settings/DefaultFont.h"

#include "engine/ui/Font.h"
#include "src/App/Settings/Settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DefaultFontTest, TheShippedSettingsNameThePackagedFont) {
    const auto settings = App::Settings::FromFile(App::Settings::DefaultPath(QUARN_RESOURCES_DIR));
    EXPECT_EQ(App::FontPathSetting(settings), App::PackagedFontPath);
    App::InstallDefaultFont(App::FontPathSetting(settings));
    ASSERT_TRUE(Engine::Font::Default());
    EXPECT_EQ(Engine::Font::Default()->familyName(), "Noto Sans CJK JP");
}

TEST(DefaultFontTest, AMissingOrBadFontFileStopsStartUpNamingTheSetting) {
    for (const std::string& path : {std::string("/nonexistent/NotoSansCJK-Regular.ttc"),
                                    std::string(QUARN_RESOURCES_DIR "/settings/settings.json")}) {
        try {
            App::InstallDefaultFont(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const App::SettingsException& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("FontPath"), std::string::npos) << message;
            EXPECT_NE(message.find(path), std::string::npos) << message;
        }
        EXPECT_FALSE(Engine::Font::Default()) << path;
    }
}

} // namespace
