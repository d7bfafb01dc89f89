/*
 * A plain list of the moments a banner can announce, numbered from 0 to 24 without gaps and held
 * as a 32-bit integer. IBattleSystemInformationModel::GetText takes one of these values and
 * returns its text, empty for a moment without one.
 */
#pragma once
// What a battle announcement banner announces.

#include <cstdint>

namespace Quarn::Domain::Battle::Model {

enum class InfomationTriggerCondition : std::int32_t {
    BattleStartBossAssault = 0,
    BattleStartAllAssault = 1,
    BattleStartOverLine = 2,
    BattleStartTimeOver = 3,
    WaveStartDefault = 4,
    WaveStartNamed = 5,
    WaveStartBoss = 6,
    WaveClear = 7,
    SpawnNamed = 8,
    Hp50Named = 9,
    DeadNamed = 10,
    SpawnBoss = 11,
    Hp50Boss = 12,
    DeadBoss = 13,
    SpawnAlly = 14,
    Hp25Ally = 15,
    DeadAlly = 16,
    BastionDamageFirst = 17,
    BastionDamageSecond = 18,
    SortieCostLevelMedium = 19,
    SortieCostLevelMax = 20,
    AllyReinforceMax = 21,
    RemainingTimeOne = 22,
    ItemDrop = 23,
    EnemyDeadCount = 24,
};

} // namespace Quarn::Domain::Battle::Model
