// quarn: boots the engine runtime on the real clock, loads the title scene and runs
// frames until a frame or time limit is reached, a signal asks it to stop or (with
// --window) its window is closed; with --screenshot it writes the screen as it
// stands at the end as a PNG file, with --audio-out what it played as a WAV file.

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSink.h"
#include "engine/audio/WavFileAudioSink.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/host/SdlAudioSink.h"
#include "engine/host/WindowHost.h"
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
#include "src/App/Fade/FadeCamera.h"
#include "src/App/Fade/FadeManager.h"
#include "src/App/Fade/FrontCamera.h"
#include "src/App/Locator/Startup.h"
#include "src/App/Neighbours/AppNeighbours.h"
#include "src/App/Notification/NotificationSystem.h"
#include "src/App/SceneManager/SceneTransition.h"
#include "src/App/Settings/DefaultFont.h"
#include "src/App/Settings/Settings.h"
#include "src/App/Sound/SoundManager.h"
#include "src/App/Telemetry/AttributionInitializer.h"
#include "src/App/Telemetry/VantorAppInitializer.h"
#include "src/App/Telemetry/VantorExceptionReporter.h"
#include "src/Common/Ae2Velde/CompositionTemplates.h"
#include "src/Common/Effect/TapEffectManager.h"
#include "src/Common/Effect/TapLoopEffectManager.h"
#include "src/Common/GlobalHeader/View/GlobalHeaderTemplate.h"
#include "src/Common/GlobalMenu/View/GlobalMenu.h"
#include "src/Common/Modal/SystemDialogTemplates.h"
#include "src/Common/Modal/TipsDialogTemplates.h"
#include "src/Common/ModalCanvas/ModalCanvasLayer.h"
#include "src/Common/Settings/Modal/ModalSettings.h"
#include "src/Common/TelopManager.h"
#include "src/Common/UI/Loading/NowLoading.h"
#include "src/Common/View/LineInfomation.h"
#include "src/Common/View/PagerTemplates.h"
#include "src/Common/WebView/Modal/WebViewDialogTemplates.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "src/Data/UserUpdate/UserTableRegistry.h"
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
    "usage: quarn [--data-dir DIR] [--resources DIR] [--frames N] [--seconds S] [--fps N] [--screenshot FILE]\n"
    "             [--audio-out FILE] [--window] [--server URL] [--content URL] [--ca FILE]\n"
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
        const bool takesValue = arg == "--data-dir" || arg == "--resources" || arg == "--frames" ||
                                arg == "--seconds" || arg == "--fps" || arg == "--screenshot" || arg == "--audio-out" ||
                                arg == "--server" || arg == "--content" || arg == "--ca";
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
    // The sound manager, configured by its template, before anything asks for
    // it; it lives across the scenes.
    Sound::SoundManager::RegisterTemplate();
    // The compiled animations' templates (loading, title and battle compositions).
    Ae2Velde::CompositionTemplates::Register();
    // The screen-wide pieces kept across the scenes: the front camera first (the
    // other canvases draw through it), the fade camera and manager, the loading
    // screen and the ticker.
    FrontCamera::RegisterTemplate();
    FadeCamera::RegisterTemplate();
    FadeManager::RegisterTemplate();
    Quarn::Common::UI::Loading::NowLoading::RegisterTemplate();
    Quarn::Common::TelopManager::RegisterTemplate();
    // The dialogs' canvases, the system dialogs and the download tips panel, the
    // pagers, the one-line notice, and the tap feedback the scenes place.
    Quarn::Common::ModalCanvas::ModalCanvasLayer::RegisterTemplates();
    Quarn::Common::Modal::RegisterSystemDialogTemplates();
    Quarn::Common::Modal::RegisterTipsDialogTemplates();
    Quarn::Presentation::Common::View::RegisterPagerTemplates();
    Quarn::Presentation::Common::View::LineInfomation::RegisterTemplate();
    Quarn::Common::Effect::TapEffectManager::RegisterTemplate();
    Quarn::Common::Effect::TapLoopEffectManager::RegisterTemplate();
    // The page dialogs, the global header and menu, and the settings dialog.
    Quarn::Presentation::WebView::Modal::RegisterWebViewDialogTemplates();
    Quarn::Presentation::GlobalHeader::View::GlobalHeaderTemplate::Register();
    Quarn::Presentation::GlobalMenu::View::GlobalMenu::RegisterTemplate();
    Quarn::Presentation::Settings::Modal::ModalSettings::RegisterTemplate();
    for (const std::string_view path :
         {FrontCamera::TemplatePath, FadeCamera::TemplatePath, FadeManager::TemplatePath,
          Quarn::Common::UI::Loading::NowLoading::TemplatePath, Quarn::Common::TelopManager::TemplatePath}) {
        Engine::Instantiate(Engine::Templates::Find(path));
    }
    Engine::Instantiate(Engine::Templates::Find(Sound::SoundManager::TemplatePath));

    // The scene transition before the first change, so that the title's change is
    // reported like every later one.
    SceneTransition::Instance();

    // The client's flow begins in the title scene; its screens come with the title flow.
    Engine::SceneManager::RegisterScene("Title", [](const Engine::Scene&) {});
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
    return runResult != 0 ? runResult : (screenshotWritten ? 0 : 1);
}

} // namespace

int main(int argc, char** argv) {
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
