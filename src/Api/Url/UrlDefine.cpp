/*
 * Turns a request kind into its full address and the parser of its answer. A fixed array of rows
 * is the single source: on first use GetUrlDic walks it, puts the right base address before each
 * path, resolves the answer class name to a parse function through ParserOf and stores the entries
 * in a map keyed by the kind's number. FindData and GetData look entries up in that map, which
 * lives in one process-wide slot and stays unchanged until ClearUrlDic empties it. KindName reads
 * the rows directly and never touches the map, so it needs no base address. Adding a kind means
 * changing the enumeration, KindCount and the rows together, and ParserOf too when its answer
 * class is new.
 */
#include "src/Api/Url/UrlDefine.h"

#include "src/Api/Client/BattleResult/BattleApiResponse.h"
#include "src/Api/Client/BattleSkip/BattleSkipApiResponse.h"
#include "src/Api/Client/BattleStart/BattleStartApiResponse.h"
#include "src/Api/Client/BattleSupport/BattleSupporterApiResponse.h"
#include "src/Api/Client/Friend/FriendApiResponse.h"
#include "src/Api/Client/GachaShop/BoxGachaLineupApiResponse.h"
#include "src/Api/Client/GachaShop/GachaApiResponse.h"
#include "src/Api/Client/GachaShop/ShopLineupApiResponse.h"
#include "src/Api/Client/GachaShop/ShopStoreApiResponse.h"
#include "src/Api/Client/MissionPresent/MissionApiResponse.h"
#include "src/Api/Client/MissionPresent/PresentApiResponse.h"
#include "src/Api/Client/QuestStage/EventStageApiResponse.h"
#include "src/Api/Client/QuestStage/StageResultEffectApiResponse.h"
#include "src/Api/Client/QuestStage/SurvivalApiResponse.h"
#include "src/Api/Response/Account/AppVersionApiResponse.h"
#include "src/Api/Response/Account/DebugApiListApiResponse.h"
#include "src/Api/Response/Account/HomeApiResponse.h"
#include "src/Api/Response/Account/LoginApiResponse.h"
#include "src/Api/Response/Account/MasterApiResponse.h"
#include "src/Api/Response/Account/MasterVersionApiResponse.h"
#include "src/Api/Response/Account/TakeOverApiResponses.h"
#include "src/Api/Response/Account/UserApiResponse.h"
#include "src/Api/Response/JsonResponseBase.h"

#include "src/Data/ServerAddress/Global.h"

#include "engine/base/Exceptions.h"
#include "engine/base/ProcessState.h"

#include <array>
#include <memory>

using Quarn::ApiBase::Response::JsonResponseBase;
using Quarn::ApiBase::Response::JsonResponseParser;

namespace {

// One endpoint as written in the source, before any base address is known. The text members are
// views, which is fine here because the rows fill them from string literals that live as long as
// the program; a view of a temporary string would dangle.
struct Row {
    // Used twice when the map is built: its number becomes the key, and AssetBundleList picks the
    // content server's base instead of the API prefix.
    UrlDefine::Kind kind;
    // Returned as it is by KindName; it plays no part in the address or in lookups.
    std::string_view name;
    // Below "/v1/"; for the asset-bundle list, below the content server's folder.
    std::string_view path;
    // Has to match one of the names ParserOf compares with, letter for letter. A misspelt name
    // still compiles and shows up only when the map is first built, as an exception.
    std::string_view answerClass;
};

// Rows stand in the order of the enumeration's values, without gaps, because KindName uses the
// value as an index: TeamSave is 10 and sits at index 10. A row out of place would leave addresses
// correct, since the map is keyed by the row's own kind, but KindName would give the wrong name.
// The array size comes from KindCount: one row too many does not compile, while a missing one is
// filled with an empty row whose empty class name makes ParserOf throw. Paths start without a
// slash because the prefix already ends in one, and those ending in "=" or "/" wait for the caller
// to append a value.
constexpr std::array<Row, UrlDefine::KindCount> kRows = {{
    {UrlDefine::Kind::None, "None", "", "JsonResponseBase"},
    {UrlDefine::Kind::MasterVersionList, "MasterVersionList", "Masterdata/VersionList", "MasterVersionApiResponse"},
    {UrlDefine::Kind::GetMasterData, "GetMasterData", "Masterdata", "MasterApiResponse"},
    {UrlDefine::Kind::GetAppVersion, "GetAppVersion", "AppVersion", "AppVersionApiResponse"},
    {UrlDefine::Kind::AssetBundleList, "AssetBundleList", "assetbundles.csv", "DontParse"},
    {UrlDefine::Kind::DebugApiList, "DebugApiList", "Debug/ApiList", "DebugApiListApiResponse"},
    {UrlDefine::Kind::DebugApiBase, "DebugApiBase", "Debug/", "DebugApiListApiResponse"},
    {UrlDefine::Kind::User, "User", "User", "UserApiResponse"},
    {UrlDefine::Kind::Login, "Login", "Login", "LoginApiResponse"},
    {UrlDefine::Kind::StaminaRecovery, "StaminaRecovery", "User/StaminaRecovery", "JsonResponseBase"},
    {UrlDefine::Kind::TeamSave, "TeamSave", "Team/Update", "JsonResponseBase"},
    {UrlDefine::Kind::UnitEquip, "UnitEquip", "Unit/Equip", "JsonResponseBase"},
    {UrlDefine::Kind::UnitRankUp, "UnitRankUp", "Unit/RankUp", "JsonResponseBase"},
    {UrlDefine::Kind::UnitLevelUp, "UnitLevelUp", "Unit/LevelUp", "JsonResponseBase"},
    {UrlDefine::Kind::UnitSkillLevelUp, "UnitSkillLevelUp", "Unit/SkillLevelUp", "JsonResponseBase"},
    {UrlDefine::Kind::UnitRarityUp, "UnitRarityUp", "Unit/RarityUp", "JsonResponseBase"},
    {UrlDefine::Kind::UnitExchange, "UnitExchange", "Unit/Exchange", "JsonResponseBase"},
    {UrlDefine::Kind::UnitSimpleLevelUp, "UnitSimpleLevelUp", "Unit/SimpleLevelUp", "JsonResponseBase"},
    {UrlDefine::Kind::BastionLevelUp, "BastionLevelUp", "BastionLevelUp", "JsonResponseBase"},
    {UrlDefine::Kind::Home, "Home", "Home", "HomeApiResponse"},
    {UrlDefine::Kind::PresentList, "PresentList", "Present/List", "PresentListApiResponse"},
    {UrlDefine::Kind::PresentReceive, "PresentReceive", "Present/Receive", "PresentReceiveApiResponse"},
    {UrlDefine::Kind::BattleStart, "BattleStart", "Stage/BattleStart", "BattleStartApiResponse"},
    {UrlDefine::Kind::SpecialBattleStart, "SpecialBattleStart", "Stage/Special/BattleStart", "BattleStartApiResponse"},
    {UrlDefine::Kind::EventBattleStart, "EventBattleStart", "Stage/Event/BattleStart", "BattleStartApiResponse"},
    {UrlDefine::Kind::EventBossBattleStart, "EventBossBattleStart", "Stage/Event/Boss/BattleStart",
     "BattleStartApiResponse"},
    {UrlDefine::Kind::BattleResult, "BattleResult", "Stage/BattleResult", "BattleApiResponse"},
    {UrlDefine::Kind::EventBattleResult, "EventBattleResult", "Stage/Event/BattleResult", "BattleApiResponse"},
    {UrlDefine::Kind::EventBossBattleResult, "EventBossBattleResult", "Stage/Event/Boss/BattleResult",
     "BattleApiResponse"},
    {UrlDefine::Kind::SpecialBattleResult, "SpecialBattleResult", "Stage/Special/BattleResult", "BattleApiResponse"},
    {UrlDefine::Kind::SurvivalBattleResult, "SurvivalBattleResult", "Stage/Survival/BattleResult", "BattleApiResponse"},
    {UrlDefine::Kind::Event, "Event", "Stage/Event", "EventStageApiResponse"},
    {UrlDefine::Kind::BattleSkip, "BattleSkip", "Stage/BattleSkip", "BattleSkipApiResponse"},
    {UrlDefine::Kind::EventBattleSkip, "EventBattleSkip", "Stage/Event/BattleSkip", "BattleSkipApiResponse"},
    {UrlDefine::Kind::EventBossBattleSkip, "EventBossBattleSkip", "Stage/Event/Boss/BattleSkip",
     "BattleSkipApiResponse"},
    {UrlDefine::Kind::SpecialBattleSkip, "SpecialBattleSkip", "Stage/Special/BattleSkip", "BattleSkipApiResponse"},
    {UrlDefine::Kind::ResetChallengeCount, "ResetChallengeCount", "Stage/ResetChallengeCount", "JsonResponseBase"},
    {UrlDefine::Kind::ResetSpecialChallengeCount, "ResetSpecialChallengeCount", "Stage/Special/ResetChallengeCount",
     "JsonResponseBase"},
    {UrlDefine::Kind::SurvivalInformation, "SurvivalInformation", "Stage/Survival/Information", "SurvivalApiResponse"},
    {UrlDefine::Kind::SurvivalChallenge, "SurvivalChallenge", "Stage/Survival/Challenge", "SurvivalApiResponse"},
    {UrlDefine::Kind::SurvivalEndChallenge, "SurvivalEndChallenge", "Stage/Survival/EndChallenge",
     "SurvivalApiResponse"},
    {UrlDefine::Kind::SurvivalBattleStart, "SurvivalBattleStart", "Stage/Survival/BattleStart",
     "BattleStartApiResponse"},
    {UrlDefine::Kind::StageResultEffect, "StageResultEffect", "Stage/ResultEffect", "StageResultEffectApiResponse"},
    {UrlDefine::Kind::ShopLineup, "ShopLineup", "Shop/Lineup", "ShopLineupApiResponse"},
    {UrlDefine::Kind::ShopPrizeItemPurchase, "ShopPrizeItemPurchase", "Shop/PrizeItem/Purchase",
     "ShopLineupApiResponse"},
    {UrlDefine::Kind::ShopSurvivalMedalPurchase, "ShopSurvivalMedalPurchase", "Shop/SurvivalMedal/Purchase",
     "ShopLineupApiResponse"},
    {UrlDefine::Kind::ShopSurvivalMedalReset, "ShopSurvivalMedalReset", "Shop/SurvivalMedal/Reset",
     "ShopLineupApiResponse"},
    {UrlDefine::Kind::ShopStoreLineup, "ShopStoreLineup", "Shop/Store/Lineup", "ShopStoreLineupApiResponse"},
    {UrlDefine::Kind::ShopStorePurchaseStart, "ShopStorePurchaseStart", "Shop/Store/PurchaseStart", "JsonResponseBase"},
    {UrlDefine::Kind::ShopStorePurchase, "ShopStorePurchase", "Shop/Store/Purchase", "ShopStorePurchaseResponse"},
    {UrlDefine::Kind::ShopStorePurchaseFail, "ShopStorePurchaseFail", "Shop/Store/PurchaseFail", "JsonResponseBase"},
    {UrlDefine::Kind::StoreLineupPackInfoWebView, "StoreLineupPackInfoWebView",
     "Webview/StoreLineupPackInfo?ShopStoreLineupId=", "JsonResponseBase"},
    {UrlDefine::Kind::GachaLineup, "GachaLineup", "Gacha/Lineup", "GachaLineupApiResponse"},
    {UrlDefine::Kind::GachaRoll, "GachaRoll", "Gacha/Roll", "GachaRollApiResponse"},
    {UrlDefine::Kind::GachaDetailWebView, "GachaDetailWebView",
     "Webview/DetailGachaPage?GachaLineupId=", "JsonResponseBase"},
    {UrlDefine::Kind::GachaCautionWebView, "GachaCautionWebView",
     "Webview/GachaCaution?GachaLineupId=", "JsonResponseBase"},
    {UrlDefine::Kind::GachaUnitExchange, "GachaUnitExchange", "Gacha/UnitExchange", "GachaUnitExchangeApiResponse"},
    {UrlDefine::Kind::GachaUnitExchangeCautionWebView, "GachaUnitExchangeCautionWebView",
     "Webview/GachaUnitExchangeCaution", "JsonResponseBase"},
    {UrlDefine::Kind::BoxGachaLineup, "BoxGachaLineup", "Gacha/Box/Lineup", "BoxGachaLineupApiResponse"},
    {UrlDefine::Kind::BoxGachaRoll, "BoxGachaRoll", "Gacha/Box/Roll", "BoxGachaLineupApiResponse"},
    {UrlDefine::Kind::BoxGachaReset, "BoxGachaReset", "Gacha/Box/Reset", "BoxGachaLineupApiResponse"},
    {UrlDefine::Kind::News_Update, "News_Update", "Webview/NoticeList?NoticeCategory=1", "JsonResponseBase"},
    {UrlDefine::Kind::News_Maintenance, "News_Maintenance", "Webview/NoticeList?NoticeCategory=2", "JsonResponseBase"},
    {UrlDefine::Kind::News_Bug, "News_Bug", "Webview/NoticeList?NoticeCategory=3", "JsonResponseBase"},
    {UrlDefine::Kind::Help, "Help", "Webview/Help", "JsonResponseBase"},
    {UrlDefine::Kind::WebViewBase, "WebViewBase", "Webview", "JsonResponseBase"},
    {UrlDefine::Kind::ProfileUpdate, "ProfileUpdate", "Profile/Update", "JsonResponseBase"},
    {UrlDefine::Kind::MissionNormal, "MissionNormal", "Mission/Normal", "MissionApiResponse"},
    {UrlDefine::Kind::MissionEvent, "MissionEvent", "Mission/Event", "MissionEventApiResponse"},
    {UrlDefine::Kind::MissionReceiveNormal, "MissionReceiveNormal", "Mission/Receive/Normal",
     "MissionReceiveNormalApiResponse"},
    {UrlDefine::Kind::MissionReceiveDaily, "MissionReceiveDaily", "Mission/Receive/Daily",
     "MissionReceiveDailyApiResponse"},
    {UrlDefine::Kind::MissionReceiveEvent, "MissionReceiveEvent", "Mission/Receive/Event",
     "MissionReceiveEventApiResponse"},
    {UrlDefine::Kind::MissionReceiveEventDaily, "MissionReceiveEventDaily", "Mission/Receive/EventDaily",
     "MissionReceiveEventDailyApiResponse"},
    {UrlDefine::Kind::BattleSupport, "BattleSupport", "BattleSupport", "BattleSupporterApiResponse"},
    {UrlDefine::Kind::BattleSupportStory, "BattleSupportStory", "BattleSupport/Story",
     "BattleSupporterUnitApiResponse"},
    {UrlDefine::Kind::BattleSupportSurvival, "BattleSupportSurvival", "BattleSupport/Survival",
     "SurvivalBattleSupporterUnitApiResponse"},
    {UrlDefine::Kind::BattleSupportSetUnit, "BattleSupportSetUnit", "BattleSupport/SetUnit",
     "BattleSupporterApiResponse"},
    {UrlDefine::Kind::BattleSupportUnSetUnit, "BattleSupportUnSetUnit", "BattleSupport/UnSetUnit",
     "BattleSupporterUnSetApiResponse"},
    {UrlDefine::Kind::TakeOver, "TakeOver", "TakeOver", "TakeOverApiResponse"},
    {UrlDefine::Kind::TakeOverCheck, "TakeOverCheck", "TakeOver/Check", "TakeOverCheckApiResponse"},
    {UrlDefine::Kind::TakeOverRun, "TakeOverRun", "TakeOver/Run", "TakeOverRunApiResponse"},
    {UrlDefine::Kind::PaymentServiceWebView, "PaymentServiceWebView", "Webview/PaymentService", "JsonResponseBase"},
    {UrlDefine::Kind::TradeWebView, "TradeWebView", "Webview/Trade", "JsonResponseBase"},
    {UrlDefine::Kind::TermsOfService, "TermsOfService", "Webview/TermsOfService", "JsonResponseBase"},
    {UrlDefine::Kind::Friend, "Friend", "Friend", "FriendApiResponse"},
    {UrlDefine::Kind::FriendSend, "FriendSend", "Friend/Request/Send", "FriendApiResponse"},
    {UrlDefine::Kind::FriendRequestCancel, "FriendRequestCancel", "Friend/Request/Cancel", "FriendApiResponse"},
    {UrlDefine::Kind::FriendRequestApprove, "FriendRequestApprove", "Friend/Request/Approve", "FriendApiResponse"},
    {UrlDefine::Kind::FriendRequestReject, "FriendRequestReject", "Friend/Request/Reject", "FriendApiResponse"},
    {UrlDefine::Kind::FriendRemove, "FriendRemove", "Friend/Remove", "FriendApiResponse"},
    {UrlDefine::Kind::FriendRecommendUsers, "FriendRecommendUsers", "Friend/RecommendUsers", "FriendApiResponse"},
    {UrlDefine::Kind::FriendSearch, "FriendSearch", "Friend/Search", "FriendSearchApiResponse"},
    {UrlDefine::Kind::FriendDetail, "FriendDetail", "Friend/Detail", "FriendDetailApiResponse"},
}};

// Carries the slash on both sides, so the API base is expected without a trailing slash and the
// row's path without a leading one. TeamSave, for instance, becomes the base followed by
// "/v1/Team/Update".
constexpr std::string_view kVersionPrefix = "/v1/";

// The parser of an answer class. The plain envelope parser and the unparsed body
// are the envelope's own; every typed answer class is bound to its own parser, so
// whoever sends through the table's entry gets the typed answer.
JsonResponseParser ParserOf(std::string_view answerClass) {
    // Each test compares the whole name, case included, so the order of the tests does not matter
    // and a name that begins like another cannot be taken for it. Kinds that need no typed result,
    // among them the web pages, share this plain envelope parser.
    if (answerClass == "JsonResponseBase") return Quarn::ApiBase::Response::JsonResponseBase::Parse;
    // Not a class name but a marker for a body that is not JSON to be read; the asset-bundle list,
    // a csv file, is the one row that uses it.
    if (answerClass == "DontParse") return JsonResponseBase::DontParse;
    if (answerClass == "AppVersionApiResponse") return Quarn::Api::Response::AppVersionApiResponse::Parse;
    // Shared by the five battle result kinds: normal, event, event boss, special and survival. A
    // change to what this class reads therefore affects all of them.
    if (answerClass == "BattleApiResponse") return Quarn::Api::Response::BattleApiResponse::Parse;
    if (answerClass == "BattleSkipApiResponse") return Quarn::Api::Response::BattleSkipApiResponse::Parse;
    // Also serves the survival battle start, although the other survival stage calls for
    // information, challenge and end of challenge read SurvivalApiResponse.
    if (answerClass == "BattleStartApiResponse") return Quarn::Api::Response::BattleStartApiResponse::Parse;
    if (answerClass == "BattleSupporterApiResponse") return Quarn::Api::Response::BattleSupporterApiResponse::Parse;
    if (answerClass == "BattleSupporterUnSetApiResponse")
        return Quarn::Api::Response::BattleSupporterUnSetApiResponse::Parse;
    if (answerClass == "BattleSupporterUnitApiResponse")
        return Quarn::Api::Response::BattleSupporterUnitApiResponse::Parse;
    // Lineup, roll and reset of the box gacha all read this one class, unlike the ordinary gacha,
    // where lineup and roll have a class each.
    if (answerClass == "BoxGachaLineupApiResponse") return Quarn::Api::Response::BoxGachaLineupApiResponse::Parse;
    if (answerClass == "DebugApiListApiResponse") return Quarn::Api::Response::DebugApiListApiResponse::Parse;
    if (answerClass == "EventStageApiResponse") return Quarn::Api::Response::EventStageApiResponse::Parse;
    // The friend classes sit in a nested Friend namespace, which the name in the row leaves out.
    // Listing, sending, cancelling, approving, rejecting, removing and recommending all share this
    // class; only search and detail have their own.
    if (answerClass == "FriendApiResponse") return Quarn::Api::Response::Friend::FriendApiResponse::Parse;
    if (answerClass == "FriendDetailApiResponse") return Quarn::Api::Response::Friend::FriendDetailApiResponse::Parse;
    if (answerClass == "FriendSearchApiResponse") return Quarn::Api::Response::Friend::FriendSearchApiResponse::Parse;
    if (answerClass == "GachaLineupApiResponse") return Quarn::Api::Response::GachaLineupApiResponse::Parse;
    if (answerClass == "GachaRollApiResponse") return Quarn::Api::Response::GachaRollApiResponse::Parse;
    if (answerClass == "GachaUnitExchangeApiResponse") return Quarn::Api::Response::GachaUnitExchangeApiResponse::Parse;
    if (answerClass == "HomeApiResponse") return Quarn::Api::Response::HomeApiResponse::Parse;
    if (answerClass == "LoginApiResponse") return Quarn::Api::Response::LoginApiResponse::Parse;
    if (answerClass == "MasterApiResponse") return Quarn::Api::Response::MasterApiResponse::Parse;
    if (answerClass == "MasterVersionApiResponse") return Quarn::Api::Response::MasterVersionApiResponse::Parse;
    if (answerClass == "MissionApiResponse") return Quarn::Api::Response::MissionApiResponse::Parse;
    if (answerClass == "MissionEventApiResponse") return Quarn::Api::Response::MissionEventApiResponse::Parse;
    if (answerClass == "MissionReceiveDailyApiResponse")
        return Quarn::Api::Response::MissionReceiveDailyApiResponse::Parse;
    if (answerClass == "MissionReceiveEventApiResponse")
        return Quarn::Api::Response::MissionReceiveEventApiResponse::Parse;
    if (answerClass == "MissionReceiveEventDailyApiResponse")
        return Quarn::Api::Response::MissionReceiveEventDailyApiResponse::Parse;
    if (answerClass == "MissionReceiveNormalApiResponse")
        return Quarn::Api::Response::MissionReceiveNormalApiResponse::Parse;
    if (answerClass == "PresentListApiResponse") return Quarn::Api::Response::PresentListApiResponse::Parse;
    if (answerClass == "PresentReceiveApiResponse") return Quarn::Api::Response::PresentReceiveApiResponse::Parse;
    // Purchases and the reset in the medal and prize item shops read the same class as the lineup
    // itself.
    if (answerClass == "ShopLineupApiResponse") return Quarn::Api::Response::ShopLineupApiResponse::Parse;
    // The two store classes live in the nested Purchasing namespace, again not visible in the
    // row's name.
    if (answerClass == "ShopStoreLineupApiResponse")
        return Quarn::Api::Response::Purchasing::ShopStoreLineupApiResponse::Parse;
    // The class name has no "Api" in it, unlike the other typed classes, and the row has to spell
    // it the same way.
    if (answerClass == "ShopStorePurchaseResponse")
        return Quarn::Api::Response::Purchasing::ShopStorePurchaseResponse::Parse;
    if (answerClass == "StageResultEffectApiResponse") return Quarn::Api::Response::StageResultEffectApiResponse::Parse;
    if (answerClass == "SurvivalApiResponse") return Quarn::Api::Response::SurvivalApiResponse::Parse;
    if (answerClass == "SurvivalBattleSupporterUnitApiResponse")
        return Quarn::Api::Response::SurvivalBattleSupporterUnitApiResponse::Parse;
    if (answerClass == "TakeOverApiResponse") return Quarn::Api::Response::TakeOverApiResponse::Parse;
    if (answerClass == "TakeOverCheckApiResponse") return Quarn::Api::Response::TakeOverCheckApiResponse::Parse;
    if (answerClass == "TakeOverRunApiResponse") return Quarn::Api::Response::TakeOverRunApiResponse::Parse;
    if (answerClass == "UserApiResponse") return Quarn::Api::Response::UserApiResponse::Parse;
    // Reached by a name without a branch above, including the empty name of a row that was never
    // filled in. The exception leaves GetUrlDic before the map is stored, so one bad row makes
    // every lookup fail, not just the lookup of its own kind. The text is copied into a string
    // because a string_view cannot be joined to a literal with plus.
    throw Engine::ArgumentException("no parser for the answer class " + std::string(answerClass));
}

// Hands out the slot that holds the map, by reference, so GetUrlDic can fill it and ClearUrlDic
// can empty it in place. A null pointer in the slot means not built yet. The slot is created on
// the first call rather than at program start, and nothing here locks it, so building and clearing
// must stay on one thread.
std::unique_ptr<std::unordered_map<int, UrlDefine::UrlDataOne>>& Table() {
    static Engine::ProcessGlobal<std::unique_ptr<std::unordered_map<int, UrlDefine::UrlDataOne>>> s_UrlDic{
        "the URL table"};
    return s_UrlDic.Get();
}

} // namespace

// Takes the address and parser by value and moves them in, but keeps only a view of the class
// name. The text behind that view has to outlive the entry and its copies; the row literals passed
// by GetUrlDic do.
UrlDefine::UrlDataOne::UrlDataOne(std::string url, JsonResponseParser parse, std::string_view answerClass)
    : m_Url(std::move(url)), m_Parse(std::move(parse)), m_AnswerClass(answerClass) {}

// Finds the entry without copying it, building the map first if necessary, so even a lookup can
// throw when a row has no parser. The pointer refers into the map itself and dangles after
// ClearUrlDic; callers that keep an entry longer should use GetData.
const UrlDefine::UrlDataOne* UrlDefine::FindData(Kind iKind) {
    // Bound by reference on purpose: a copy of the map would die at the end of this method and
    // leave the returned pointer dangling.
    const auto& table = UrlDic();
    const auto found = table.find(static_cast<int>(iKind));
    // The map is not altered once stored, so the address of the element stays good until the whole
    // map is dropped. A value cast from a number outside the enumeration, such as 93, ends up here
    // as null.
    return found == table.end() ? nullptr : &found->second;
}

// Copies what FindData points at. The copy owns its address text and parser, and its class name
// views a literal, so nothing in it depends on the map and it survives ClearUrlDic.
std::optional<UrlDefine::UrlDataOne> UrlDefine::GetData(Kind iKind) {
    const UrlDataOne* const found = FindData(iKind);
    if (!found) return std::nullopt;
    return *found;
}

// The reference is good until ClearUrlDic destroys the map; fetch it again after a change of base
// instead of storing it.
const std::unordered_map<int, UrlDefine::UrlDataOne>& UrlDefine::UrlDic() { return GetUrlDic(); }

// Asks for the API base on every call, so it follows a change of base at once, while addresses
// already in the map keep the old one until ClearUrlDic is called.
std::string UrlDefine::GetPrefix() { return Const::Global::GetApiBaseUrl() + std::string(kVersionPrefix); }

// Destroys the map and leaves the slot null, which GetUrlDic takes as the sign to build again.
// Pointers from FindData and references from UrlDic are invalid from here on. Call it after the
// base has changed: a lookup between clearing and changing would build the map from the old base
// and keep it. Clearing an empty slot does nothing.
void UrlDefine::ClearUrlDic() { Table().reset(); }

std::string_view UrlDefine::KindName(Kind iKind) {
    const int value = static_cast<int>(iKind);
    // Valid values run from 0 to KindCount - 1, that is 0 to 92. The check for negative values has
    // to come before the conversion to size_t below, which would turn -1 into a huge index.
    if (value < 0 || value >= KindCount) return {};
    // Relies on the rows being in enumeration order: 7 reads the eighth row and gives "User". The
    // view points at a literal, so it stays valid for the life of the program, whatever happens to
    // the map.
    return kRows[static_cast<std::size_t>(value)].name;
}

// Returns the stored map or builds it from the rows. The work goes into a local map that reaches
// the slot only when every row has succeeded.
const std::unordered_map<int, UrlDefine::UrlDataOne>& UrlDefine::GetUrlDic() {
    // A reference to the slot itself, so the assignment at the end is what later calls see.
    auto& table = Table();
    if (table) return *table;
    // Read once before the loop, so all API addresses in one map share the same base.
    const std::string prefix = GetPrefix();
    auto built = std::make_unique<std::unordered_map<int, UrlDataOne>>();
    for (const Row& row : kRows) {
        // Chooses the base for the row: the content server's for the asset-bundle list, the API
        // prefix for the rest. The kind None has an empty path, so its address is the bare prefix.
        std::string url =
            (row.kind == Kind::AssetBundleList ? Const::Global::AssetBaseUrl() : prefix) + std::string(row.path);
        // emplace keeps the first entry when a key is already present, so a second row with the
        // same kind would be dropped silently.
        built->emplace(static_cast<int>(row.kind),
                       UrlDataOne(std::move(url), ParserOf(row.answerClass), row.answerClass));
    }
    // Stored only after the loop: had ParserOf thrown, the slot would still be null and the next
    // call would start afresh instead of finding a half-filled map.
    table = std::move(built);
    return *table;
}
