#pragma once
// The player's six deploy slots over the hand-off's deck: slot n holds the
// ally sheet of the deck's cell n (none for an empty cell). A deck must hold
// exactly six cells; any other count is refused with an ArgumentException
// naming it. A battle without a deck gets six empty slots.

#include "src/Battle/Engine/Team/ITeam.h"

namespace AppBattle {
class IUnitDataProvider;
} // namespace AppBattle

namespace AppBattle::Units {

class Team final : public ITeam {
public:
    explicit Team(const IUnitDataProvider& unitDataProvider);
    ~Team() override;

    const SlotList& Slots() const override { return slots; }

private:
    void Load(const IUnitDataProvider& unitDataProvider);

    SlotList slots;
};

} // namespace AppBattle::Units
