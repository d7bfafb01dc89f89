#pragma once
// The scenes of the client. Each member names the engine scene of exactly its
// own name ("Title", "Mission_Normal"); the scene transition takes them as
// SceneTransition::eSceneName. Title is the first scene and the one every
// fallback returns to; Scenario is loaded on top of another scene; None stands
// for no scene in tutorial data and is never loaded; Profile and Guild are named
// by no code path.

#include <cstdint>
#include <optional>
#include <string_view>

enum class eSceneName : std::int32_t {
    Title = 0,
    Debug = 1,
    Battle = 2,
    Gacha = 3,
    Home = 4,
    Profile = 5,
    Scenario = 6,
    ScenarioSummary = 7,
    Shop = 8,
    QuestSelect = 9,
    Team = 10,
    Friend = 11,
    None = 12,
    Guild = 13,
    Mission_Normal = 14,
    Mission_Event = 15,
    ItemList = 16,
    Supporter = 17,
};

class SceneNames {
public:
    SceneNames() = delete;

    static constexpr int Count = 18;

    // The member's name, which is its scene's name; empty for a value outside
    // the enumeration.
    static std::string_view ToString(eSceneName scene);
    // The member of that name: exactly as written, or, with ignoreCase, in any
    // letter case (what server-given links use). None when no member has it.
    static std::optional<eSceneName> Parse(std::string_view name, bool ignoreCase = false);
};
