#pragma once
// The quest and deck models a headless battle hands over, in place of those
// the quest screens and the deck editor make: a quest of any kind over its
// stage row, and a deck of six cells with an optional supporter.

#include "src/Domain/QuestSelect/Model/IEventStageModel.h"
#include "src/Domain/Team/Model/ITeamDeckModel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quarn::Headless {

// A quest of any kind. Every kind carries the event stage model's members; the
// event stage row is the event stage's for an event quest and an empty row
// otherwise. An event boss quest answers its event id as its chapter too.
class HeadlessQuest final : public Quarn::Domain::QuestSelect::Model::IEventStageModel {
public:
    using Kind = Quarn::Domain::QuestSelect::Data::QuestGroupType::eQuestGroupType;

    // `stage` must not be null; `eventStage` may be.
    HeadlessQuest(Kind type, std::int32_t chapterId, std::int32_t stageId, std::int32_t stageMode, std::int32_t eventId,
                  std::shared_ptr<const Quarn::Domain::MasterModel::IStages> stage,
                  std::shared_ptr<const Quarn::Domain::MasterModel::EventStagesData> eventStage);

    Kind QuestType() const override { return m_Type; }
    std::int32_t ChapterId() const override { return m_ChapterId; }
    std::int32_t StageId() const override { return m_StageId; }
    Quarn::Domain::QuestSelect::Data::StageMode StageMode() const override;
    std::int32_t EventId() const override { return m_EventId; }
    void UpdateClearRank(std::int32_t clearRank) override { m_ClearRank = clearRank; }
    const Quarn::Domain::MasterModel::IStages& IStages() const override { return *m_Stage; }
    const Quarn::Domain::MasterModel::EventStagesData& EventStage() const override { return *m_EventStage; }

    std::int32_t ClearRank() const { return m_ClearRank; }

private:
    Kind m_Type;
    std::int32_t m_ChapterId;
    std::int32_t m_StageId;
    std::int32_t m_StageMode;
    std::int32_t m_EventId;
    std::int32_t m_ClearRank = 0;
    std::shared_ptr<const Quarn::Domain::MasterModel::IStages> m_Stage;
    std::shared_ptr<const Quarn::Domain::MasterModel::EventStagesData> m_EventStage;
};

// A deck cell holding a unit, or an empty one (null unit: unit id 0).
class HeadlessUnitCell final : public Quarn::Model::Chara::IUnitCellModel {
public:
    explicit HeadlessUnitCell(std::shared_ptr<const Quarn::Domain::Chara::IUnitData> unit) : m_Unit(std::move(unit)) {}
    std::int32_t UnitId() const override { return m_Unit ? m_Unit->UnitId() : 0; }
    std::shared_ptr<const Quarn::Domain::Chara::IUnitData> UnitData() const override { return m_Unit; }

private:
    std::shared_ptr<const Quarn::Domain::Chara::IUnitData> m_Unit;
};

class HeadlessTeamDeck final : public Quarn::Domain::Team::Model::ITeamDeckModel {
public:
    // The cells are padded with empty cells to six; the supporter (or null)
    // should stand in one of them.
    HeadlessTeamDeck(std::vector<std::shared_ptr<const Quarn::Domain::Chara::IUnitData>> units,
                     std::shared_ptr<const Quarn::Domain::Chara::ISupporterData> supporter);

    const std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>>& TeamCellModels() const override {
        return m_Cells;
    }
    std::shared_ptr<const Quarn::Domain::Chara::ISupporterData> Supporter() const override { return m_Supporter; }

private:
    std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>> m_Cells;
    std::shared_ptr<const Quarn::Domain::Chara::ISupporterData> m_Supporter;
};

} // namespace Quarn::Headless
