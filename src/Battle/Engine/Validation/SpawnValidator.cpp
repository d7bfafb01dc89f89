/*
 * Checks a stage's enemy rows against its wave count and victory condition, collecting each broken
 * rule as a code with a message. Validate hands one result vector to ValidateWave for each wave
 * from 1 to MaxWave, then appends the findings that concern the whole stage. Nothing is kept
 * between calls, so each Validate reads the stage and rows again. Null rows are skipped
 * throughout.
 */
#include "src/Battle/Engine/Validation/SpawnValidator.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"

#include <algorithm>
#include <utility>

namespace AppBattle::Validation {

namespace {

using Quarn::Domain::MasterModel::VictoryCondition;
using Code = SpawnValidator::ReasonCode;

SpawnValidator::InvalidReason Reason(Code code, std::string message) { return {code, std::move(message)}; }

} // namespace

// The views point at string literals, so they stay valid for the whole run. With no default label,
// a compiler can warn about an enumerator that has no case.
std::string_view SpawnValidator::NameOf(ReasonCode code) {
    switch (code) {
    case Code::Empty:
        return "Empty";
    case Code::UnlimitWithAssaultVictoryCondition:
        return "UnlimitWithAssaultVictoryCondition";
    case Code::BossOtherThanFinalWave:
        return "BossOtherThanFinalWave";
    case Code::BossEmpty:
        return "BossEmpty";
    case Code::UnlimitOtherThanFinalWave:
        return "UnlimitOtherThanFinalWave";
    case Code::OverWave:
        return "OverWave";
    case Code::ZeroWave:
        return "ZeroWave";
    case Code::BossSortieTooMuch:
        return "BossSortieTooMuch";
    case Code::NamedSortieTooMuch:
        return "NamedSortieTooMuch";
    case Code::NonNamedHaveSkill:
        return "NonNamedHaveSkill";
    case Code::OneWaveWithOverLineVictoryCondition:
        return "OneWaveWithOverLineVictoryCondition";
    case Code::NotMatchBossAssault:
        return "NotMatchBossAssault";
    case Code::OverSettableMaxWave:
        return "OverSettableMaxWave";
    }
    return {};
}

// For an empty second wave the text starts "Empty : Wave2 : ", since the wave prefix is already
// part of Message.
std::string SpawnValidator::InvalidReason::ToString() const {
    std::string text(NameOf(Code));
    text += " : ";
    text += Message;
    return text;
}

SpawnValidator::SpawnValidator(std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStage> stage,
                               StageEnemyList stageEnemies)
    : m_Stage(std::move(stage)), m_StageEnemies(std::move(stageEnemies)) {
    // Tests the member because the parameter has been moved from by now; the validating methods
    // dereference m_Stage unchecked.
    if (!m_Stage) {
        throw Engine::ArgumentNullException("stage");
    }
}

std::vector<SpawnValidator::InvalidReason> SpawnValidator::Validate() const {
    std::vector<InvalidReason> reasons;
    // At zero the loop is skipped and only the stage-wide rules apply.
    const std::int32_t maxWave = m_Stage->MaxWave();
    for (std::int32_t wave = 1; wave <= maxWave; ++wave) {
        ValidateWave(wave, reasons);
    }
    // The loop above is not capped: with MaxWave 7, all seven waves are checked and this reason is
    // added once.
    if (maxWave > SETTABLE_MAX_WAVE) {
        reasons.push_back(
            Reason(Code::OverSettableMaxWave,
                   Engine::Format("設定可能なWave数 {0} : 設定可能なWave数を超過しています。", SETTABLE_MAX_WAVE)));
    }
    const auto any = [this](auto predicate) {
        return std::any_of(m_StageEnemies.begin(), m_StageEnemies.end(),
                           [&](const auto& enemy) { return enemy && predicate(*enemy); });
    };
    // ValidateWave never sees such rows, as with a row for wave 4 when MaxWave is 3. One reason
    // covers them all.
    if (any([maxWave](const auto& enemy) { return enemy.SpawnWave() > maxWave; })) {
        reasons.push_back(
            Reason(Code::OverWave, Engine::Format("MaxWave{0} : MaxWaveを超えて敵が登録されています。", maxWave)));
    }
    // The loop starts at 1, so rows of wave 0 need their own test.
    if (any([](const auto& enemy) { return enemy.SpawnWave() == 0; })) {
        reasons.push_back(Reason(Code::ZeroWave, "SpawnWaveが0になっています。"));
    }
    if (m_Stage->VictoryCondition() == VictoryCondition::OverLine && maxWave <= 1) {
        reasons.push_back(
            Reason(Code::OneWaveWithOverLineVictoryCondition, "「ライン到達」でWaveが１つしか設定されていません。"));
    }
    return reasons;
}

void SpawnValidator::ValidateWave(std::int32_t wave, std::vector<InvalidReason>& reasons) const {
    // Borrowed pointers; m_StageEnemies keeps the rows alive during the call.
    std::vector<const Quarn::Domain::Battle::Model::IBattleStageEnemy*> rows;
    for (const auto& enemy : m_StageEnemies) {
        if (enemy && enemy->SpawnWave() == wave) {
            rows.push_back(enemy.get());
        }
    }
    const auto message = [wave](std::string_view text) {
        return Engine::Format("Wave{0} : ", wave) + std::string(text);
    };
    // Returning here means an empty final wave reports Empty alone, without BossEmpty as well.
    if (rows.empty()) {
        reasons.push_back(Reason(Code::Empty, message("敵が登録されていません。")));
        return;
    }
    const auto any = [&rows](auto predicate) {
        return std::any_of(rows.begin(), rows.end(), [&](auto* row) { return predicate(*row); });
    };
    const VictoryCondition condition = m_Stage->VictoryCondition();
    const bool isFinalWave = wave == m_Stage->MaxWave();
    // A SpawnLimit of 0 means endless spawning.
    const bool hasUnlimited = any([](const auto& row) { return row.SpawnLimit() == 0; });
    const bool hasBoss = any([](const auto& row) { return row.IsBoss(); });

    // Independent of the wave's position: under Assault, an endless row in wave 1 of 3 yields this
    // reason and UnlimitOtherThanFinalWave.
    if (hasUnlimited && condition == VictoryCondition::Assault) {
        reasons.push_back(Reason(Code::UnlimitWithAssaultVictoryCondition,
                                 message("無限沸きの敵がいるので「敵の全滅」を達成できません。")));
    }
    if (hasBoss && !isFinalWave) {
        reasons.push_back(Reason(Code::BossOtherThanFinalWave, message("最終Wave以外にBossが設定されています。")));
    } else if (isFinalWave && !hasBoss && condition == VictoryCondition::BossAssault) {
        reasons.push_back(
            Reason(Code::BossEmpty, message("最終WaveにBossが設定されていないので「Bossの全滅」を達成できません。")));
    }
    if (hasUnlimited && !isFinalWave) {
        reasons.push_back(
            Reason(Code::UnlimitOtherThanFinalWave, message("最終Wave以外に無限沸きが設定されています。")));
    }
    // A limit of 0 also breaks this rule, so an endless boss is reported here too.
    if (any([](const auto& row) { return row.IsBoss() && row.SpawnLimit() != 1; })) {
        reasons.push_back(Reason(Code::BossSortieTooMuch, message("BossのSpawnLimitに 1 以外が設定されています。")));
    }
    if (any([](const auto& row) { return row.IsNamed() && row.SpawnLimit() != 1; })) {
        reasons.push_back(Reason(Code::NamedSortieTooMuch, message("NamedのSpawnLimitに 1 以外が設定されています。")));
    }
    // Tested per wave though the text names only the stage: bosses in two waves add the same
    // reason twice.
    if (hasBoss && condition != VictoryCondition::BossAssault) {
        reasons.push_back(
            Reason(Code::NotMatchBossAssault,
                   Engine::Format("StageId{0} : ボスが出現しますが、勝利条件がボス全滅以外になっています。",
                                  m_Stage->StageId())));
    }
}

} // namespace AppBattle::Validation
