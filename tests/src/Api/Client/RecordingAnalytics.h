/*
 * Takes the place of the real analytics sender in tests and turns each call into one line of text
 * in a shared list. Calls with 32-bit numbers go through one formatter, which appends the finished
 * line; calls with text build their line themselves, and the shop exchange extends the line just
 * added. Nothing is sent and the list is never cleared here, so a test that wants an empty list
 * needs a new object.
 */
#pragma once
// An analytics sender that writes down every report it is handed, as
// "UnitRankUp(1003,4)", in order.

#include "src/Api/Client/Common/AnalyticsLogsSender.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace FeatureClientsB {

class RecordingAnalytics final : public IAnalyticsLogsSender {
public:
    void ClearStage(std::int32_t q, std::int32_t m, std::int32_t c, std::int32_t s, std::int32_t n) override {
        Note("ClearStage", {q, m, c, s, n});
    }
    void FirstClear(std::int32_t q, std::int32_t m, std::int32_t c, std::int32_t s) override {
        Note("FirstClear", {q, m, c, s});
    }
    void ResetStageChallengeCount(std::int32_t q, std::int32_t m, std::int32_t c, std::int32_t s,
                                  std::int32_t n) override {
        Note("ResetStageChallengeCount", {q, m, c, s, n});
    }
    void HealStamina(std::int32_t count) override { Note("HealStamina", {count}); }
    void UnitRankUp(std::int32_t unitId, std::int32_t rank) override { Note("UnitRankUp", {unitId, rank}); }
    void UnitRarityUp(std::int32_t unitId, std::int32_t rarity) override { Note("UnitRarityUp", {unitId, rarity}); }
    void NewGetUnit(std::int32_t unitId) override { Note("NewGetUnit", {unitId}); }
    void FavoriteUnit(std::int32_t unitId) override { Note("FavoriteUnit", {unitId}); }
    void Gacha(std::int32_t lineup, std::int32_t setting) override { Note("Gacha", {lineup, setting}); }
    void ExchangeShop(std::int32_t payment, std::int32_t lineup, std::uint64_t amount) override {
        // The amount is 64-bit and does not fit the formatter's 32-bit list, so it is added
        // afterwards.
        Note("ExchangeShop", {payment, lineup});
        // Inserts before the closing bracket: "ExchangeShop(2,7)" becomes "ExchangeShop(2,7,30)".
        // It relies on the line from Note still being the last one.
        reports.back().insert(reports.back().size() - 1, "," + std::to_string(amount));
    }
    void ComebackUser() override { Note("ComebackUser", {}); }
    void PlayerLevelUp(std::int32_t level) override { Note("PlayerLevelUp", {level}); }
    void LoseStage(std::int32_t q, std::int32_t m, std::int32_t c, std::int32_t s, std::int32_t lv) override {
        Note("LoseStage", {q, m, c, s, lv});
    }
    void RetireStage(std::int32_t q, std::int32_t m, std::int32_t c, std::int32_t s, std::int32_t lv) override {
        Note("RetireStage", {q, m, c, s, lv});
    }
    void BoxGacha(std::int32_t eventId, std::int32_t step) override { Note("BoxGacha", {eventId, step}); }
    void ResetShopLineup(std::int32_t payment, std::int32_t count) override {
        Note("ResetShopLineup", {payment, count});
    }
    void CompleteTutorials() override { Note("CompleteTutorials", {}); }
    // The view is copied into a string, so the report stays valid after the caller's text is gone.
    void ChangeScene(std::string_view to) override { reports.push_back("ChangeScene(" + std::string(to) + ")"); }
    // The second argument is left out of the report, so a test cannot check it through this text.
    void Purchase(std::string_view productId, double) override {
        reports.push_back("Purchase(" + std::string(productId) + ")");
    }

    std::vector<std::string> reports;

private:
    // Puts a comma before every value but the first, so no values give "ComebackUser()" and two
    // give "Gacha(5,1)".
    void Note(const char* name, std::initializer_list<std::int32_t> values) {
        std::string text = std::string(name) + "(";
        bool first = true;
        for (const std::int32_t value : values) {
            if (!first) text += ",";
            text += std::to_string(value);
            first = false;
        }
        reports.push_back(text + ")");
    }
};

} // namespace FeatureClientsB
