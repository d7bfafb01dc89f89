/*
 * Builds shared domain models through their setters, so a test names just the values it cares
 * about and the rest come from default arguments or member initialisers.
 */
#pragma once
// Battle stage models for tests: a stage of a kind and wave count, and enemy rows
// by wave, limit and flags.

#include "src/Battle/Presentation/Model/BattleEnemy.h"
#include "src/Battle/Presentation/Model/BattleStage.h"

#include <memory>
#include <vector>

namespace TestSupport {

inline std::shared_ptr<Quarn::Domain::Battle::Model::BattleStage>
MakeStage(int maxWave, Quarn::Domain::MasterModel::VictoryCondition condition, int stageId = 1, int limitTime = 180) {
    auto stage = std::make_shared<Quarn::Domain::Battle::Model::BattleStage>();
    stage->SetStageId(stageId);
    stage->SetMaxWave(maxWave);
    stage->SetVictoryCondition(condition);
    stage->SetLimitTime(limitTime);
    return stage;
}

struct EnemyRow {
    int wave = 1;
    int spawnLimit = 1;
    bool isBoss = false;
    bool isNamed = false;
};

inline std::vector<std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStageEnemy>>
MakeEnemies(const std::vector<EnemyRow>& rows) {
    std::vector<std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStageEnemy>> enemies;
    // Ids follow row order from 1: two rows become ids 1 and 2. That tells the enemies apart,
    // since they share enemy id 100.
    int id = 1;
    for (const EnemyRow& row : rows) {
        auto enemy = std::make_shared<Quarn::Domain::Battle::Model::BattleEnemy>();
        enemy->SetId(id++);
        enemy->SetEnemyId(100);
        enemy->SetSpawnWave(row.wave);
        enemy->SetSpawnLimit(row.spawnLimit);
        enemy->SetIsBoss(row.isBoss);
        enemy->SetIsNamed(row.isNamed);
        // The element becomes a pointer to const here, so the setters have to run before this
        // push.
        enemies.push_back(std::move(enemy));
    }
    return enemies;
}

} // namespace TestSupport
