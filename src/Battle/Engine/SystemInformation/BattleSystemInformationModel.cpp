/*
 * Holds the banner texts in a table filled once by the constructor and looked up by trigger. A
 * victory condition is first mapped to its battle start trigger and then goes through the same
 * lookup. Texts come back raw: a "{0}" in them is left for the caller to fill with a name or a
 * count.
 */
#include "src/Battle/Engine/SystemInformation/BattleSystemInformationModel.h"

namespace Quarn::Domain::Battle::Model {

using T = InfomationTriggerCondition;

BattleSystemInformationModel::BattleSystemInformationModel()
    : _dataList{
          {T::BattleStartBossAssault, "{0}を討ちとれ！"},
          {T::BattleStartAllAssault, "敵軍を全滅せよ！"},
          {T::BattleStartOverLine, "突破せよ！"},
          {T::BattleStartTimeOver, "刻限まで耐えきれ！"},
          {T::WaveStartDefault, "敵軍と接近！"},
          {T::WaveStartNamed, "敵本隊と間も無く接敵！"},
          {T::WaveStartBoss, "敵本隊と間も無く接敵！"},
          {T::WaveClear, "一帯の敵兵を一掃！"},
          {T::SpawnNamed, "強敵出現！"},
          {T::Hp50Named, "自軍優勢！"},
          {T::DeadNamed, "{0}討伐！"},
          {T::SpawnBoss, "敵将出現！"},
          {T::Hp50Boss, "自軍勝利まで目前！"},
          {T::DeadBoss, "{0}討伐！"},
          {T::SpawnAlly, "{0}軍進軍開始！"},
          {T::Hp25Ally, "{0}軍劣勢！"},
          {T::DeadAlly, "{0}軍一時撤退！"},
          {T::BastionDamageFirst, "自軍に攻め込む隙あり！"},
          {T::BastionDamageSecond, "自軍壊滅寸前！"},
          {T::SortieCostLevelMedium, "自軍の士気向上！"},
          {T::SortieCostLevelMax, "自軍の士気最大！"},
          {T::AllyReinforceMax, "{0}軍の士気が最大まで上昇！"},
          {T::RemainingTimeOne, "敵援軍まで残りわずか！"},
          {T::ItemDrop, "戦利品獲得！"},
          {T::EnemyDeadCount, "{0}人撃破！"},
      } {}

std::string BattleSystemInformationModel::GetText(InfomationTriggerCondition trigger) const {
    return std::string(TextOf(trigger));
}

// Scans the table from the front and returns the first match, or an empty view if the trigger has
// no entry. The view points into the table's own string, so the table must not change while one is
// in use.
std::string_view BattleSystemInformationModel::TextOf(InfomationTriggerCondition trigger) const noexcept {
    for (const Data& data : _dataList) {
        if (data.Condition == trigger) return data.Message;
    }
    return {};
}

// The boss text still contains "{0}" and needs a boss's name before it is shown.
std::optional<std::string> BattleSystemInformationModel::GetText(MasterModel::VictoryCondition condition) const {
    switch (condition) {
    case MasterModel::VictoryCondition::Assault:
        return GetText(T::BattleStartAllAssault);
    case MasterModel::VictoryCondition::BossAssault:
        return GetText(T::BattleStartBossAssault);
    case MasterModel::VictoryCondition::TimeOver:
        return GetText(T::BattleStartTimeOver);
    case MasterModel::VictoryCondition::OverLine:
        return GetText(T::BattleStartOverLine);
    }
    // Reached for a value outside the four cases; the caller can tell "no text" from an empty one.
    return std::nullopt;
}

} // namespace Quarn::Domain::Battle::Model
