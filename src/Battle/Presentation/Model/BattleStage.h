/*
 * Holds the settings of one stage between the quest flow that fills it and the battle that reads
 * it. Writers work on this concrete class through its setters; readers get the IBattleStage
 * interface, which offers none. No setter checks or adjusts another value, so they can be called
 * in any order, but all of them belong before the stage is handed over.
 */
#pragma once
// The stage model as a plain holder: every value 0 or empty when built, set by
// the translators and the debug stage pickers, only read afterwards.

#include "src/Battle/Presentation/Model/IBattleStage.h"

#include <utility>

namespace Quarn::Domain::Battle::Model {

class BattleStage final : public IBattleStage {
public:
    // The group's id, while StageId is the stage within it. The preloading builds its fallback
    // background from this one, so stages with Id 7 all fall back to "battle_bg_7", whatever their
    // StageId.
    std::int32_t Id() const override { return m_Id; }
    std::int32_t StageId() const override { return m_StageId; }
    std::int32_t StageMode() const override { return m_StageMode; }
    std::int32_t MaxWave() const override { return m_MaxWave; }
    std::int32_t WaveGroupId() const override { return m_WaveGroupId; }
    MasterModel::VictoryCondition VictoryCondition() const override { return m_VictoryCondition; }
    std::int32_t OverLineDistance() const override { return m_OverLineDistance; }
    std::int32_t StageCost() const override { return m_StageCost; }
    std::int32_t LimitTime() const override { return m_LimitTime; }
    // The text getters return references to the members: they stay good only while the stage
    // lives, and a later setter call changes what they show.
    const std::string& BattleBgName() const override { return m_BattleBgName; }
    const std::string& BattleBgmName() const override { return m_BattleBgmName; }
    const std::string& BossBattleBgmName() const override { return m_BossBattleBgmName; }
    std::int32_t FirstRewardGroupId() const override { return m_FirstRewardGroupId; }
    std::int32_t MainRewardSettingId() const override { return m_MainRewardSettingId; }
    std::int32_t SubRewardSettingId() const override { return m_SubRewardSettingId; }
    std::int32_t StageRewardId() const override { return m_StageRewardId; }
    std::int32_t ChallengeLimit() const override { return m_ChallengeLimit; }
    std::int32_t ChallengeResetLimit() const override { return m_ChallengeResetLimit; }
    std::int32_t ResetCostDiamond() const override { return m_ResetCostDiamond; }
    const std::string& StageName() const override { return m_StageName; }

    // Numbers are stored as given, with no check for negative or out-of-range values.
    void SetId(std::int32_t value) { m_Id = value; }
    void SetStageId(std::int32_t value) { m_StageId = value; }
    void SetStageMode(std::int32_t value) { m_StageMode = value; }
    void SetMaxWave(std::int32_t value) { m_MaxWave = value; }
    void SetWaveGroupId(std::int32_t value) { m_WaveGroupId = value; }
    void SetVictoryCondition(MasterModel::VictoryCondition value) { m_VictoryCondition = value; }
    void SetOverLineDistance(std::int32_t value) { m_OverLineDistance = value; }
    void SetStageCost(std::int32_t value) { m_StageCost = value; }
    void SetLimitTime(std::int32_t value) { m_LimitTime = value; }
    // An empty name is accepted and makes the preloading go straight to the fallback background.
    // The text setters take their string by value and move it in, so a temporary or a moved
    // argument is not copied.
    void SetBattleBgName(std::string value) { m_BattleBgName = std::move(value); }
    void SetBattleBgmName(std::string value) { m_BattleBgmName = std::move(value); }
    void SetBossBattleBgmName(std::string value) { m_BossBattleBgmName = std::move(value); }
    void SetFirstRewardGroupId(std::int32_t value) { m_FirstRewardGroupId = value; }
    void SetMainRewardSettingId(std::int32_t value) { m_MainRewardSettingId = value; }
    void SetSubRewardSettingId(std::int32_t value) { m_SubRewardSettingId = value; }
    void SetStageRewardId(std::int32_t value) { m_StageRewardId = value; }
    void SetChallengeLimit(std::int32_t value) { m_ChallengeLimit = value; }
    void SetChallengeResetLimit(std::int32_t value) { m_ChallengeResetLimit = value; }
    void SetResetCostDiamond(std::int32_t value) { m_ResetCostDiamond = value; }
    void SetStageName(std::string value) { m_StageName = std::move(value); }

private:
    // 0 is also the real group of special and survival stages, so it cannot serve as a sign that
    // the stage was never filled.
    std::int32_t m_Id = 0;
    std::int32_t m_StageId = 0;
    // Here too 0 is a proper value, that of a stage kind without modes.
    std::int32_t m_StageMode = 0;
    std::int32_t m_MaxWave = 0;
    std::int32_t m_WaveGroupId = 0;
    // Named outright instead of left at zero: a stage whose condition was never set reads as an
    // Assault stage, not as one without a condition.
    MasterModel::VictoryCondition m_VictoryCondition = MasterModel::VictoryCondition::Assault;
    std::int32_t m_OverLineDistance = 0;
    std::int32_t m_StageCost = 0;
    // Whole seconds, so a limit of a minute and a half is 90.
    std::int32_t m_LimitTime = 0;
    // Starts empty, which readers must expect: the preloading tests for it before asking for any
    // part.
    std::string m_BattleBgName;
    std::string m_BattleBgmName;
    std::string m_BossBattleBgmName;
    std::int32_t m_FirstRewardGroupId = 0;
    std::int32_t m_MainRewardSettingId = 0;
    std::int32_t m_SubRewardSettingId = 0;
    std::int32_t m_StageRewardId = 0;
    std::int32_t m_ChallengeLimit = 0;
    std::int32_t m_ChallengeResetLimit = 0;
    std::int32_t m_ResetCostDiamond = 0;
    std::string m_StageName;
};

} // namespace Quarn::Domain::Battle::Model
