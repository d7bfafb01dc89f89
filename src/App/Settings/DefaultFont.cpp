/*
 * Picks the font file from the settings and installs it as the default font.
 */
#include "src/App/Settings/DefaultFont.h"

#include "engine/ui/Font.h"
#include "src/App/Settings/Settings.h"

namespace App {

std::string FontPathSetting(const Settings& settings) {
    // An empty FontPath counts as absent, so the packaged font is used.
    if (settings.Has(SettingNames::FontPath) && !settings.GetString(SettingNames::FontPath).empty()) {
        return settings.GetString(SettingNames::FontPath);
    }
    return std::string(PackagedFontPath);
}

void InstallDefaultFont(const std::string& path) {
    try {
        Engine::Font::SetDefault(Engine::Font::Load(path));
    } catch (const Engine::FontException& error) {
        // Start-up code then meets a bad font as a settings error like the others.
        throw SettingsException("setting " + std::string(SettingNames::FontPath) + ": " + error.what());
    }
}

} // namespace App
