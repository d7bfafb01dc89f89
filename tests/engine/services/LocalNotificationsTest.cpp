/*
 * Notifications are scheduled against a clock moved by hand and kept in a JSON file inside a
 * temporary folder. A record moves from scheduled to displayed once its time has come and the
 * service is updated, ticked by the runtime, or opened again. A channel has to be registered
 * before anything is sent to it. Opening a second service on the same file plays the part of a
 * client restart.
 */
#include "engine/services/LocalNotifications.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Runtime.h"
#include "engine/services/Application.h"
#include "engine/storage/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using Engine::HeadlessLocalNotifications;
using Engine::LocalNotification;
using Engine::NotificationRecord;

class LocalNotificationsTest : public ::testing::Test {
protected:
    TestSupport::ServicesTempFolder m_folder;
    // Shared with each service that Open makes, so advancing it here changes what the service
    // considers due.
    std::shared_ptr<TestSupport::ManualDeviceClock> m_clock = std::make_shared<TestSupport::ManualDeviceClock>();
    TestSupport::LogCapture m_log;

    // With attach set, runtime ticks drive the service; otherwise a test calls Update itself.
    // Every call uses the same file and clock, so a later service picks up what an earlier one
    // stored.
    std::unique_ptr<HeadlessLocalNotifications> Open(bool attach = false) {
        return std::make_unique<HeadlessLocalNotifications>(
            Engine::HeadlessNotificationOptions{m_folder.File("Notifications/notifications.json"), m_clock, attach});
    }
    // The fire time is fixed from the clock's reading at this call, so later advances count from
    // here.
    LocalNotification In(double seconds, std::string text) {
        LocalNotification n;
        n.title = "quarn";
        n.text = std::move(text);
        n.fireTime = m_clock->LocalNow().AddSeconds(seconds);
        return n;
    }
    // The id has to match the channel string given to SendNotification, which throws for an
    // unknown one.
    static void AddChannel(HeadlessLocalNotifications& service) {
        Engine::NotificationChannel channel;
        channel.id = "Local Notification";
        channel.name = "更新情報";
        service.RegisterChannel(channel);
    }
};

TEST_F(LocalNotificationsTest, TheClockFiresWhatIsDueOnceAFrameAndRaisesTheEventWhileInTheForeground) {
    // This frame clock is never advanced: due times follow m_clock alone, and a tick merely gives
    // the service its chance to look.
    Engine::ManualClock frames;
    Engine::Runtime runtime(frames);
    auto service = Open(/*attach=*/true);
    AddChannel(*service);
    const int later = service->SendNotification(In(120, "later"), "Local Notification");
    const int sooner = service->SendNotification(In(60, "sooner"), "Local Notification");
    // Ids follow the order of sending, while Scheduled is ordered by fire time: "sooner" is sent
    // second but listed first.
    EXPECT_EQ(sooner, later + 1);
    ASSERT_EQ(service->Scheduled().size(), 2u);
    EXPECT_EQ(service->Scheduled()[0].id, sooner);

    std::vector<int> received;
    auto subscription =
        service->OnNotificationReceived().Subscribe([&](const NotificationRecord& r) { received.push_back(r.id); });
    // One second short of the 60, so nothing fires; the next single second reaches the fire time
    // exactly, which already counts as due.
    m_clock->Advance(59);
    runtime.Tick();
    EXPECT_TRUE(received.empty());
    m_clock->Advance(1);
    runtime.Tick();
    EXPECT_EQ(received, std::vector<int>{sooner});
    EXPECT_TRUE(m_log.Contains(Engine::LogType::Log, "Local notification shown: #" + std::to_string(sooner)));

    // Another 60 seconds reach the 120 of "later". In the background it still moves to the
    // displayed list, but the event is not raised, so received keeps its one id.
    Engine::Application::NotifyPause(true);
    m_clock->Advance(60);
    runtime.Tick();
    EXPECT_EQ(received, std::vector<int>{sooner}); // shown, but the app is in the background
    EXPECT_EQ(service->Displayed().size(), 2u);
    EXPECT_TRUE(service->Scheduled().empty());
}

TEST_F(LocalNotificationsTest, CancellingScheduledDisplayedOrOneById) {
    auto service = Open();
    AddChannel(*service);
    const int shown = service->SendNotification(In(1, "a"), "Local Notification");
    const int kept = service->SendNotification(In(100, "b"), "Local Notification");
    const int dropped = service->SendNotification(In(200, "c"), "Local Notification");
    // Makes "a" due and leaves "b" and "c" scheduled, so each kind of cancel below has something
    // to act on.
    m_clock->Advance(1);
    service->Update();
    service->CancelNotification(dropped);
    ASSERT_EQ(service->Scheduled().size(), 1u);
    EXPECT_EQ(service->Scheduled()[0].id, kept);
    // Clears what was shown without touching "b", which the next call removes from the schedule.
    service->CancelAllDisplayedNotifications();
    EXPECT_TRUE(service->Displayed().empty());
    service->CancelAllScheduledNotifications();
    EXPECT_TRUE(service->Scheduled().empty());
    EXPECT_NE(shown, kept);

    EXPECT_THROW(service->SendNotification(In(1, "x"), "No Such Channel"), Engine::ArgumentException);
}

TEST_F(LocalNotificationsTest, WhatFellDueWhileTheClientWasOffIsShownAtTheNextStartAndIdsAreNeverReused) {
    int first = 0;
    {
        // The inner scope destroys this service before the next one opens, so whatever the second
        // knows comes from the file.
        auto service = Open();
        AddChannel(*service);
        first = service->SendNotification(In(3600, "come back"), "Local Notification");
        service->SendNotification(In(7200, "still waiting"), "Local Notification");
    }
    // 3605 seconds lie past the first notification's 3600 and short of the second's 7200, so one
    // is shown and one still waits.
    m_clock->Advance(3600 + 5);
    auto service = Open();
    // No Update is called: opening the service is what delivers the overdue notification.
    ASSERT_EQ(service->Displayed().size(), 1u);
    EXPECT_EQ(service->Displayed()[0].id, first);
    EXPECT_EQ(service->Displayed()[0].notification.text, "come back");
    ASSERT_EQ(service->Scheduled().size(), 1u);
    // The channel came back from the store, which is why the send below works without AddChannel.
    EXPECT_EQ(service->Channels().size(), 1u);
    // The first run used first and first + 1, so the counter continues at first + 2 even though
    // one of those has already been shown.
    EXPECT_EQ(service->SendNotification(In(1, "next"), "Local Notification"), first + 2);
}

TEST_F(LocalNotificationsTest, ACorruptStoreIsSetAsideLoggedAndTheServiceStartsEmpty) {
    std::filesystem::create_directories(m_folder.File("Notifications"));
    // Three kinds of damage: valid JSON with a scheduled entry holding nothing but an id, JSON cut
    // off midway, and a negative nextId in an otherwise complete store.
    for (const char* stored : {"{\"nextId\": 3, \"channels\": [], \"scheduled\": [{\"id\": 1}], \"displayed\": []}",
                               "[1, 2", "{\"nextId\": -4, \"channels\": [], \"scheduled\": [], \"displayed\": []}"}) {
        Engine::Files::WriteAllText(m_folder.File("Notifications/notifications.json"), stored);
        // Without this, the error logged in an earlier pass would satisfy the check in a later
        // one.
        m_log.Clear();
        auto service = Open();
        EXPECT_TRUE(service->Scheduled().empty());
        EXPECT_TRUE(m_log.Contains(Engine::LogType::Error, "could not be read")) << stored;
        EXPECT_FALSE(Engine::Files::Exists(m_folder.File("Notifications/notifications.json"))) << stored;
        bool setAside = false;
        for (const auto& file : Engine::Files::ListFiles(m_folder.File("Notifications"))) {
            // The name is matched by its fixed part because the suffix differs; the content must
            // equal what was stored, so the damaged data is kept unchanged.
            if (file.find("notifications.json.corrupt-") != std::string::npos) {
                setAside = Engine::Files::ReadAllText(file) == std::string(stored);
                // Removed so that the next pass cannot mistake this copy for its own.
                std::filesystem::remove(file);
            }
        }
        EXPECT_TRUE(setAside) << stored;
        // Registering a channel is enough to make the service write its file again.
        AddChannel(*service); // the service goes on and writes a sound store
        EXPECT_TRUE(Engine::Files::Exists(m_folder.File("Notifications/notifications.json")));
    }
}

} // namespace
