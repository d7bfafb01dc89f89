#pragma once
// A unit's reinforce level in battle: level 1 up to MaxLevel, each step with its
// own cost (entry n-1 of Costs raises level n to n+1). Two levels are equal when
// their level and top level are; the costs are not compared.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quarn::Domain::Battle {

class ReinforceLevel {
public:
    // The outcome of one attempt to step up.
    struct Result {
        bool Succeed = false;
        std::int32_t PreviousLevel = 0;
        std::int32_t CurrentLevel = 0;
        // What the step cost; 0 on failure.
        std::int32_t Cost = 0;
        bool IsMaxLevel = false;

        friend bool operator==(const Result&, const Result&) = default;
    };

    ReinforceLevel() = default;
    ReinforceLevel(std::int32_t level, std::int32_t maxLevel, std::vector<std::int32_t> costs)
        : Level(level), MaxLevel(maxLevel), Costs(std::move(costs)) {}

    // The cost of the next step; -1 at the top level (or below level 1, or without
    // a cost entry for the step). Inline: the slots ask it often.
    std::int32_t LevelUpCost() const {
        if (Level < 1 || Level >= MaxLevel) return -1;
        const auto index = static_cast<std::size_t>(Level - 1);
        // A level object whose costs are shorter than its levels has no price for
        // the step rather than reading past the list.
        if (index >= Costs.size()) return -1;
        return Costs[index];
    }
    bool IsMaxLevel() const { return Level >= MaxLevel; }

    // Steps up by one while below the top level.
    Result TryReinforce();

    friend bool operator==(const ReinforceLevel& a, const ReinforceLevel& b) noexcept {
        return a.Level == b.Level && a.MaxLevel == b.MaxLevel;
    }
    std::size_t Hash() const noexcept;

    std::int32_t Level = 1;
    std::int32_t MaxLevel = 1;
    std::vector<std::int32_t> Costs;
};

} // namespace Quarn::Domain::Battle
