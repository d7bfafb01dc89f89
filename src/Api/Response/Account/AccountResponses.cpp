// The parsers of the account answers.

#include "src/Api/Response/Account/AppVersionApiResponse.h"
#include "src/Api/Response/Account/DebugApiListApiResponse.h"
#include "src/Api/Response/Account/HomeApiResponse.h"
#include "src/Api/Response/Account/LoginApiResponse.h"
#include "src/Api/Response/Account/MasterApiResponse.h"
#include "src/Api/Response/Account/MasterVersionApiResponse.h"
#include "src/Api/Response/Account/TakeOverApiResponses.h"
#include "src/Api/Response/Account/UserApiResponse.h"

#include "src/Api/Log/ApiLogMask.h"
#include "src/Api/Response/JsonResponseBaseJson.h"
#include "src/Data/Master/Base/JsonAccess.h"

#include "engine/base/Log.h"

#include <utility>

namespace Quarn::Api::Response {

using ApiBase::Response::JsonResponseBase;
using ApiBase::Response::ParseAnswer;

// The template argument alone decides which answer type is read. The return type shows only the
// base, so a requester must cast the pointer back to reach the members of its own answer.
std::shared_ptr<JsonResponseBase> AppVersionApiResponse::Parse(std::string_view text) {
    return ParseAnswer<AppVersionApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> MasterVersionApiResponse::Parse(std::string_view text) {
    return ParseAnswer<MasterVersionApiResponse>(text);
}

// Gives the list by value and reports failure as nullopt, unlike Parse, which hands out a shared
// base pointer. Callers must test the optional before using it.
std::optional<MasterVersionApiResponse> MasterVersionApiResponse::FromJson(std::string_view text) {
    MasterVersionApiResponse answer;
    std::string error;
    // On failure the answer may be partly filled, so it is dropped and only the error text is
    // used.
    if (!ApiBase::Response::ReadAnswer(text, answer, error)) {
        Engine::Log::Error("The master version list cannot be read: " + error);
        return std::nullopt;
    }
    return answer;
}

std::string MasterVersionApiResponse::ToJson() const { return App::RecordJson::Write(*this); }

// The size 58 is part of the return type and must follow the list. One name too many does not
// compile, but one too few compiles and leaves an empty name at the end. The array is static, so
// the returned reference stays valid.
const std::array<std::string_view, 58>& MasterApiResponseData::MemberNames() {
    static constexpr std::array<std::string_view, 58> kNames = {
        "LimitSettings",
        "PlayerLevelSettings",
        "PlayerStaminaRecoverySettings",
        "UnitEquipmentRanks",
        "Equipments",
        "SkillUnlockRankSettings",
        "SkillLevelCostSettings",
        "UnitLevelExpSettings",
        "UnitRarityCostSettings",
        "WaveSettings",
        "Chapters",
        "StageScenarioSettings",
        "EventStageScenarioSettings",
        "BattleStrategyAttacks",
        "BattleStrategyAttackCharges",
        "BattleBases",
        "BattleBaseMaxPointRates",
        "BattleBaseChargePointRates",
        "Stages",
        "StageEnemies",
        "SpecialStages",
        "SpecialStageResetSettings",
        "SpecialStageEnemies",
        "SurvivalStages",
        "SurvivalStageEnemies",
        "Alignments",
        "AlignmentGroups",
        "AlignmentUpStatuses",
        "Units",
        "UnitRarityStatuses",
        "UnitGroups",
        "UnitEnemies",
        "UnitIntroductions",
        "Skills",
        "EnemySkills",
        "EffectGroups",
        "EnemyEffectGroups",
        "Effects",
        "SkillGroups",
        "EnemySkillGroups",
        "VoiceActors",
        "CutInVoices",
        "CutInVoiceGroups",
        "UnitBattleWinAnimations",
        "StageFirstRewardGroups",
        "StageMainRewardSettings",
        "StageMainRewards",
        "StageSubRewardGroups",
        "ItemInformations",
        "UnitRankCostSettings",
        "VoiceBattleSettings",
        "UnitHomeVoiceSettings",
        "ShopPrizeItemCostSettings",
        "NgWordChanges",
        "UnitExchangeSettings",
        "StoreItems",
        "SurvivalLineups",
        "UnlockSettings",
    };
    return kNames;
}

// Reads in two stages, JSON text to tree and then tree to envelope, and both stages report through
// the one error string. A failure in either reaches the fallback at the end, so the caller gets an
// object, not null, for unreadable text as well.
std::shared_ptr<JsonResponseBase> MasterApiResponse::Parse(std::string_view text) {
    auto answer = std::make_shared<MasterApiResponse>();
    std::string error;
    nlohmann::json json;
    try {
        // The parser throws on malformed text. The catch turns that into an error string, whose
        // being empty is the sign of success tested next.
        json = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& failure) {
        error = failure.what();
    }
    if (error.empty()) {
        // The envelope by its record rules; the result as the tree itself, which
        // the table that asked for it reads.
        App::RecordJson::ReadReport report;
        // The cast to the base limits the read to the envelope's members. Result is filled
        // separately below, so a problem inside it does not show up in this report.
        if (App::RecordJson::Read(json, static_cast<JsonResponseBase&>(*answer), report)) {
            const auto result = json.find("Result");
            // A missing or null Result is no failure: the answer is returned with its Result left
            // as constructed, so users of it must allow for that.
            if (result != json.end() && !result->is_null()) {
                // Moves the subtree out instead of copying it, which matters for large tables. It
                // has to come after the envelope is read, since json no longer holds the result
                // afterwards.
                answer->Result = App::JsonAccess::Make(std::move(*result));
            }
            return answer;
        }
        error = report.error;
    }
    // Both lines pass through ApiLogMask because the reader's message can quote pieces of the
    // body.
    Engine::Log::Error("The answer cannot be read: " + ApiLogMask::ParseError(error));
    Engine::Log::Error(ApiLogMask::Body(text));
    // A fresh object is used because the failed read may have filled part of the first one. It
    // keeps the raw text in JsonData and is marked unreadable, so it can be told from a real
    // answer.
    auto fallback = std::make_shared<MasterApiResponse>();
    fallback->JsonData = std::string(text);
    fallback->MarkUnreadable();
    return fallback;
}

std::shared_ptr<JsonResponseBase> UserApiResponse::Parse(std::string_view text) {
    // Passes a default-constructed answer along with the text, where the neighbouring parsers give
    // ParseAnswer the text alone.
    return JsonResponseBase::SafeParse<UserApiResponse>(text, std::make_shared<UserApiResponse>());
}

std::shared_ptr<JsonResponseBase> LoginApiResponse::Parse(std::string_view text) {
    return ParseAnswer<LoginApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> HomeApiResponse::Parse(std::string_view text) {
    return ParseAnswer<HomeApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> TakeOverApiResponse::Parse(std::string_view text) {
    return ParseAnswer<TakeOverApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> TakeOverCheckApiResponse::Parse(std::string_view text) {
    return ParseAnswer<TakeOverCheckApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> TakeOverRunApiResponse::Parse(std::string_view text) {
    return ParseAnswer<TakeOverRunApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> DebugApiListApiResponse::Parse(std::string_view text) {
    return ParseAnswer<DebugApiListApiResponse>(text);
}

} // namespace Quarn::Api::Response
