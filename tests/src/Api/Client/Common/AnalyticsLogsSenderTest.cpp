/*
 * Calls the static report functions of AnalyticsLogsSender and compares what reaches the headless
 * analytics and attribution services, which write JSON lines into a temporary folder. The fixture
 * installs settings and both services, and a test then decides which of them is ready: analytics
 * needs its dependency check to complete, attribution needs to be started, and neither waits for
 * the other. Events and Attributions read the files back and return only what was added since
 * their last call. A log capture runs alongside, so the tests can also check the lines and errors
 * that the sender logs.
 */
#include "src/Api/Client/Common/AnalyticsLogsSender.h"

#include "src/App/Settings/Settings.h"
#include "src/App/Telemetry/VantorAppInitializer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ServicesTestSupport.h"
#include "tests/support/TestSettings.h"

#include "engine/services/Attribution.h"
#include "engine/services/PlatformServices.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::DependencyStatus;
using nlohmann::json;

// Quest groups, the first argument of the stage reports. The enums are unscoped, so their values
// pass as plain integers without a cast. None, and the unlisted number 6, are used below as groups
// for which nothing is sent.
enum : std::int32_t { None = 0, Story = 1, Event = 2, EventBoss = 3, Special = 4, Survival = 5 };
// Modes, the second argument of the stage reports. A known mode is sent by its name, as in
// "Hard_3_7", and an unknown one as its number: mode 9 with stage 4 gives "9_4".
enum : std::int32_t { Normal = 1, Hard = 2, VeryHard = 3 };
// Payment types of the shop reports. They start at 0, so 0 is a real type and not a missing one;
// types 7 and 2 are the unknown ones below.
enum : std::int32_t { SurvivalMedal = 0, PrizeItem = 1 };

// One analytics event as the client wrote it: name, parameter, value ("" and
// null without a parameter).
struct Sent {
    std::string event;
    std::string parameter;
    // Kept as JSON and not as text, so that the number 41 and the string "41" compare as
    // different. PlayerLevelUp sends both.
    json value;
    friend bool operator==(const Sent&, const Sent&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Sent& s) {
        // dump puts quotes around strings, so a failure message also shows whether a value was a
        // number or text.
        return out << s.event << " " << s.parameter << "=" << s.value.dump();
    }
};

class AnalyticsLogsSenderTest : public ::testing::Test {
protected:
    // Leaves both services installed but idle: the family waits for its check to be completed by
    // hand, and attribution for its start. Both write into the same folder and share one manual
    // clock.
    void SetUp() override {
        App::Settings::Install(TestSupport::BuildSettingsWith({}));
        m_family = std::make_shared<TestSupport::ManualCheckFamily>(
            Engine::HeadlessTelemetryOptions{m_folder.Path(), nullptr, m_clock});
        Engine::PlatformServices::InstallAnalyticsFamily(m_family);
        m_attribution = std::make_shared<Engine::HeadlessAttribution>(m_folder.Path(), m_clock);
        Engine::PlatformServices::InstallAttribution(m_attribution);
    }
    // The installed settings are global, so they are taken out again before the next test installs
    // its own.
    void TearDown() override { App::Settings::Uninstall(); }

    // Initialize only begins the check; CompleteOnWorker then ends it with the given status. A
    // test that wants the state in between calls Initialize alone.
    void MakeAvailable() {
        VantorAppInitializer::Initialize();
        m_family->CompleteOnWorker(DependencyStatus::Available);
        ASSERT_TRUE(VantorAppInitializer::IsAvailable());
    }
    // Until this is called, a report that would reach attribution writes nothing there, while
    // analytics is not affected.
    void EnableAttribution() { m_attribution->Start({"hr3zbnvv17my", Engine::AttributionEnvironment::Production}); }

    // Every event written since the last call.
    std::vector<Sent> Events() {
        std::vector<Sent> events;
        const auto lines = TestSupport::ReadLines(m_folder.File("analytics.jsonl"));
        // Starts after the lines that earlier calls returned, so each case of a table sees its own
        // events only.
        for (std::size_t i = m_eventsRead; i < lines.size(); ++i) {
            const json record = json::parse(lines[i]);
            // The empty name and null value stay as they are when the event has no parameters,
            // which is how tutorial_complete is expected.
            Sent sent{record["event"], "", nullptr};
            for (const auto& [name, value] : record["parameters"].items()) {
                sent.parameter = name;
                sent.value = value;
            }
            events.push_back(sent);
        }
        m_eventsRead = lines.size();
        return events;
    }
    // The tokens of the attribution events (and the revenue and currency of a
    // purchase) written since the last call.
    std::vector<std::string> Attributions() {
        std::vector<std::string> tokens;
        const auto lines = TestSupport::ReadLines(m_folder.File("attribution.jsonl"));
        for (std::size_t i = m_attributionsRead; i < lines.size(); ++i) {
            const json record = json::parse(lines[i]);
            // Records of other kinds share this file. They are left out of the result but still
            // count as read.
            if (record["kind"] != "event") continue;
            std::string token = record["token"];
            // Only a record with revenue gets the longer form: a purchase of 480 yen becomes the
            // token followed by "480.0 JPY". The currency is fetched as a string, because dump
            // would add quotes.
            if (record.contains("revenue")) {
                token += " " + record["revenue"].dump() + " " + record["currency"].get<std::string>();
            }
            tokens.push_back(token);
        }
        m_attributionsRead = lines.size();
        return tokens;
    }

    TestSupport::ServicesTempFolder m_folder;
    std::shared_ptr<TestSupport::ManualDeviceClock> m_clock = std::make_shared<TestSupport::ManualDeviceClock>();
    std::shared_ptr<TestSupport::ManualCheckFamily> m_family;
    std::shared_ptr<Engine::HeadlessAttribution> m_attribution;
    TestSupport::LogCapture m_log;
    // The number of lines already returned from each file. The two counts are separate, so reading
    // events does not move the position in the attributions.
    std::size_t m_eventsRead = 0;
    std::size_t m_attributionsRead = 0;
};

// One row of the table: a label for failure messages, the report to make, and the events it must
// write, in order. An empty list means the report must write nothing.
struct Case {
    const char* label;
    std::function<void()> report;
    std::vector<Sent> sent;
};

TEST_F(AnalyticsLogsSenderTest, EveryReportSendsItsEventParameterAndValue) {
    MakeAvailable();
    using S = AnalyticsLogsSender;
    // A report with one number sends it as a JSON number, and several values are joined with
    // underscores into a string: ClearStage(Story, Hard, 3, 7, 1) gives "Hard_3_7_1". The
    // parameter name lists the parts, and these differ by quest group: a boss leaves out the
    // stage, so (EventBoss, Hard, 30, 1, 2) gives "Hard_30_2", special quests leave out mode and
    // chapter, and their reset sends the count alone. The amount of 10'000'000'000 checks that
    // values beyond 32 bits are kept.
    const std::vector<Case> cases = {
        {"HealStamina", [] { S::HealStamina(3); }, {{"HealStamina", "HealStaminaCount", 3}}},
        {"Gacha", [] { S::Gacha(12, 7); }, {{"Gacha", "GachaLineupId_GachaSettingId", "12_7"}}},
        {"PlayerLevelUp",
         [] { S::PlayerLevelUp(41); },
         {{"level_up", "PlayerLevel_Int", 41}, {"level_up", "PlayerLevel_String", "41"}}},
        {"NewGetUnit", [] { S::NewGetUnit(1003); }, {{"NewGetUnit", "UnitId", 1003}}},
        {"UnitRarityUp", [] { S::UnitRarityUp(1003, 4); }, {{"UnitRarityUp", "UnitId_Rarity", "1003_4"}}},
        {"UnitRankUp", [] { S::UnitRankUp(1003, 2); }, {{"UnitRankUp", "UnitId_Rank", "1003_2"}}},
        {"FavoriteUnit", [] { S::FavoriteUnit(2001); }, {{"FavoriteUnit", "UnitId", 2001}}},
        {"BoxGacha", [] { S::BoxGacha(30, 5); }, {{"BoxGacha", "EventId_BoxStep", "30_5"}}},
        {"ExchangeShopMedal",
         [] { S::ExchangeShop(SurvivalMedal, 8, 10'000'000'000ull); },
         {{"ExchangeShop", "SurvivalMedal_ShopLineupId_Amount", "8_10000000000"}}},
        {"ExchangeShopPrize",
         [] { S::ExchangeShop(PrizeItem, 9, 2); },
         {{"ExchangeShop", "PrizeItem_ShopLineupId_Amount", "9_2"}}},
        {"ExchangeShopOther", [] { S::ExchangeShop(7, 9, 2); }, {}},
        {"ResetShopLineup", [] { S::ResetShopLineup(PrizeItem, 2); }, {{"ResetShopLineup", "PrizeItem", 2}}},
        {"ResetShopLineupMedal",
         [] { S::ResetShopLineup(SurvivalMedal, 1); },
         {{"ResetShopLineup", "SurvivalMedal", 1}}},
        {"ResetShopLineupOther", [] { S::ResetShopLineup(2, 1); }, {}},
        {"CompleteTutorials", [] { S::CompleteTutorials(); }, {{"tutorial_complete", "", nullptr}}},
        {"ChangeScene", [] { S::ChangeScene("Home"); }, {{"LoadScene", "SceneName", "Home"}}},
        {"ComebackUser", [] { S::ComebackUser(); }, {}},
        {"Purchase",
         [] { S::Purchase("jp.quarn.diamond120", 480); },
         {{"Purchase", "ProductId", "jp.quarn.diamond120"}}},
        // Stage events by quest group.
        {"FirstClearStory",
         [] { S::FirstClear(Story, Hard, 3, 7); },
         {{"FirstClear", "MainStory_Mode_Chapter_Stage", "Hard_3_7"}}},
        {"FirstClearEvent",
         [] { S::FirstClear(Event, Normal, 30, 2); },
         {{"FirstClear", "Event_Mode_EventId_Stage", "Normal_30_2"}}},
        {"FirstClearBoss",
         [] { S::FirstClear(EventBoss, VeryHard, 30, 1); },
         {{"FirstClear", "EventBoss_Mode_EventId", "VeryHard_30"}}},
        {"FirstClearSpecial", [] { S::FirstClear(Special, Normal, 0, 12); }, {{"FirstClear", "Special_Stage", "12"}}},
        {"FirstClearSurvival",
         [] { S::FirstClear(Survival, 9, 0, 4); },
         {{"FirstClear", "Survival_Mode_Stage", "9_4"}}},
        {"FirstClearNone", [] { S::FirstClear(None, Normal, 1, 1); }, {}},
        {"ClearStageStory",
         [] { S::ClearStage(Story, Hard, 3, 7, 1); },
         {{"ClearStage", "MainStory_Mode_Chapter_Stage_Count", "Hard_3_7_1"}}},
        {"ClearStageEvent",
         [] { S::ClearStage(Event, Normal, 30, 2, 5); },
         {{"ClearStage", "Event_Mode_EventId_Stage_Count", "Normal_30_2_5"}}},
        {"ClearStageBoss",
         [] { S::ClearStage(EventBoss, Hard, 30, 1, 2); },
         {{"ClearStage", "EventBoss_Mode_EventId_Count", "Hard_30_2"}}},
        {"ClearStageSpecial",
         [] { S::ClearStage(Special, Normal, 0, 12, 3); },
         {{"ClearStage", "Special_Stage_Count", "12_3"}}},
        {"ClearStageSurvival",
         [] { S::ClearStage(Survival, Normal, 0, 4, 1); },
         {{"ClearStage", "Survival_Mode_Stage_Count", "Normal_4_1"}}},
        {"ClearStageOther", [] { S::ClearStage(6, Normal, 1, 1, 1); }, {}},
        {"LoseStageStory",
         [] { S::LoseStage(Story, Normal, 2, 4, 18); },
         {{"LoseStage", "MainStory_Mode_Chapter_Stage_LoseLevel", "Normal_2_4_18"}}},
        {"LoseStageEvent",
         [] { S::LoseStage(Event, Hard, 30, 3, 18); },
         {{"LoseStage", "Event_Mode_EventId_Stage_LoseLevel", "Hard_30_3_18"}}},
        {"LoseStageBoss",
         [] { S::LoseStage(EventBoss, Normal, 30, 1, 18); },
         {{"LoseStage", "EventBoss_Mode_EventId_LoseLevel", "Normal_30_18"}}},
        {"LoseStageSpecial",
         [] { S::LoseStage(Special, Normal, 0, 12, 18); },
         {{"LoseStage", "Special_Stage_LoseLevel", "12_18"}}},
        {"LoseStageSurvival",
         [] { S::LoseStage(Survival, Hard, 0, 4, 18); },
         {{"LoseStage", "Survival_Mode_Stage_LoseLevel", "Hard_4_18"}}},
        {"RetireStageStory",
         [] { S::RetireStage(Story, Normal, 2, 4, 18); },
         {{"RetireStage", "MainStory_Mode_Chapter_Stage_RetireLevel", "Normal_2_4_18"}}},
        {"RetireStageEvent",
         [] { S::RetireStage(Event, Normal, 30, 3, 18); },
         {{"RetireStage", "Event_Mode_EventId_Stage_RetireLevel", "Normal_30_3_18"}}},
        {"RetireStageBoss",
         [] { S::RetireStage(EventBoss, Normal, 30, 1, 18); },
         {{"RetireStage", "EventBoss_Mode_EventId_RetireLevel", "Normal_30_18"}}},
        {"RetireStageSpecial",
         [] { S::RetireStage(Special, Normal, 0, 12, 18); },
         {{"RetireStage", "Special_Stage_RetireLevel", "12_18"}}},
        {"RetireStageSurvival",
         [] { S::RetireStage(Survival, Normal, 0, 4, 18); },
         {{"RetireStage", "Survival_Mode_Stage_RetireLevel", "Normal_4_18"}}},
        {"ResetStory",
         [] { S::ResetStageChallengeCount(Story, Normal, 1, 2, 3); },
         {{"ResetStageChallengeCount", "MainStory_Mode_Chapter_Stage_ResetCount", "Normal_1_2_3"}}},
        {"ResetEvent",
         [] { S::ResetStageChallengeCount(Event, Hard, 30, 2, 1); },
         {{"ResetStageChallengeCount", "Event_Mode_EventId_Stage_ResetCount", "Hard_30_2_1"}}},
        {"ResetSpecial",
         [] { S::ResetStageChallengeCount(Special, Normal, 0, 12, 2); },
         {{"ResetStageChallengeCount", "Special_ResetCount", "2"}}},
        {"ResetBoss", [] { S::ResetStageChallengeCount(EventBoss, Normal, 30, 1, 2); }, {}},
        {"ResetSurvival", [] { S::ResetStageChallengeCount(Survival, Normal, 0, 4, 2); }, {}},
    };
    for (const Case& c : cases) {
        // Clears the lines of the previous case and of the setup, so the counts below belong to
        // this report alone.
        m_log.Clear();
        c.report();
        // Also moves the read position on, so it has to run for the rows that expect nothing as
        // well.
        EXPECT_EQ(Events(), c.sent) << c.label;
        // A report for an unknown group or payment type is ignored quietly, without an error line.
        EXPECT_EQ(m_log.Count(Engine::LogType::Error), 0u) << c.label;
        // The sender's line and the client's own for each event.
        EXPECT_EQ(m_log.Count(Engine::LogType::Log), 2 * c.sent.size()) << c.label;
    }
}

TEST_F(AnalyticsLogsSenderTest, TheThreeLogFormsAndAttributionEventsForTheirMilestonesOnly) {
    MakeAvailable();
    AnalyticsLogsSender::ChangeScene("Home");
    AnalyticsLogsSender::HealStamina(2);
    AnalyticsLogsSender::CompleteTutorials();
    std::vector<TestSupport::LogCapture::Entry> entries;
    for (const auto& entry : m_log.Entries()) {
        // rfind with position 0 matches only at the very start of the message. This picks the
        // sender's coloured lines and leaves out the client's own and those from the setup.
        if (entry.message.rfind("<color", 0) == 0) entries.push_back(entry);
    }
    ASSERT_EQ(entries.size(), 3u);
    // The three forms are a text value, a number and no parameter at all. The last one drops both
    // separators along with the name and value.
    EXPECT_EQ(entries[0].message, "<color=orange>Send VantorAnalytics\nLoadScene : SceneName : Home</color>");
    EXPECT_EQ(entries[1].message, "<color=orange>Send VantorAnalytics\nHealStamina : HealStaminaCount : 2</color>");
    EXPECT_EQ(entries[2].message, "<color=orange>Send VantorAnalytics\ntutorial_complete</color>");

    AnalyticsLogsSender::PlayerLevelUp(40); // not enabled yet: analytics only
    EXPECT_TRUE(Attributions().empty());
    EnableAttribution();
    // Level 40 is a milestone and 41 is not, so only the first of these two calls adds a token.
    // The earlier report of level 40 is not made up for once attribution starts.
    AnalyticsLogsSender::PlayerLevelUp(40);
    AnalyticsLogsSender::PlayerLevelUp(41);
    // Of the four first clears, only stages 1-3 and 5-1 of the story in normal mode count. The
    // same stage in hard mode, and the same numbers in an event, give no token.
    AnalyticsLogsSender::FirstClear(Story, Normal, 1, 3);
    AnalyticsLogsSender::FirstClear(Story, Hard, 1, 3);
    AnalyticsLogsSender::FirstClear(Story, Normal, 5, 1);
    AnalyticsLogsSender::FirstClear(Event, Normal, 5, 1);
    AnalyticsLogsSender::ComebackUser();
    AnalyticsLogsSender::Purchase("jp.quarn.diamond120", 480);
    // The build's settings' tokens: level 40, story 1-3, story 5-1, comeback, purchase.
    EXPECT_EQ(Attributions(), (std::vector<std::string>{"my8jit", "9hgqpo", "mxcsyj", "gnykhy", "tdlzj2 480.0 JPY"}));
    // Events is read here for the first time, so it covers the whole test: three opening reports,
    // two events for each of three level-ups, four first clears and one purchase, 14 in all.
    // ComebackUser adds none, as it goes to attribution only.
    EXPECT_EQ(Events().size(), 3u + 2u + 2u + 2u + 4u + 1u);
    // Goes through every captured line, whatever its type, to check that neither the event tokens
    // nor the token passed to Start is written to the log.
    for (const auto& entry : m_log.Entries()) {
        for (const char* token : {"my8jit", "9hgqpo", "mxcsyj", "gnykhy", "tdlzj2", "hr3zbnvv17my"}) {
            EXPECT_EQ(entry.message.find(token), std::string::npos) << entry.message;
        }
    }
}

TEST_F(AnalyticsLogsSenderTest, BeforeAvailabilityReportsAreDroppedWithTheirErrorWhileAttributionGoesOut) {
    EnableAttribution();
    // The check is never completed here, so analytics stays unavailable for the whole test, while
    // attribution has already been started.
    VantorAppInitializer::Initialize(); // still checking
    AnalyticsLogsSender::ChangeScene("Home");
    AnalyticsLogsSender::HealStamina(2);
    AnalyticsLogsSender::CompleteTutorials();
    AnalyticsLogsSender::Purchase("jp.quarn.diamond120", 480);
    EXPECT_TRUE(Events().empty());
    // Of the four reports only the purchase has an attribution event, and it goes out although its
    // analytics event is dropped.
    EXPECT_EQ(Attributions(), std::vector<std::string>{"tdlzj2 480.0 JPY"});
    std::vector<std::string> errors;
    for (const auto& entry : m_log.Entries()) {
        if (entry.type == Engine::LogType::Error) errors.push_back(entry.message);
    }
    // One error for each dropped report, in call order. The text after the first line is the same
    // as in the normal log form, without the colour tags. The purchase names its product but not
    // its price.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "VantorAppInitializer.IsAvailable == false \nLoadScene : SceneName : Home",
                          "VantorAppInitializer.IsAvailable == false \nHealStamina : HealStaminaCount : 2",
                          "VantorAppInitializer.IsAvailable == false \ntutorial_complete",
                          "VantorAppInitializer.IsAvailable == false \nPurchase : ProductId : jp.quarn.diamond120"}));
}

} // namespace
