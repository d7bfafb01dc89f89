#pragma once
// Whether the bundle check is downloading the title picture's bundle; the title
// flow reloads the title scene after the download when it is.

#include <string_view>

class TitleResourceLoadChecker {
public:
    TitleResourceLoadChecker() = delete;

    static constexpr std::string_view TitleResourceName = "sprites/02_update/00_title/title";

    // False at start; process-wide.
    static inline bool LoadedTitleResources = false;

    // Sets LoadedTitleResources to whether the key is the title bundle's name (exact).
    static void Check(std::string_view resourceKey) { LoadedTitleResources = resourceKey == TitleResourceName; }
};
