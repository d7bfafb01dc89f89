/*
 * Plays a text script of taps, waits, pictures and scene checks against the running client. Load
 * reads the file and has Parse turn its lines into commands, then builds the player that owns
 * them. Step is meant to be called once a frame: it runs commands in order until one needs a later
 * frame, one fails or none is left. m_next, m_waited and m_pressed carry the current command's
 * progress between frames, and once m_status leaves Running, Step no longer changes it.
 */
#include "src/Debug/Script/PlayScript.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSource.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/storage/Files.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace Quarn::Debug {
namespace {

std::string_view Trim(std::string_view text) {
    // The carriage return is included so that lines ending in CR LF parse like those ending in LF.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool IsShotName(std::string_view name) {
    // The name becomes part of a file name, so path separators, dots and spaces are refused.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

std::optional<double> ParseSeconds(std::string_view text) {
    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The number must fill the whole text: "1.5" passes, "1.5s" does not, nor do negative or
    // infinite values.
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0.0) {
        return std::nullopt;
    }
    return value;
}

const char* CommandName(ScriptCommand::Kind kind) {
    switch (kind) {
    case ScriptCommand::Kind::Tap:
        return "tap";
    case ScriptCommand::Kind::Wait:
        return "wait";
    case ScriptCommand::Kind::WaitFor:
        return "wait-for";
    case ScriptCommand::Kind::Shot:
        return "shot";
    case ScriptCommand::Kind::ExpectScene:
        return "expect-scene";
    }
    return "?";
}

std::string LineError(int line, std::string_view why) {
    return "line " + std::to_string(line) + ": " + std::string(why);
}

// The active object at `path`, or null.
Engine::Handle<Engine::GameObject> FindActive(const std::string& path) {
    auto object = Engine::GameObject::Find(path);
    // An object that exists but is inactive counts as absent: wait-for goes on waiting for it and
    // tap fails.
    return object && object->ActiveInHierarchy() ? object : Engine::Handle<Engine::GameObject>{};
}

// `frame` shrunk by `scale` in each direction, each pixel the mean of its block.
Engine::Framebuffer Shrink(const Engine::Framebuffer& frame, int scale) {
    // A rest that fills no whole block is dropped: 1081 rows at scale 2 give 540. The result keeps
    // at least one pixel each way, even when the frame is smaller than a block.
    Engine::Framebuffer small(std::max(frame.width() / scale, 1), std::max(frame.height() / scale, 1));
    for (int y = 0; y < small.height(); ++y) {
        std::uint8_t* out = small.Row(y);
        for (int x = 0; x < small.width(); ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            int count = 0;
            // The limit matters when the frame is smaller than one block: a width of 3 at scale 4
            // averages the 3 pixels there are.
            for (int sy = y * scale; sy < std::min((y + 1) * scale, frame.height()); ++sy) {
                const std::uint8_t* in = frame.Row(sy);
                for (int sx = x * scale; sx < std::min((x + 1) * scale, frame.width()); ++sx) {
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += in[sx * 4 + c];
                    }
                    ++count;
                }
            }
            for (int c = 0; c < 4; ++c) {
                out[x * 4 + c] = static_cast<std::uint8_t>(count ? sum[c] / static_cast<unsigned>(count) : 0);
            }
        }
    }
    return small;
}

} // namespace

// Stops at the first mistake, with the error set and the commands before it still in the result,
// so callers must look at the error first. Blank lines and lines starting with '#' give no command
// but are counted, which keeps line numbers true to the file.
ScriptParseResult PlayScript::Parse(std::string_view text) {
    ScriptParseResult result;
    int line = 0;
    // start may equal the size, which gives one last empty line after a final line break; it is
    // skipped. The step past the end then makes start larger than the size and ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++line;
        const std::string_view content = Trim(raw);
        if (content.empty() || content.front() == '#') continue;
        const auto space = content.find_first_of(" \t");
        const std::string_view word = content.substr(0, space);
        const std::string_view argument =
            space == std::string_view::npos ? std::string_view{} : Trim(content.substr(space));
        ScriptCommand command;
        command.line = line;
        command.argument = std::string(argument);
        if (word == "tap") {
            command.kind = ScriptCommand::Kind::Tap;
        } else if (word == "wait") {
            command.kind = ScriptCommand::Kind::Wait;
            const auto seconds = ParseSeconds(argument);
            if (!seconds) {
                result.error = LineError(line, "wait needs a number of seconds, not \"" + std::string(argument) + "\"");
                return result;
            }
            command.seconds = *seconds;
        } else if (word == "wait-for") {
            command.kind = ScriptCommand::Kind::WaitFor;
        } else if (word == "shot") {
            command.kind = ScriptCommand::Kind::Shot;
            if (!IsShotName(argument)) {
                result.error = LineError(line, "a shot name is letters, digits, '-' and '_', not \"" +
                                                   std::string(argument) + "\"");
                return result;
            }
        } else if (word == "expect-scene") {
            command.kind = ScriptCommand::Kind::ExpectScene;
        } else {
            result.error = LineError(line, "unknown command \"" + std::string(word) + "\"");
            return result;
        }
        // Catches a bare tap, wait-for or expect-scene; a bare wait or shot has already failed its
        // own check above.
        if (command.argument.empty()) {
            result.error = LineError(line, std::string(word) + " needs an argument");
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

// Gives either a player or an error, never both. An exception from reading is logged and then
// treated like a file that gave no text, so the caller sees the same message for both.
PlayScript::Loaded PlayScript::Load(const std::string& path, Options options,
                                    std::shared_ptr<Engine::InputSource> input) {
    Loaded loaded;
    std::optional<std::string> text;
    try {
        text = Engine::Files::ReadAllText(path);
    } catch (const std::exception& error) {
        Engine::Log::Exception(error);
    }
    if (!text) {
        loaded.error = path + ": the script cannot be read";
        return loaded;
    }
    auto parsed = Parse(*text);
    if (parsed.error) {
        loaded.error = path + ": " + *parsed.error;
        return loaded;
    }
    loaded.player = std::make_unique<PlayScript>(std::move(parsed.commands), std::move(options), std::move(input));
    return loaded;
}

PlayScript::PlayScript(std::vector<ScriptCommand> commands, Options options, std::shared_ptr<Engine::InputSource> input)
    : m_commands(std::move(commands)), m_options(std::move(options)), m_input(std::move(input)) {
    // Shrink divides by the scale, so zero and negative values are raised to 1, which means full
    // size.
    m_options.shotScale = std::max(m_options.shotScale, 1);
}

std::string PlayScript::ScenePathText() const {
    std::string text;
    for (const auto& scene : m_scenePath) {
        if (!text.empty()) text += " \xE2\x86\x92 ";
        text += scene;
    }
    return text;
}

void PlayScript::RecordScene() {
    const auto scene = Engine::SceneManager::GetActiveScene();
    // Step calls this each frame, and comparing handles adds a scene once per load, not once per
    // frame.
    if (!scene.IsValid() || scene.name().empty() || scene.handle() == m_sceneHandle) return;
    // Each load counts, a scene loaded again included.
    m_sceneHandle = scene.handle();
    m_scenePath.push_back(scene.name());
}

void PlayScript::Fail(const ScriptCommand& command, std::string_view why) {
    // Leaving Running is what ends the script: the commands return false after this and Step then
    // stops.
    m_status = Status::Failed;
    m_failure = "line " + std::to_string(command.line) + ": " + CommandName(command.kind) + " " + command.argument +
                ": " + std::string(why);
    Engine::Log::ErrorFormat("script: {0}", m_failure);
}

PlayScript::Status PlayScript::Step() {
    if (m_status != Status::Running) return m_status;
    RecordScene();
    // The frame just ended counts for the command that waits.
    m_waited += static_cast<double>(Engine::Time::UnscaledDeltaTime());
    // Several commands can finish in one frame. Each starts with m_waited at 0, so at 0.2 s a
    // frame "wait 0.5" ends on the third later frame, at 0.6, and the extra 0.1 is not carried
    // over. An empty script finishes on the first call.
    while (m_status == Status::Running && m_next < m_commands.size()) {
        if (!RunCommand(m_commands[m_next])) {
            return m_status; // waits for a later frame, or failed
        }
        ++m_next;
        m_waited = 0.0;
    }
    if (m_status == Status::Running) {
        m_status = Status::Finished;
    }
    return m_status;
}

// True when the command is done; false when it needs more frames (or failed).
bool PlayScript::RunCommand(const ScriptCommand& command) {
    switch (command.kind) {
    case ScriptCommand::Kind::Wait:
        return m_waited >= command.seconds;
    case ScriptCommand::Kind::WaitFor:
        // Looked for before the limit is tested, so an object that turns up on the last frame
        // still counts.
        if (FindActive(command.argument)) return true;
        if (m_waited > m_options.waitForLimit) {
            Fail(command, "not active after " + std::to_string(static_cast<int>(m_options.waitForLimit)) + " s");
        }
        return false;
    case ScriptCommand::Kind::Tap:
        return Tap(command);
    case ScriptCommand::Kind::Shot:
        return Shot(command);
    case ScriptCommand::Kind::ExpectScene: {
        const auto scene = Engine::SceneManager::GetActiveScene();
        const std::string active = scene.IsValid() ? scene.name() : std::string();
        if (active != command.argument) {
            Fail(command, "the active scene is \"" + active + "\"");
        }
        // Fail has changed the status on a mismatch, so this gives false then. The check does not
        // wait: a script that changes scene needs a wait or wait-for before it.
        return m_status == Status::Running;
    }
    }
    return true;
}

// Takes two frames: the first call presses and returns false, which keeps the command current, and
// the next Step calls again to release and finish. The input source is used directly, so a script
// with taps needs one.
bool PlayScript::Tap(const ScriptCommand& command) {
    // Tested before the object is looked up, so the release still happens if the press made the
    // object disappear.
    if (m_pressed) {
        // Pressed in the frame before: lift the finger where it went down.
        m_input->Release(m_options.fingerId);
        m_pressed = false;
        return true;
    }
    const auto object = FindActive(command.argument);
    if (!object) {
        Fail(command, "no active object there");
        return false;
    }
    const auto rect = object->GetComponent<Engine::RectTransform>();
    if (!rect) {
        Fail(command, "the object has no screen rectangle");
        return false;
    }
    // Stays empty when the object is under no canvas or the root canvas gives no camera; the
    // conversion below then gets null.
    Engine::Handle<Engine::Camera> camera;
    if (const auto canvas = Engine::Canvas::FindNearestCanvas(*object)) {
        if (const auto root = canvas->rootCanvas()) camera = root->renderingCamera();
    }
    // Lower left and upper right corner: the centre between them.
    const auto corners = rect->GetWorldCorners();
    // Corners (100, 40) and (300, 120) give the centre (200, 80).
    const Engine::Vector3 centre{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f,
                                 (corners[0].z + corners[2].z) / 2.0f};
    m_input->Press(m_options.fingerId, Engine::RectTransformUtility::WorldToScreenPoint(camera.Get(), centre));
    m_pressed = true;
    return false;
}

bool PlayScript::Shot(const ScriptCommand& command) {
    // Having no folder counts as success, so the same script can run without taking pictures.
    if (m_options.shotFolder.empty()) {
        Engine::Log::InfoFormat("script: line {0}: shot {1} skipped (no shot folder)", command.line, command.argument);
        return true;
    }
    char number[8];
    // Numbered by pictures written so far, which keeps the files in script order: the first shot
    // named "home" becomes "01-home.png".
    std::snprintf(number, sizeof number, "%02zu", m_shots.size() + 1);
    const std::string path = m_options.shotFolder + "/" + number + "-" + command.argument + ".png";
    try {
        Engine::Files::CreateDirectory(m_options.shotFolder);
        // Renders a frame now, so the picture shows the effect of commands already run in this
        // Step.
        const Engine::Framebuffer& frame = Engine::Renderer::RenderFrame();
        // At scale 1 the frame is written directly, without the copy Shrink makes.
        const bool written = m_options.shotScale == 1
                                 ? Engine::ScreenCapture::WritePng(frame, path)
                                 : Engine::ScreenCapture::WritePng(Shrink(frame, m_options.shotScale), path);
        if (!written) {
            Fail(command, "the picture could not be written to " + path);
            return false;
        }
    } catch (const std::exception& error) {
        // Trouble with the folder, the rendering or the writing ends the script with its message
        // and does not leave Step as an exception.
        Fail(command, error.what());
        return false;
    }
    // Added after a successful write, so the list names finished pictures and the next number
    // follows from it.
    m_shots.push_back(path);
    return true;
}

} // namespace Quarn::Debug
