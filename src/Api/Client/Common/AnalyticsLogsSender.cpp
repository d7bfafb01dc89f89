/*
 * Turns reported player actions into analytics events, attribution events or both. A public static
 * operation wraps its arguments in a lambda for Report, which picks the installed sender or the
 * built-in ClientsSender and logs a std::exception instead of passing it on. ClientsSender builds
 * the parameter names and values and calls back into the static VantorLogEvent overloads, which
 * check availability, send through SendEvent and log the outcome. TrackAttribution takes a
 * separate path to the attribution client. The installed sender pointer is the one piece of
 * changing state that the calls share here.
 */
#include "src/Api/Client/Common/AnalyticsLogsSender.h"

#include "src/App/Telemetry/AttributionTokens.h"
#include "src/App/Telemetry/VantorAppInitializer.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/services/AnalyticsFamily.h"
#include "engine/services/Attribution.h"
#include "engine/services/PlatformServices.h"

#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace {

// Returns the slot itself by reference: SetSender assigns through it, while Report and Sender read
// it. A null pointer in the slot stands for the built-in clients.
std::shared_ptr<IAnalyticsLogsSender>& Installed() {
    static Engine::ProcessGlobal<std::shared_ptr<IAnalyticsLogsSender>> s_Sender{"the analytics log sender"};
    return s_Sender.Get();
}

// Unscoped with a fixed underlying type, so the raw numbers in the reports compare and switch
// against the names without a cast. A number without an enumerator is still a legal input and has
// to be handled where it is used.
enum QuestGroup : std::int32_t { Story = 1, Event = 2, EventBoss = 3, Special = 4, Survival = 5 };
// Zero is a real payment kind here, so it cannot double as "no kind".
enum PaymentType : std::int32_t { SurvivalMedal = 0, PrizeItem = 1 };

// A stage mode's member name, or the digits of a value without one.
std::string ModeText(std::int32_t mode) {
    switch (mode) {
    case 1:
        return "Normal";
    case 2:
        return "Hard";
    case 3:
        return "VeryHard";
    default:
        // An unknown mode still yields an event, unlike an unknown quest group, which
        // StageParameter drops: mode 7 is written as "7".
        return std::to_string(mode);
    }
}

// The parts joined by "_".
std::string Joined(std::initializer_list<std::string> parts) {
    std::string text;
    for (const std::string& part : parts) {
        // The separator depends on the text gathered so far, not on the position of the part: {"",
        // "5"} gives "5", while {"5", ""} gives "5_".
        if (!text.empty()) text += '_';
        text += part;
    }
    return text;
}

// Owns both strings, so the views passed on to VantorLogEvent stay valid for the whole call.
struct StageEvent {
    std::string parameterName;
    std::string value;
};

// The parameter of a stage event of a quest group: the group's name and values
// (mode, chapter or event id, stage as the group has them), then `suffix` and
// `extra` when given; none for a group outside the table.
std::optional<StageEvent> StageParameter(std::int32_t questType, std::int32_t mode, std::int32_t chapter,
                                         std::int32_t stage, std::string_view suffix,
                                         std::optional<std::int32_t> extra) {
    // All three texts are made before the group is known; each case below then picks the ones its
    // parameter name lists, in that same order.
    const std::string m = ModeText(mode);
    const std::string c = std::to_string(chapter);
    const std::string s = std::to_string(stage);
    StageEvent event;
    switch (questType) {
    case Story:
        event = {"MainStory_Mode_Chapter_Stage", Joined({m, c, s})};
        break;
    case Event:
        event = {"Event_Mode_EventId_Stage", Joined({m, c, s})};
        break;
    // The stage is ignored for this group: mode 2, chapter 12, stage 9 gives "Hard_12".
    case EventBoss:
        event = {"EventBoss_Mode_EventId", Joined({m, c})};
        break;
    // Mode and chapter are ignored for this group; the value is the stage number alone.
    case Special:
        event = {"Special_Stage", s};
        break;
    // The chapter is ignored for this group.
    case Survival:
        event = {"Survival_Mode_Stage", Joined({m, s})};
        break;
    default:
        return std::nullopt;
    }
    // Suffix and extra are handled independently, so a caller must pass both or neither to keep
    // the name in step with the value. Story, mode 2, chapter 3, stage 7 with "_Count" and 1 gives
    // "MainStory_Mode_Chapter_Stage_Count" and "Hard_3_7_1".
    event.parameterName += suffix;
    if (extra) event.value = Joined({event.value, std::to_string(*extra)});
    return event;
}

// Takes the token's accessor rather than the token, so the lookup happens inside the try block and
// only once the client is known to be enabled. A std::exception from the lookup or the send ends
// here as a log line, so the rest of the report is not cut short.
void TrackAttribution(const std::string& (*token)(), std::optional<double> revenue = std::nullopt) {
    try {
        Engine::IAttributionClient& client = Engine::PlatformServices::Attribution();
        // A disabled client is a normal state: the event is dropped without a log line.
        if (!client.IsEnabled()) return;
        Engine::AttributionEvent event(token());
        // Tests for presence, not for size: a price of 0.0 is still set as revenue.
        if (revenue) event.SetRevenue(*revenue, "JPY");
        client.TrackEvent(event);
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("AnalyticsLogsSender: an attribution event could not be sent: ") + error.what());
    }
}

// What the clients are told when no sender is installed.
class ClientsSender final : public IAnalyticsLogsSender {
public:
    // Brace initialization accepts only a lossless conversion, so the count reaches the integer
    // form of VantorLogEvent unchanged.
    void HealStamina(std::int32_t count) override {
        AnalyticsLogsSender::VantorLogEvent("HealStamina", "HealStaminaCount", std::int64_t{count});
    }
    void ResetStageChallengeCount(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage,
                                  std::int32_t count) override {
        // Story and Event both have a case in StageParameter, so the result below is dereferenced
        // without a check. A group added to this condition needs a case there too. EventBoss and
        // Survival match neither branch and send nothing.
        if (questType == Story || questType == Event) {
            const auto event = StageParameter(questType, mode, chapter, stage, "_ResetCount", count);
            AnalyticsLogsSender::VantorLogEvent("ResetStageChallengeCount", event->parameterName, event->value);
        } else if (questType == Special) {
            // Bypasses StageParameter: the stage is left out and the count is sent as text, so a
            // count of 2 becomes "2".
            AnalyticsLogsSender::VantorLogEvent("ResetStageChallengeCount", "Special_ResetCount",
                                                std::to_string(count));
        }
    }
    // The value follows the order of the parameter name: lineup 12 with setting 3 gives "12_3".
    void Gacha(std::int32_t gachaLineupId, std::int32_t gachaSettingId) override {
        AnalyticsLogsSender::VantorLogEvent("Gacha", "GachaLineupId_GachaSettingId",
                                            Joined({std::to_string(gachaLineupId), std::to_string(gachaSettingId)}));
    }
    void PlayerLevelUp(std::int32_t level) override {
        // The level goes out twice under one event name, as a number and as text, with a different
        // parameter name for each. A client failure in the first send is caught in SendEvent, so
        // the second is still tried.
        AnalyticsLogsSender::VantorLogEvent(Engine::AnalyticsEvents::LevelUp, "PlayerLevel_Int", std::int64_t{level});
        AnalyticsLogsSender::VantorLogEvent(Engine::AnalyticsEvents::LevelUp, "PlayerLevel_String",
                                            std::to_string(level));
        // Matches a report of exactly 40; 39 and 41 send no attribution event.
        if (level == 40) TrackAttribution(&AnalyticsLogsSender::Level40Token);
    }
    void NewGetUnit(std::int32_t unitId) override {
        AnalyticsLogsSender::VantorLogEvent("NewGetUnit", "UnitId", std::int64_t{unitId});
    }
    void UnitRarityUp(std::int32_t unitId, std::int32_t rarity) override {
        AnalyticsLogsSender::VantorLogEvent("UnitRarityUp", "UnitId_Rarity",
                                            Joined({std::to_string(unitId), std::to_string(rarity)}));
    }
    void UnitRankUp(std::int32_t unitId, std::int32_t rank) override {
        AnalyticsLogsSender::VantorLogEvent("UnitRankUp", "UnitId_Rank",
                                            Joined({std::to_string(unitId), std::to_string(rank)}));
    }
    void FavoriteUnit(std::int32_t unitId) override {
        AnalyticsLogsSender::VantorLogEvent("FavoriteUnit", "UnitId", std::int64_t{unitId});
    }
    void FirstClear(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage) override {
        // An unknown group ends the report here. A known one goes on to the attribution checks
        // even if its analytics event was lost, because Stage does not report delivery.
        if (!Stage("FirstClear", StageParameter(questType, mode, chapter, stage, "", std::nullopt))) return;
        // Mode 1 is the one ModeText writes as "Normal". The two conditions exclude each other, so
        // one report sends at most one attribution event.
        if (questType == Story && mode == 1 && chapter == 1 && stage == 3) {
            TrackAttribution(&AnalyticsLogsSender::StoryClear1_3Token);
        } else if (questType == Story && mode == 1 && chapter == 5 && stage == 1) {
            TrackAttribution(&AnalyticsLogsSender::StoryClear5_1Token);
        }
    }
    void ClearStage(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage,
                    std::int32_t count) override {
        // The result of Stage is not needed, as nothing follows. Survival, mode 3, stage 12, count
        // 4 gives "Survival_Mode_Stage_Count" and "VeryHard_12_4".
        Stage("ClearStage", StageParameter(questType, mode, chapter, stage, "_Count", count));
    }
    void LoseStage(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage,
                   std::int32_t playerLv) override {
        // The level takes the last place in the value, where ClearStage puts its count: Special,
        // stage 6, level 31 gives "Special_Stage_LoseLevel" and "6_31".
        Stage("LoseStage", StageParameter(questType, mode, chapter, stage, "_LoseLevel", playerLv));
    }
    void RetireStage(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage,
                     std::int32_t playerLv) override {
        // Differs from LoseStage only in the event name and the suffix, which keep the two
        // outcomes apart.
        Stage("RetireStage", StageParameter(questType, mode, chapter, stage, "_RetireLevel", playerLv));
    }
    void BoxGacha(std::int32_t eventId, std::int32_t step) override {
        AnalyticsLogsSender::VantorLogEvent("BoxGacha", "EventId_BoxStep",
                                            Joined({std::to_string(eventId), std::to_string(step)}));
    }
    void ExchangeShop(std::int32_t paymentType, std::int32_t shopLineupId, std::uint64_t amount) override {
        // The payment kind is carried by the parameter name, not by the value; nullptr marks a
        // kind without a name and ends the report below.
        const char* parameterName = paymentType == SurvivalMedal ? "SurvivalMedal_ShopLineupId_Amount"
                                    : paymentType == PrizeItem   ? "PrizeItem_ShopLineupId_Amount"
                                                                 : nullptr;
        if (parameterName == nullptr) return;
        // Writing the amount as text keeps the full unsigned 64-bit range, which the signed
        // integer form could not hold.
        AnalyticsLogsSender::VantorLogEvent("ExchangeShop", parameterName,
                                            Joined({std::to_string(shopLineupId), std::to_string(amount)}));
    }
    void ResetShopLineup(std::int32_t paymentType, std::int32_t count) override {
        // The name is the bare kind because the value is a single count, sent as an integer.
        const char* parameterName = paymentType == SurvivalMedal ? "SurvivalMedal"
                                    : paymentType == PrizeItem   ? "PrizeItem"
                                                                 : nullptr;
        if (parameterName == nullptr) return;
        AnalyticsLogsSender::VantorLogEvent("ResetShopLineup", parameterName, std::int64_t{count});
    }
    void CompleteTutorials() override {
        AnalyticsLogsSender::VantorLogEvent(Engine::AnalyticsEvents::TutorialComplete);
    }
    void ChangeScene(std::string_view to) override {
        AnalyticsLogsSender::VantorLogEvent("LoadScene", "SceneName", to);
    }
    void ComebackUser() override { TrackAttribution(&AnalyticsLogsSender::ComebackUserToken); }
    void Purchase(std::string_view productId, double price) override {
        // The analytics event carries the product id alone; the price travels only as revenue on
        // the attribution event.
        AnalyticsLogsSender::VantorLogEvent("Purchase", "ProductId", productId);
        TrackAttribution(&AnalyticsLogsSender::PurchaseToken, price);
    }

private:
    // Shared last step of the stage reports. The result says whether the group had a table entry,
    // not whether the event was delivered.
    static bool Stage(std::string_view eventName, const std::optional<StageEvent>& event) {
        if (!event) return false;
        AnalyticsLogsSender::VantorLogEvent(eventName, event->parameterName, event->value);
        return true;
    }
};

// Hands the report on; a sender that throws is logged, never the caller's failure.
template <class Send>
void Report(std::string_view report, Send&& send) {
    // Each lambda type instantiates this template separately and so has its own static object;
    // this makes no difference as long as ClientsSender holds no state.
    static ClientsSender s_Clients;
    // Copies the shared pointer rather than referring to the slot, so the sender stays alive until
    // the call ends even if it calls SetSender itself.
    const std::shared_ptr<IAnalyticsLogsSender> installed = Installed();
    try {
        send(installed ? *installed : static_cast<IAnalyticsLogsSender&>(s_Clients));
    } catch (const std::exception& error) {
        Engine::Log::Error("AnalyticsLogsSender: " + std::string(report) + " failed: " + error.what());
    }
}

// False, logged, when the client fails.
template <class Log>
bool SendEvent(std::string_view eventName, Log&& logEvent) {
    // The try block covers fetching the client as well as the send. The result lets VantorLogEvent
    // write its success line only when no exception was caught.
    try {
        logEvent(Engine::PlatformServices::AnalyticsFamily()->Analytics());
        return true;
    } catch (const std::exception& error) {
        Engine::Log::Error("AnalyticsLogsSender: " + std::string(eventName) + " could not be sent: " + error.what());
        return false;
    }
}

} // namespace

// Drops the slot's share in the previous sender, which is destroyed if nobody else holds it. The
// change applies from the next report on.
void AnalyticsLogsSender::SetSender(std::shared_ptr<IAnalyticsLogsSender> sender) { Installed() = std::move(sender); }

// The pointer carries no ownership: it may dangle once SetSender replaces the sender, unless
// another owner keeps it alive.
IAnalyticsLogsSender* AnalyticsLogsSender::Sender() { return Installed().get(); }

// The five accessors share one signature so that their addresses can be passed to
// TrackAttribution.
const std::string& AnalyticsLogsSender::PurchaseToken() { return App::AttributionTokens::Get().PurchaseToken; }
const std::string& AnalyticsLogsSender::ComebackUserToken() { return App::AttributionTokens::Get().ComebackUserToken; }
const std::string& AnalyticsLogsSender::Level40Token() { return App::AttributionTokens::Get().Level40Token; }
const std::string& AnalyticsLogsSender::StoryClear1_3Token() {
    return App::AttributionTokens::Get().StoryClear1_3Token;
}
const std::string& AnalyticsLogsSender::StoryClear5_1Token() {
    return App::AttributionTokens::Get().StoryClear5_1Token;
}

// The description is built up front because both the unavailable and the success line use it. The
// views are copied into strings first, since string_view has no operator+ with them here.
void AnalyticsLogsSender::VantorLogEvent(std::string_view eventName, std::string_view parameterName,
                                         std::string_view parameter) {
    const std::string described =
        std::string(eventName) + " : " + std::string(parameterName) + " : " + std::string(parameter);
    // Checked before PlatformServices is asked for the client, so an unavailable family never
    // reaches SendEvent.
    if (!VantorAppInitializer::IsAvailable()) {
        Engine::Log::Error("VantorAppInitializer.IsAvailable == false \n" + described);
        return;
    }
    // The lambda captures by reference, which holds because SendEvent calls it before returning.
    if (!SendEvent(eventName,
                   [&](Engine::IAnalyticsClient& client) { client.LogEvent(eventName, parameterName, parameter); })) {
        // SendEvent has already logged the failure, so no second line is written.
        return;
    }
    Engine::Log::Info("<color=orange>Send VantorAnalytics\n" + described + "</color>");
}

// Same sequence as the text form, but the value reaches the client as a number, and the log calls
// fill their placeholders themselves instead of using a prepared string.
void AnalyticsLogsSender::VantorLogEvent(std::string_view eventName, std::string_view parameterName,
                                         std::int64_t parameter) {
    if (!VantorAppInitializer::IsAvailable()) {
        Engine::Log::ErrorFormat("VantorAppInitializer.IsAvailable == false \n{0} : {1} : {2}", eventName,
                                 parameterName, parameter);
        return;
    }
    if (!SendEvent(eventName,
                   [&](Engine::IAnalyticsClient& client) { client.LogEvent(eventName, parameterName, parameter); })) {
        return;
    }
    Engine::Log::InfoFormat("<color=orange>Send VantorAnalytics\n{0} : {1} : {2}</color>", eventName, parameterName,
                            parameter);
}

// The form for events whose name says everything, such as the completed tutorial.
void AnalyticsLogsSender::VantorLogEvent(std::string_view eventName) {
    if (!VantorAppInitializer::IsAvailable()) {
        Engine::Log::Error("VantorAppInitializer.IsAvailable == false \n" + std::string(eventName));
        return;
    }
    if (!SendEvent(eventName, [&](Engine::IAnalyticsClient& client) { client.LogEvent(eventName); })) return;
    Engine::Log::Info("<color=orange>Send VantorAnalytics\n" + std::string(eventName) + "</color>");
}

// Like the operations below, passes its own name for the failure line and a lambda over its
// arguments; the references hold because Report runs the lambda before it returns.
void AnalyticsLogsSender::HealStamina(std::int32_t count) {
    Report("HealStamina", [&](IAnalyticsLogsSender& s) { s.HealStamina(count); });
}
void AnalyticsLogsSender::ResetStageChallengeCount(std::int32_t questType, std::int32_t mode, std::int32_t chapter,
                                                   std::int32_t stage, std::int32_t count) {
    Report("ResetStageChallengeCount",
           [&](IAnalyticsLogsSender& s) { s.ResetStageChallengeCount(questType, mode, chapter, stage, count); });
}
void AnalyticsLogsSender::Gacha(std::int32_t gachaLineupId, std::int32_t gachaSettingId) {
    Report("Gacha", [&](IAnalyticsLogsSender& s) { s.Gacha(gachaLineupId, gachaSettingId); });
}
// The level 40 rule lives in ClientsSender, so an installed sender receives the plain level and
// decides for itself.
void AnalyticsLogsSender::PlayerLevelUp(std::int32_t level) {
    Report("PlayerLevelUp", [&](IAnalyticsLogsSender& s) { s.PlayerLevelUp(level); });
}
void AnalyticsLogsSender::NewGetUnit(std::int32_t unitId) {
    Report("NewGetUnit", [&](IAnalyticsLogsSender& s) { s.NewGetUnit(unitId); });
}
void AnalyticsLogsSender::UnitRarityUp(std::int32_t unitId, std::int32_t rarity) {
    Report("UnitRarityUp", [&](IAnalyticsLogsSender& s) { s.UnitRarityUp(unitId, rarity); });
}
void AnalyticsLogsSender::UnitRankUp(std::int32_t unitId, std::int32_t rank) {
    Report("UnitRankUp", [&](IAnalyticsLogsSender& s) { s.UnitRankUp(unitId, rank); });
}
void AnalyticsLogsSender::FavoriteUnit(std::int32_t unitId) {
    Report("FavoriteUnit", [&](IAnalyticsLogsSender& s) { s.FavoriteUnit(unitId); });
}
// The numbers are passed on unchecked; unknown groups are filtered in ClientsSender, so an
// installed sender sees them as well.
void AnalyticsLogsSender::FirstClear(std::int32_t questType, std::int32_t mode, std::int32_t chapter,
                                     std::int32_t stage) {
    Report("FirstClear", [&](IAnalyticsLogsSender& s) { s.FirstClear(questType, mode, chapter, stage); });
}
void AnalyticsLogsSender::ClearStage(std::int32_t questType, std::int32_t mode, std::int32_t chapter,
                                     std::int32_t stage, std::int32_t count) {
    Report("ClearStage", [&](IAnalyticsLogsSender& s) { s.ClearStage(questType, mode, chapter, stage, count); });
}
void AnalyticsLogsSender::LoseStage(std::int32_t questType, std::int32_t mode, std::int32_t chapter, std::int32_t stage,
                                    std::int32_t playerLv) {
    Report("LoseStage", [&](IAnalyticsLogsSender& s) { s.LoseStage(questType, mode, chapter, stage, playerLv); });
}
void AnalyticsLogsSender::RetireStage(std::int32_t questType, std::int32_t mode, std::int32_t chapter,
                                      std::int32_t stage, std::int32_t playerLv) {
    Report("RetireStage", [&](IAnalyticsLogsSender& s) { s.RetireStage(questType, mode, chapter, stage, playerLv); });
}
void AnalyticsLogsSender::BoxGacha(std::int32_t eventId, std::int32_t step) {
    Report("BoxGacha", [&](IAnalyticsLogsSender& s) { s.BoxGacha(eventId, step); });
}
void AnalyticsLogsSender::ExchangeShop(std::int32_t paymentType, std::int32_t shopLineupId, std::uint64_t amount) {
    Report("ExchangeShop", [&](IAnalyticsLogsSender& s) { s.ExchangeShop(paymentType, shopLineupId, amount); });
}
void AnalyticsLogsSender::ResetShopLineup(std::int32_t paymentType, std::int32_t count) {
    Report("ResetShopLineup", [&](IAnalyticsLogsSender& s) { s.ResetShopLineup(paymentType, count); });
}
void AnalyticsLogsSender::CompleteTutorials() {
    Report("CompleteTutorials", [](IAnalyticsLogsSender& s) { s.CompleteTutorials(); });
}
// The sender receives a view of the caller's text and must copy it to keep it beyond the call.
void AnalyticsLogsSender::ChangeScene(std::string_view to) {
    Report("ChangeScene", [&](IAnalyticsLogsSender& s) { s.ChangeScene(to); });
}
void AnalyticsLogsSender::ComebackUser() {
    Report("ComebackUser", [](IAnalyticsLogsSender& s) { s.ComebackUser(); });
}
// One call covers both the analytics and the attribution side, so an installed sender replaces the
// two together.
void AnalyticsLogsSender::Purchase(std::string_view productId, double price) {
    Report("Purchase", [&](IAnalyticsLogsSender& s) { s.Purchase(productId, price); });
}
