#pragma once
// A scripted play of the client: a small text of commands, one a line, played
// against the live scenes through engine input, so every tap goes through the
// event system as a finger's would. The developer's tool behind `quarn`'s
// scripted runs and the end-to-end tests.
//
// The text:
//   # a comment; blank lines are skipped
//   tap <object path>         a press and, one frame later, a release at the
//                             centre of the object's screen rectangle
//   wait <seconds>            lets that much frame time pass
//   wait-for <object path>    waits until the object is active
//   shot <name>               writes the screen to <folder>/<NN>-<name>.png
//   expect-scene <name>       the active scene must be this one
// Object paths are those of GameObject::Find ("Canvas/StartButton" starts at
// any active object named "Canvas"). Shot names are letters, digits, '-' and
// '_' only, so a script cannot write outside its folder.
//
// The player is stepped once after every frame (Step): waits count the frame
// time of the frames stepped, so nothing here sleeps and a test decides how
// fast time runs. A command that cannot be done fails the play with its line
// number; a wait-for that does not see its object within the time limit
// fails too, so a broken flow ends the run instead of hanging it.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class InputSource;
} // namespace Engine

namespace Quarn::Debug {

struct ScriptCommand {
    enum class Kind { Tap, Wait, WaitFor, Shot, ExpectScene };
    Kind kind = Kind::Wait;
    // The object path, shot name or scene name.
    std::string argument;
    // Wait: the seconds to let pass.
    double seconds = 0.0;
    // 1-based line of the script text.
    int line = 0;
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    // "line N: ..." for the first line that is not a command; none when all are.
    std::optional<std::string> error;
};

class PlayScript final {
public:
    enum class Status { Running, Finished, Failed };

    struct Options {
        // Where the shots go; made when missing. Empty: shots are skipped
        // (logged).
        std::string shotFolder;
        // Shots are written at 1 / shotScale of the screen's size (1: full size).
        int shotScale = 1;
        // Frame time a wait-for or a tap's object may take to appear.
        double waitForLimit = 60.0;
        // The finger the taps use.
        int fingerId = 0;
    };

    // The commands of `text`, or the first line that is not one.
    static ScriptParseResult Parse(std::string_view text);

    // The script of the file at `path`, or why there is none ("path: ..." for a
    // file that cannot be read, "path: line N: ..." for a bad line).
    struct Loaded {
        std::unique_ptr<PlayScript> player;
        std::string error;
    };
    static Loaded Load(const std::string& path, Options options, std::shared_ptr<Engine::InputSource> input);

    // Plays `commands` through `input` (the source engine input reads).
    PlayScript(std::vector<ScriptCommand> commands, Options options, std::shared_ptr<Engine::InputSource> input);

    // Runs the script after the frame just ended: records the active scene,
    // counts the frame's time in a wait, and carries out the commands that
    // are due (several in one frame when nothing needs a frame in between).
    Status Step();
    Status status() const noexcept { return m_status; }

    // The failure: "line N: <command>: <why>"; empty while none.
    const std::string& failure() const noexcept { return m_failure; }
    // The active scenes in the order they were loaded, a scene loaded again
    // once more.
    const std::vector<std::string>& scenePath() const noexcept { return m_scenePath; }
    // The scene path as one line: "Title → Title → Home".
    std::string ScenePathText() const;
    // The files the shots were written to, in order.
    const std::vector<std::string>& shots() const noexcept { return m_shots; }

private:
    bool RunCommand(const ScriptCommand& command);
    bool Tap(const ScriptCommand& command);
    bool Shot(const ScriptCommand& command);
    void Fail(const ScriptCommand& command, std::string_view why);
    void RecordScene();

    std::vector<ScriptCommand> m_commands;
    Options m_options;
    std::shared_ptr<Engine::InputSource> m_input;
    std::size_t m_next = 0;
    Status m_status = Status::Running;
    std::string m_failure;
    std::vector<std::string> m_scenePath;
    int m_sceneHandle = 0;
    std::vector<std::string> m_shots;
    // Frame time counted by the command in progress (wait, wait-for, tap).
    double m_waited = 0.0;
    // A tap pressed in the last frame, released in this one.
    bool m_pressed = false;
};

} // namespace Quarn::Debug
