#pragma once
// The application as the platform runs it: its name, version and platform,
// the device it runs on, the frame rate it asks for, the screen's sleep
// time-out, addresses it hands to the device's browser, quitting, and the
// pause, resume and quit notifications.
//
// The host (the executable or its window) tells the application when the
// player leaves it (NotifyPause(true)), comes back (NotifyPause(false)) and
// when it ends (NotifyQuit, once, before the runtime goes); the client listens
// through OnApplicationPause and OnApplicationQuit. Quit asks the host to end
// the run after the current frame: the host's loop reads QuitRequested after
// each frame.
//
// Process-wide state (reset between tests), main thread only.

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/services/DeviceInfo.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer };

// Screen.sleepTimeout's special values.
namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
} // namespace SleepTimeout

class Application final {
public:
    Application() = delete;

    // "quarn" and "0.0.0" until the executable configures them.
    static const std::string& ProductName();
    static void SetProductName(std::string name);
    static const std::string& Version();
    static void SetVersion(std::string version);

    // The client is the Android variant of the game: Android.
    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);

    // The device facts; made from the machine on first use unless the host
    // gave its own.
    static const DeviceInfo& Device();
    static void SetDevice(DeviceInfo device);

    // Frames per second the loop is paced to; -1 (the default) for as fast as
    // the host runs it (see FramePacer).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Seconds of no input before the screen may dim, or a SleepTimeout value;
    // SystemSetting by default. Kept for the host; headless it changes nothing.
    static int SleepTimeoutSeconds();
    static void SetSleepTimeoutSeconds(int seconds);

    // Hands an address to the device's browser. Headless, the address is
    // logged and recorded (OpenedUrls) and no browser starts.
    static void OpenURL(std::string_view url);
    static const std::vector<std::string>& OpenedUrls();

    // Asks the host to end the run after the current frame.
    static void Quit();
    static bool QuitRequested();

    // The host's notifications. A repeated pause state is not told again;
    // NotifyQuit tells its listeners once.
    static void NotifyPause(bool paused);
    static void NotifyQuit();
    static bool IsPaused();
    static bool IsQuitting();

    // true when the application goes into the background, false when it comes back.
    static Rx::Observable<bool> OnApplicationPause();
    static Rx::Observable<Rx::Unit> OnApplicationQuit();
};

} // namespace Engine
