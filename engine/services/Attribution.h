#pragma once
// The attribution-tracking client: milestone and purchase events, each named
// by a token the attribution service issued, sent once the client is started
// with the app's token and while it is enabled.
//
// IAttributionClient is what a vendor's client implements;
// HeadlessAttribution records what would be sent as JSON lines in
// "telemetry/attribution.jsonl" of the data folder (a start, each event with
// its token, revenue and currency) and logs each step without the tokens. An
// event tracked before the start, or while disabled, is dropped with a
// warning, as the service's client drops it.
//
// The tracking authorisation (the player's consent to tracking across apps):
// 0 until asked; a request answers through its completion on the main thread
// in the next frame (at once when no runtime runs). The headless platform has
// no consent prompt and no restriction, so it grants (3).
//
// Main thread only.

#include "engine/services/DeviceClock.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class AttributionEnvironment { Production, Sandbox };

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Production;
};

class AttributionEvent {
public:
    explicit AttributionEvent(std::string token) : m_token(std::move(token)) {}
    void SetRevenue(double amount, std::string currency) {
        m_revenue = amount;
        m_currency = std::move(currency);
    }
    const std::string& Token() const { return m_token; }
    std::optional<double> Revenue() const { return m_revenue; }
    const std::string& Currency() const { return m_currency; }

private:
    std::string m_token;
    std::optional<double> m_revenue;
    std::string m_currency;
};

// The tracking authorisation statuses.
namespace TrackingAuthorization {
inline constexpr int NotDetermined = 0;
inline constexpr int Restricted = 1;
inline constexpr int Denied = 2;
inline constexpr int Authorized = 3;
} // namespace TrackingAuthorization

class IAttributionClient {
public:
    virtual ~IAttributionClient() = default;
    virtual void Start(const AttributionConfig& config) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // Started and not switched off.
    virtual bool IsEnabled() = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
    virtual int GetAuthorizationStatus() = 0;
    virtual void RequestTrackingAuthorization(std::function<void(int status)> completion) = 0;
};

class HeadlessAttribution final : public IAttributionClient {
public:
    // `folder`: where the records go; empty for the "telemetry" folder of the
    // data folder. A null clock is the system's.
    explicit HeadlessAttribution(std::string folder = {}, std::shared_ptr<IDeviceClock> clock = {});
    ~HeadlessAttribution() override;

    void Start(const AttributionConfig& config) override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() override;
    void TrackEvent(const AttributionEvent& event) override;
    int GetAuthorizationStatus() override;
    void RequestTrackingAuthorization(std::function<void(int status)> completion) override;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace Engine
