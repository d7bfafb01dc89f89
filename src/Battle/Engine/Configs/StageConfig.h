#pragma once
// Fixed numbers of the stage.

namespace AppBattle::Configs {

class StageConfig {
public:
    StageConfig() = delete;

    // The hand-off stage's time limit in seconds; the stage must be set.
    static float LimitSeconds();
    // The HUD clock warns below this many seconds.
    static constexpr float AlertSeconds = 30.0f;
};

class SkillConfig {
public:
    SkillConfig() = delete;

    static constexpr float PvpDamageRate = 0.1f;
};

// Item effects of a battle. Nothing in the battle reads or writes them yet.
class ItemUsageConfig {
public:
    ItemUsageConfig() = delete;

    static inline bool IsUseSkillChargeMax = false;
    static inline bool IsUseDoubleReward = false;
    static inline bool IsUsePowerUp = false;
    static inline bool IsUseBattlePtBoost = false;
};

} // namespace AppBattle::Configs
