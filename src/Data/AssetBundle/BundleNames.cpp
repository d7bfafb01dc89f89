#include "src/Data/AssetBundle/BundleNames.h"

#include "engine/base/Text.h"

#include <array>

namespace BundleNames {

namespace {

// Longest file name the file systems we run on accept.
constexpr std::size_t kMaxFileNameBytes = 255;

constexpr std::array<std::string_view, 7> kOnDemandFamilies = {
    "templates/charamotion",
    "sounds/voices",
    "02_update/battle/battle_bg",
    "02_update/chara/chara_big",
    "02_update/chara/chara_cutin",
    "02_update/chara/chara_icon",
    "02_update/gacha",
};

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

} // namespace

bool IsSafe(std::string_view name) {
    if (name.empty() || name == CrcListFileName) return false;
    std::size_t segmentStart = 0;
    std::size_t fileNameBytes = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            if (i == segmentStart || name[segmentStart] == '.') return false;
            segmentStart = i + 1;
            fileNameBytes += (i == name.size()) ? 0 : 3;
            continue;
        }
        if (!IsNameCharacter(name[i])) return false;
        ++fileNameBytes;
    }
    if (fileNameBytes > kMaxFileNameBytes) return false;
    // Each "/" is written as "___" in the local file name, so a name that holds
    // "___" itself, or an "_" beside a "/", would share its file with another
    // name ("a/b" and "a___b", "a_/b" and "a/_b"). Refusing them keeps one file
    // per accepted name.
    return name.find("___") == std::string_view::npos && name.find("_/") == std::string_view::npos &&
           name.find("/_") == std::string_view::npos;
}

std::string LocalFileName(std::string_view name) {
    std::string file;
    file.reserve(name.size() + 16);
    for (char c : name) {
        if (c == '/') {
            file += "___";
        } else {
            file += c;
        }
    }
    return file;
}

std::string ToLower(std::string_view text) { return Engine::Ascii::ToLower(text); }

bool IsOnDemand(std::string_view name) {
    for (std::string_view family : kOnDemandFamilies) {
        if (name.find(family) != std::string_view::npos) return true;
    }
    return false;
}

} // namespace BundleNames
