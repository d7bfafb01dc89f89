/*
 * Records analytics events and crash reports as JSON lines, keeps push topics in a JSON file, and
 * probes whether the telemetry folder can be written. The family's constructor settles the clock,
 * then builds the three clients from the same options. Events and reports go through Dump to each
 * client's own file, while topics are reread from disk on each call. Push handlers live in memory
 * and run on the thread that calls the Deliver methods. The dependency check uses none of the
 * clients.
 */
#include "engine/services/AnalyticsFamily.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/services/detail/JsonLines.h"
#include "engine/storage/Files.h"
#include "engine/storage/IOException.h"
#include "engine/threading/ThreadPool.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>

namespace Engine {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "UnavailableOther";
}

namespace {

std::string Folder(const HeadlessTelemetryOptions& options) {
    return options.folder.empty() ? Detail::DefaultTelemetryFolder() : options.folder;
}

// Records are JSON; texts that are not UTF-8 are written with replacement
// characters rather than refused.
std::string Dump(const nlohmann::json& record) {
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

class HeadlessAnalytics final : public IAnalyticsClient {
public:
    explicit HeadlessAnalytics(const HeadlessTelemetryOptions& options)
        : m_clock(options.clock), m_file(options.folder, "analytics.jsonl") {}

    void LogEvent(std::string_view name) override { Write(name, nlohmann::json::object(), std::string(name)); }
    void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value) override {
        nlohmann::json parameters = nlohmann::json::object();
        parameters[std::string(parameterName)] = std::string(value);
        Write(name, parameters, std::string(name) + " " + std::string(parameterName) + " = " + std::string(value));
    }
    // The value stays a JSON number: a parameter level of 5 is stored as {"level":5}, where the
    // text overload given "5" stores {"level":"5"}.
    void LogEvent(std::string_view name, std::string_view parameterName, std::int64_t value) override {
        nlohmann::json parameters = nlohmann::json::object();
        parameters[std::string(parameterName)] = value;
        Write(name, parameters, std::string(name) + " " + std::string(parameterName) + " = " + std::to_string(value));
    }

private:
    void Write(std::string_view name, const nlohmann::json& parameters, const std::string& described) {
        nlohmann::json record;
        record["time"] = Detail::RecordTime(m_clock->LocalNow());
        record["event"] = std::string(name);
        record["parameters"] = parameters;
        m_file.Append(Dump(record));
        Log::Info("Analytics event: " + described);
    }

    std::shared_ptr<IDeviceClock> m_clock;
    Detail::JsonLinesFile m_file;
};

class HeadlessCrashReports final : public ICrashReporter {
public:
    explicit HeadlessCrashReports(const HeadlessTelemetryOptions& options)
        : m_clock(options.clock), m_file(options.folder, "crashes.jsonl") {}

    void SetUserId(std::string_view userId) override {
        const std::lock_guard lock(m_mutex);
        m_userId = std::string(userId);
    }
    void LogException(std::string_view message) override {
        nlohmann::json record;
        record["time"] = Detail::RecordTime(m_clock->LocalNow());
        record["fatal"] = false;
        {
            // Held just long enough to copy the user id, so the file write does not hold up
            // SetUserId on another thread. A report made before any SetUserId carries an empty id.
            const std::lock_guard lock(m_mutex);
            record["userId"] = m_userId;
        }
        record["message"] = std::string(message);
        m_file.Append(Dump(record));
    }

private:
    std::shared_ptr<IDeviceClock> m_clock;
    Detail::JsonLinesFile m_file;
    std::mutex m_mutex;
    std::string m_userId;
};

class HeadlessPush final : public IPushMessaging {
public:
    explicit HeadlessPush(const HeadlessTelemetryOptions& options) : m_folder(options.folder) {}

    // Both handler lists draw their ids from one counter that starts at 1: a token handler added
    // first gets 1, a message handler added next gets 2.
    HandlerId AddTokenReceived(TokenHandler handler) override {
        m_tokenHandlers.emplace_back(++m_nextId, std::move(handler));
        return m_nextId;
    }
    void RemoveTokenReceived(HandlerId id) override {
        std::erase_if(m_tokenHandlers, [id](const auto& entry) { return entry.first == id; });
    }
    HandlerId AddMessageReceived(MessageHandler handler) override {
        m_messageHandlers.emplace_back(++m_nextId, std::move(handler));
        return m_nextId;
    }
    void RemoveMessageReceived(HandlerId id) override {
        std::erase_if(m_messageHandlers, [id](const auto& entry) { return entry.first == id; });
    }

    // Runs to the end on the calling thread. The file is written only when insert reports a new
    // topic, so a repeated subscription costs a read and no write.
    void SubscribeAsync(std::string_view topic) override {
        std::set<std::string> topics = Load();
        if (topics.insert(std::string(topic)).second) Store(topics);
    }
    void UnsubscribeAsync(std::string_view topic) override {
        std::set<std::string> topics = Load();
        if (topics.erase(std::string(topic)) > 0) Store(topics);
    }
    std::vector<std::string> Topics() override {
        const std::set<std::string> topics = Load();
        return {topics.begin(), topics.end()};
    }

    void DeliverToken(const std::string& token) {
        const auto handlers = m_tokenHandlers; // a handler may add or remove handlers
        for (const auto& [id, handler] : handlers) {
            if (handler) handler(token);
        }
    }
    void DeliverMessage(const PushMessage& message) {
        // Iterates over a copy, as DeliverToken does: a handler removed during the round is still
        // called in it, and one added waits for the next message.
        const auto handlers = m_messageHandlers;
        for (const auto& [id, handler] : handlers) {
            if (handler) handler(message);
        }
    }

private:
    std::string Path() const {
        return (m_folder.empty() ? Detail::DefaultTelemetryFolder() : m_folder) + "/push-topics.json";
    }

    // A topics file that is not a JSON array of texts is logged and read as no
    // subscription; the next subscription writes a sound one over it.
    std::set<std::string> Load() const {
        std::set<std::string> topics;
        const std::string path = Path();
        const auto text = Files::ReadAllText(path);
        if (!text) return topics;
        // With exceptions switched off, malformed text parses to a discarded value, which is not
        // an array and so takes the same path as valid JSON of the wrong kind.
        const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
        if (!document.is_array()) {
            Log::Error("Push messaging: the topics file " + path + " is not a list of topics; it is read as empty");
            return topics;
        }
        for (const auto& topic : document) {
            // Items that are not texts are skipped and the set merges duplicates: ["news", 5,
            // "news"] loads as the single topic news.
            if (topic.is_string()) topics.insert(topic.get<std::string>());
        }
        return topics;
    }
    void Store(const std::set<std::string>& topics) const {
        const std::string folder = m_folder.empty() ? Detail::DefaultTelemetryFolder() : m_folder;
        // The first subscription may come before anything else has made the folder.
        Files::CreateDirectory(folder);
        Files::WriteAllText(folder + "/push-topics.json", Dump(nlohmann::json(topics)));
    }

    std::string m_folder;
    HandlerId m_nextId = 0;
    std::vector<std::pair<HandlerId, TokenHandler>> m_tokenHandlers;
    std::vector<std::pair<HandlerId, MessageHandler>> m_messageHandlers;
};

// Whether the telemetry folder can be made and written.
DependencyStatus CheckFolder(const std::string& folder) {
    try {
        Files::CreateDirectory(folder);
        // Creating the folder does not prove that files can be written in it, so a small file is
        // written and removed again.
        const std::string probe = folder + "/.dependency-check";
        Files::WriteAllText(probe, "ok");
        Files::Delete(probe);
        return DependencyStatus::Available;
    } catch (const IOException&) {
        // Handlers are tried in order, so the file error has to be caught ahead of the general
        // std::exception.
        return DependencyStatus::UnavailablePermission;
    } catch (const std::exception&) {
        return DependencyStatus::UnavailableOther;
    }
}

} // namespace

// Keeps the concrete client types out of the header. The clients live as long as the family, and
// the references it hands out end with it.
struct HeadlessAnalyticsFamily::Clients {
    explicit Clients(const HeadlessTelemetryOptions& options) : analytics(options), crashes(options), push(options) {}
    HeadlessAnalytics analytics;
    HeadlessCrashReports crashes;
    HeadlessPush push;
};

HeadlessAnalyticsFamily::HeadlessAnalyticsFamily(HeadlessTelemetryOptions options) : m_options(std::move(options)) {
    // Has to come before Clients is built: the analytics and crash clients copy this pointer and
    // call it without a null check.
    if (!m_options.clock) m_options.clock = std::make_shared<SystemDeviceClock>();
    m_clients = std::make_unique<Clients>(m_options);
}

// Defaulted here, where Clients is complete, because unique_ptr needs the full type to delete it.
HeadlessAnalyticsFamily::~HeadlessAnalyticsFamily() = default;

void HeadlessAnalyticsFamily::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onCompleted) {
    // Resolved here, on the caller's thread: without a data folder the check
    // cannot start.
    std::string folder = Folder(m_options);
    ThreadPool& pool = m_options.pool ? *m_options.pool : ThreadPool::Default();
    // The job captures the folder and the completion, not this, so it does not depend on the
    // family outliving it. With an empty completion the check still runs and its outcome goes
    // unreported.
    const bool queued = pool.QueueUserWorkItem([folder = std::move(folder), onCompleted = std::move(onCompleted)] {
        const DependencyStatus status = CheckFolder(folder);
        if (onCompleted) onCompleted(status);
    });
    if (!queued) {
        throw InvalidOperationException("the thread pool did not take the dependency check");
    }
}

IAnalyticsClient& HeadlessAnalyticsFamily::Analytics() { return m_clients->analytics; }
ICrashReporter& HeadlessAnalyticsFamily::CrashReports() { return m_clients->crashes; }
IPushMessaging& HeadlessAnalyticsFamily::PushMessaging() { return m_clients->push; }

void HeadlessAnalyticsFamily::DeliverToken(const std::string& token) { m_clients->push.DeliverToken(token); }
void HeadlessAnalyticsFamily::DeliverMessage(const PushMessage& message) { m_clients->push.DeliverMessage(message); }

} // namespace Engine
