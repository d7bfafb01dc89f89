/*
 * Keeps notification channels and records in memory, mirrors them to a JSON file and moves each
 * record from scheduled to displayed when its time comes. SendNotification puts a record into the
 * scheduled list, which is held in ByFireTime order so that the due ones are always at the front.
 * The constructor and Update take them from there and pass them to Show, which also schedules the
 * next round of a repeating one. Public calls that change the lists end in Save, which writes the
 * whole store. Only Update raises the received event, after saving.
 */
#include "engine/services/LocalNotifications.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/rx/Subject.h"
#include "engine/services/Application.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Files.h"
#include "engine/storage/IOException.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace Engine {

namespace {

using nlohmann::json;

json ChannelToJson(const NotificationChannel& c) {
    json j{{"id", c.id},
           {"name", c.name},
           {"description", c.description},
           {"importance", static_cast<int>(c.importance)},
           {"canBypassDnd", c.canBypassDnd},
           {"canShowBadge", c.canShowBadge},
           {"enableLights", c.enableLights},
           {"enableVibration", c.enableVibration},
           {"vibrationPattern", c.vibrationPattern}};
    // An unset optional is left out of the object, and the reader takes a missing key as unset.
    if (c.lockScreenVisibility) j["lockScreenVisibility"] = *c.lockScreenVisibility;
    return j;
}

// Every key but lockScreenVisibility is required: at() and get() throw on a missing key or a wrong
// type, and the constructor then sets the whole store aside.
NotificationChannel ChannelFromJson(const json& j) {
    NotificationChannel c;
    c.id = j.at("id").get<std::string>();
    c.name = j.at("name").get<std::string>();
    c.description = j.at("description").get<std::string>();
    c.importance = static_cast<NotificationImportance>(j.at("importance").get<int>());
    c.canBypassDnd = j.at("canBypassDnd").get<bool>();
    c.canShowBadge = j.at("canShowBadge").get<bool>();
    c.enableLights = j.at("enableLights").get<bool>();
    c.enableVibration = j.at("enableVibration").get<bool>();
    c.vibrationPattern = j.at("vibrationPattern").get<std::vector<std::int64_t>>();
    if (j.contains("lockScreenVisibility")) c.lockScreenVisibility = j.at("lockScreenVisibility").get<int>();
    return c;
}

json RecordToJson(const NotificationRecord& r) {
    const LocalNotification& n = r.notification;
    // Times and intervals are stored as raw ticks, so they come back exactly as they were.
    json j{{"id", r.id},
           {"channel", r.channel},
           {"title", n.title},
           {"text", n.text},
           {"fireTicks", n.fireTime.Ticks()},
           {"smallIcon", n.smallIcon},
           {"largeIcon", n.largeIcon},
           {"intentData", n.intentData},
           {"shouldAutoCancel", n.shouldAutoCancel},
           {"group", n.group}};
    if (n.repeatInterval) j["repeatTicks"] = n.repeatInterval->Ticks();
    if (n.number) j["number"] = *n.number;
    return j;
}

NotificationRecord RecordFromJson(const json& j) {
    NotificationRecord r;
    r.id = j.at("id").get<int>();
    r.channel = j.at("channel").get<std::string>();
    LocalNotification& n = r.notification;
    n.title = j.at("title").get<std::string>();
    n.text = j.at("text").get<std::string>();
    n.fireTime = DateTime(j.at("fireTicks").get<std::int64_t>()); // throws outside the calendar
    n.smallIcon = j.at("smallIcon").get<std::string>();
    n.largeIcon = j.at("largeIcon").get<std::string>();
    n.intentData = j.at("intentData").get<std::string>();
    n.shouldAutoCancel = j.at("shouldAutoCancel").get<bool>();
    n.group = j.at("group").get<std::string>();
    if (j.contains("repeatTicks")) {
        const auto ticks = j.at("repeatTicks").get<std::int64_t>();
        // Show adds the interval until the time has passed now, which would never end with an
        // interval of zero or less.
        if (ticks <= 0) throw ArgumentOutOfRangeException("repeatTicks");
        n.repeatInterval = TimeSpan::FromTicks(ticks);
    }
    if (j.contains("number")) n.number = j.at("number").get<int>();
    return r;
}

// The order of the scheduled list. Equal times fall back to the id, so notifications due together
// are shown in the order they were sent. Sorting and both insertions must use this same order, or
// upper_bound would search a list that is not sorted for it.
bool ByFireTime(const NotificationRecord& a, const NotificationRecord& b) {
    if (a.notification.fireTime != b.notification.fireTime) return a.notification.fireTime < b.notification.fireTime;
    return a.id < b.id;
}

std::string Describe(const NotificationRecord& r) {
    return "#" + std::to_string(r.id) + " \"" + r.notification.title + "\": " + r.notification.text;
}

} // namespace

// Defined here rather than in the header, which keeps the JSON and Subject types out of it.
struct HeadlessLocalNotifications::Store {
    int nextId = 1;
    std::vector<NotificationChannel> channels;
    std::vector<NotificationRecord> scheduled;
    std::vector<NotificationRecord> displayed;
    Rx::Subject<NotificationRecord> received;

    // Appends to the lists as it reads and may throw halfway, so it expects a fresh Store, and a
    // Store it failed on must be dropped.
    void ReadFrom(const json& document) {
        if (!document.is_object()) throw InvalidOperationException("not a JSON object");
        nextId = document.at("nextId").get<int>();
        if (nextId < 1) throw ArgumentOutOfRangeException("nextId");
        for (const auto& c : document.at("channels")) channels.push_back(ChannelFromJson(c));
        for (const auto& r : document.at("scheduled")) scheduled.push_back(RecordFromJson(r));
        for (const auto& r : document.at("displayed")) displayed.push_back(RecordFromJson(r));
    }
    json ToJson() const {
        // The lists start as empty arrays so that a store without entries still has the keys
        // ReadFrom requires.
        json document{{"nextId", nextId},
                      {"channels", json::array()},
                      {"scheduled", json::array()},
                      {"displayed", json::array()}};
        for (const auto& c : channels) document["channels"].push_back(ChannelToJson(c));
        for (const auto& r : scheduled) document["scheduled"].push_back(RecordToJson(r));
        for (const auto& r : displayed) document["displayed"].push_back(RecordToJson(r));
        return document;
    }
};

HeadlessLocalNotifications::HeadlessLocalNotifications(HeadlessNotificationOptions options)
    : m_storePath(options.storePath.empty() ? DataPaths::PersistentDataPath() + "/Notifications/notifications.json"
                                            : std::move(options.storePath)),
      m_clock(options.clock ? std::move(options.clock) : std::make_shared<SystemDeviceClock>()),
      m_store(std::make_unique<Store>()) {
    // No text means there is no store to read, and the service starts with the empty one made
    // above.
    const auto text = Files::ReadAllText(m_storePath);
    if (text) {
        try {
            m_store->ReadFrom(json::parse(*text));
        } catch (const std::exception& error) {
            const std::string aside = m_storePath + ".corrupt-" + m_clock->LocalNow().ToString("yyyyMMddHHmmss");
            std::error_code failed;
            // The form with an error code does not throw, so a failed rename only changes the log
            // message and the service still starts.
            std::filesystem::rename(m_storePath, aside, failed);
            Log::Error("Local notifications: the store " + m_storePath + " could not be read (" + error.what() + "); " +
                       (failed ? "it could not be set aside (" + failed.message() + ")" : "set aside as " + aside) +
                       ", and the notifications start empty");
            // Drops whatever ReadFrom had filled in before it failed.
            m_store = std::make_unique<Store>();
        }
    }
    // What fell due while the client was not running is on the screen by now.
    const DateTime now = m_clock->LocalNow();
    // The loop below and later insertions rely on this order, so it is not taken on trust from the
    // file.
    std::stable_sort(m_store->scheduled.begin(), m_store->scheduled.end(), ByFireTime);
    bool changed = false;
    while (!m_store->scheduled.empty() && m_store->scheduled.front().notification.fireTime <= now) {
        // Copied and erased before Show runs, because Show may insert the next round of a
        // repeating notification into this same list.
        NotificationRecord due = m_store->scheduled.front();
        m_store->scheduled.erase(m_store->scheduled.begin());
        Show(std::move(due));
        changed = true;
    }
    // One write for the whole batch, since Show does not save.
    if (changed) Save();
    if (options.attachToRuntime && Runtime::TryCurrent() != nullptr) {
        // The callback holds a bare pointer to this object and must not run after it is gone;
        // m_poller keeps its registration.
        m_poller = Runtime::AddPoller([this] { Update(); });
    }
}

// Defaulted here, where Store is complete, because destroying the unique_ptr needs its full
// definition.
HeadlessLocalNotifications::~HeadlessLocalNotifications() = default;

void HeadlessLocalNotifications::Save() {
    try {
        const std::filesystem::path folder = std::filesystem::path(m_storePath).parent_path();
        if (!folder.empty()) Files::CreateDirectory(folder.string());
        // Written compactly on one line. The replace handler puts a substitute character where a
        // text is not valid UTF-8; the default handler would throw, and one bad title would keep
        // the whole store from being written.
        Files::WriteAllText(m_storePath, m_store->ToJson().dump(-1, ' ', false, json::error_handler_t::replace));
    } catch (const std::exception& error) {
        // Nothing is rolled back or passed to the caller. As each Save writes everything, the next
        // one that succeeds also stores this change.
        Log::Error(std::string("Local notifications: the store could not be written: ") + error.what());
    }
}

// Puts a record on display and, if it repeats, schedules its next round under the same id. The
// caller must already have taken the record out of the scheduled list, and must call Save
// afterwards.
void HeadlessLocalNotifications::Show(NotificationRecord record) {
    if (record.notification.repeatInterval) {
        // Rounds missed in the meantime are skipped, not shown one by one: due at 10:00, repeating
        // hourly and shown at 12:30, the next round is 13:00. A round falling exactly on now is
        // skipped too, so the new entry lies after the time read here.
        NotificationRecord next = record;
        const DateTime now = m_clock->LocalNow();
        while (next.notification.fireTime <= now) next.notification.fireTime += *next.notification.repeatInterval;
        m_store->scheduled.insert(
            std::upper_bound(m_store->scheduled.begin(), m_store->scheduled.end(), next, ByFireTime), next);
    }
    // An earlier round of a repeating notification has the same id; the new one replaces it and
    // moves to the end of the list.
    std::erase_if(m_store->displayed, [&](const NotificationRecord& r) { return r.id == record.id; });
    m_store->displayed.push_back(record);
    Log::Info("Local notification shown: " + Describe(record));
}

void HeadlessLocalNotifications::Update() {
    const DateTime now = m_clock->LocalNow();
    // All due records are collected before any is shown, so the rounds that Show schedules are not
    // mixed up with this batch.
    std::vector<NotificationRecord> due;
    while (!m_store->scheduled.empty() && m_store->scheduled.front().notification.fireTime <= now) {
        due.push_back(m_store->scheduled.front());
        m_store->scheduled.erase(m_store->scheduled.begin());
    }
    // This runs every frame when attached to a runtime, so the file is written only when something
    // was due.
    if (due.empty()) return;
    // While paused, notifications are still shown and saved, but their event is dropped for good:
    // they have left the scheduled list and no later Update sees them.
    const bool raise = !Application::IsPaused();
    for (const auto& record : due) Show(record);
    Save();
    if (raise) {
        // Raised once the store is in order: a handler may schedule or cancel.
        const Rx::Subject<NotificationRecord> received = m_store->received;
        // The loop reads only local variables, so handlers may change the lists freely. A record
        // cancelled by an earlier handler in this batch is still raised.
        for (const auto& record : due) received.OnNext(record);
    }
}

void HeadlessLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    // A known id is overwritten in place, so the channel keeps its position in the list.
    auto found = std::find_if(m_store->channels.begin(), m_store->channels.end(),
                              [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (found != m_store->channels.end()) {
        *found = channel;
    } else {
        m_store->channels.push_back(channel);
    }
    Save();
}

void HeadlessLocalNotifications::DeleteChannel(std::string_view channelId) {
    // Notifications already scheduled or displayed on the channel stay; only new ones are refused,
    // by SendNotification. An unknown id changes nothing and writes nothing.
    if (std::erase_if(m_store->channels, [&](const NotificationChannel& c) { return c.id == channelId; }) > 0) Save();
}

std::vector<NotificationChannel> HeadlessLocalNotifications::Channels() { return m_store->channels; }

int HeadlessLocalNotifications::SendNotification(const LocalNotification& notification, std::string_view channelId) {
    const bool known = std::any_of(m_store->channels.begin(), m_store->channels.end(),
                                   [&](const NotificationChannel& c) { return c.id == channelId; });
    // Both checks come before the id is taken, so a refused call uses up no number and leaves the
    // store as it was.
    if (!known) throw ArgumentException("no notification channel \"" + std::string(channelId) + "\" is registered");
    // The same rule RecordFromJson applies, so a saved repeat interval can be read back.
    if (notification.repeatInterval && notification.repeatInterval->Ticks() <= 0) {
        throw ArgumentOutOfRangeException("a notification's repeat interval must be positive");
    }
    // The counter is saved with the lists, so numbering goes on after a restart: with nextId at 7
    // this record gets 7 and the file says 8. A fire time already past is accepted; the next
    // Update shows it.
    NotificationRecord record{m_store->nextId++, std::string(channelId), notification};
    m_store->scheduled.insert(
        std::upper_bound(m_store->scheduled.begin(), m_store->scheduled.end(), record, ByFireTime), record);
    Save();
    Log::Info("Local notification scheduled: " + Describe(record) + " at " + notification.fireTime.ToString());
    return record.id;
}

// Empties both lists but leaves the channels and the id counter, so later notifications do not get
// the ids of cancelled ones.
void HeadlessLocalNotifications::CancelAllNotifications() {
    if (m_store->scheduled.empty() && m_store->displayed.empty()) return;
    m_store->scheduled.clear();
    m_store->displayed.clear();
    Save();
}

void HeadlessLocalNotifications::CancelAllScheduledNotifications() {
    if (m_store->scheduled.empty()) return;
    m_store->scheduled.clear();
    Save();
}

void HeadlessLocalNotifications::CancelAllDisplayedNotifications() {
    if (m_store->displayed.empty()) return;
    m_store->displayed.clear();
    Save();
}

void HeadlessLocalNotifications::CancelNotification(int id) {
    // A repeating notification can be in both lists at once, its last round displayed and its next
    // scheduled, so both are searched.
    const auto removed = std::erase_if(m_store->scheduled, [id](const auto& r) { return r.id == id; }) +
                         std::erase_if(m_store->displayed, [id](const auto& r) { return r.id == id; });
    if (removed > 0) Save();
}

// Ends a repeating notification, since its next round is the scheduled entry; a round already
// displayed stays.
void HeadlessLocalNotifications::CancelScheduledNotification(int id) {
    if (std::erase_if(m_store->scheduled, [id](const auto& r) { return r.id == id; }) > 0) Save();
}

// Takes away only the round on display; a repeating notification still fires at its next time.
void HeadlessLocalNotifications::CancelDisplayedNotification(int id) {
    if (std::erase_if(m_store->displayed, [id](const auto& r) { return r.id == id; }) > 0) Save();
}

// Both lists are returned as copies, so a caller can go through one while cancelling its entries.
std::vector<NotificationRecord> HeadlessLocalNotifications::Scheduled() { return m_store->scheduled; }
std::vector<NotificationRecord> HeadlessLocalNotifications::Displayed() { return m_store->displayed; }

// The store is replaced only inside the constructor, so subscribers stay with the subject that
// Update raises.
Rx::Observable<NotificationRecord> HeadlessLocalNotifications::OnNotificationReceived() { return m_store->received; }

} // namespace Engine
