#pragma once
// The platform services of the run: the analytics client family, the
// attribution client and the local notifications, each installed by the
// executable (or a test) or, on first use, the headless stand-in over the
// persistent data folder.
//
// The family is reached from any thread (crash reports are made on the thread
// that logged the error), so it is handed out as a shared pointer taken under
// a lock; the others are for the main thread. Process-wide state, reset
// between tests.

#include <memory>

namespace Engine {

class IAnalyticsFamily;
class IDeviceClock;
class IAttributionClient;
class ILocalNotifications;

class PlatformServices final {
public:
    PlatformServices() = delete;

    // The device's local wall clock: the system's unless one is installed. The
    // headless services made on first use read it. Any thread.
    static std::shared_ptr<IDeviceClock> DeviceClock();
    static void InstallDeviceClock(std::shared_ptr<IDeviceClock> clock);

    // Any thread. Null installs none: the next use makes the headless one.
    static std::shared_ptr<IAnalyticsFamily> AnalyticsFamily();
    static void InstallAnalyticsFamily(std::shared_ptr<IAnalyticsFamily> family);

    static IAttributionClient& Attribution();
    static void InstallAttribution(std::shared_ptr<IAttributionClient> client);

    static ILocalNotifications& LocalNotifications();
    static void InstallLocalNotifications(std::shared_ptr<ILocalNotifications> service);
};

} // namespace Engine
