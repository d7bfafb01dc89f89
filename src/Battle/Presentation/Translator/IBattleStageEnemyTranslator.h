/*
 * Declares the interface through which battle code gets an enemy model without knowing the
 * translating class. There is one overload per row type, and the static type of the argument picks
 * it at compile time.
 */
#pragma once
// Turns a stage-enemy row of any kind of quest into the battle's enemy model.

#include "src/Battle/Presentation/Model/IBattleStageEnemy.h"

#include <memory>

namespace Quarn::Domain::MasterModel {
// Forward declarations are enough because the rows are only passed by reference; a file that reads
// a row's fields has to include its full definition.
struct StageEnemiesData;
struct EventStageEnemiesData;
struct EventBossStageEnemiesData;
struct SpecialStageEnemiesData;
struct SurvivalStageEnemiesData;
} // namespace Quarn::Domain::MasterModel

namespace Quarn::Domain::Battle::Translator {

class IBattleStageEnemyTranslator {
public:
    // Virtual so that an implementation can be destroyed through a pointer to this interface.
    virtual ~IBattleStageEnemyTranslator() = default;

    virtual std::shared_ptr<Model::IBattleStageEnemy> Translate(const MasterModel::StageEnemiesData& data) const = 0;
    virtual std::shared_ptr<Model::IBattleStageEnemy>
    Translate(const MasterModel::EventStageEnemiesData& data) const = 0;
    virtual std::shared_ptr<Model::IBattleStageEnemy>
    Translate(const MasterModel::EventBossStageEnemiesData& data) const = 0;
    virtual std::shared_ptr<Model::IBattleStageEnemy>
    Translate(const MasterModel::SpecialStageEnemiesData& data) const = 0;
    virtual std::shared_ptr<Model::IBattleStageEnemy>
    Translate(const MasterModel::SurvivalStageEnemiesData& data) const = 0;
};

} // namespace Quarn::Domain::Battle::Translator
