#pragma once
// Doubles for tests of the platform services and their users: a device clock
// moved by hand (read from any thread), a temporary folder, the lines of a
// JSON-lines record file, and an analytics client family whose dependency
// check the test completes, on a thread of its own.

#include "engine/base/DateTime.h"
#include "engine/base/Exceptions.h"
#include "engine/services/AnalyticsFamily.h"
#include "engine/services/DeviceClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <stdlib.h>

namespace TestSupport {

class ManualDeviceClock final : public Engine::IDeviceClock {
public:
    explicit ManualDeviceClock(Engine::DateTime start = Engine::DateTime(2026, 12, 1, 9, 0, 0))
        : m_ticks(start.Ticks()) {}
    Engine::DateTime LocalNow() override { return Engine::DateTime(m_ticks.load()); }
    void Advance(double seconds) { m_ticks += static_cast<std::int64_t>(seconds * 10'000'000.0); }
    void Set(Engine::DateTime time) { m_ticks = time.Ticks(); }

private:
    std::atomic<std::int64_t> m_ticks;
};

// A new folder under the system's temporary folder, removed with everything in it.
class ServicesTempFolder {
public:
    ServicesTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quarn-services-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    ~ServicesTempFolder() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    ServicesTempFolder(const ServicesTempFolder&) = delete;
    ServicesTempFolder& operator=(const ServicesTempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(std::string_view name) const { return m_path + "/" + std::string(name); }

private:
    std::string m_path;
};

// The file's lines, without their line feeds; none for a missing file.
inline std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The headless family's clients, with a dependency check that waits for the
// test: CompleteOnWorker runs the completion on a new thread and joins it.
class ManualCheckFamily final : public Engine::IAnalyticsFamily {
public:
    explicit ManualCheckFamily(Engine::HeadlessTelemetryOptions options) : m_family(std::move(options)) {}

    void CheckAndFixDependenciesAsync(std::function<void(Engine::DependencyStatus)> onCompleted) override {
        if (refuseToStart) throw Engine::InvalidOperationException("the check cannot start");
        m_onCompleted = std::move(onCompleted);
    }
    Engine::IAnalyticsClient& Analytics() override { return m_family.Analytics(); }
    Engine::ICrashReporter& CrashReports() override { return m_family.CrashReports(); }
    Engine::IPushMessaging& PushMessaging() override { return m_family.PushMessaging(); }

    bool CheckStarted() const { return static_cast<bool>(m_onCompleted); }
    void CompleteOnWorker(Engine::DependencyStatus status) {
        auto onCompleted = std::exchange(m_onCompleted, nullptr);
        ASSERT_TRUE(onCompleted) << "no check was started";
        std::thread([&] { onCompleted(status); }).join();
    }
    Engine::HeadlessAnalyticsFamily& Headless() { return m_family; }

    bool refuseToStart = false;

private:
    Engine::HeadlessAnalyticsFamily m_family;
    std::function<void(Engine::DependencyStatus)> m_onCompleted;
};

} // namespace TestSupport
