#pragma once
// The server-synchronised clock.
//
// Each successful response reports the server's wall-clock time; the clock keeps it
// together with the engine's unscaled real time since start-up at that moment, and
// from then on reads: last server time + whole seconds of real time since then. Both
// real-time readings are truncated to whole seconds separately, so a reading may be
// one second off an exact computation; the clock never has a fractional second.
// Until the first synchronisation of the run it reads the device's local wall clock.
//
// Each synchronisation replaces the previous one: no smoothing, no round-trip
// correction, and a server time earlier than the last moves the clock backwards.
// Everything is zone-less: the server's text is taken as written.
//
// Main thread only.

#include "src/App/Time/IServerTime.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace App {

class ServerTime final : public IServerTime {
public:
    // The device's local wall-clock time, read as a zone-less value.
    using DeviceClock = std::function<Engine::DateTime()>;

    // The clock of the run, created on first use, unsynchronised.
    static ServerTime& Instance();

    // A clock of its own, unsynchronised; reads the given device clock, or the
    // device's own local clock when none is given.
    explicit ServerTime(DeviceClock deviceClock = {});

    // Synchronises to the server's time. The smallest date-time value is what a
    // server time text that did not parse becomes: it is logged and ignored, and the
    // clock keeps its last synchronisation (or the device clock) instead of falling
    // back to year 1.
    void SyncTime(Engine::DateTime iServerTime) override;
    // The same with Unix seconds given directly.
    void SyncTime(std::int64_t iServerTime);

    // Unix seconds of the synchronised clock now; none until the first
    // synchronisation (or while the last one was to 1970-01-01 00:00:00 itself).
    std::optional<std::int64_t> ServerTimeNowOrNull() const;
    // The device's wall clock now, as Unix seconds without zone conversion.
    std::int64_t ClientTime() const;
    // ServerTimeNowOrNull when it has a value, else ClientTime.
    std::int64_t GetBestTimeAvailable() const;
    // GetBestTimeAvailable as a date-time.
    Engine::DateTime ServerDateTime() const override;

    // Replaces the device clock; an empty one restores the device's own.
    void SetDeviceClock(DeviceClock deviceClock);

private:
    static std::int64_t RealtimeSinceStartupSeconds();

    // Server time at the last synchronisation, Unix seconds; 0 until the first one.
    std::int64_t m_serverTime = 0;
    // Whole seconds of real time since start-up at the last synchronisation.
    std::int64_t m_timeSinceStartUpSync = 0;
    DeviceClock m_deviceClock;
};

} // namespace App
