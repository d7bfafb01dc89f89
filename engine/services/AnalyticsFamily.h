#pragma once
// The analytics client family: analytics events, crash reports and push
// messaging, three clients that come together and may be used only once the
// family's check of its own dependencies has said they are available.
//
// IAnalyticsFamily is what a vendor's client family implements;
// HeadlessAnalyticsFamily is the stand-in that does the work on the device:
//   - the dependency check runs on a worker thread of a thread pool and
//     reports Available when its telemetry folder can be made and written,
//     UnavailablePermission when it cannot, UnavailableOther for anything else;
//     starting it throws (InvalidOperationException) when there is no
//     persistent data folder to keep the telemetry in, or the pool refuses work;
//   - analytics events are appended to "telemetry/analytics.jsonl" in the data
//     folder and written to the log;
//   - crash reports (non-fatal) to "telemetry/crashes.jsonl", each with the
//     user id set last;
//   - push messaging keeps its topic subscriptions in "telemetry/push-topics.json"
//     (they outlive the run, as a real subscription does); tokens and messages
//     are delivered by the host or a test (DeliverToken, DeliverMessage).
//
// Threads: the check's completion runs on the worker that ran the check. The
// crash reporter may be called from any thread. Everything else is for the
// main thread.

#include "engine/services/DeviceClock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ThreadPool;

enum class DependencyStatus { Available, UnavailableMissing, UnavailablePermission, UnavailableOther };

// "Available", "UnavailableMissing", ...
const char* DependencyStatusName(DependencyStatus status);

// The analytics client's own event names.
namespace AnalyticsEvents {
inline constexpr std::string_view LevelUp = "level_up";
inline constexpr std::string_view TutorialComplete = "tutorial_complete";
} // namespace AnalyticsEvents

class IAnalyticsClient {
public:
    virtual ~IAnalyticsClient() = default;
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value) = 0;
    virtual void LogEvent(std::string_view name, std::string_view parameterName, std::int64_t value) = 0;
};

// Any thread.
class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    // The user the following reports belong to.
    virtual void SetUserId(std::string_view userId) = 0;
    // A non-fatal report whose message is `message`.
    virtual void LogException(std::string_view message) = 0;
};

struct PushMessage {
    // The sender.
    std::string from;
    std::map<std::string, std::string> data;
};

class IPushMessaging {
public:
    using HandlerId = std::uint64_t;
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage& message)>;

    virtual ~IPushMessaging() = default;
    // Each call adds one more handler, even of the same function.
    virtual HandlerId AddTokenReceived(TokenHandler handler) = 0;
    virtual void RemoveTokenReceived(HandlerId id) = 0;
    virtual HandlerId AddMessageReceived(MessageHandler handler) = 0;
    virtual void RemoveMessageReceived(HandlerId id) = 0;
    // Asks for the device's subscription to a topic; the outcome is the
    // messaging service's, not the caller's.
    virtual void SubscribeAsync(std::string_view topic) = 0;
    virtual void UnsubscribeAsync(std::string_view topic) = 0;
    // The topics this device is subscribed to, sorted.
    virtual std::vector<std::string> Topics() = 0;
};

class IAnalyticsFamily {
public:
    virtual ~IAnalyticsFamily() = default;
    // Checks (and where it can, fixes) the family's dependencies; `onCompleted`
    // runs with the outcome on the thread that finished the check. Throws when
    // the check cannot be started.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onCompleted) = 0;
    virtual IAnalyticsClient& Analytics() = 0;
    virtual ICrashReporter& CrashReports() = 0;
    virtual IPushMessaging& PushMessaging() = 0;
};

struct HeadlessTelemetryOptions {
    // Where the records go; empty for the "telemetry" folder of the data folder.
    std::string folder;
    // The pool the dependency check runs on; null for ThreadPool::Default().
    ThreadPool* pool = nullptr;
    // The time stamps of the records; null for the system clock.
    std::shared_ptr<IDeviceClock> clock;
};

class HeadlessAnalyticsFamily final : public IAnalyticsFamily {
public:
    explicit HeadlessAnalyticsFamily(HeadlessTelemetryOptions options = {});
    ~HeadlessAnalyticsFamily() override;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onCompleted) override;
    IAnalyticsClient& Analytics() override;
    ICrashReporter& CrashReports() override;
    IPushMessaging& PushMessaging() override;

    // What the messaging service hands the device: a registration token, a
    // message. Each handler added is called, in the order they were added.
    void DeliverToken(const std::string& token);
    void DeliverMessage(const PushMessage& message);

    struct Clients;

private:
    HeadlessTelemetryOptions m_options;
    std::unique_ptr<Clients> m_clients;
};

} // namespace Engine
