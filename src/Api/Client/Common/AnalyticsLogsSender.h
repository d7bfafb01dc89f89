#pragma once
// The reports of player actions to the analytics client, as the request clients
// make them once the server has accepted an action.
//
// AnalyticsLogsSender is the static front the clients call; it hands every report
// to the installed IAnalyticsLogsSender, which turns it into the analytics
// client's event. With none installed (the analytics client is not available) a
// report becomes one error log line naming it and is lost: nothing is queued. No
// report fails to its caller.
//
// Quest kinds, stage modes and payment kinds travel as their numbers: the quest
// group (Story 1, Event 2, EventBoss 3, Special 4, Survival 5), the stage mode
// (Normal 1, Hard 2, VeryHard 3) and the shop's payment kind (SurvivalMedal 0,
// PrizeItem 1). For event quests and event bosses the chapter is the event id.
//
// Main thread only.

#include <cstdint>
#include <memory>

class IAnalyticsLogsSender {
public:
    virtual ~IAnalyticsLogsSender() = default;

    virtual void ClearStage(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage,
                            std::int32_t count) = 0;
    virtual void FirstClear(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage) = 0;
    virtual void ResetStageChallengeCount(std::int32_t questType, std::int32_t mode, std::int32_t chapter,
                                          std::int32_t stage, std::int32_t count) = 0;
    virtual void HealStamina(std::int32_t count) = 0;
    virtual void UnitRankUp(std::int32_t unitId, std::int32_t rank) = 0;
    virtual void UnitRarityUp(std::int32_t unitId, std::int32_t rarity) = 0;
    virtual void NewGetUnit(std::int32_t unitId) = 0;
    virtual void FavoriteUnit(std::int32_t unitId) = 0;
    virtual void Gacha(std::int32_t gachaLineupId, std::int32_t gachaSettingId) = 0;
    // `amount` is the number of exchanges bought, an unsigned 64-bit count.
    virtual void ExchangeShop(std::int32_t paymentType, std::int32_t shopLineupId, std::uint64_t amount) = 0;
    virtual void ComebackUser() = 0;
};

class AnalyticsLogsSender {
public:
    AnalyticsLogsSender() = delete;

    // Installs the sender every report goes to (nullptr: none, reports are logged
    // and dropped).
    static void SetSender(std::shared_ptr<IAnalyticsLogsSender> sender);
    // The installed sender, or nullptr.
    static IAnalyticsLogsSender* Sender();

    static void ClearStage(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage,
                           std::int32_t count);
    static void FirstClear(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage);
    static void ResetStageChallengeCount(std::int32_t questType, std::int32_t mode, std::int32_t chapter,
                                         std::int32_t stage, std::int32_t count);
    static void HealStamina(std::int32_t count);
    static void UnitRankUp(std::int32_t unitId, std::int32_t rank);
    static void UnitRarityUp(std::int32_t unitId, std::int32_t rarity);
    static void NewGetUnit(std::int32_t unitId);
    static void FavoriteUnit(std::int32_t unitId);
    static void Gacha(std::int32_t gachaLineupId, std::int32_t gachaSettingId);
    static void ExchangeShop(std::int32_t paymentType, std::int32_t shopLineupId, std::uint64_t amount);
    static void ComebackUser();
};
