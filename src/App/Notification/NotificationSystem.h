#pragma once
// The reminders the device shows while the app is away, and push messaging.
//
// Once the player has passed the notification confirmation of the title flow
// ("ConfirmNotice" in the encrypted preferences, kept for every later run),
// every pause and the quit schedule the reminders of ConfigNotifications
// (after cancelling what was scheduled or shown before), and every resume
// cancels them again, scheduled and shown alike. Before the confirmation
// nothing is scheduled or cancelled.
//
// Push messaging is set up in the run in which the player confirms
// (InitializeAfterConfirm), while the analytics client family is available:
// a token handler and a message handler, which only log, and the device's
// subscription to the topic "all" (which outlives the run). Each set-up adds
// the two handlers once more.
//
// Each scheduled reminder registers the channel again; of the handlers of the
// notifications that arrive while the app runs, only the one subscribed last is
// kept. On an arrival it deletes the channel the notification came on, cancels
// the notification's schedule and unsubscribes itself.
//
// A singleton component, kept across scene loads; a second copy destroys
// itself when it wakes. Main thread only.

#include "src/App/Singleton/SingletonBehaviour.h"

#include "engine/base/TimeSpan.h"
#include "engine/rx/Disposable.h"

#include <string_view>

class NotificationSystem final : public SingletonBehaviour<NotificationSystem> {
public:
    static constexpr std::string_view ClassName = "NotificationSystem";

    static constexpr std::string_view topic = "all";
    static constexpr std::string_view k_confirmNoticeKey = "ConfirmNotice";
    static constexpr std::string_view channelId = "Local Notification";
    static constexpr std::string_view channelName = "更新情報";
    static constexpr std::string_view smallIconName = "icon_0";
    static constexpr std::string_view largeIconName = "icon_1";

    // The stored confirmation; false when absent.
    bool isAlreadyConfirmed() const;
    // Stores and saves the confirmation, then sets up push messaging.
    void InitializeAfterConfirm();
    // Sets up push messaging when confirmed.
    void InitializeNotifications();
    void InitializeLocalPush() {}
    void InitializeVantorCloudMessaging();

    void ScheduleLocalNotifications();
    // `id` is not used: the service assigns the notification's id.
    void ScheduleLocalNotification(int id, std::string_view message, Engine::TimeSpan timeSpan);
    void CancelAllNotifications();
    void SetChannel();
    void DebugLocalPush() {}

    void OnApplicationPause(bool pause);
    void OnApplicationQuit();

protected:
    void Awake() override;

private:
    // The arrival handler subscribed last.
    Rx::Disposable receivedNotification;
};
