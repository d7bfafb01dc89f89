/*
 * Turns one master-data stage row into a freshly allocated BattleStage. Each Translate overload
 * starts with CopyCommon, which creates the model and fills the shared fields, then sets what is
 * particular to its own row type and hands the model back as an IBattleStage. A setter that an
 * overload leaves out keeps the value the BattleStage was constructed with. Nothing is kept
 * between calls, so translating the same row twice gives two separate models.
 */
#include "src/Battle/Presentation/Translator/BattleStageTranslator.h"

#include "src/Battle/Presentation/Model/BattleStage.h"
#include "src/Data/MasterModel/Stage/EventStageTables.h"
#include "src/Data/MasterModel/Stage/SpecialStageTables.h"
#include "src/Data/MasterModel/Stage/StoryStageTables.h"
#include "src/Data/MasterModel/Stage/SurvivalStageTables.h"

#include "engine/base/Format.h"

namespace Quarn::Domain::Battle::Translator {

namespace {

using Model::BattleStage;

// The fields every kind of stage row shares, copied unchanged.
template <class Row>
std::shared_ptr<BattleStage> CopyCommon(const Row& row) {
    // Row is resolved at compile time, so a row type passed here needs all of these members under
    // exactly these names. The concrete type is returned because the overloads still have setters
    // to call on it.
    auto stage = std::make_shared<BattleStage>();
    stage->SetStageId(row.StageId);
    stage->SetMaxWave(row.MaxWave);
    stage->SetWaveGroupId(row.WaveGroupId);
    stage->SetVictoryCondition(row.VictoryCondition);
    stage->SetOverLineDistance(row.OverLineDistance);
    stage->SetLimitTime(row.LimitTime);
    stage->SetBattleBgName(row.BattleBgName);
    stage->SetBattleBgmName(row.BattleBgmName);
    stage->SetBossBattleBgmName(row.BossBattleBgmName);
    stage->SetMainRewardSettingId(row.MainRewardSettingId);
    stage->SetFirstRewardGroupId(row.FirstRewardGroupId);
    stage->SetSubRewardSettingId(row.SubRewardSettingId);
    return stage;
}

std::string GroupStageName(const char* format, int groupId, int stageId) {
    // {0} takes the group and {1} the stage, so chapter 3, stage 5 becomes "チャプター3_ステージ5".
    // Swapping the two ints still compiles but gives the wrong name.
    return Engine::Format(format, groupId, stageId);
}

} // namespace

std::shared_ptr<Model::IBattleStage> BattleStageTranslator::Translate(const MasterModel::StagesData& data) const {
    auto stage = CopyCommon(data);
    stage->SetId(data.ChapterId);
    stage->SetStageMode(data.StageMode);
    stage->SetStageCost(data.StageCost);
    stage->SetStageName(GroupStageName("チャプター{0}_ステージ{1}", data.ChapterId, data.StageId));
    return stage;
}

std::shared_ptr<Model::IBattleStage> BattleStageTranslator::Translate(const MasterModel::EventStagesData& data) const {
    auto stage = CopyCommon(data);
    stage->SetId(data.EventId);
    stage->SetStageMode(data.StageMode);
    stage->SetStageCost(data.StageCost);
    stage->SetStageName(GroupStageName("イベント{0}_ステージ{1}", data.EventId, data.StageId));
    return stage;
}

std::shared_ptr<Model::IBattleStage>
BattleStageTranslator::Translate(const MasterModel::EventBossStagesData& data) const {
    auto stage = CopyCommon(data);
    stage->SetId(data.EventId);
    // The mode is left at the model's initial value, unlike for the plain event stage above.
    stage->SetStageCost(data.StageCost);
    stage->SetStageName(GroupStageName("イベント{0}_ステージ{1}", data.EventId, data.StageId));
    return stage;
}

std::shared_ptr<Model::IBattleStage>
BattleStageTranslator::Translate(const MasterModel::SpecialStagesData& data) const {
    auto stage = CopyCommon(data);
    // Neither an id nor a mode is set, so StageId is what identifies the stage, also in its name.
    stage->SetStageCost(data.StageCost);
    stage->SetStageName(Engine::Format("ステージ{0}", data.StageId));
    return stage;
}

std::shared_ptr<Model::IBattleStage>
BattleStageTranslator::Translate(const MasterModel::SurvivalStagesData& data) const {
    auto stage = CopyCommon(data);
    stage->SetStageMode(data.StageMode);
    // The cost comes from the row's GetCost(), not from a StageCost field as in the other
    // overloads.
    stage->SetStageCost(data.GetCost());
    stage->SetStageName(Engine::Format("ステージ{0}", data.StageId));
    return stage;
}

} // namespace Quarn::Domain::Battle::Translator
