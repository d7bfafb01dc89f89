#pragma once
// The font the client's texts are shown in, read at start-up from the file the
// FontPath setting names (the Noto Sans CJK collection of the fonts-noto-cjk
// package when the settings name none) and installed as the texts' default.

#include <string>
#include <string_view>

namespace App {

class Settings;

// Where fonts-noto-cjk puts Noto Sans CJK; its first face is the Japanese one.
inline constexpr std::string_view PackagedFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// The font file the settings name, or the packaged one.
std::string FontPathSetting(const Settings& settings);

// Loads the font file and makes it the default font of every text. A missing
// file, or one that is no font, is a SettingsException naming the FontPath
// setting and the path, so the client stops at start-up.
void InstallDefaultFont(const std::string& path);

} // namespace App
