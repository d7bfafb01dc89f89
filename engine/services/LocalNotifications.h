#pragma once
// Local notifications: texts the device shows at a set time, on channels the
// player can tune in the device's settings, and an event when one arrives
// while the application is in the foreground.
//
// ILocalNotifications is what a vendor's service implements;
// HeadlessLocalNotifications keeps the channels and the scheduled and shown
// notifications in a store file in the data folder
// ("Notifications/notifications.json", replaced atomically at each change) and
// fires them by the device clock: Update shows every scheduled notification
// that is due (logged), and raises OnNotificationReceived for it unless the
// application is paused. Made inside a live runtime, it calls Update once a
// frame in the runtime's poll phase. Notifications that fell due while the
// client was not running are shown when the store is read at the next start,
// without the event (the application was not running when they came). A
// store that cannot be read is set aside beside itself
// ("notifications.json.corrupt-<time>"), logged, and the service starts empty.
// A change that cannot be stored is logged; the service goes on with it in
// memory.
//
// Ids are assigned by the service, from 1, and never reused on the device.
//
// Main thread only.

#include "engine/base/DateTime.h"
#include "engine/base/TimeSpan.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/services/DeviceClock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = true;
    bool enableLights = false;
    bool enableVibration = true;
    // Unset: the device's own choices.
    std::optional<int> lockScreenVisibility;
    std::vector<std::int64_t> vibrationPattern;
};

struct LocalNotification {
    std::string title;
    std::string text;
    // Device local time.
    DateTime fireTime;
    std::string smallIcon;
    std::string largeIcon;
    // Handed back with the notification when the player opens it.
    std::string intentData;
    bool shouldAutoCancel = false;
    // Fires again this long after each time; unset fires once.
    std::optional<TimeSpan> repeatInterval;
    std::string group;
    std::optional<int> number;
};

// A notification the service holds, with its id and channel.
struct NotificationRecord {
    int id = 0;
    std::string channel;
    LocalNotification notification;
};

class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;

    // Registers or replaces the channel of that id.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void DeleteChannel(std::string_view channelId) = 0;
    virtual std::vector<NotificationChannel> Channels() = 0;

    // Schedules the notification on a registered channel and returns its id.
    // Throws ArgumentException for a channel that is not registered.
    virtual int SendNotification(const LocalNotification& notification, std::string_view channelId) = 0;

    // Scheduled and shown ones alike.
    virtual void CancelAllNotifications() = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void CancelAllDisplayedNotifications() = 0;
    virtual void CancelNotification(int id) = 0;
    virtual void CancelScheduledNotification(int id) = 0;
    virtual void CancelDisplayedNotification(int id) = 0;

    // Scheduled ones by fire time (then id); shown ones in the order shown.
    virtual std::vector<NotificationRecord> Scheduled() = 0;
    virtual std::vector<NotificationRecord> Displayed() = 0;

    virtual Rx::Observable<NotificationRecord> OnNotificationReceived() = 0;
};

struct HeadlessNotificationOptions {
    // The store file; empty for "Notifications/notifications.json" in the data folder.
    std::string storePath;
    // Null for the system clock.
    std::shared_ptr<IDeviceClock> clock;
    // Whether Update is called each frame of the runtime live at construction.
    bool attachToRuntime = true;
};

class HeadlessLocalNotifications final : public ILocalNotifications {
public:
    // Reads the store (see above).
    explicit HeadlessLocalNotifications(HeadlessNotificationOptions options = {});
    ~HeadlessLocalNotifications() override;
    HeadlessLocalNotifications(const HeadlessLocalNotifications&) = delete;
    HeadlessLocalNotifications& operator=(const HeadlessLocalNotifications&) = delete;

    void RegisterChannel(const NotificationChannel& channel) override;
    void DeleteChannel(std::string_view channelId) override;
    std::vector<NotificationChannel> Channels() override;
    int SendNotification(const LocalNotification& notification, std::string_view channelId) override;
    void CancelAllNotifications() override;
    void CancelAllScheduledNotifications() override;
    void CancelAllDisplayedNotifications() override;
    void CancelNotification(int id) override;
    void CancelScheduledNotification(int id) override;
    void CancelDisplayedNotification(int id) override;
    std::vector<NotificationRecord> Scheduled() override;
    std::vector<NotificationRecord> Displayed() override;
    Rx::Observable<NotificationRecord> OnNotificationReceived() override;

    // Shows what is due by the device clock.
    void Update();

    const std::string& StorePath() const { return m_storePath; }

    struct Store;

private:
    void Save();
    void Show(NotificationRecord record);

    std::string m_storePath;
    std::shared_ptr<IDeviceClock> m_clock;
    std::unique_ptr<Store> m_store;
    Rx::Disposable m_poller;
};

} // namespace Engine
