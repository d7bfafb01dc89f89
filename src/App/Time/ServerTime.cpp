/*
 * Computes the current time from the last server time plus the real time since then, or from a
 * device clock before any synchronisation. An accepted SyncTime sets two fields together, and each
 * reading combines them with a fresh real-time value, so nothing has to tick in between.
 * ServerDateTime goes through GetBestTimeAvailable, which picks the source again at each call.
 */
#include "src/App/Time/ServerTime.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/core/Time.h"
#include "src/App/Time/TimeUtil.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <utility>

namespace App {

namespace {

// The device's local wall clock: the one place the client reads the calendar time
// of the device. It serves only until the first server response of a run.
Engine::DateTime DeviceLocalNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // If the local conversion fails, the raw Unix seconds are used, which read as UTC.
    if (localtime_r(&now, &local) == nullptr) {
        return TimeUtil::UnixTimestampToDateTime(static_cast<std::int64_t>(now));
    }
    // A tm counts years from 1900 and months from 0; its seconds can reach 60 in a leap second,
    // hence the cap.
    return Engine::DateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                            local.tm_sec > 59 ? 59 : local.tm_sec);
}

} // namespace

namespace {
Engine::ProcessGlobal<ServerTime> s_Instance{"ServerTime"};
} // namespace

ServerTime& ServerTime::Instance() { return s_Instance.Get(); }

ServerTime::ServerTime(DeviceClock deviceClock) { SetDeviceClock(std::move(deviceClock)); }

void ServerTime::SetDeviceClock(DeviceClock deviceClock) {
    // Keeps m_deviceClock callable, because ClientTime calls it without a test.
    m_deviceClock = deviceClock ? std::move(deviceClock) : DeviceClock(&DeviceLocalNow);
}

std::int64_t ServerTime::RealtimeSinceStartupSeconds() {
    return static_cast<std::int64_t>(std::trunc(Engine::Time::RealtimeSinceStartup()));
}

void ServerTime::SyncTime(Engine::DateTime iServerTime) {
    if (iServerTime == Engine::DateTime::MinValue) {
        Engine::Log::Warning("ServerTime: the server time did not parse; the clock keeps its last synchronisation");
        return;
    }
    SyncTime(TimeUtil::DateTimeToUnixTimestamp(iServerTime));
}

void ServerTime::SyncTime(std::int64_t iServerTime) {
    m_serverTime = iServerTime;
    m_timeSinceStartUpSync = RealtimeSinceStartupSeconds();
}

std::optional<std::int64_t> ServerTime::ServerTimeNowOrNull() const {
    if (m_serverTime == 0) return std::nullopt;
    // Synchronised to 1000 at 12.9 s and read at 15.1 s, this gives 1000 + 15 - 12 = 1003.
    return m_serverTime + RealtimeSinceStartupSeconds() - m_timeSinceStartUpSync;
}

std::int64_t ServerTime::ClientTime() const { return TimeUtil::DateTimeToUnixTimestamp(m_deviceClock()); }

std::int64_t ServerTime::GetBestTimeAvailable() const {
    if (const auto server = ServerTimeNowOrNull()) return *server;
    return ClientTime();
}

Engine::DateTime ServerTime::ServerDateTime() const {
    return TimeUtil::UnixTimestampToDateTime(GetBestTimeAvailable());
}

} // namespace App
