#pragma once
// The player's deploy slots: one per deck cell, in slot order (slot 1 first).
// Registered in the battle locator under Affiliation::Ally; read by the HUD
// icons, the auto deploy, the battle voices and the tutorial.

#include <memory>
#include <vector>

namespace AppBattle::Units {

class TeamUnit;

class ITeam {
public:
    using SlotList = std::vector<std::shared_ptr<TeamUnit>>;

    virtual ~ITeam() = default;

    // The six slots in slot order; a slot of an empty cell has no sheet.
    virtual const SlotList& Slots() const = 0;
};

} // namespace AppBattle::Units
