#pragma once
// Test doubles of the quest, event stage and deck models the quest flow hands
// to the battle.

#include "src/Data/MasterModel/Stage/EventStageTables.h"
#include "src/Data/MasterModel/Stage/StoryStageTables.h"
#include "src/Domain/QuestSelect/Model/IEventStageModel.h"
#include "src/Domain/Team/Model/ITeamDeckModel.h"

#include <memory>
#include <vector>

namespace TestSupport {

class FakeQuestModel : public virtual Quarn::Domain::QuestSelect::Model::IQuestModel {
public:
    using QuestGroupType = Quarn::Domain::QuestSelect::Data::QuestGroupType::eQuestGroupType;

    explicit FakeQuestModel(QuestGroupType type = QuestGroupType::Story) : m_type(type) {}

    QuestGroupType QuestType() const override { return m_type; }
    std::int32_t ChapterId() const override { return 1; }
    std::int32_t StageId() const override { return 2; }
    Quarn::Domain::QuestSelect::Data::StageMode StageMode() const override {
        return Quarn::Domain::QuestSelect::Data::StageMode{};
    }
    std::int32_t EventId() const override { return 0; }
    void UpdateClearRank(std::int32_t clearRank) override { this->clearRank = clearRank; }
    const Quarn::Domain::MasterModel::IStages& IStages() const override { return m_stage; }

    std::int32_t clearRank = 0;

private:
    QuestGroupType m_type;
    Quarn::Domain::MasterModel::StagesData m_stage;
};

class FakeEventStageModel final : public FakeQuestModel, public Quarn::Domain::QuestSelect::Model::IEventStageModel {
public:
    FakeEventStageModel() : FakeQuestModel(QuestGroupType::Event) {}
    const Quarn::Domain::MasterModel::EventStagesData& EventStage() const override { return m_eventStage; }

private:
    Quarn::Domain::MasterModel::EventStagesData m_eventStage;
};

class FakeTeamDeck final : public Quarn::Domain::Team::Model::ITeamDeckModel {
public:
    const std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>>& TeamCellModels() const override {
        return m_cells;
    }
    std::shared_ptr<const Quarn::Domain::Chara::ISupporterData> Supporter() const override { return nullptr; }

private:
    std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>> m_cells;
};

} // namespace TestSupport
