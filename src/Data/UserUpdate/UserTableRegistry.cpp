#include "src/Data/UserUpdate/UserTableRegistry.h"

#include "engine/base/Exceptions.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace Quarn::Domain::Usecase {

namespace {

constexpr std::array<std::string_view, UserTableRegistry::TableCount> kTableNames = {
    "Wallet",
    "Profile",
    "UserAttribute",
    "Units",
    "UnitSkills",
    "Teams",
    "Stages",
    "SpecialStages",
    "StageBattle",
    "StageChallenges",
    "EventStages",
    "EventStageBattle",
    "EventStageChallenges",
    "EventBossStages",
    "EventBossStageBattles",
    "EventBossStageChallenges",
    "EventItems",
    "AchievementEventBosses",
    "EquipmentPieces",
    "UnitPieces",
    "Presents",
    "DayStaminaRecoveryCount",
    "BattleBase",
    "BattleStrategyAttack",
    "SpecialStageBattle",
    "SurvivalMedal",
    "SpecialStageChallenges",
    "Tutorial",
    "SurvivalStageBattle",
    "SurvivalChallengeLast",
    "DaySurvivalStageChallenges",
    "DaySurvivalStageUnitLocks",
    "SurvivalStages",
    "DayShopSurvivalMedalResetsCount",
};

std::size_t IndexOf(std::string_view tableName) {
    const auto found = std::find(kTableNames.begin(), kTableNames.end(), tableName);
    return static_cast<std::size_t>(found - kTableNames.begin());
}

} // namespace

UserTableRegistry& UserTableRegistry::Global() {
    static UserTableRegistry s_Registry;
    return s_Registry;
}

const std::array<std::string_view, UserTableRegistry::TableCount>& UserTableRegistry::TableNames() {
    return kTableNames;
}

void UserTableRegistry::Register(std::string_view tableName, InstanceAccessor instance) {
    const std::size_t index = IndexOf(tableName);
    if (index == TableCount) {
        throw Engine::ArgumentException("\"" + std::string(tableName) + "\" is not a user table of the delta");
    }
    if (m_Instances[index]) {
        throw Engine::DuplicateKeyException("the user table \"" + std::string(tableName) + "\" is registered twice");
    }
    m_Instances[index] = std::move(instance);
}

bool UserTableRegistry::IsRegistered(std::string_view tableName) const {
    const std::size_t index = IndexOf(tableName);
    return index < TableCount && static_cast<bool>(m_Instances[index]);
}

std::vector<std::string_view> UserTableRegistry::UnregisteredTableNames() const {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < TableCount; ++i) {
        if (!m_Instances[i]) {
            names.push_back(kTableNames[i]);
        }
    }
    return names;
}

std::vector<std::shared_ptr<IUserReflectionData>> UserTableRegistry::GetUserReflectionDataList() const {
    std::vector<std::shared_ptr<IUserReflectionData>> tables;
    tables.reserve(TableCount);
    for (std::size_t i = 0; i < TableCount; ++i) {
        if (m_Instances[i]) {
            tables.push_back(m_Instances[i]());
            // A table answers to the name it registered under, or its payloads go astray.
            assert(tables.back() != nullptr && tables.back()->GetTableName() == kTableNames[i]);
        }
    }
    return tables;
}

} // namespace Quarn::Domain::Usecase
