#pragma once
// The chest plan of one battle and the deaths counted against it.
//
// An enemy kind is (unit id, named flag, boss flag); its first death is death 1,
// its second death 2, and so on. The plan, made once when the judge is built,
// says which death of which kind drops how many chests, by the stage's victory
// condition:
// - Assault: cyclic over the named rows when they spawn at all, else at random
//   over all rows;
// - BossAssault: cyclic over the boss rows when the chests do not cover every
//   boss and named death; otherwise one chest on each named non-boss death and
//   the rest cyclic over the bosses (no boss row: an error and no chests);
// - TimeOver: none;
// - OverLine: cyclic over the named rows, else at random over the rows of all
//   but the last wave (a single wave: an error and no chests).
// Cyclic: pass after pass over the rows in stage order, one chest on each of a
// row's deaths up to its spawn limit, until every chest is given; a pass that
// gives nothing (every row without a limit) ends the plan. Random: each chest
// to a uniformly chosen row, on a uniformly chosen death within its limit
// (death 1 without a limit), from the game's shared random source.
//
// The count comes from the server: a negative count plans nothing, and one
// above MaxDropCount is taken as MaxDropCount with a warning, so that a bad
// answer cannot stall the battle's set-up. Main thread only.

#include "src/Battle/Engine/ItemDrop/IItemDropJudge.h"
#include "src/Data/MasterModel/Stage/StageEnums.h"

#include <memory>
#include <vector>

namespace Quarn::Domain::Battle::Model {
class IBattleStageEnemy;
} // namespace Quarn::Domain::Battle::Model

namespace AppBattle::ItemDrop {

using StageEnemyList = std::vector<std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStageEnemy>>;

// Death number DeadCount of this kind drops DropCount chests.
struct DropEnemy {
    std::int32_t EnemyId = 0;
    bool IsNamed = false;
    bool IsBoss = false;
    std::int32_t DeadCount = 0;
    std::int32_t DropCount = 0;

    bool Equals(std::int32_t iEnemyId, bool iIsNamed, bool iIsBoss, std::int32_t iDeadCount) const {
        return EnemyId == iEnemyId && IsNamed == iIsNamed && IsBoss == iIsBoss && DeadCount == iDeadCount;
    }
};

// How many enemies of this kind have died.
struct DeadEnemyCounter {
    std::int32_t EnemyId = 0;
    bool IsNamed = false;
    bool IsBoss = false;
    std::int32_t DeadCount = 0;
};

class DropEnemyList {
public:
    static constexpr std::int32_t MaxDropCount = 10000;
    static constexpr const char* NoBossError = "勝利条件：ボス討伐なのにボスがいない";
    static constexpr const char* SingleWaveError = "勝利条件：ライン到達なのにウェーブが１つしかない";
    static constexpr const char* UnknownConditionError = "勝利条件に対応する処理がありません";

    // Throws Engine::Exception (UnknownConditionError) for a
    // condition outside the four.
    DropEnemyList(Quarn::Domain::MasterModel::VictoryCondition iVictoryCondition, const StageEnemyList& iEnemies,
                  std::int32_t iDropCount);

    // The chests of that death, 0 when the plan has none.
    std::int32_t GetDropCount(std::int32_t iEnemyId, bool iIsNamed, bool iIsBoss, std::int32_t iDeadCount) const;
    // One more chest on that death.
    void AddDropEnemy(std::int32_t iEnemyId, bool iIsNamed, bool iIsBoss, std::int32_t iDeadCount);
    const std::vector<DropEnemy>& Entries() const { return _dropEnemyList; }
    // The chests planned in all.
    std::int64_t TotalDropCount() const;

private:
    void CreateAssaultDropEnemyList(const StageEnemyList& enemies, std::int32_t count);
    void CreateBossAssaultDropEnemyList(const StageEnemyList& enemies, std::int32_t count);
    void CreateOverLineDropEnemyList(const StageEnemyList& enemies, std::int32_t count);
    // Both answer how many chests they gave.
    std::int32_t AssignCyclic(const StageEnemyList& rows, std::int32_t count);
    void AssignRandom(const StageEnemyList& rows, std::int32_t count);

    std::vector<DropEnemy> _dropEnemyList;
};

class DeadEnemyCounterList {
public:
    // The kind's new death count.
    std::int32_t AddDeadCount(std::int32_t iEnemyId, bool iIsNamed, bool iIsBoss);

private:
    std::vector<DeadEnemyCounter> _deadEnemyCounter;
};

class ItemDropJudge final : public IItemDropJudge {
public:
    // From the battle hand-off: the stage's victory condition, its enemy rows and
    // the drop count.
    ItemDropJudge();
    ItemDropJudge(Quarn::Domain::MasterModel::VictoryCondition iVictoryCondition, const StageEnemyList& iEnemies,
                  std::int32_t iDropCount);

    void AddDeadCount(std::int32_t iDeadEnemyId, bool iIsNamed, bool iIsBoss, std::int32_t& oDropCount) override;
    const DropEnemyList& Plan() const { return _dropEnemyList; }

private:
    DropEnemyList _dropEnemyList;
    DeadEnemyCounterList _deadEnemyCounterList;
};

} // namespace AppBattle::ItemDrop
