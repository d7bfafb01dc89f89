// The scripted play against a tiny scene: a canvas with a button that shows a
// second object and loads a second scene, played through engine input on a
// manual clock.

#include "src/Debug/Script/PlayScript.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Quarn::Debug::PlayScript;
using Kind = Quarn::Debug::ScriptCommand::Kind;

TEST(PlayScriptParseTest, ReadsCommandsAndSkipsCommentsAndBlankLines) {
    const auto parsed = PlayScript::Parse("# the title\n\nwait-for Canvas/Go\r\n  tap Canvas/Go  \nwait 1.5\n"
                                          "shot after-tap_1\nexpect-scene Second");
    ASSERT_FALSE(parsed.error) << *parsed.error;
    ASSERT_EQ(parsed.commands.size(), 5u);
    EXPECT_EQ(parsed.commands[0].kind, Kind::WaitFor);
    EXPECT_EQ(parsed.commands[0].line, 3);
    EXPECT_EQ(parsed.commands[1].kind, Kind::Tap);
    EXPECT_EQ(parsed.commands[1].argument, "Canvas/Go");
    EXPECT_EQ(parsed.commands[2].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(parsed.commands[2].seconds, 1.5);
    EXPECT_EQ(parsed.commands[3].argument, "after-tap_1");
    EXPECT_EQ(parsed.commands[4].kind, Kind::ExpectScene);
    EXPECT_EQ(parsed.commands[4].line, 7);
}

TEST(PlayScriptParseTest, NamesTheFirstBadLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait 1\njump Canvas", "line 2: unknown command \"jump\""},
        {"wait soon", "line 1: wait needs a number of seconds, not \"soon\""},
        {"wait -1", "line 1: wait needs a number of seconds, not \"-1\""},
        {"\n\ntap", "line 3: tap needs an argument"},
        {"shot ../../etc/x", "line 1: a shot name is letters, digits, '-' and '_', not \"../../etc/x\""},
    };
    for (const auto& c : cases) {
        const auto parsed = PlayScript::Parse(c.text);
        // The error is optional and dereferenced on the next line, so a script that parsed must
        // stop the test here.
        ASSERT_TRUE(parsed.error) << c.text;
        EXPECT_EQ(*parsed.error, c.error);
    }
}

// Load puts the file's path before the message, whether the file could not be read or Parse
// rejected a line. On success the player is set and the error is empty.
TEST(PlayScriptLoadTest, NamesTheFileAndItsBadLine) {
    const std::string folder = ::testing::TempDir() + "play-script-load";
    std::filesystem::create_directories(folder);
    Engine::Files::WriteAllText(folder + "/bad.txt", "wait 1\nwait-for\n");
    Engine::Files::WriteAllText(folder + "/good.txt", "wait 1\n");
    const auto input = std::make_shared<Engine::InputSource>();
    EXPECT_EQ(PlayScript::Load(folder + "/missing.txt", {}, input).error,
              folder + "/missing.txt: the script cannot be read");
    EXPECT_EQ(PlayScript::Load(folder + "/bad.txt", {}, input).error,
              folder + "/bad.txt: line 2: wait-for needs an argument");
    const auto good = PlayScript::Load(folder + "/good.txt", {}, input);
    EXPECT_TRUE(good.player);
    EXPECT_TRUE(good.error.empty());
    std::filesystem::remove_all(folder);
}

// Gives each test its own runtime, input source and shot folder, with the scene "Tiny" loaded
// before the test body starts.
class PlayScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = std::make_unique<Engine::Runtime>(clock);
        Engine::Input::SetSource(input);
        // The scene builder captures the fixture, because the button it makes counts its clicks
        // there. The fixture therefore has to outlive the runtime's use of the scene.
        Engine::SceneManager::RegisterScene("Tiny", [this](const Engine::Scene&) { BuildTiny(); });
        Engine::SceneManager::RegisterScene("Second",
                                            [](const Engine::Scene&) { Engine::GameObject::Create("Arrived"); });
        Engine::SceneManager::LoadScene("Tiny");
        // The folder carries the test's name, so tests running at the same time do not share
        // shots. It is removed before use too, in case an aborted run left files behind.
        folder = (std::filesystem::path(::testing::TempDir()) /
                  ("play-script-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                     .string();
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        // The global input source is detached before the runtime goes, so the next test does not
        // start with this fixture's input.
        Engine::Input::SetSource(nullptr);
        runtime.reset();
        std::filesystem::remove_all(folder);
    }

    // An event system, and a canvas with a button in its lower right quarter:
    // its click shows "Done" and loads the second scene.
    void BuildTiny() {
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        auto canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        auto go = Engine::GameObject::Create<Engine::RectTransform>("Go", canvas->transform());
        auto rect = Engine::HandleCast<Engine::RectTransform>(go->transform());
        rect->SetSizeDelta({200, 100});
        rect->SetAnchoredPosition({300, -200});
        go->AddComponent<Engine::Image>();
        auto done = Engine::GameObject::Create("Done", canvas->transform());
        // Inactive from the start, so the failing script that taps Canvas/Done finds no active
        // object although the object exists.
        done->SetActive(false);
        go->AddComponent<Engine::Button>()->onClick().AddListener([this, done] {
            ++clicks;
            // The handle is tested first because the object can be gone by the time the listener
            // runs.
            if (done) done->SetActive(true);
            Engine::SceneManager::LoadScene("Second");
        });
    }

    // Parses the text and builds a player on the same input source that SetUp gave to the engine;
    // with another source its taps would not reach the scene's button. A shot scale of 4 makes
    // pictures a quarter of the screen's width and height.
    PlayScript Player(const std::string& text, double waitForLimit = 60.0) {
        auto parsed = PlayScript::Parse(text);
        EXPECT_FALSE(parsed.error);
        PlayScript::Options options;
        options.shotFolder = folder;
        options.shotScale = 4;
        options.waitForLimit = waitForLimit;
        return PlayScript(std::move(parsed.commands), options, input);
    }

    // Frames of `seconds` each, the player stepped after each, until it ends
    // or `maxFrames` have run; the frames run.
    int Play(PlayScript& player, double seconds = 0.1, int maxFrames = 1000) {
        int frames = 0;
        while (frames < maxFrames) {
            // The frame runs before the player steps, so the player sees the scene as this frame
            // left it, and the frame's time already counts towards its waits.
            clock.Advance(seconds);
            runtime->Tick();
            // Counted before the status is checked, so the frame in which the play ends is part of
            // the result.
            ++frames;
            if (player.Step() != PlayScript::Status::Running) break;
        }
        return frames;
    }

    // Declared before the runtime that is built on it, so it is also destroyed after it.
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<Engine::InputSource> input = std::make_shared<Engine::InputSource>();
    std::string folder;
    int clicks = 0;
};

// Width and height from a PNG's header.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::string& path) {
    const auto bytes = Engine::Files::ReadAllBytes(path);
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type. Width therefore sits at byte 16 and height at byte 20, and 24 bytes are needed. A
    // missing or short file gives 0 by 0, which fails the size checks.
    if (!bytes || bytes->size() < 24) return {0, 0};
    // PNG numbers are big-endian: the bytes 0, 0, 1, 64 give 256 + 64 = 320. Widening to 32 bits
    // before the shift keeps a high first byte out of a signed int's sign bit.
    auto at = [&](std::size_t i) {
        return (std::uint32_t{(*bytes)[i]} << 24) | (std::uint32_t{(*bytes)[i + 1]} << 16) |
               (std::uint32_t{(*bytes)[i + 2]} << 8) | std::uint32_t{(*bytes)[i + 3]};
    };
    return {at(16), at(20)};
}

TEST_F(PlayScriptTest, TapsThroughTheEventSystemAndFollowsTheScenes) {
    auto player = Player("wait-for Canvas/Go\nshot before\ntap Canvas/Go\nwait-for Arrived\nexpect-scene Second\n"
                         "shot after\n");
    Play(player);
    ASSERT_EQ(player.status(), PlayScript::Status::Finished) << player.failure();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(player.ScenePathText(), "Tiny \xE2\x86\x92 Second");
    // Both shots are needed before they are indexed. Their file names begin with a two-digit
    // number in the order taken, followed by the name from the script.
    ASSERT_EQ(player.shots().size(), 2u);
    EXPECT_EQ(player.shots()[0], folder + "/01-before.png");
    EXPECT_EQ(player.shots()[1], folder + "/02-after.png");
    const auto size = PngSize(player.shots()[1]);
    // Integer division, so a screen size that is not a multiple of 4 is rounded down here.
    EXPECT_EQ(size.first, static_cast<std::uint32_t>(Engine::Screen::width() / 4));
    EXPECT_EQ(size.second, static_cast<std::uint32_t>(Engine::Screen::height() / 4));
}

TEST_F(PlayScriptTest, WaitsCountFrameTime) {
    auto player = Player("wait 1\n");
    // Four frames of 0.25 s reach the 1 s wait exactly. A quarter is exact in binary, so the sum
    // has no rounding error that could cost a fifth frame.
    EXPECT_EQ(Play(player, 0.25), 4);
    EXPECT_EQ(player.status(), PlayScript::Status::Finished);
}

TEST_F(PlayScriptTest, AFailingCommandEndsThePlayWithItsLine) {
    const struct {
        const char* script;
        const char* failure;
    } cases[] = {
        {"wait 0\ntap Canvas/Missing", "line 2: tap Canvas/Missing: no active object there"},
        {"tap Canvas/Done", "line 1: tap Canvas/Done: no active object there"},
        {"# first\nexpect-scene Home", "line 2: expect-scene Home: the active scene is \"Tiny\""},
        {"wait-for Never", "line 1: wait-for Never: not active after 5 s"},
    };
    // The cases share one loaded scene, which works because none of them gets as far as clicking
    // the button; the click count after the loop confirms it. With a limit of 5 s and frames of 1
    // s, the wait-for case fails after a few frames.
    for (const auto& c : cases) {
        auto player = Player(c.script, 5.0);
        Play(player, 1.0);
        EXPECT_EQ(player.status(), PlayScript::Status::Failed) << c.script;
        EXPECT_EQ(player.failure(), c.failure);
    }
    EXPECT_EQ(clicks, 0);
}

} // namespace
