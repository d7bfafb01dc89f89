#pragma once
// The per-battle stat sheet of one ally or enemy, shared by reference by
// everything that concerns the unit. The battle event bus carries it with a
// unit's death. Only the two flags the slow motion reads are here so far; the
// rest of the sheet joins it with the stat sheets themselves.

namespace AppBattle {

class IBattleUnitData {
public:
    virtual ~IBattleUnitData() = default;

    // A named (mid-boss) enemy.
    virtual bool IsNamed() const = 0;
    virtual bool IsBoss() const = 0;
};

} // namespace AppBattle
