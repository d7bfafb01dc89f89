#pragma once
// The table of the game server's endpoints and web pages: for each kind its full
// address and the parser of its answer.
//
// An address is the API base (Const::Global::GetApiBaseUrl), "/v1/" and the
// kind's path; the asset-bundle list (AssetBundleList) is the one address on the
// content server, still holding {0} for the version folder (Const::Global::
// GetAssetBundleUrl fills it). Some callers append to an address: the master
// table name after "?Name=", the debug API's own path after "Debug/", ids and
// page names after the web pages' addresses; what they append must be
// percent-encoded (Engine::WebRequest::EscapeUrl), so that no text can change
// the request.
//
// The table is built on first use and kept until the developer tools change the
// API base (ClearUrlDic), so the base is read once per server.
//
// Main thread only.

#include "src/Api/Response/JsonResponseBase.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class UrlDefine {
public:
    UrlDefine() = delete;

    enum class Kind : int {
        None = 0,
        MasterVersionList = 1,
        GetMasterData = 2,
        GetAppVersion = 3,
        AssetBundleList = 4,
        DebugApiList = 5,
        DebugApiBase = 6,
        User = 7,
        Login = 8,
        StaminaRecovery = 9,
        TeamSave = 10,
        UnitEquip = 11,
        UnitRankUp = 12,
        UnitLevelUp = 13,
        UnitSkillLevelUp = 14,
        UnitRarityUp = 15,
        UnitExchange = 16,
        UnitSimpleLevelUp = 17,
        BastionLevelUp = 18,
        Home = 19,
        PresentList = 20,
        PresentReceive = 21,
        BattleStart = 22,
        SpecialBattleStart = 23,
        EventBattleStart = 24,
        EventBossBattleStart = 25,
        BattleResult = 26,
        EventBattleResult = 27,
        EventBossBattleResult = 28,
        SpecialBattleResult = 29,
        SurvivalBattleResult = 30,
        Event = 31,
        BattleSkip = 32,
        EventBattleSkip = 33,
        EventBossBattleSkip = 34,
        SpecialBattleSkip = 35,
        ResetChallengeCount = 36,
        ResetSpecialChallengeCount = 37,
        SurvivalInformation = 38,
        SurvivalChallenge = 39,
        SurvivalEndChallenge = 40,
        SurvivalBattleStart = 41,
        StageResultEffect = 42,
        ShopLineup = 43,
        ShopPrizeItemPurchase = 44,
        ShopSurvivalMedalPurchase = 45,
        ShopSurvivalMedalReset = 46,
        ShopStoreLineup = 47,
        ShopStorePurchaseStart = 48,
        ShopStorePurchase = 49,
        ShopStorePurchaseFail = 50,
        StoreLineupPackInfoWebView = 51,
        GachaLineup = 52,
        GachaRoll = 53,
        GachaDetailWebView = 54,
        GachaCautionWebView = 55,
        GachaUnitExchange = 56,
        GachaUnitExchangeCautionWebView = 57,
        BoxGachaLineup = 58,
        BoxGachaRoll = 59,
        BoxGachaReset = 60,
        News_Update = 61,
        News_Maintenance = 62,
        News_Bug = 63,
        Help = 64,
        WebViewBase = 65,
        ProfileUpdate = 66,
        MissionNormal = 67,
        MissionEvent = 68,
        MissionReceiveNormal = 69,
        MissionReceiveDaily = 70,
        MissionReceiveEvent = 71,
        MissionReceiveEventDaily = 72,
        BattleSupport = 73,
        BattleSupportStory = 74,
        BattleSupportSurvival = 75,
        BattleSupportSetUnit = 76,
        BattleSupportUnSetUnit = 77,
        TakeOver = 78,
        TakeOverCheck = 79,
        TakeOverRun = 80,
        PaymentServiceWebView = 81,
        TradeWebView = 82,
        TermsOfService = 83,
        Friend = 84,
        FriendSend = 85,
        FriendRequestCancel = 86,
        FriendRequestApprove = 87,
        FriendRequestReject = 88,
        FriendRemove = 89,
        FriendRecommendUsers = 90,
        FriendSearch = 91,
        FriendDetail = 92,
    };
    static constexpr int KindCount = 93;

    class UrlDataOne {
    public:
        UrlDataOne(std::string url, Quarn::ApiBase::Response::JsonResponseParser parse, std::string_view answerClass);

        const std::string& GetUrl() const { return m_Url; }
        const Quarn::ApiBase::Response::JsonResponseParser& GetParse() const { return m_Parse; }
        // The name of the answer class the parser reads ("JsonResponseBase" for the
        // plain envelope, "DontParse" for a body that is not parsed).
        std::string_view GetAnswerClass() const { return m_AnswerClass; }

    private:
        std::string m_Url;
        Quarn::ApiBase::Response::JsonResponseParser m_Parse;
        std::string_view m_AnswerClass;
    };

    // The entry of the kind (a copy, valid after the table is rebuilt), or none
    // when the table has no such kind.
    static std::optional<UrlDataOne> GetData(Kind iKind);
    // The same entry in place (null when there is none), valid until the table
    // is cleared.
    static const UrlDataOne* FindData(Kind iKind);
    // The table, by the kinds' values; built on first use.
    static const std::unordered_map<int, UrlDataOne>& UrlDic();
    // The API base followed by "/v1/".
    static std::string GetPrefix();
    // Drops the built table, so the next use builds it from the current base.
    static void ClearUrlDic();

    // The name of a kind as the code writes it ("User"); empty for a value
    // outside the enumeration.
    static std::string_view KindName(Kind iKind);

private:
    static const std::unordered_map<int, UrlDataOne>& GetUrlDic();
};
