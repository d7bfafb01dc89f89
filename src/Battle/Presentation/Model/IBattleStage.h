#pragma once
// The stage a battle is fought on, whatever kind of quest it belongs to: its
// ids, waves, victory condition, time limit, background, music and rewards.
// The quest flow translates the stage's master row into it before the battle
// scene loads; the battle reads it from the hand-off.

#include "src/Data/MasterModel/Stage/StageEnums.h"

#include <cstdint>
#include <string>

namespace Quarn::Domain::Battle::Model {

class IBattleStage {
public:
    virtual ~IBattleStage() = default;

    // The stage's group: the chapter (story), the event (event, event boss), 0
    // (special, survival).
    virtual std::int32_t Id() const = 0;
    virtual std::int32_t StageId() const = 0;
    // 0 where the kind of stage has no modes.
    virtual std::int32_t StageMode() const = 0;
    virtual std::int32_t MaxWave() const = 0;
    // Key of the stage's screen weather settings.
    virtual std::int32_t WaveGroupId() const = 0;
    virtual MasterModel::VictoryCondition VictoryCondition() const = 0;
    // How far ahead of the Bastion the enemy line sits in the last wave of an
    // OverLine stage.
    virtual std::int32_t OverLineDistance() const = 0;
    // Stamina the stage costs.
    virtual std::int32_t StageCost() const = 0;
    // Battle time limit in whole seconds.
    virtual std::int32_t LimitTime() const = 0;
    virtual const std::string& BattleBgName() const = 0;
    virtual const std::string& BattleBgmName() const = 0;
    virtual const std::string& BossBattleBgmName() const = 0;
    virtual std::int32_t FirstRewardGroupId() const = 0;
    virtual std::int32_t MainRewardSettingId() const = 0;
    virtual std::int32_t SubRewardSettingId() const = 0;
    // The next four are not filled by the translators and stay 0.
    virtual std::int32_t StageRewardId() const = 0;
    virtual std::int32_t ChallengeLimit() const = 0;
    virtual std::int32_t ChallengeResetLimit() const = 0;
    virtual std::int32_t ResetCostDiamond() const = 0;
    // The default display name the translator builds.
    virtual const std::string& StageName() const = 0;
};

} // namespace Quarn::Domain::Battle::Model
