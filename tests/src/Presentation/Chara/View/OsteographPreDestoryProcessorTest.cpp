// The unit picture's freeze through real scene changes: frozen as soon as the
// screen is covered while its scene still stands, still frozen in the next
// scene when it is kept, and no action left behind by a picture that went
// before any change.

#include "src/Presentation/Chara/View/OsteographPreDestoryProcessor.h"

#include "src/App/Fade/FadeManager.h"
#include "src/App/SceneManager/SceneTransition.h"

#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/skeletal/SkeletonGraphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Quarn::Presentation::Chara::View::OsteographPreDestoryProcessor;
using eSceneName = SceneTransition::eSceneName;

// The smallest model the tests need: one bone, one slot and one animation. The sprite name "body"
// must match the sprite made in Unit, and "Run" the starting animation set there.
constexpr const char* kModel = R"({
  "format": "quarn-skeleton", "version": 1, "width": 40, "height": 40,
  "bones": [{"name": "root"}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
  "skins": {"default": {"body": {"body": {"sprite": "body", "width": 40, "height": 40}}}},
  "animations": {"Run": {"duration": 0.5}}
})";

class OsteographPreDestoryProcessorTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = std::make_unique<Engine::Runtime>(clock, Engine::RuntimeOptions{QUARN_RESOURCES_DIR});
        // Scenes with nothing in them, so whatever exists after a change was either kept or made
        // by the test.
        for (const char* name : {"Home", "Gacha"}) {
            Engine::SceneManager::RegisterScene(name, [](const Engine::Scene&) {});
        }
        // The template has to be registered before it can be found and instantiated. The fade
        // manager is put in place before the transition is used.
        FadeManager::RegisterTemplate();
        Engine::Instantiate(Engine::Templates::Find(FadeManager::TemplatePath));
        transition = SceneTransition::Instance();
        Engine::SceneManager::LoadScene("Home");
        Frame();
        Frame();
    }
    void TearDown() override { runtime.reset(); }

    void Frame() {
        clock.Advance(1.0 / 60.0);
        runtime->Tick();
    }
    void ChangeTo(eSceneName scene) {
        transition->LoadLevel(scene);
        // Runs frames until the fade is over, so callers continue with the screen uncovered again.
        // If that does not happen in time, the assertion leaves this helper but not the calling
        // test.
        ASSERT_TRUE(TestSupport::PumpUntil([&] { Frame(); }, [&] { return !transition->IsFading(); }, 10'000));
    }

    // A running unit picture with its guard, as the unit loader makes it.
    static Engine::Handle<Engine::SkeletonGraphic> Unit(const char* name) {
        std::string error;
        auto data = Engine::SkeletonData::Parse(kModel, name, error);
        // One pixel is enough for the atlas: four channel bytes, each at 255.
        auto texture = std::make_shared<Engine::Texture2D>("atlas", 1, 1, std::vector<std::uint8_t>(4, 255));
        auto asset = std::make_shared<Engine::SkeletonDataAsset>(
            data, std::vector{std::make_shared<Engine::Sprite>("body", texture, Engine::SpriteRect{0, 0, 1, 1})});
        const auto object = Engine::GameObject::Create<Engine::RectTransform>(name);
        const auto graphic = object->AddComponent<Engine::SkeletonGraphic>();
        graphic->SetStartingAnimation("Run", true);
        graphic->SetSkeletonDataAsset(std::move(asset));
        object->AddComponent<OsteographPreDestoryProcessor>()->Initialize(graphic);
        return graphic;
    }
    static float TrackTime(const Engine::Handle<Engine::SkeletonGraphic>& graphic) {
        // Reads track 0, which must have an animation playing, as Unit arranges with "Run".
        return graphic->animationState()->GetCurrent(0)->TrackTime();
    }

    // Declared first, so it records from before the runtime exists until after it has gone.
    TestSupport::LogCapture log;
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    Engine::Handle<SceneTransition> transition;
};

TEST_F(OsteographPreDestoryProcessorTest, APictureFreezesOnceTheScreenIsCoveredAndStaysFrozen) {
    const auto leaving = Unit("Leaving");
    const auto kept = Unit("Kept");
    // Lets this picture outlive its scene, so its state can be read after the change; the other
    // one goes with the scene.
    Engine::Object::DontDestroyOnLoad(kept->gameObject());
    Frame();
    EXPECT_GT(TrackTime(kept), 0.0f) << "running before the change";

    // Added after the pictures' actions, so it sees what they did.
    bool sawFrozen = false;
    // The flag becomes true only if the leaving picture still exists and both are frozen, so one
    // value covers both the timing and the freeze. The locals are captured by reference, which
    // holds because ChangeTo runs the change to its end within this test.
    transition->addFadedAction([&] { sawFrozen = leaving && leaving->freeze() && kept->freeze(); });
    ChangeTo(eSceneName::Gacha);
    EXPECT_TRUE(sawFrozen) << "frozen under the cover, while the old scene still stood";
    EXPECT_FALSE(leaving) << "gone with its scene";

    ASSERT_TRUE(kept);
    const float stopped = TrackTime(kept);
    // Ten frames are a sixth of a second, enough for a running animation to move on. Exact
    // equality is right here because a frozen track's time is not advanced at all.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(TrackTime(kept), stopped);
    ChangeTo(eSceneName::Home);
    EXPECT_TRUE(kept->freeze()) << "the action ran once; the picture stays frozen";
}

TEST_F(OsteographPreDestoryProcessorTest, AGuardThatWentBeforeAnyChangeLeavesNoAction) {
    const auto graphic = Unit("Unit");
    Engine::Object::DontDestroyOnLoad(graphic->gameObject());
    // Removes just the guard component and leaves its picture alive, so the picture can show
    // whether an action still reached it.
    Engine::Object::Destroy(graphic->gameObject()->GetComponent<OsteographPreDestoryProcessor>());
    // A frame passes so that the guard is really gone before the change starts.
    Frame();
    ChangeTo(eSceneName::Gacha);
    ASSERT_TRUE(graphic);
    EXPECT_FALSE(graphic->freeze());
    // The unfrozen picture alone would not reveal an action that was still called and failed, so
    // the log is checked as well.
    EXPECT_FALSE(log.Contains(Engine::LogType::Error, "faded action failed"));
}

} // namespace
