/*
 * Declares the interface that hides how a stage row becomes a stage model, with one overload per
 * row type chosen by the argument's static type. A new kind of stage needs a new overload here and
 * in each implementation.
 */
#pragma once
// Turns the stage row of any kind of quest into the battle's stage model.

#include "src/Battle/Presentation/Model/IBattleStage.h"

#include <memory>

namespace Quarn::Domain::MasterModel {
// Only references to the rows are used below, so the table headers stay out of this one.
class StagesData;
class EventStagesData;
class EventBossStagesData;
class SpecialStagesData;
class SurvivalStagesData;
} // namespace Quarn::Domain::MasterModel

namespace Quarn::Domain::Battle::Translator {

class IBattleStageTranslator {
public:
    virtual ~IBattleStageTranslator() = default;

    virtual std::shared_ptr<Model::IBattleStage> Translate(const MasterModel::StagesData& data) const = 0;
    virtual std::shared_ptr<Model::IBattleStage> Translate(const MasterModel::EventStagesData& data) const = 0;
    virtual std::shared_ptr<Model::IBattleStage> Translate(const MasterModel::EventBossStagesData& data) const = 0;
    virtual std::shared_ptr<Model::IBattleStage> Translate(const MasterModel::SpecialStagesData& data) const = 0;
    virtual std::shared_ptr<Model::IBattleStage> Translate(const MasterModel::SurvivalStagesData& data) const = 0;
};

} // namespace Quarn::Domain::Battle::Translator
