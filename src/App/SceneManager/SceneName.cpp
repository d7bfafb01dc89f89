/*
 * Converts between scene values and scene names through one table indexed by the enumeration's
 * number.
 */
#include "src/App/SceneManager/SceneName.h"

#include <array>

namespace {

// The order must follow the enumeration: Mission_Normal = 14 reads entry 14. An entry left out at
// the end would still compile, as an empty name that Parse would then match to "".
constexpr std::array<std::string_view, SceneNames::Count> kNames = {
    "Title",    "Debug",           "Battle",         "Gacha",         "Home",     "Profile",
    "Scenario", "ScenarioSummary", "Shop",           "QuestSelect",   "Team",     "Friend",
    "None",     "Guild",           "Mission_Normal", "Mission_Event", "ItemList", "Supporter",
};

// Folds ASCII letters alone, so the result does not depend on the locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

} // namespace

std::string_view SceneNames::ToString(eSceneName scene) {
    const auto index = static_cast<std::int32_t>(scene);
    // Rejects values cast from outside numbers, such as -1 or 18, before they index the table.
    if (index < 0 || index >= Count) return {};
    return kNames[static_cast<std::size_t>(index)];
}

std::optional<eSceneName> SceneNames::Parse(std::string_view name, bool ignoreCase) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (ignoreCase ? SameIgnoringCase(kNames[i], name) : kNames[i] == name) {
            return static_cast<eSceneName>(i);
        }
    }
    return std::nullopt;
}
