#pragma once
// How many treasure chests each enemy death drops: the server's drop count,
// spread over the stage's enemy deaths when the battle starts.

#include <cstdint>

namespace AppBattle::ItemDrop {

class IItemDropJudge {
public:
    virtual ~IItemDropJudge() = default;

    // Counts one death of the kind (unit id, named, boss) and answers its chests.
    virtual void AddDeadCount(std::int32_t iDeadEnemyId, bool iIsNamed, bool iIsBoss, std::int32_t& oDropCount) = 0;
};

} // namespace AppBattle::ItemDrop
