/*
 * Turns application pause, resume and quit into scheduling or cancelling of local reminders, and
 * sets up push messaging. The stored confirmation gates both halves and is read from the
 * preferences at each call, so no copy of it is kept here. Scheduling runs from the entry table
 * through one call per reminder, which renews the channel and the arrival handler before it hands
 * the notification to the platform service.
 */
#include "src/App/Notification/NotificationSystem.h"

#include "src/App/Notification/ConfigNotifications.h"
#include "src/App/Telemetry/VantorAppInitializer.h"
#include "src/Data/ZR/EncryptedPlayerPrefs.h"

#include "engine/base/Log.h"
#include "engine/services/AnalyticsFamily.h"
#include "engine/services/Application.h"
#include "engine/services/DeviceClock.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/PlatformServices.h"

#include <string>

namespace {

// The push handlers: one function each, so that every set-up subscribes the
// same ones again.
void OnTokenReceived(const std::string&) { Engine::Log::Info("Received Registration Token"); }

void OnMessageReceived(const Engine::PushMessage& message) {
    // Only the sender is logged; the message is not acted on further.
    Engine::Log::Info("Received a new message from: " + message.from);
}

} // namespace

bool NotificationSystem::isAlreadyConfirmed() const {
    return ZR::EncryptedPlayerPrefs::GetBool(k_confirmNoticeKey, false);
}

void NotificationSystem::InitializeAfterConfirm() {
    // The flag must be stored before InitializeNotifications runs, since that call reads it back
    // and would otherwise skip the set-up.
    ZR::EncryptedPlayerPrefs::SetBool(k_confirmNoticeKey, true);
    ZR::EncryptedPlayerPrefs::Save();
    InitializeNotifications();
}

void NotificationSystem::InitializeNotifications() {
    if (isAlreadyConfirmed()) InitializeVantorCloudMessaging();
}

void NotificationSystem::InitializeVantorCloudMessaging() {
    // When this returns early, neither the handlers nor the topic subscription are made, and
    // nothing here tries again later.
    if (!VantorAppInitializer::IsAvailable()) return;
    Engine::IPushMessaging& messaging = Engine::PlatformServices::AnalyticsFamily()->PushMessaging();
    // Both handlers are attached before the subscription is requested, so they are in place for
    // whatever it brings.
    messaging.AddTokenReceived(&OnTokenReceived);
    messaging.AddMessageReceived(&OnMessageReceived);
    messaging.SubscribeAsync(topic);
}

void NotificationSystem::ScheduleLocalNotifications() {
    if (!isAlreadyConfirmed()) return;
    // Clears the previous round first, so a pause followed by a quit leaves one set of reminders
    // and not two.
    CancelAllNotifications();
    for (const auto& entry : ConfigNotifications::NotificationEntries()) {
        // The condition is asked before the delay, so the stamina time is computed and logged only
        // when that reminder will really be scheduled.
        if (entry.CanExecuted()) ScheduleLocalNotification(entry.GetId(), entry.GetMessage(), entry.GetTimeSpan());
    }
}

void NotificationSystem::ScheduleLocalNotification(int /*id*/, std::string_view message, Engine::TimeSpan timeSpan) {
    // Must precede SendNotification, which names this channel: the arrival handler may have
    // deleted it since the last reminder. With all four entries due, this runs four times and
    // still leaves a single handler.
    SetChannel();
    Engine::LocalNotification notification;
    notification.title = Engine::Application::ProductName();
    notification.text = std::string(message);
    // Whole seconds: the fraction is dropped.
    const std::int64_t seconds = timeSpan.Ticks() / Engine::TimeSpan::TicksPerSecond;
    // The fire time counts from the device's local clock at this moment, so a 72-hour entry fires
    // 259200 seconds after the pause or quit.
    notification.fireTime =
        Engine::PlatformServices::DeviceClock()->LocalNow().AddTicks(seconds * Engine::TimeSpan::TicksPerSecond);
    notification.smallIcon = std::string(smallIconName);
    notification.largeIcon = std::string(largeIconName);
    Engine::PlatformServices::LocalNotifications().SendNotification(notification, channelId);
}

void NotificationSystem::CancelAllNotifications() {
    // Checked here as well as in ScheduleLocalNotifications, because a resume calls this method
    // directly.
    if (!isAlreadyConfirmed()) return;
    Engine::ILocalNotifications& notifications = Engine::PlatformServices::LocalNotifications();
    notifications.CancelAllNotifications();
    notifications.CancelAllScheduledNotifications();
    notifications.CancelAllDisplayedNotifications();
}

void NotificationSystem::SetChannel() {
    Engine::NotificationChannel channel;
    channel.id = std::string(channelId);
    channel.name = std::string(channelName);
    channel.description = "Channel Description";
    channel.importance = Engine::NotificationImportance::High;
    channel.canBypassDnd = false;
    channel.canShowBadge = false;
    channel.enableLights = false;
    channel.enableVibration = false;
    Engine::ILocalNotifications& notifications = Engine::PlatformServices::LocalNotifications();
    notifications.RegisterChannel(channel);
    // The handler replaces the one subscribed before (which the assignment
    // disposes), so reminders scheduled again and again keep one handler.
    receivedNotification =
        notifications.OnNotificationReceived().Subscribe([this](const Engine::NotificationRecord& received) {
            // The service is fetched anew when a notification arrives; the lambda captures only
            // the component, whose member holds the subscription.
            Engine::ILocalNotifications& service = Engine::PlatformServices::LocalNotifications();
            // Later reminders do not depend on the channel surviving this, since SetChannel
            // registers it again before each send.
            service.DeleteChannel(received.channel);
            service.CancelScheduledNotification(received.id);
            receivedNotification.Dispose();
        });
}

void NotificationSystem::OnApplicationPause(bool pause) {
    if (pause) {
        ScheduleLocalNotifications();
    } else {
        CancelAllNotifications();
    }
}

void NotificationSystem::OnApplicationQuit() { ScheduleLocalNotifications(); }

void NotificationSystem::Awake() {
    // Must come first: a second copy that went on to subscribe would handle each pause and quit a
    // second time.
    if (!KeepOnlyInstance()) return;
    // The lambdas hold a raw pointer to this component, so AddTo ties both subscriptions to its
    // lifetime.
    Engine::Application::OnApplicationPause().Subscribe([this](bool pause) { OnApplicationPause(pause); }).AddTo(*this);
    Engine::Application::OnApplicationQuit().Subscribe([this] { OnApplicationQuit(); }).AddTo(*this);
}
