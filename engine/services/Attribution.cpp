/*
 * Records attribution starts and events as JSON lines and answers consent requests. All data sits
 * in a shared State, so that a consent answer queued for a later frame can tell whether the client
 * still exists. An event is written only after a successful Start and while the enabled flag is
 * set.
 */
#include "engine/services/Attribution.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/detail/JsonLines.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace Engine {

struct HeadlessAttribution::State {
    State(std::string folder, std::shared_ptr<IDeviceClock> deviceClock)
        : clock(std::move(deviceClock)), file(std::move(folder), "attribution.jsonl") {}

    void Write(nlohmann::json record) {
        record["time"] = Detail::RecordTime(clock->LocalNow());
        file.Append(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }

    std::shared_ptr<IDeviceClock> clock;
    Detail::JsonLinesFile file;
    bool started = false;
    bool enabled = true;
    int authorization = TrackingAuthorization::NotDetermined;
};

HeadlessAttribution::HeadlessAttribution(std::string folder, std::shared_ptr<IDeviceClock> clock)
    : m_state(std::make_shared<State>(std::move(folder),
                                      clock ? std::move(clock) : std::make_shared<SystemDeviceClock>())) {}

HeadlessAttribution::~HeadlessAttribution() = default;

void HeadlessAttribution::Start(const AttributionConfig& config) {
    if (config.appToken.empty()) {
        Log::Error("Attribution: not started: the configuration has no app token");
        return;
    }
    if (m_state->started) {
        Log::Warning("Attribution: already started");
        return;
    }
    const char* environment = config.environment == AttributionEnvironment::Production ? "production" : "sandbox";
    m_state->Write({{"kind", "start"}, {"environment", environment}});
    // Set after the record is written, so if the write throws, the client still counts as not
    // started and Start can be tried again.
    m_state->started = true;
    Log::Info(std::string("Attribution: started (") + environment + ")");
}

// Independent of Start: a client disabled beforehand still starts and writes its start record, but
// drops events until it is enabled.
void HeadlessAttribution::SetEnabled(bool enabled) { m_state->enabled = enabled; }

bool HeadlessAttribution::IsEnabled() { return m_state->started && m_state->enabled; }

void HeadlessAttribution::TrackEvent(const AttributionEvent& event) {
    if (!IsEnabled()) {
        Log::Warning(m_state->started ? "Attribution: disabled; an event was dropped"
                                      : "Attribution: not started; an event was dropped");
        return;
    }
    nlohmann::json record{{"kind", "event"}, {"token", event.Token()}};
    // Tests whether an amount was set, not its size: a revenue of 0 is still recorded with its
    // currency.
    if (event.Revenue()) {
        record["revenue"] = *event.Revenue();
        record["currency"] = event.Currency();
    }
    m_state->Write(std::move(record));
    Log::Info(event.Revenue() ? "Attribution: event tracked with revenue" : "Attribution: event tracked");
}

int HeadlessAttribution::GetAuthorizationStatus() { return m_state->authorization; }

void HeadlessAttribution::RequestTrackingAuthorization(std::function<void(int status)> completion) {
    // A weak pointer does not keep the state alive for the queued answer. If the client is
    // destroyed first, lock yields null and the completion is not called.
    std::weak_ptr<State> weak = m_state;
    auto answer = [weak, completion = std::move(completion)] {
        const auto state = weak.lock();
        if (!state) return;
        state->authorization = TrackingAuthorization::Authorized;
        if (completion) completion(state->authorization);
    };
    // The answer is passed without a move so that it can still be called here when Post refuses
    // it.
    if (!Runtime::Post(answer)) answer();
}

} // namespace Engine
