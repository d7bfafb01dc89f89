/*
 * Checks the process-wide table registry against the user tables it is meant to list. A
 * hand-written map pairs table names with the shared instances the tables hand out, and the first
 * test looks each pair up in the registry, then clears everything and expects new instances. The
 * second test walks the registry's own list in step with its name list and its table entries. The
 * tables are shared state, so a pointer taken before a clear stands for the old table from then
 * on.
 */
#include "tests/src/Data/User/DeltaHarness.h"

#include "src/Data/User/BattleBase/BattleBaseTables.h"
#include "src/Data/User/EventBoss/EventBossTables.h"
#include "src/Data/User/Stage/EventStageTables.h"
#include "src/Data/User/Stage/SpecialStageTables.h"
#include "src/Data/User/Stage/StoryStageTables.h"
#include "src/Data/User/Survival/SurvivalTables.h"
#include "src/Data/User/Team/TeamList.h"
#include "src/Data/User/Unit/UnitList.h"
#include "src/Data/User/Unit/UserUnitSkills.h"

#include "src/Data/UserUpdate/UserTableRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace UserTablesTests {
namespace {

using Quarn::Domain::Usecase::IUserReflectionData;
using Quarn::Domain::Usecase::UserTableRegistry;
using Quarn::Domain::Usecase::UserUpdateReflection;

// The instances these tables hand out, by table name.
std::map<std::string, std::shared_ptr<IUserReflectionData>> Instances() {
    using namespace Quarn::Domain::User;
    // The instances are asked for again on each call, so a map built before a clear and one built
    // after it can be compared name by name.
    return {
        {"Units", UnitList::Instance()},
        {"UnitSkills", UserUnitSkills::Instance()},
        {"Teams", TeamList::Instance()},
        {"Stages", StageList::Instance()},
        {"SpecialStages", SpecialStageList::Instance()},
        {"StageBattle", StageBattle::Instance()},
        {"StageChallenges", StageChallengeList::Instance()},
        {"EventStages", EventStageList::Instance()},
        {"EventStageBattle", EventStageBattle::Instance()},
        {"EventStageChallenges", EventStageChallengeList::Instance()},
        {"EventBossStages", EventBossStageList::Instance()},
        {"EventBossStageBattles", EventBossStageBattleList::Instance()},
        {"EventBossStageChallenges", EventBossStageChallengeList::Instance()},
        {"AchievementEventBosses", AchievementEventBossList::Instance()},
        {"BattleBase", BattleBase::Instance()},
        {"BattleStrategyAttack", BattleStrategyAttack::Instance()},
        {"SpecialStageBattle", SpecialStageBattle::Instance()},
        {"SpecialStageChallenges", SpecialStageChallengeList::Instance()},
        {"SurvivalStageBattle", SurvivalStageBattle::Instance()},
        {"SurvivalChallengeLast", SurvivalChallengeLast::Instance()},
        {"DaySurvivalStageChallenges", DaySurvivalStageChallengeList::Instance()},
        {"DaySurvivalStageUnitLocks", DaySurvivalStageUnitLockList::Instance()},
        {"SurvivalStages", SurvivalStageList::Instance()},
        {"DayShopSurvivalMedalResetsCount", DayShopSurvivalMedalResetsCount::Instance()},
    };
}

TEST(UserTablesRegistryTest, EveryTableIsRegisteredUnderItsNameAndClearedByReplacement) {
    // The map shares ownership of the tables. The old objects therefore stay alive past the clear,
    // and a new table cannot be given the address of an old one, which would spoil the inequality
    // below.
    const auto before = Instances();
    const auto registered = UserUpdateReflection().GetUserReflectionDataList();
    for (const auto& [name, instance] : before) {
        EXPECT_TRUE(UserTableRegistry::Global().IsRegistered(name)) << name;
        EXPECT_EQ(instance->GetTableName(), name);
        // The count compares pointers: 0 would mean the table is missing from the list, 2 that it
        // was filed twice.
        EXPECT_EQ(std::count(registered.begin(), registered.end(), instance), 1) << name << " in the registry's list";
    }

    UserUpdateReflection().AllClear();
    for (const auto& [name, instance] : Instances()) {
        EXPECT_NE(instance, before.at(name)) << name << ": a new table after the clear-all";
    }
}

// The list names every table of the delta once, and each listed table answers
// to the name it is filed under, in the delta's order.
TEST(UserTablesRegistryTest, TheListHasEveryDeltaTableUnderItsOwnName) {
    const auto& registry = UserTableRegistry::Global();
    EXPECT_TRUE(registry.UnregisteredTableNames().empty());
    const auto tables = registry.GetUserReflectionDataList();
    // This one is an ASSERT because the loop below uses the same index for the list, the names and
    // the table entries.
    ASSERT_EQ(tables.size(), UserTableRegistry::TableCount);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i]->GetTableName(), UserTableRegistry::TableNames()[i]) << i;
        EXPECT_EQ(UserTableRegistry::Tables()[i].Instance(), tables[i]) << i;
    }
}

} // namespace
} // namespace UserTablesTests
