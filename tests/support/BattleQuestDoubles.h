/*
 * Stands in for the quest, event stage and deck that a battle is started with, without loading
 * master data or a saved team. The quest fakes answer with fixed ids and default-constructed stage
 * rows, and keep the clear rank they are given. The deck fakes pass on the units a test supplies,
 * with null for an empty cell. SixCellDeck joins cells and deck and pads short lists to six.
 */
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

// The virtual base lets FakeEventStageModel combine this class with the event stage interface over
// one shared IQuestModel, so the answers given here serve both.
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
    // The parameter hides the member of the same name, hence this->. A later call overwrites the
    // earlier rank.
    void UpdateClearRank(std::int32_t clearRank) override { this->clearRank = clearRank; }
    // Refers to a member, so the reference is valid only as long as this fake lives.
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

// A deck cell of that unit; an empty cell without one.
class FakeUnitCell final : public Quarn::Model::Chara::IUnitCellModel {
public:
    explicit FakeUnitCell(std::shared_ptr<const Quarn::Domain::Chara::IUnitData> unit) : m_unit(std::move(unit)) {}
    // An empty cell answers 0 instead of reaching through the null unit.
    std::int32_t UnitId() const override { return m_unit ? m_unit->UnitId() : 0; }
    std::shared_ptr<const Quarn::Domain::Chara::IUnitData> UnitData() const override { return m_unit; }

private:
    std::shared_ptr<const Quarn::Domain::Chara::IUnitData> m_unit;
};

class FakeTeamDeck final : public Quarn::Domain::Team::Model::ITeamDeckModel {
public:
    FakeTeamDeck() = default;
    explicit FakeTeamDeck(std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>> cells)
        : m_cells(std::move(cells)) {}
    const std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>>& TeamCellModels() const override {
        return m_cells;
    }
    // The deck has no supporter, so code under test takes its path without one.
    std::shared_ptr<const Quarn::Domain::Chara::ISupporterData> Supporter() const override { return nullptr; }

private:
    std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>> m_cells;
};

// A deck of six cells: `cells` in slot order, the rest empty.
inline std::shared_ptr<FakeTeamDeck>
SixCellDeck(std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>> cells) {
    while (cells.size() < 6) cells.push_back(std::make_shared<FakeUnitCell>(nullptr));
    // Two given cells are followed by four empty ones. A list that already has six or more is
    // passed on unchanged.
    return std::make_shared<FakeTeamDeck>(std::move(cells));
}

} // namespace TestSupport
