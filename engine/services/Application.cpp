/*
 * Keeps the application's settings and life-cycle flags in one process-wide state object that the
 * static methods read and write. Most setters just store a value for the host or client to read
 * later. The notifications do more: they compare with the stored flag, update it and then push the
 * change to the subject that listeners observe. A quit request and the quit itself are separate
 * flags, so Quit alone tells no listener.
 */
#include "engine/services/Application.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/rx/Subject.h"

#include <optional>
#include <utility>

namespace Engine {

namespace {

struct ApplicationState {
    std::string productName = "quarn";
    std::string version = "0.0.0";
    RuntimePlatform platform = RuntimePlatform::Android;
    std::optional<DeviceInfo> device;
    int targetFrameRate = -1;
    int sleepTimeout = SleepTimeout::SystemSetting;
    std::vector<std::string> openedUrls;
    bool quitRequested = false;
    bool paused = false;
    bool quitting = false;
    Rx::Subject<bool> pause;
    Rx::Subject<Rx::Unit> quit;
};

ProcessGlobal<ApplicationState> s_State{"the application's state"};

} // namespace

const std::string& Application::ProductName() { return s_State.Get().productName; }
void Application::SetProductName(std::string name) { s_State.Get().productName = std::move(name); }
const std::string& Application::Version() { return s_State.Get().version; }
void Application::SetVersion(std::string version) { s_State.Get().version = std::move(version); }

RuntimePlatform Application::Platform() { return s_State.Get().platform; }
void Application::SetPlatform(RuntimePlatform platform) { s_State.Get().platform = platform; }

const DeviceInfo& Application::Device() {
    auto& state = s_State.Get();
    // Built once and then kept, with the product name of that moment: a later SetProductName does
    // not change a device already made. Calling SetDevice first means the machine is not consulted
    // here.
    if (!state.device) state.device = DeviceInfo::FromMachine(state.productName);
    return *state.device;
}
void Application::SetDevice(DeviceInfo device) { s_State.Get().device = std::move(device); }

int Application::TargetFrameRate() { return s_State.Get().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { s_State.Get().targetFrameRate = framesPerSecond; }

int Application::SleepTimeoutSeconds() { return s_State.Get().sleepTimeout; }
void Application::SetSleepTimeoutSeconds(int seconds) { s_State.Get().sleepTimeout = seconds; }

void Application::OpenURL(std::string_view url) {
    s_State.Get().openedUrls.emplace_back(url);
    Log::Info("Application: open URL " + std::string(url));
}
const std::vector<std::string>& Application::OpenedUrls() { return s_State.Get().openedUrls; }

void Application::Quit() {
    auto& state = s_State.Get();
    // Only the first request is logged; the flag is not cleared by any method here.
    if (!state.quitRequested) Log::Info("Application: quit requested");
    state.quitRequested = true;
}
bool Application::QuitRequested() { return s_State.Get().quitRequested; }

// The flag starts as false, so the calls false, true, true, false reach listeners as true, then
// false. It is stored before OnNext, so a listener that reads IsPaused sees the new state, and one
// that repeats the same notification returns at once instead of recursing.
void Application::NotifyPause(bool paused) {
    auto& state = s_State.Get();
    if (state.paused == paused) return;
    state.paused = paused;
    const Rx::Subject<bool> pause = state.pause;
    pause.OnNext(paused);
}

void Application::NotifyQuit() {
    auto& state = s_State.Get();
    if (state.quitting) return;
    // Set before the listeners run, so a NotifyQuit made from inside one of them ends at the check
    // above.
    state.quitting = true;
    const Rx::Subject<Rx::Unit> quit = state.quit;
    quit.OnNext(Rx::Unit{});
}

bool Application::IsPaused() { return s_State.Get().paused; }
bool Application::IsQuitting() { return s_State.Get().quitting; }

Rx::Observable<bool> Application::OnApplicationPause() { return s_State.Get().pause; }
Rx::Observable<Rx::Unit> Application::OnApplicationQuit() { return s_State.Get().quit; }

} // namespace Engine
