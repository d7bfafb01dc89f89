#pragma once
// The rules a stage's enemy list must keep before a battle can start: every wave
// has enemies, bosses and endless spawns sit only where the victory condition can
// still be met, bosses and named enemies spawn once, and the wave count is within
// what the battle supports. Validate reports every broken rule, waves ascending
// first, then the stage-wide rules; it never fails on data.

#include "src/Battle/Presentation/Model/IBattleStage.h"
#include "src/Battle/Presentation/Model/IBattleStageEnemy.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace AppBattle::Validation {

class SpawnValidator {
public:
    static constexpr std::int32_t SETTABLE_MAX_WAVE = 5;

    enum class ReasonCode : std::int32_t {
        Empty = 0,
        UnlimitWithAssaultVictoryCondition = 1,
        BossOtherThanFinalWave = 2,
        BossEmpty = 3,
        UnlimitOtherThanFinalWave = 4,
        OverWave = 5,
        ZeroWave = 6,
        BossSortieTooMuch = 7,
        NamedSortieTooMuch = 8,
        NonNamedHaveSkill = 9, // no rule reports it
        OneWaveWithOverLineVictoryCondition = 10,
        NotMatchBossAssault = 11,
        OverSettableMaxWave = 12,
    };

    // The code's name ("BossEmpty"); empty for a value outside the set.
    static std::string_view NameOf(ReasonCode code);

    struct InvalidReason {
        ReasonCode Code;
        std::string Message;

        // "<code name> : <message>".
        std::string ToString() const;
    };

    using StageEnemyList = std::vector<std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStageEnemy>>;

    // The stage must not be null; the enemy list may be empty.
    SpawnValidator(std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStage> stage,
                   StageEnemyList stageEnemies);

    std::vector<InvalidReason> Validate() const;

private:
    void ValidateWave(std::int32_t wave, std::vector<InvalidReason>& reasons) const;

    std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStage> m_Stage;
    StageEnemyList m_StageEnemies;
};

} // namespace AppBattle::Validation
