#pragma once
// The device's local wall clock, as the platform services read it: the time
// stamps of telemetry records and the fire times of local notifications. A
// zone-less local date-time, as the client's own clocks are. Injected, so that
// tests move it by hand; the executable uses the system's.
//
// LocalNow may be called from any thread (crash reports are written on the
// thread that logged the error).

#include "engine/base/DateTime.h"

namespace Engine {

class IDeviceClock {
public:
    virtual ~IDeviceClock() = default;
    virtual DateTime LocalNow() = 0;
};

// The system clock in the machine's local time zone, whole seconds.
class SystemDeviceClock final : public IDeviceClock {
public:
    DateTime LocalNow() override;
};

} // namespace Engine
