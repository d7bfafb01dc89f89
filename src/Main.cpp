// quarn: boots the engine runtime on the real clock, loads the title scene and
// plays a script of taps through the client (the shipped one, from the boot to
// the home scene, unless --script names another or --no-script plays none),
// writing a screenshot of each of its steps; it runs until the script ends, a
// frame or time limit is reached, a signal asks it to stop or (with --window)
// its window is closed. With --screenshot it writes the screen as it stands at
// the end as a PNG file, with --audio-out what it played as a WAV file.

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSink.h"
#include "engine/audio/WavFileAudioSink.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/host/SdlAudioSink.h"
#include "engine/host/WindowHost.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/services/Application.h"
#include "engine/services/FramePacer.h"
#include "engine/services/PlatformServices.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"
#include "src/App/Device/ConfigApp.h"
#include "src/App/Locator/Startup.h"
#include "src/App/Locator/StartupScenes.h"
#include "src/App/Neighbours/AppNeighbours.h"
#include "src/App/Notification/NotificationSystem.h"
#include "src/App/Settings/DefaultFont.h"
#include "src/App/Settings/Settings.h"
#include "src/App/Telemetry/AttributionInitializer.h"
#include "src/App/Telemetry/VantorAppInitializer.h"
#include "src/App/Telemetry/VantorExceptionReporter.h"
#include "src/Battle/Headless/BattleCommand.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "src/Data/UserUpdate/UserTableRegistry.h"
#include "src/Debug/Script/PlayScript.h"
#include "tools/local-server/LocalServer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr const char* kUsage =
    "usage: quarn battle [OPTIONS]  (a whole battle without a screen: quarn battle --help)\n"
    "       quarn [--data-dir DIR] [--resources DIR] [--frames N] [--seconds S] [--fps N] [--screenshot FILE]\n"
    "             [--audio-out FILE] [--window] [--server URL] [--content URL] [--ca FILE]\n"
    "             [--script FILE | --no-script] [--shots DIR]\n"
    "  --data-dir DIR   persistent data folder (default: $XDG_DATA_HOME/quarn or ~/.local/share/quarn)\n"
    "  --resources DIR  built-in resources folder (default: the source tree's resources/)\n"
    "  --frames N       stop after N frames\n"
    "  --seconds S      stop after S seconds of real time\n"
    "  --fps N          frames per second to aim for, a whole number (default 60)\n"
    "  --screenshot FILE\n"
    "                   when the run ends, draw the screen and write it to FILE as a PNG\n"
    "                   (exit code 1 when it cannot be written)\n"
    "  --audio-out FILE write what the client plays to FILE as a WAV file (48 kHz stereo)\n"
    "  --window         show the client in a window (closing it ends the run); needs a display,\n"
    "                   or SDL_VIDEODRIVER=dummy to run one without\n"
    "  --server URL     the game API server (https://host[:port]) instead of the local server\n"
    "  --content URL    the content server (https://host[:port]) instead of the local server\n"
    "  --ca FILE        also trust the certificates of this PEM file (a server's own CA)\n"
    "  --script FILE    play this script of taps (default: the resources' scripts/title-to-home.txt);\n"
    "                   the run ends with it: 0 when it played through, 1 naming the line that failed\n"
    "  --no-script      play no script (the run ends by --frames, --seconds, a signal or the window)\n"
    "  --shots DIR      the folder of the script's screenshots (default: the data folder's shots/)\n"
    "Without --server, --content and --ca, and unless the settings file's LocalServer is \"off\",\n"
    "the local development server (sample data) starts in-process on a free loopback port,\n"
    "its data in the data folder's local-server/; otherwise an address not given comes from\n"
    "the settings file.\n"
    "Without --frames or --seconds it runs until interrupted.\n";

struct Options {
    std::string dataDir;
    std::string resourcesDir = QUARN_RESOURCES_DIR;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    double fps = 60.0;
    std::optional<std::string> screenshot;
    std::optional<std::string> audioOut;
    bool window = false;
    std::optional<std::string> server;
    std::optional<std::string> content;
    std::optional<std::string> ca;
    // The script to play (the resources' own unless --script or --no-script
    // says otherwise); none with --no-script.
    std::optional<std::string> script;
    bool scriptGiven = false;
    std::optional<std::string> shots;
};

std::atomic<bool> g_stopRequested{false};

extern "C" void OnStopSignal(int) { g_stopRequested.store(true); }

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/quarn";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/quarn";
    }
    return "./quarn-data";
}

// Parses a whole number or a positive real; anything else is a usage error.
std::optional<double> ParsePositive(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !(value > 0.0) || value > 1e12) {
        return std::nullopt;
    }
    return value;
}

// Returns the options, or nullopt after printing why they are not valid.
std::optional<Options> ParseOptions(int argc, char** argv, bool& helpOnly) {
    Options options;
    options.dataDir = DefaultDataDir();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            helpOnly = true;
            return options;
        }
        if (arg == "--window") {
            options.window = true;
            continue;
        }
        if (arg == "--no-script") {
            options.script.reset();
            options.scriptGiven = true;
            continue;
        }
        const bool takesValue = arg == "--data-dir" || arg == "--resources" || arg == "--frames" ||
                                arg == "--seconds" || arg == "--fps" || arg == "--screenshot" || arg == "--audio-out" ||
                                arg == "--server" || arg == "--content" || arg == "--ca" || arg == "--script" ||
                                arg == "--shots";
        if (!takesValue) {
            std::fprintf(stderr, "quarn: unknown option '%s'\n%s", argv[i], kUsage);
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "quarn: option '%s' needs a value\n%s", argv[i], kUsage);
            return std::nullopt;
        }
        const std::string_view value = argv[++i];
        if (arg == "--data-dir" || arg == "--resources") {
            if (value.empty()) {
                std::fprintf(stderr, "quarn: option '%s' needs a folder\n", argv[i - 1]);
                return std::nullopt;
            }
            (arg == "--data-dir" ? options.dataDir : options.resourcesDir) = std::string(value);
            continue;
        }
        if (arg == "--server" || arg == "--content" || arg == "--ca") {
            if (value.empty()) {
                std::fprintf(stderr, "quarn: option '%s' needs a value\n", argv[i - 1]);
                return std::nullopt;
            }
            (arg == "--server"    ? options.server
             : arg == "--content" ? options.content
                                  : options.ca) = std::string(value);
            continue;
        }
        if (arg == "--script" || arg == "--shots") {
            if (value.empty()) {
                std::fprintf(stderr, "quarn: option '%s' needs a %s\n", argv[i - 1],
                             arg == "--script" ? "file" : "folder");
                return std::nullopt;
            }
            if (arg == "--script") {
                options.script = std::string(value);
                options.scriptGiven = true;
            } else {
                options.shots = std::string(value);
            }
            continue;
        }
        if (arg == "--screenshot" || arg == "--audio-out") {
            if (value.empty()) {
                std::fprintf(stderr, "quarn: option '%s' needs a file\n", argv[i - 1]);
                return std::nullopt;
            }
            (arg == "--screenshot" ? options.screenshot : options.audioOut) = std::string(value);
            continue;
        }
        const auto number = ParsePositive(value);
        const bool whole = number && *number == static_cast<double>(static_cast<std::int64_t>(*number));
        if (!number || (arg == "--frames" && !whole)) {
            std::fprintf(stderr, "quarn: option '%s' needs a positive %s, not '%s'\n", argv[i - 1],
                         arg == "--frames" ? "whole number" : "number", argv[i]);
            return std::nullopt;
        }
        if (arg == "--frames") {
            options.frames = static_cast<std::int64_t>(*number);
        } else if (arg == "--seconds") {
            options.seconds = *number;
        } else {
            options.fps = *number;
        }
    }
    if (!options.scriptGiven) {
        options.script = options.resourcesDir + "/scripts/title-to-home.txt";
    }
    return options;
}

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Where the mix goes: the --audio-out file (IOException when it cannot be made),
// else in window mode the default audio device (silence, with a warning, when
// there is none), else nowhere.
std::unique_ptr<Engine::IAudioSink> MakeAudioSink(const Options& options) {
    if (options.audioOut) {
        Engine::Log::InfoFormat("quarn: sound written to {0}", *options.audioOut);
        return std::make_unique<Engine::WavFileAudioSink>(*options.audioOut);
    }
    if (options.window) {
        auto device = Engine::SdlAudioSink::Open();
        if (device.sink) {
            return std::move(device.sink);
        }
        Engine::Log::WarningFormat("quarn: no sound: {0}", device.error);
    }
    return std::make_unique<Engine::NullAudioSink>();
}

// Whether the run starts the local development server: the settings file's
// "LocalServer" ("on" or "off"; "on" when absent), and never when --server,
// --content or --ca says that the run talks to servers of its own.
bool UseLocalServer(const Options& options, const App::Settings& file) {
    if (options.server || options.content || options.ca) return false;
    if (!file.Has(App::SettingNames::LocalServer)) return true;
    const std::string& value = file.GetString(App::SettingNames::LocalServer);
    if (value != "on" && value != "off") {
        throw App::SettingsException("settings file " + file.Origin() + ": " +
                                     std::string(App::SettingNames::LocalServer) + " must be \"on\" or \"off\"");
    }
    return value == "on";
}

// The build's settings with the servers the run talks to: the local server
// (started here unless a flag or the settings file names other servers) or the
// ones named.
App::Settings ReadSettings(const Options& options, std::unique_ptr<LocalServer::Server>& localServer) {
    const std::string path = App::Settings::DefaultPath(options.resourcesDir);
    const App::Settings file = App::Settings::FromFile(path);
    std::string api = options.server.value_or(
        file.Has(App::SettingNames::ApiBaseUrl) ? file.GetString(App::SettingNames::ApiBaseUrl) : std::string());
    std::string content = options.content.value_or(file.Has(App::SettingNames::AssetServerUrl)
                                                       ? file.GetString(App::SettingNames::AssetServerUrl)
                                                       : std::string());
    if (UseLocalServer(options, file)) {
        LocalServer::Options serverOptions;
        serverOptions.dataDir = options.dataDir + "/local-server";
        serverOptions.resourcesDir = options.resourcesDir;
        localServer = std::make_unique<LocalServer::Server>(serverOptions);
        api = content = localServer->BaseUrl();
        Engine::WebRequest::SetExtraCaFile(localServer->CaFile());
        Engine::Log::InfoFormat("quarn: local development server (sample data) at {0}", api);
    }
    if (options.ca) Engine::WebRequest::SetExtraCaFile(*options.ca);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return App::Settings::FromText(LocalServer::WithServerAddresses(text.str(), api, content), path);
}

int Run(const Options& options) {
    // The build's settings first: a missing or malformed settings file, or a
    // required setting that is missing or of the wrong form (a key, the pad, a
    // server address that is not https), stops the client here with a message
    // naming the file and the setting.
    std::unique_ptr<LocalServer::Server> localServer;
    App::Settings settings = ReadSettings(options, localServer);
    settings.CheckRequired();
    App::Settings::Install(std::move(settings));
    // The texts' font: a missing or unreadable font file stops the client here
    // with a message naming the FontPath setting.
    App::InstallDefaultFont(App::FontPathSetting(App::Settings::Current()));
    // The application's facts (product, version, device, frame rate) for
    // everything that reports them.
    App::ConfigApp::ConfigureApplication();
    Engine::Application::SetTargetFrameRate(static_cast<int>(std::max(1L, std::lround(options.fps))));

    Engine::DataPaths::SetPersistentDataPath(options.dataDir);
    Engine::Log::InfoFormat("quarn: data folder {0}", Engine::DataPaths::PersistentDataPath());
    // What writes cut short by an earlier run's end left behind, before anything
    // writes again.
    App::Startup::SweepInterruptedWrites();

    Engine::PreferenceStore preferences(Engine::DataPaths::PreferencesFile());
    Engine::PlayerPrefs::Bind(&preferences);
    // What the local user data reaches beyond itself (the sound volumes, the
    // crash reports' user id, ...).
    App::AppNeighbours::Install();

    Engine::RealClock clock;
    // Destroyed before the preferences are saved, so what the objects write in their
    // last callbacks is saved too.
    auto runtime = std::make_unique<Engine::Runtime>(clock, Engine::RuntimeOptions{options.resourcesDir});

    // The game data the client mirrors: every master table must be known by
    // name, or a download for it would be dropped unnoticed. (The user tables
    // are one list whose completeness the build and its tests check.)
    const auto missingMasterTables = App::MasterTableRegistry::MissingLoadListNames();
    Engine::Log::InfoFormat("quarn: {0} master tables and {1} user tables known",
                            App::MasterTableRegistry::Entries().size(),
                            Quarn::Domain::Usecase::UserTableRegistry::TableCount);
    for (const auto name : missingMasterTables) {
        Engine::Log::WarningFormat("quarn: master table {0} has no table yet", name);
    }

    // The local notifications fire from the frames on; one that fell due while
    // the client was off is shown now.
    Engine::PlatformServices::LocalNotifications();

    // What runs before the first scene: the log switch and the app-wide services.
    App::Startup::RunBeforeFirstScene();
    // The object templates the scenes build from, the screen-wide pieces kept
    // across the scenes (cameras, fades, the loading screen, the ticker, the
    // sound manager, the scene transition) and the scenes themselves.
    App::Startup::RegisterTemplates();
    App::Startup::MakeScreenWidePieces();
    App::Startup::RegisterScenes();

    // The client's flow begins in the title scene.
    Engine::SceneManager::LoadSceneAsync("Title", Engine::LoadSceneMode::Single);
    Engine::Log::Info("quarn: loading the title scene");

    // Window mode: the window shows the frames and feeds the input. Without a
    // display (and without SDL's dummy driver) the run stops here, saying so.
    std::unique_ptr<Engine::WindowHost> window;
    if (options.window) {
        auto opened = Engine::WindowHost::Open();
        if (!opened.host) {
            Engine::Log::ErrorFormat("quarn: no window: {0}", opened.error);
            std::fprintf(stderr, "quarn: no window: %s\n", opened.error.c_str());
            runtime.reset();
            Engine::PlayerPrefs::Bind(nullptr);
            return 1;
        }
        window = std::move(opened.host);
    }
    // The script's taps go through the input the client reads: the window's
    // when there is one, else a source of their own.
    std::unique_ptr<Quarn::Debug::PlayScript> script;
    std::string shotFolder;
    if (options.script) {
        std::shared_ptr<Engine::InputSource> input =
            window ? window->inputSource() : std::make_shared<Engine::InputSource>();
        if (!window) Engine::Input::SetSource(input);
        shotFolder = options.shots.value_or(options.dataDir + "/shots");
        auto loaded = Quarn::Debug::PlayScript::Load(*options.script, {.shotFolder = shotFolder}, input);
        if (!loaded.player) {
            std::fprintf(stderr, "quarn: %s\n", loaded.error.c_str());
            window.reset();
            runtime.reset();
            Engine::PlayerPrefs::Bind(nullptr);
            return 2;
        }
        script = std::move(loaded.player);
        Engine::Log::InfoFormat("quarn: playing {0}, its screenshots in {1}", *options.script, shotFolder);
    }

    // The sound, mixed in the runtime's frames and gone before it: into a WAV
    // file, the window's audio device, or nowhere.
    auto mixer = std::make_unique<Engine::AudioMixer>(MakeAudioSink(options));

    const double startedAt = clock.Now();
    bool titleReported = false;
    // After each frame: once the first scene is there, starts the telemetry and
    // the notifications; true when the run is to end.
    auto frameDone = [&] {
        if (!titleReported && Engine::SceneManager::GetActiveScene().name() == "Title") {
            titleReported = true;
            Engine::Log::InfoFormat("quarn: title scene active at frame {0}", Engine::Time::FrameCount());
            VantorAppInitializer::Initialize();
            VantorExceptionReporter::Instance();
            AttributionInitializer::Instance();
            NotificationSystem::Instance();
        }
        if (script && script->Step() != Quarn::Debug::PlayScript::Status::Running) return true;
        return g_stopRequested.load() || Engine::Application::QuitRequested() ||
               (options.frames && Engine::Time::FrameCount() >= *options.frames) ||
               (options.seconds && clock.Now() - startedAt >= *options.seconds);
    };
    int runResult = 0;
    if (window) {
        Engine::WindowRunOptions run;
        run.framesPerSecond = options.fps;
        run.stopRequested = frameDone;
        runResult = window->Run(*runtime, run);
    } else {
        // Paced on the real clock to the application's target frame rate, which
        // the client may change as it runs.
        Engine::FramePacer pacer(clock);
        while (!g_stopRequested.load()) {
            runtime->Tick();
            if (frameDone()) {
                break;
            }
            pacer.WaitForNextFrame();
        }
    }

    Engine::Log::InfoFormat("quarn: stopping after {0} frames and {1:F1} s{2}", Engine::Time::FrameCount(),
                            clock.Now() - startedAt, g_stopRequested.load() ? " (signal)" : "");
    // What the script played: its screenshots' folder and the scenes it went
    // through; a failed command names its line, and so does the exit code.
    bool scriptFailed = false;
    if (script) {
        std::printf("quarn: screenshots in %s\n", shotFolder.c_str());
        std::printf("quarn: scenes %s\n", script->ScenePathText().c_str());
        if (script->status() == Quarn::Debug::PlayScript::Status::Failed) {
            std::fprintf(stderr, "quarn: %s: %s\n", options.script->c_str(), script->failure().c_str());
            scriptFailed = true;
        } else if (script->status() == Quarn::Debug::PlayScript::Status::Finished) {
            std::printf("quarn: %s played through\n", options.script->c_str());
        }
        std::fflush(stdout);
    }
    // The screen as the last frame left it, drawn while its scenes still live.
    bool screenshotWritten = true;
    if (options.screenshot) {
        try {
            screenshotWritten = Engine::ScreenCapture::WritePng(Engine::Renderer::RenderFrame(), *options.screenshot);
        } catch (const std::exception& error) {
            // A frame that cannot be drawn fails the screenshot, not the preferences' save below.
            Engine::Log::Exception(error);
            screenshotWritten = false;
        }
        if (screenshotWritten) {
            Engine::Log::InfoFormat("quarn: screenshot written to {0}", *options.screenshot);
        } else {
            Engine::Log::ErrorFormat("quarn: the screenshot could not be written to {0}", *options.screenshot);
        }
    }
    // The quit notification (the away reminders are scheduled here) while
    // everything still lives.
    Engine::Application::NotifyQuit();
    mixer.reset();
    window.reset();
    runtime.reset();
    if (!preferences.Save()) {
        Engine::Log::Error("quarn: the preferences could not be saved");
        Engine::PlayerPrefs::Bind(nullptr);
        return 1;
    }
    Engine::PlayerPrefs::Bind(nullptr);
    return runResult != 0 ? runResult : (screenshotWritten && !scriptFailed ? 0 : 1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "battle") {
        return Quarn::Headless::RunBattleCommand(argc - 2, argv + 2);
    }
    bool helpOnly = false;
    const auto options = ParseOptions(argc, argv, helpOnly);
    if (helpOnly) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!options) {
        return 2;
    }
    InstallStopSignals();
    try {
        return Run(*options);
    } catch (const std::exception& error) {
        Engine::Log::Exception(error);
        return 1;
    }
}
