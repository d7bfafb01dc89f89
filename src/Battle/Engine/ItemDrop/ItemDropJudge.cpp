/*
 * Plans which enemy deaths drop treasure chests, then answers each death from that plan.
 * Constructing the judge builds a DropEnemyList, which spreads the drop count over numbered deaths
 * by a rule chosen from the victory condition. In battle, AddDeadCount raises the counter for the
 * dead enemy's kind and looks the new number up in the plan. A kind is the enemy id with its named
 * and boss flags, and plan and counters must agree on all three. Deaths have to be reported once
 * each, or later ones get the wrong number.
 */
#include "src/Battle/Engine/ItemDrop/ItemDropJudge.h"

#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Presentation/Model/IBattleStage.h"
#include "src/Battle/Presentation/Model/IBattleStageEnemy.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace AppBattle::ItemDrop {

namespace {

using Quarn::Domain::MasterModel::VictoryCondition;

// Summed in 64 bits so that several large limits can't overflow. Rows must not be null, which
// Rows() ensures.
std::int64_t SumOfLimits(const StageEnemyList& rows) {
    std::int64_t sum = 0;
    for (const auto& row : rows) sum += row->SpawnLimit();
    return sum;
}

template <class Keep>
StageEnemyList Rows(const StageEnemyList& enemies, Keep keep) {
    StageEnemyList rows;
    for (const auto& row : enemies) {
        // Null rows are dropped here, so the assigning methods can dereference what they receive
        // without checking.
        if (row && keep(*row)) rows.push_back(row);
    }
    return rows;
}

// The server's count as the plan takes it.
std::int32_t PlannedCount(std::int32_t count) {
    if (count > DropEnemyList::MaxDropCount) {
        Engine::Log::Warning("ItemDropJudge: the drop count " + std::to_string(count) + " is taken as " +
                             std::to_string(DropEnemyList::MaxDropCount));
        return DropEnemyList::MaxDropCount;
    }
    return std::max(count, 0);
}

} // namespace

DropEnemyList::DropEnemyList(VictoryCondition iVictoryCondition, const StageEnemyList& iEnemies,
                             std::int32_t iDropCount) {
    switch (iVictoryCondition) {
    case VictoryCondition::Assault:
        CreateAssaultDropEnemyList(iEnemies, PlannedCount(iDropCount));
        break;
    case VictoryCondition::BossAssault:
        CreateBossAssaultDropEnemyList(iEnemies, PlannedCount(iDropCount));
        break;
    // The plan stays empty, so GetDropCount answers 0 for each death.
    case VictoryCondition::TimeOver:
        break;
    case VictoryCondition::OverLine:
        CreateOverLineDropEnemyList(iEnemies, PlannedCount(iDropCount));
        break;
    default:
        throw Engine::Exception(UnknownConditionError);
    }
}

void DropEnemyList::CreateAssaultDropEnemyList(const StageEnemyList& enemies, std::int32_t count) {
    const auto named = Rows(enemies, [](const auto& row) { return row.IsNamed(); });
    // Tests the sum of limits, not whether rows exist: named rows whose limits are all 0 offer no
    // death to assign, so the draw over all rows is used instead.
    if (SumOfLimits(named) >= 1) {
        AssignCyclic(named, count);
    } else if (count >= 1) {
        AssignRandom(Rows(enemies, [](const auto&) { return true; }), count);
    }
}

void DropEnemyList::CreateBossAssaultDropEnemyList(const StageEnemyList& enemies, std::int32_t count) {
    const auto bosses = Rows(enemies, [](const auto& row) { return row.IsBoss(); });
    const auto named = Rows(enemies, [](const auto& row) { return row.IsNamed() && !row.IsBoss(); });
    const std::int64_t bossDeaths = SumOfLimits(bosses);
    const std::int64_t namedDeaths = SumOfLimits(named);
    if (bossDeaths < 1) {
        Engine::Log::Error(NoBossError);
        return;
    }
    // With 1 boss death, 3 named deaths and a count of 3, 4 > 3 puts all 3 chests on the boss.
    // With a count of 6, the named deaths take 3 and the boss gets the other 3.
    if (bossDeaths + namedDeaths > count) {
        AssignCyclic(bosses, count);
        return;
    }
    std::int32_t assigned = 0;
    for (const auto& row : named) {
        for (std::int32_t death = 1; death <= row->SpawnLimit() && assigned < count; ++death) {
            AddDropEnemy(row->EnemyId(), row->IsNamed(), row->IsBoss(), death);
            ++assigned;
        }
    }
    AssignCyclic(bosses, count - assigned);
}

void DropEnemyList::CreateOverLineDropEnemyList(const StageEnemyList& enemies, std::int32_t count) {
    const auto named = Rows(enemies, [](const auto& row) { return row.IsNamed(); });
    if (!named.empty()) {
        AssignCyclic(named, count);
        return;
    }
    std::int32_t lastWave = 0;
    for (const auto& row : enemies) {
        if (row) lastWave = std::max(lastWave, row->SpawnWave());
    }
    // Rows of the highest wave are left out: with waves 1 to 3, the draw is over waves 1 and 2. If
    // all rows share one wave, nothing remains and the plan stays empty.
    const auto earlier = Rows(enemies, [lastWave](const auto& row) { return row.SpawnWave() < lastWave; });
    if (earlier.empty()) {
        Engine::Log::Error(SingleWaveError);
        return;
    }
    AssignRandom(earlier, count);
}

// Gives one chest to each death of each row in turn and starts over until count is used up. With
// limits 2 and 1 and a count of 5, the first row's two deaths get 2 each and the second row's
// death gets 1.
std::int32_t DropEnemyList::AssignCyclic(const StageEnemyList& rows, std::int32_t count) {
    if (rows.empty()) return 0;
    std::int32_t assigned = 0;
    std::int32_t assignedBeforePass = 0;
    for (std::size_t i = 0; assigned < count; ++i) {
        if (i % rows.size() == 0 && i > 0) {
            // A whole pass that gave nothing would give nothing for ever.
            if (assigned == assignedBeforePass) break;
            assignedBeforePass = assigned;
        }
        const auto& row = rows[i % rows.size()];
        for (std::int32_t death = 1; death <= row->SpawnLimit() && assigned < count; ++death) {
            AddDropEnemy(row->EnemyId(), row->IsNamed(), row->IsBoss(), death);
            ++assigned;
        }
    }
    return assigned;
}

void DropEnemyList::AssignRandom(const StageEnemyList& rows, std::int32_t count) {
    if (rows.empty()) return;
    auto& random = Engine::Random::Shared();
    for (std::int32_t n = 0; n < count; ++n) {
        // Rows are equally likely whatever their limits, and draws are independent, so one death
        // can be picked repeatedly and collect several chests.
        const auto& row = rows[static_cast<std::size_t>(random.Range(0, static_cast<int>(rows.size())))];
        // Range answers 0 for a row without a limit: its death 1.
        const std::int32_t death = 1 + random.Range(0, row->SpawnLimit());
        AddDropEnemy(row->EnemyId(), row->IsNamed(), row->IsBoss(), death);
    }
}

std::int32_t DropEnemyList::GetDropCount(std::int32_t iEnemyId, bool iIsNamed, bool iIsBoss,
                                         std::int32_t iDeadCount) const {
    for (const auto& entry : _dropEnemyList) {
        // At most one entry can match, because AddDropEnemy reuses an existing entry for the same
        // kind and death number.
        if (entry.Equals(iEnemyId, iIsNamed, iIsBoss, iDeadCount)) return entry.DropCount;
    }
    return 0;
}

void DropEnemyList::AddDropEnemy(std::int32_t iEnemyId, bool iIsNamed, bool iIsBoss, std::int32_t iDeadCount) {
    auto found = std::find_if(_dropEnemyList.begin(), _dropEnemyList.end(), [&](const DropEnemy& entry) {
        return entry.Equals(iEnemyId, iIsNamed, iIsBoss, iDeadCount);
    });
    if (found == _dropEnemyList.end()) {
        _dropEnemyList.push_back(DropEnemy{iEnemyId, iIsNamed, iIsBoss, iDeadCount, 0});
        // push_back may move the storage, so the iterator is taken afresh; the new entry's 0 then
        // becomes 1 below.
        found = std::prev(_dropEnemyList.end());
    }
    ++found->DropCount;
}

std::int64_t DropEnemyList::TotalDropCount() const {
    std::int64_t total = 0;
    for (const auto& entry : _dropEnemyList) total += entry.DropCount;
    return total;
}

std::int32_t DeadEnemyCounterList::AddDeadCount(std::int32_t iEnemyId, bool iIsNamed, bool iIsBoss) {
    auto found = std::find_if(_deadEnemyCounter.begin(), _deadEnemyCounter.end(), [&](const DeadEnemyCounter& c) {
        return c.EnemyId == iEnemyId && c.IsNamed == iIsNamed && c.IsBoss == iIsBoss;
    });
    if (found == _deadEnemyCounter.end()) {
        _deadEnemyCounter.push_back(DeadEnemyCounter{iEnemyId, iIsNamed, iIsBoss, 0});
        found = std::prev(_deadEnemyCounter.end());
    }
    // The returned number includes this death, so it starts at 1 like the death numbers in the
    // plan.
    return ++found->DeadCount;
}

namespace {

VictoryCondition HandOffCondition() {
    const auto& stage = BattleDataController::Instance().Stage();
    // Runs while the delegating constructor's arguments are evaluated, so without a stage it
    // throws before any plan is built.
    if (!stage) throw Engine::InvalidOperationException("ItemDropJudge: the battle hand-off has no stage");
    return stage->VictoryCondition();
}

} // namespace

ItemDropJudge::ItemDropJudge()
    : ItemDropJudge(HandOffCondition(), BattleDataController::Instance().StageEnemies(),
                    BattleDataController::Instance().ItemDropCount()) {}

ItemDropJudge::ItemDropJudge(VictoryCondition iVictoryCondition, const StageEnemyList& iEnemies,
                             std::int32_t iDropCount)
    : _dropEnemyList(iVictoryCondition, iEnemies, iDropCount) {}

void ItemDropJudge::AddDeadCount(std::int32_t iDeadEnemyId, bool iIsNamed, bool iIsBoss, std::int32_t& oDropCount) {
    // Count first, then look up: a kind's first death yields 1 and finds the chests planned for
    // death 1. oDropCount is overwritten, not added to.
    const std::int32_t deadCount = _deadEnemyCounterList.AddDeadCount(iDeadEnemyId, iIsNamed, iIsBoss);
    oDropCount = _dropEnemyList.GetDropCount(iDeadEnemyId, iIsNamed, iIsBoss, deadCount);
}

} // namespace AppBattle::ItemDrop
