#pragma once
// The value sets that stage and stage-enemy rows carry as integers.

namespace Quarn::Domain::MasterModel {

// How a stage is won.
enum class VictoryCondition : int {
    Assault = 0,     // defeat every wave
    BossAssault = 1, // defeat the bosses of the last wave
    TimeOver = 2,    // hold out until the time limit
    OverLine = 3,    // bring a unit across the enemy line
};

// When an enemy entry first spawns.
enum class SpawnConditionType : int {
    Default = 1,
    EnemyDanger = 2,
};

// When a story scene of a stage plays: the first two before the battle, the last
// two after it.
enum class eScenarioType : int {
    BeforeSummary = 1,
    BeforeStory = 2,
    AfterStory = 3,
    AfterSummary = 4,
};

} // namespace Quarn::Domain::MasterModel
