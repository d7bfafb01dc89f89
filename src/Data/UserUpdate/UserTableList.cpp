// Every user table of the client, one line each, in the order of the user-data
// delta: the order in which the registry lists them and the clear-all clears
// them. A table is filed under its own TableName.

#include "src/Data/UserUpdate/UserTableRegistry.h"

#include "src/Data/User/Account/PresentList.h"
#include "src/Data/User/Account/Profile.h"
#include "src/Data/User/Account/StaminaRecovery.h"
#include "src/Data/User/Account/Tutorial.h"
#include "src/Data/User/Account/UserAttribute.h"
#include "src/Data/User/BattleBase/BattleBaseTables.h"
#include "src/Data/User/EventBoss/EventBossTables.h"
#include "src/Data/User/Stage/EventStageTables.h"
#include "src/Data/User/Stage/SpecialStageTables.h"
#include "src/Data/User/Stage/StoryStageTables.h"
#include "src/Data/User/Survival/SurvivalTables.h"
#include "src/Data/User/Team/TeamList.h"
#include "src/Data/User/Unit/UnitList.h"
#include "src/Data/User/Unit/UserUnitSkills.h"
#include "src/Data/User/Wallet/EquipmentPieceList.h"
#include "src/Data/User/Wallet/EventItemList.h"
#include "src/Data/User/Wallet/SurvivalMedal.h"
#include "src/Data/User/Wallet/UnitPieceList.h"
#include "src/Data/User/Wallet/Wallet.h"

namespace Quarn::Domain::Usecase {

namespace {

using namespace Quarn::Domain::User;

// A line's position here is the table's index throughout the registry: TableNames copies the names
// in this order, and Register files the accessor under the index of the name. Wallet is at 0,
// EventItemList at 16. Adding or removing a table therefore means changing TableCount as well; too
// many lines do not compile, and too few are caught by the check below. The array is constexpr, so
// whatever Table builds for an entry must be usable in a constant expression.
constexpr std::array<UserTableRegistry::Entry, UserTableRegistry::TableCount> kTables = {
    UserTableRegistry::Table<Wallet>(),
    UserTableRegistry::Table<Profile>(),
    UserTableRegistry::Table<UserAttribute>(),
    UserTableRegistry::Table<UnitList>(),
    UserTableRegistry::Table<UserUnitSkills>(),
    UserTableRegistry::Table<TeamList>(),
    UserTableRegistry::Table<StageList>(),
    UserTableRegistry::Table<SpecialStageList>(),
    UserTableRegistry::Table<StageBattle>(),
    UserTableRegistry::Table<StageChallengeList>(),
    UserTableRegistry::Table<EventStageList>(),
    UserTableRegistry::Table<EventStageBattle>(),
    UserTableRegistry::Table<EventStageChallengeList>(),
    UserTableRegistry::Table<EventBossStageList>(),
    UserTableRegistry::Table<EventBossStageBattleList>(),
    UserTableRegistry::Table<EventBossStageChallengeList>(),
    UserTableRegistry::Table<EventItemList>(),
    UserTableRegistry::Table<AchievementEventBossList>(),
    UserTableRegistry::Table<EquipmentPieceList>(),
    UserTableRegistry::Table<UnitPieceList>(),
    UserTableRegistry::Table<PresentList>(),
    UserTableRegistry::Table<StaminaRecovery>(),
    UserTableRegistry::Table<BattleBase>(),
    UserTableRegistry::Table<BattleStrategyAttack>(),
    UserTableRegistry::Table<SpecialStageBattle>(),
    UserTableRegistry::Table<SurvivalMedal>(),
    UserTableRegistry::Table<SpecialStageChallengeList>(),
    UserTableRegistry::Table<Tutorial>(),
    UserTableRegistry::Table<SurvivalStageBattle>(),
    UserTableRegistry::Table<SurvivalChallengeLast>(),
    UserTableRegistry::Table<DaySurvivalStageChallengeList>(),
    UserTableRegistry::Table<DaySurvivalStageUnitLockList>(),
    UserTableRegistry::Table<SurvivalStageList>(),
    UserTableRegistry::Table<DayShopSurvivalMedalResetsCount>(),
};

// Every line filled (a short list would leave empty entries) and no name twice.
constexpr bool EveryTableOnceByName() {
    // Runs at compile time through the static_assert. If TableCount were one more than the lines
    // above, the last entry would keep an empty name and the loop would return false there.
    for (std::size_t i = 0; i < kTables.size(); ++i) {
        if (kTables[i].Name.empty()) {
            return false;
        }
        // Compares each entry only with those before it, which covers every pair once; the first
        // entry has nothing to compare with.
        for (std::size_t j = 0; j < i; ++j) {
            // Names are compared by their text, so this catches a class listed twice as well as
            // two classes that share a TableName, for example after copying a table's header.
            if (kTables[j].Name == kTables[i].Name) {
                return false;
            }
        }
    }
    return true;
}
// Stops the build rather than the running client: a repeated name would otherwise surface only
// when Global first registers the tables and Register throws.
static_assert(EveryTableOnceByName(), "each user table is listed once, under its own name");

} // namespace

// Hands out the constant array itself, which needs no setup at run time, so TableNames and Global
// can read it whenever they are first called.
const std::array<UserTableRegistry::Entry, UserTableRegistry::TableCount>& UserTableRegistry::Tables() {
    return kTables;
}

} // namespace Quarn::Domain::Usecase
