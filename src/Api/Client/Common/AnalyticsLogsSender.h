#pragma once
// The reports of player actions to the analytics client and the attribution
// client, made once an action has taken effect (most of them in the success
// callbacks of the request clients, once the server has accepted the action).
//
// Each operation turns the action's values into one analytics event with one
// parameter (or none) and sends it in one of three forms (VantorLogEvent): a
// text parameter, an integer parameter, no parameter. While the analytics
// client family is available (VantorAppInitializer) the event goes to the
// analytics client and an information line "<color=orange>Send VantorAnalytics
// ..." is logged; before that, or after a failed start-up check, the event is
// only logged, as an error "VantorAppInitializer.IsAvailable == false ...", and
// lost: nothing is queued.
//
// A few operations also send an attribution event, built from one of the
// attribution service's tokens (App::AttributionTokens), whenever the
// attribution client reports itself enabled, whatever the analytics flag says:
// PlayerLevelUp at level 40, FirstClear of story chapter 1 stage 3 and chapter 5
// stage 1 in the Normal mode, ComebackUser always, Purchase always, with the
// price as revenue in "JPY". The analytics event goes first.
//
// Values: quest groups, stage modes and payment kinds travel as their numbers:
// the quest group (None 0, Story 1, Event 2, EventBoss 3, Special 4, Survival
// 5), the stage mode (Normal 1, Hard 2, VeryHard 3; written as its name, a
// number without one as its digits) and the shop's payment kind (SurvivalMedal
// 0, PrizeItem 1). For event quests and event bosses the chapter is the event
// id. Stage events and joined values ("Hard_3_7_1") are text parameters; a
// single count or id of the other reports is an integer parameter. Quest groups
// and payment kinds outside these send nothing and log nothing.
//
// A test or a debug screen may install an IAnalyticsLogsSender that takes every
// report in place of the clients (SetSender). No report fails to its caller.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class IAnalyticsLogsSender {
public:
    virtual ~IAnalyticsLogsSender() = default;

    virtual void HealStamina(std::int32_t count) = 0;
    virtual void ResetStageChallengeCount(std::int32_t questType, std::int32_t mode, std::int32_t chapter,
                                          std::int32_t stage, std::int32_t count) = 0;
    virtual void Gacha(std::int32_t gachaLineupId, std::int32_t gachaSettingId) = 0;
    virtual void PlayerLevelUp(std::int32_t level) = 0;
    virtual void NewGetUnit(std::int32_t unitId) = 0;
    virtual void UnitRarityUp(std::int32_t unitId, std::int32_t rarity) = 0;
    virtual void UnitRankUp(std::int32_t unitId, std::int32_t rank) = 0;
    virtual void FavoriteUnit(std::int32_t unitId) = 0;
    virtual void FirstClear(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage) = 0;
    virtual void ClearStage(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage,
                            std::int32_t count) = 0;
    virtual void LoseStage(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage,
                           std::int32_t playerLv) = 0;
    virtual void RetireStage(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage,
                             std::int32_t playerLv) = 0;
    virtual void BoxGacha(std::int32_t eventId, std::int32_t step) = 0;
    // `amount` is the number of exchanges bought, an unsigned 64-bit count.
    virtual void ExchangeShop(std::int32_t paymentType, std::int32_t shopLineupId, std::uint64_t amount) = 0;
    virtual void ResetShopLineup(std::int32_t paymentType, std::int32_t count) = 0;
    virtual void CompleteTutorials() = 0;
    virtual void ChangeScene(std::string_view to) = 0;
    virtual void ComebackUser() = 0;
    virtual void Purchase(std::string_view productId, double price) = 0;
};

class AnalyticsLogsSender {
public:
    AnalyticsLogsSender() = delete;

    // Installs the sender every report goes to instead of the clients
    // (nullptr: the clients again).
    static void SetSender(std::shared_ptr<IAnalyticsLogsSender> sender);
    // The installed sender, or nullptr.
    static IAnalyticsLogsSender* Sender();

    // The attribution service's event tokens (App::AttributionTokens).
    static const std::string& PurchaseToken();
    static const std::string& ComebackUserToken();
    static const std::string& Level40Token();
    static const std::string& StoryClear1_3Token();
    static const std::string& StoryClear5_1Token();

    // The three send forms.
    static void VantorLogEvent(std::string_view eventName, std::string_view parameterName, std::string_view parameter);
    static void VantorLogEvent(std::string_view eventName, std::string_view parameterName, std::int64_t parameter);
    static void VantorLogEvent(std::string_view eventName);

    static void HealStamina(std::int32_t count);
    static void ResetStageChallengeCount(std::int32_t questType, std::int32_t mode, std::int32_t chapter,
                                         std::int32_t stage, std::int32_t count);
    static void Gacha(std::int32_t gachaLineupId, std::int32_t gachaSettingId);
    static void PlayerLevelUp(std::int32_t level);
    static void NewGetUnit(std::int32_t unitId);
    static void UnitRarityUp(std::int32_t unitId, std::int32_t rarity);
    static void UnitRankUp(std::int32_t unitId, std::int32_t rank);
    static void FavoriteUnit(std::int32_t unitId);
    static void FirstClear(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage);
    static void ClearStage(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage,
                           std::int32_t count);
    static void LoseStage(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage,
                          std::int32_t playerLv);
    static void RetireStage(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage,
                            std::int32_t playerLv);
    static void BoxGacha(std::int32_t eventId, std::int32_t step);
    static void ExchangeShop(std::int32_t paymentType, std::int32_t shopLineupId, std::uint64_t amount);
    static void ResetShopLineup(std::int32_t paymentType, std::int32_t count);
    static void CompleteTutorials();
    static void ChangeScene(std::string_view to);
    static void ComebackUser();
    static void Purchase(std::string_view productId, double price);
};
