/*
 * Holds the process's service instances and makes a headless or system default when one is first
 * asked for. The clock and the analytics family live in slots with their own mutex, while the
 * attribution client and the notifications are process globals used without a lock. Each Install
 * method replaces the stored pointer, and a null one leads back to the default on the next use. A
 * headless default receives the clock that is current when it is made.
 */
#include "engine/services/PlatformServices.h"

#include "engine/base/ProcessState.h"
#include "engine/services/AnalyticsFamily.h"
#include "engine/services/Attribution.h"
#include "engine/services/DeviceClock.h"
#include "engine/services/LocalNotifications.h"

#include <mutex>
#include <utility>

namespace Engine {

namespace {

struct FamilySlot {
    std::mutex mutex;
    std::shared_ptr<IAnalyticsFamily> family;
    bool resetRegistered = false;
};

// A function-local static is constructed thread-safely on the first call, so it does not matter
// which thread comes first.
FamilySlot& Family() {
    static FamilySlot slot;
    return slot;
}

// Called with the slot's lock held.
void RegisterFamilyReset(FamilySlot& slot) {
    // The reset clears this flag, so the next family made or installed registers again.
    if (slot.resetRegistered) return;
    slot.resetRegistered = true;
    RegisterProcessStateReset("the analytics client family", [] {
        // Declared outside the locked block so that the family is destroyed after the mutex is
        // released; its destructor may then call back into this class without deadlock.
        std::shared_ptr<IAnalyticsFamily> gone;
        FamilySlot& s = Family();
        {
            const std::lock_guard lock(s.mutex);
            gone = std::move(s.family);
            s.resetRegistered = false;
        }
    });
}

struct ClockSlot {
    std::mutex mutex;
    std::shared_ptr<IDeviceClock> clock;
    bool resetRegistered = false;
};

ClockSlot& Clock() {
    static ClockSlot slot;
    return slot;
}

ProcessGlobal<std::shared_ptr<IAttributionClient>> s_Attribution{"the attribution client"};
ProcessGlobal<std::shared_ptr<ILocalNotifications>> s_Notifications{"the local notifications"};

} // namespace

std::shared_ptr<IDeviceClock> PlatformServices::DeviceClock() {
    ClockSlot& slot = Clock();
    const std::lock_guard lock(slot.mutex);
    if (!slot.clock) slot.clock = std::make_shared<SystemDeviceClock>();
    return slot.clock;
}

void PlatformServices::InstallDeviceClock(std::shared_ptr<IDeviceClock> clock) {
    ClockSlot& slot = Clock();
    const std::lock_guard lock(slot.mutex);
    slot.clock = std::move(clock);
    if (slot.resetRegistered) return;
    slot.resetRegistered = true;
    RegisterProcessStateReset("the device clock", [] {
        ClockSlot& s = Clock();
        const std::lock_guard lock(s.mutex);
        s.clock.reset();
        s.resetRegistered = false;
    });
}

std::shared_ptr<IAnalyticsFamily> PlatformServices::AnalyticsFamily() {
    // Fetched before the family's mutex is taken, so this method never holds both locks at once.
    std::shared_ptr<IDeviceClock> clock = DeviceClock();
    FamilySlot& slot = Family();
    const std::lock_guard lock(slot.mutex);
    if (!slot.family) {
        slot.family =
            std::make_shared<HeadlessAnalyticsFamily>(HeadlessTelemetryOptions{{}, nullptr, std::move(clock)});
        RegisterFamilyReset(slot);
    }
    return slot.family;
}

void PlatformServices::InstallAnalyticsFamily(std::shared_ptr<IAnalyticsFamily> family) {
    // Declared before the lock, hence destroyed after it: the former family's destructor runs with
    // the mutex free.
    std::shared_ptr<IAnalyticsFamily> replaced;
    FamilySlot& slot = Family();
    const std::lock_guard lock(slot.mutex);
    replaced = std::exchange(slot.family, std::move(family));
    RegisterFamilyReset(slot);
}

// Callers should not keep the reference past the next InstallAttribution, which drops the pointer
// held here.
IAttributionClient& PlatformServices::Attribution() {
    auto& client = s_Attribution.Get();
    if (!client) client = std::make_shared<HeadlessAttribution>(std::string(), DeviceClock());
    return *client;
}

void PlatformServices::InstallAttribution(std::shared_ptr<IAttributionClient> client) {
    s_Attribution.Get() = std::move(client);
}

ILocalNotifications& PlatformServices::LocalNotifications() {
    auto& service = s_Notifications.Get();
    if (!service)
        service = std::make_shared<HeadlessLocalNotifications>(HeadlessNotificationOptions{{}, DeviceClock()});
    return *service;
}

void PlatformServices::InstallLocalNotifications(std::shared_ptr<ILocalNotifications> service) {
    s_Notifications.Get() = std::move(service);
}

} // namespace Engine
