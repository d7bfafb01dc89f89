#include "src/Api/Client/Common/AnalyticsLogsSender.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace {

std::shared_ptr<IAnalyticsLogsSender>& Installed() {
    static Engine::ProcessGlobal<std::shared_ptr<IAnalyticsLogsSender>> s_Sender{"the analytics log sender"};
    return s_Sender.Get();
}

// "UnitRankUp(1003, 4)"
std::string Describe(std::string_view report, std::initializer_list<std::int32_t> values) {
    std::string text(report);
    text += '(';
    bool first = true;
    for (const std::int32_t value : values) {
        if (!first) text += ", ";
        text += std::to_string(value);
        first = false;
    }
    text += ')';
    return text;
}

// Hands the report to the sender; without one, or when it throws, the report is
// logged as lost.
template <class Send>
void Report(const std::string& described, Send&& send) {
    const std::shared_ptr<IAnalyticsLogsSender> sender = Installed();
    if (!sender) {
        Engine::Log::Error("AnalyticsLogsSender: the analytics client is not available; " + described +
                           " was not sent");
        return;
    }
    try {
        send(*sender);
    } catch (const std::exception& error) {
        Engine::Log::Error("AnalyticsLogsSender: " + described + " failed: " + error.what());
    }
}

template <class Send>
void Report(std::string_view report, std::initializer_list<std::int32_t> values, Send&& send) {
    Report(Describe(report, values), std::forward<Send>(send));
}

} // namespace

void AnalyticsLogsSender::SetSender(std::shared_ptr<IAnalyticsLogsSender> sender) { Installed() = std::move(sender); }

IAnalyticsLogsSender* AnalyticsLogsSender::Sender() { return Installed().get(); }

void AnalyticsLogsSender::ClearStage(std::int32_t questType, std::int32_t mode, std::int32_t chapter,
                                     std::int32_t stage, std::int32_t count) {
    Report("ClearStage", {questType, mode, chapter, stage, count},
           [&](IAnalyticsLogsSender& s) { s.ClearStage(questType, mode, chapter, stage, count); });
}

void AnalyticsLogsSender::FirstClear(std::int32_t questType, std::int32_t mode, std::int32_t chapter,
                                     std::int32_t stage) {
    Report("FirstClear", {questType, mode, chapter, stage},
           [&](IAnalyticsLogsSender& s) { s.FirstClear(questType, mode, chapter, stage); });
}

void AnalyticsLogsSender::ResetStageChallengeCount(std::int32_t questType, std::int32_t mode, std::int32_t chapter,
                                                   std::int32_t stage, std::int32_t count) {
    Report("ResetStageChallengeCount", {questType, mode, chapter, stage, count},
           [&](IAnalyticsLogsSender& s) { s.ResetStageChallengeCount(questType, mode, chapter, stage, count); });
}

void AnalyticsLogsSender::HealStamina(std::int32_t count) {
    Report("HealStamina", {count}, [&](IAnalyticsLogsSender& s) { s.HealStamina(count); });
}

void AnalyticsLogsSender::UnitRankUp(std::int32_t unitId, std::int32_t rank) {
    Report("UnitRankUp", {unitId, rank}, [&](IAnalyticsLogsSender& s) { s.UnitRankUp(unitId, rank); });
}

void AnalyticsLogsSender::UnitRarityUp(std::int32_t unitId, std::int32_t rarity) {
    Report("UnitRarityUp", {unitId, rarity}, [&](IAnalyticsLogsSender& s) { s.UnitRarityUp(unitId, rarity); });
}

void AnalyticsLogsSender::NewGetUnit(std::int32_t unitId) {
    Report("NewGetUnit", {unitId}, [&](IAnalyticsLogsSender& s) { s.NewGetUnit(unitId); });
}

void AnalyticsLogsSender::FavoriteUnit(std::int32_t unitId) {
    Report("FavoriteUnit", {unitId}, [&](IAnalyticsLogsSender& s) { s.FavoriteUnit(unitId); });
}

void AnalyticsLogsSender::Gacha(std::int32_t gachaLineupId, std::int32_t gachaSettingId) {
    Report("Gacha", {gachaLineupId, gachaSettingId},
           [&](IAnalyticsLogsSender& s) { s.Gacha(gachaLineupId, gachaSettingId); });
}

void AnalyticsLogsSender::ExchangeShop(std::int32_t paymentType, std::int32_t shopLineupId, std::uint64_t amount) {
    std::string described = Describe("ExchangeShop", {paymentType, shopLineupId});
    described.insert(described.size() - 1, ", " + std::to_string(amount));
    Report(described, [&](IAnalyticsLogsSender& s) { s.ExchangeShop(paymentType, shopLineupId, amount); });
}

void AnalyticsLogsSender::ComebackUser() {
    Report("ComebackUser", {}, [](IAnalyticsLogsSender& s) { s.ComebackUser(); });
}
