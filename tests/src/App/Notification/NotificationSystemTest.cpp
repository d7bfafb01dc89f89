/*
 * Drives the notification system with application events (pause, resume, quit) and reads the
 * result back from a headless notification service. The fixture installs settings, a preference
 * store, a device clock, the service and the server time before a test first asks for the system,
 * and the tests then confirm it, as nothing is scheduled before that. Time moves only when a test
 * moves it: the device clock decides which reminders are due, and a runtime tick lets the system
 * react. User stamina and the push switch are process-wide state, so the tests set them before
 * raising the event that reads them.
 */
#include "src/App/Notification/NotificationSystem.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Settings/Settings.h"
#include "src/App/Telemetry/VantorAppInitializer.h"
#include "src/App/Time/ServerTime.h"
#include "src/Data/User/Account/UserAttribute.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ServicesTestSupport.h"
#include "tests/support/TestSettings.h"

#include "engine/core/Runtime.h"
#include "engine/services/Application.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/PlatformServices.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::NotificationRecord;

// One instant serves as device time, server time and last stamina recovery, so the expected fire
// times are plain offsets from it.
const Engine::DateTime kNow(2026, 12, 1, 9, 0, 0);
// The stamina text is due first (600 seconds at 18 of 20), then the ones named after their hours,
// which is the order the expected lists use.
const std::string kStamina = "ミルテ「よし！兵糧は十分だ！次の戦場に向かおう！」";
const std::string k72 = "ヴェルモ「いつまで寝てんだ！次の戦が始まるぞ！」";
const std::string k120 = "ミルテ「休んでる暇はないよ！次の戦場に向かわないと！」";
const std::string k168 = "カダス「さあ、我らの国を守るために立ち上がるぞ！！」";

// The headless service, counting what the arrival handler does.
class CountingNotifications final : public Engine::ILocalNotifications {
public:
    explicit CountingNotifications(Engine::HeadlessNotificationOptions options) : m_service(std::move(options)) {}

    void RegisterChannel(const Engine::NotificationChannel& c) override { m_service.RegisterChannel(c); }
    // Deleting a channel is the arrival handler's countable trace, so this is the one call that is
    // counted as well as passed on.
    void DeleteChannel(std::string_view id) override {
        ++deletedChannels;
        m_service.DeleteChannel(id);
    }
    std::vector<Engine::NotificationChannel> Channels() override { return m_service.Channels(); }
    int SendNotification(const Engine::LocalNotification& n, std::string_view channel) override {
        return m_service.SendNotification(n, channel);
    }
    void CancelAllNotifications() override { m_service.CancelAllNotifications(); }
    void CancelAllScheduledNotifications() override { m_service.CancelAllScheduledNotifications(); }
    void CancelAllDisplayedNotifications() override { m_service.CancelAllDisplayedNotifications(); }
    void CancelNotification(int id) override { m_service.CancelNotification(id); }
    void CancelScheduledNotification(int id) override { m_service.CancelScheduledNotification(id); }
    void CancelDisplayedNotification(int id) override { m_service.CancelDisplayedNotification(id); }
    std::vector<NotificationRecord> Scheduled() override { return m_service.Scheduled(); }
    std::vector<NotificationRecord> Displayed() override { return m_service.Displayed(); }
    Rx::Observable<NotificationRecord> OnNotificationReceived() override { return m_service.OnNotificationReceived(); }

    // Starts at zero in each test, because the fixture builds a new wrapper in SetUp.
    int deletedChannels = 0;

private:
    Engine::HeadlessLocalNotifications m_service;
};

// GoogleTest builds a new fixture object for each test, so the clock, folder and service never
// carry over; the singletons do, which is why SetUp sets stamina again.
class NotificationSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        App::Settings::Install(TestSupport::BuildSettingsWith({}));
        m_store = std::make_unique<Engine::PreferenceStore>(m_folder.File("preferences.db"));
        // Bind takes a raw pointer, so m_store keeps ownership and must live until TearDown
        // unbinds it.
        Engine::PlayerPrefs::Bind(m_store.get());
        Engine::PlatformServices::InstallDeviceClock(m_clock);
        // Shares the manual clock with the platform and keeps its records in a file, which lets a
        // second service on the same path stand for the next start of the app.
        m_notifications =
            std::make_shared<CountingNotifications>(Engine::HeadlessNotificationOptions{StorePath(), m_clock, true});
        Engine::PlatformServices::InstallLocalNotifications(m_notifications);
        // Server time is given the constant kNow, not m_clock: moving the device clock makes
        // reminders due without changing the time this function reports.
        App::ServerTime::Instance().SetDeviceClock([] { return kNow; });
        SetStamina(18, 20);
    }
    void TearDown() override {
        // Unbound before the store is destroyed, so the preferences never hold a dangling pointer.
        Engine::PlayerPrefs::Bind(nullptr);
        m_store.reset();
        App::Settings::Uninstall();
    }

    std::string StorePath() const { return m_folder.File("Notifications/notifications.json"); }
    static void SetStamina(int stamina, int max) {
        Quarn::Api::Response::User::UserAttribute record;
        record.Stamina = stamina;
        record.StaminaMax = max;
        record.Level = 10;
        // Recovery counts from kNow, so no part of an interval has passed: 18 of 20 needs two full
        // intervals of 300 seconds.
        record.LastHealDateTime = kNow;
        Quarn::Domain::User::UserAttribute::Instance()->Reflection(record);
    }
    NotificationSystem& System() { return *NotificationSystem::Instance().Get(); }
    // Keeps the order in which the service lists its records, so comparisons with a list check
    // order as well as content.
    std::vector<std::string> ScheduledTexts() {
        std::vector<std::string> texts;
        for (const auto& r : m_notifications->Scheduled()) texts.push_back(r.notification.text);
        return texts;
    }
    // Moves device time by the given amount but frame time by one frame only, so 72 hours cost a
    // single tick. The device clock goes first, so that the tick already sees the new time.
    void Step(double seconds) {
        m_clock->Advance(seconds);
        m_frames.Advance(1.0 / 30);
        m_runtime.Tick();
    }

    // Declared first and so destroyed last, after the members that work with files inside it.
    TestSupport::ServicesTempFolder m_folder;
    std::shared_ptr<TestSupport::ManualDeviceClock> m_clock = std::make_shared<TestSupport::ManualDeviceClock>(kNow);
    Engine::ManualClock m_frames;
    // Built on m_frames, which must therefore stay declared before it.
    Engine::Runtime m_runtime{m_frames};
    std::unique_ptr<Engine::PreferenceStore> m_store;
    std::shared_ptr<CountingNotifications> m_notifications;
    TestSupport::LogCapture m_log;
};

// The stamina reminder needs both the switch at 1 and stamina below its maximum. Switch 0 with 18
// of 20 gives three texts, switch 1 with 18 gives four, and switch 1 with 20 gives three again.
TEST_F(NotificationSystemTest, APauseSchedulesThreeOrFourRemindersByPushSwitchAndStamina) {
    System().InitializeAfterConfirm();
    struct Case {
        int pushSwitch;
        int stamina;
        std::vector<std::string> texts;
    };
    for (const Case& c :
         {Case{0, 18, {k72, k120, k168}}, Case{1, 18, {kStamina, k72, k120, k168}}, Case{1, 20, {k72, k120, k168}}}) {
        GlobalData::Get().localUserData.push_switch = c.pushSwitch;
        SetStamina(c.stamina, 20);
        Engine::Application::NotifyPause(true);
        EXPECT_EQ(ScheduledTexts(), c.texts) << c.pushSwitch << " " << c.stamina;
        const auto scheduled = m_notifications->Scheduled();
        // Ids rise strictly in list order, so no two reminders of one set share an id.
        for (std::size_t i = 1; i < scheduled.size(); ++i) EXPECT_LT(scheduled[i - 1].id, scheduled[i].id);
        // The resume empties the schedule, so each case starts without reminders from the one
        // before.
        Engine::Application::NotifyPause(false);
        EXPECT_TRUE(m_notifications->Scheduled().empty());
    }
    // The fire times: 2 × 300 s for the stamina, then the fixed hours; title the product's name.
    SetStamina(18, 20);
    // The last case left the switch at 1, and stamina is back at 18, so the full set of four is
    // due.
    Engine::Application::NotifyPause(true);
    const auto scheduled = m_notifications->Scheduled();
    // An assertion, because the lines below index up to the fourth record.
    ASSERT_EQ(scheduled.size(), 4u);
    EXPECT_EQ(scheduled[0].notification.fireTime, kNow.AddSeconds(600));
    EXPECT_EQ(scheduled[1].notification.fireTime, kNow.AddHours(72));
    EXPECT_EQ(scheduled[3].notification.fireTime, kNow.AddHours(168));
    EXPECT_EQ(scheduled[0].notification.title, Engine::Application::ProductName());
    EXPECT_EQ(scheduled[0].notification.smallIcon, "icon_0");
    EXPECT_EQ(scheduled[0].notification.largeIcon, "icon_1");
    EXPECT_EQ(scheduled[0].channel, "Local Notification");
    // The logged delay is the same 600 seconds that the first fire time is checked against.
    EXPECT_TRUE(m_log.Contains(Engine::LogType::Log, "スタミナ全回復まであと600秒"));
}

// The fraction is cut off: a reminder still due at 90.7 would be missing after 89 + 1 seconds, and
// one rounded to 91 would be too.
TEST_F(NotificationSystemTest, ADelayOf90Point7SecondsFiresAt90) {
    System().InitializeAfterConfirm();
    System().ScheduleLocalNotification(0, "soon", Engine::TimeSpan::FromSeconds(90.7));
    Step(89);
    EXPECT_TRUE(m_notifications->Displayed().empty());
    Step(1);
    ASSERT_EQ(m_notifications->Displayed().size(), 1u);
    EXPECT_EQ(m_notifications->Displayed()[0].notification.text, "soon");
}

TEST_F(NotificationSystemTest, TwoPausesKeepOnlyTheSecondSetAndAResumeCancelsScheduledAndShown) {
    System().InitializeAfterConfirm();
    System().OnApplicationPause(true);
    // The first set holds four reminders, so with consecutive ids it ends at firstId + 3; the
    // second set must lie wholly above that.
    const int firstId = m_notifications->Scheduled().front().id;
    System().OnApplicationPause(true);
    const auto second = m_notifications->Scheduled();
    ASSERT_EQ(second.size(), 4u);
    for (const auto& r : second) EXPECT_GT(r.id, firstId + 3);

    Engine::Application::NotifyPause(true);
    // Lands exactly on the stamina reminder's time and far short of 72 hours, so one is shown and
    // the other three stay scheduled.
    Step(600);
    EXPECT_EQ(m_notifications->Displayed().size(), 1u); // the stamina one, shown while away
    EXPECT_EQ(m_notifications->deletedChannels, 0);     // no arrival handler while in the background
    // A resume clears both lists: the three still waiting and the one already shown.
    Engine::Application::NotifyPause(false);
    EXPECT_TRUE(m_notifications->Scheduled().empty());
    EXPECT_TRUE(m_notifications->Displayed().empty());
}

TEST_F(NotificationSystemTest, NothingIsScheduledBeforeTheConfirmation) {
    EXPECT_FALSE(System().isAlreadyConfirmed());
    // Both events that normally schedule reminders are raised, and neither may do so yet.
    Engine::Application::NotifyPause(true);
    Engine::Application::NotifyQuit();
    EXPECT_TRUE(m_notifications->Scheduled().empty());
    System().InitializeAfterConfirm();
    EXPECT_TRUE(System().isAlreadyConfirmed());
}

TEST_F(NotificationSystemTest, OneArrivalHandlerIsKeptHoweverManyRemindersAreScheduled) {
    System().InitializeAfterConfirm();
    // Called directly, without a pause, so the app still counts as running and arrivals reach the
    // handler.
    System().ScheduleLocalNotifications(); // four reminders, four channel registrations
    Step(600);                             // the stamina reminder arrives while the app runs
    EXPECT_EQ(m_notifications->deletedChannels, 1);
    EXPECT_TRUE(m_notifications->Channels().empty());
    // Brings the total to 72 hours and 600 seconds: past the second reminder, short of the one at
    // 120 hours, hence two shown.
    Step(72 * 3600);
    EXPECT_EQ(m_notifications->deletedChannels, 1); // that handler has unsubscribed itself
    EXPECT_EQ(m_notifications->Displayed().size(), 2u);
}

TEST_F(NotificationSystemTest, RemindersScheduledAtQuitAreShownAtTheNextStartAfterTheirTime) {
    System().InitializeAfterConfirm();
    Engine::Application::NotifyQuit();
    ASSERT_EQ(m_notifications->Scheduled().size(), 4u);
    // Only the clock moves and no tick runs, as the app is closed. 72 hours and a second pass the
    // first two reminders and leave those at 120 and 168 hours scheduled.
    m_clock->Advance(72 * 3600 + 1);
    // Reads the file the first service wrote, so it knows the reminders only from storage.
    Engine::HeadlessLocalNotifications nextRun({StorePath(), m_clock, false});
    std::vector<std::string> shown;
    for (const auto& r : nextRun.Displayed()) shown.push_back(r.notification.text);
    EXPECT_EQ(shown, (std::vector<std::string>{kStamina, k72}));
    EXPECT_EQ(nextRun.Scheduled().size(), 2u);
}

TEST_F(NotificationSystemTest, PushMessagingIsSetUpInTheConfirmingRunOnlyWhileAvailable) {
    auto family = std::make_shared<TestSupport::ManualCheckFamily>(
        Engine::HeadlessTelemetryOptions{m_folder.Path() + "/telemetry", nullptr, m_clock});
    Engine::PlatformServices::InstallAnalyticsFamily(family);
    System().InitializeAfterConfirm(); // before the family's check: no set-up
    EXPECT_TRUE(family->PushMessaging().Topics().empty());

    VantorAppInitializer::Initialize();
    // The family must have reported itself available before the confirmation that follows, or that
    // one would set up no topic either.
    family->CompleteOnWorker(Engine::DependencyStatus::Available);
    System().InitializeAfterConfirm();
    EXPECT_EQ(family->PushMessaging().Topics(), std::vector<std::string>{"all"});
    family->Headless().DeliverToken("secret-registration-token");
    family->Headless().DeliverMessage({"quarn-news", {}});
    EXPECT_TRUE(m_log.Contains(Engine::LogType::Log, "Received Registration Token"));
    EXPECT_TRUE(m_log.Contains(Engine::LogType::Log, "Received a new message from: quarn-news"));
    // The arrival of a token is logged, but its value must never reach the log.
    EXPECT_FALSE(m_log.Contains(Engine::LogType::Log, "secret-registration-token"));
}

} // namespace
