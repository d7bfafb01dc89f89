#pragma once
// Why a cut-in is asked for; also the condition column of the cut-in voice
// groups master table (CutInVoiceConditionType). Members 1 to 8 speak for the
// player's side, 9 and 10 for the enemy's.

namespace Quarn::Domain::Battle {

enum class CutinConditionType {
    AllyOnBattleStart = 1,
    AllyOnReinforced = 2,
    AllyOnSpawnNamedUnit = 3,
    AllyOnKillNamedUnit = 4,
    AllyOnClearWave = 5,
    AllyOnDamageBastion = 6,
    AllyOnFallBastion = 7,
    AllyOnAttackStrategy = 8,
    EnemyOnSpawnNamedUnit = 9,
    EnemyOnDeadNamedUnit = 10,
};

} // namespace Quarn::Domain::Battle
