/*
 * Tests the player in two layers. The InstanceTest cases drive an AfterEffectsInstance directly,
 * handing it seconds, and cover cuts, loops, transitions, speed and the end. The AnimationTest
 * cases put a small component over such an instance and let the runtime tick it, covering binding,
 * automatic play, visibility, callbacks and disposal. Both rest on one rule: an update first
 * writes the current frame to the bound layers and then advances, so what a layer shows is one
 * step behind currentFrame().
 */
#include "src/Common/AfterEffectsToVelde/AfterEffectsAnimation.h"
#include "src/Common/AfterEffectsToVelde/AfterEffectsInstance.h"
#include "src/Common/AfterEffectsToVelde/AfterEffectsResource.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace AfterEffectsToVelde;
using Resource = AfterEffectsResource;

// Four frames a second, so that a quarter-second engine frame is one
// composition frame exactly.
constexpr float kFrameRate = 4.0f;
// A quarter is exact in binary, as are its small multiples, so frame numbers can be compared with
// EXPECT_EQ.
constexpr float kOneFrame = 0.25f;

// x runs 0 to 100 over frames 0 to 10 (y 0 to -100), opacity 0 to 100 %.
std::shared_ptr<Resource> MakeResource(const std::function<void(Resource&)>& addCuts) {
    auto resource = std::make_shared<Resource>(kFrameRate);
    const std::vector<int> times{0, 10};
    // The y values are stored as positive numbers and negated when written to the rectangle: frame
    // 9 gives x 90 and y -90.
    const std::vector<float> xs{0, 100}, ys{0, 100}, opacity{0, 100};
    resource->AddPosition("layer_position", times, xs, ys).AddOpacity("layer_opacity", times, opacity);
    // The caller adds its cuts last, so each test chooses its own timing over the same two curves.
    addCuts(*resource);
    return resource;
}

// These tests pass the elapsed seconds to UpdatePerFrame themselves and leave the clock alone. The
// end and loop callbacks only count, so a test can tell how often each has run.
class InstanceTest : public ::testing::Test {
protected:
    InstanceTest() : m_runtime(m_clock) {}

    // An instance over `resource`, playing, the layer's position bound.
    std::unique_ptr<AfterEffectsInstance> Playing(std::shared_ptr<Resource> resource) {
        auto instance = std::make_unique<AfterEffectsInstance>(std::move(resource));
        m_rect = Engine::HandleCast<Engine::RectTransform>(
            Engine::GameObject::Create<Engine::RectTransform>("layer")->transform());
        instance->BindPosition(m_rect, "layer_position");
        // No cut name is given, so playback starts on the default cut. The same call hands over
        // the end and loop callbacks, and it comes before Play so that both are in place when
        // frames start to run.
        instance->Rewind(
            std::nullopt, [this] { ++m_ends; }, [this] { ++m_loops; });
        instance->Play();
        return instance;
    }
    float X() const { return m_rect->anchoredPosition().x; }

    // The clock has to stay declared before the runtime, which is constructed from it; members are
    // built in the order of their declaration.
    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
    Engine::Handle<Engine::RectTransform> m_rect;
    int m_ends = 0;
    int m_loops = 0;
};

// Reaching the last frame does not end the cut; going past it does. The frame is then held just
// short of the end, and the next update writes that pose, stops and runs the end callback.
TEST_F(InstanceTest, ACutThatRunsOutWritesItsLastFrameOnceMoreThenEnds) {
    auto instance = Playing(
        MakeResource([](Resource& r) { r.AddCut("", 0, 10, 0, Resource::Default, Resource::Infinity, false); }));
    instance->UpdatePerFrame(kOneFrame * 9); // writes frame 0, goes to 9
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(instance->currentFrame(), 9.0f);
    instance->UpdatePerFrame(kOneFrame); // writes 9; 10 is not past the end
    EXPECT_FLOAT_EQ(X(), 90.0f);
    EXPECT_EQ(m_rect->anchoredPosition().y, -90.0f);
    instance->UpdatePerFrame(kOneFrame * 3); // writes 10; 13 is past it
    EXPECT_EQ(instance->currentFrame(), 10.0f - AfterEffectsInstance::_endTimeEpsilon);
    EXPECT_TRUE(instance->isPlaying());
    EXPECT_EQ(m_ends, 0);
    instance->UpdatePerFrame(kOneFrame); // writes the end pose, then ends
    // Held short of frame 10 by the epsilon, x falls short of 100 by ten times as much, because it
    // gains 10 per frame.
    EXPECT_FLOAT_EQ(X(), 100.0f - 10.0f * AfterEffectsInstance::_endTimeEpsilon);
    EXPECT_FALSE(instance->isPlaying());
    EXPECT_EQ(m_ends, 1);
    EXPECT_EQ(m_loops, 0);
    // A further update after the end has to leave the count at one.
    instance->UpdatePerFrame(kOneFrame);
    EXPECT_EQ(m_ends, 1);
}

// The loop region runs from frame 10 to 20 and may repeat five times. Each pass takes 10 off the
// frame until it lies inside the region or no passes are left.
TEST_F(InstanceTest, ALongStepPassesTheLoopRegionSeveralTimesWithOneCallbackEach) {
    auto instance = Playing(MakeResource([](Resource& r) { r.AddCut("", 0, 100, 5, 10, 10, false); }));
    std::vector<float> callbacks;
    instance->AddCallback(30, [&] { callbacks.push_back(instance->currentFrame()); });
    instance->UpdatePerFrame(kOneFrame * 45);
    // The frame callback fires over the unwrapped stretch [0, 45), before the loops.
    EXPECT_EQ(callbacks, std::vector<float>{45.0f});
    // 45 goes to 35, 25 and 15, which is three passes, and 15 lies inside the region.
    EXPECT_EQ(m_loops, 3);
    EXPECT_EQ(instance->currentFrame(), 15.0f);
    // 15 + 30 = 45 again, but only two passes remain, so it goes to 35 and 25 and stays there,
    // beyond the region. The cut is 100 frames long, so nothing ends.
    instance->UpdatePerFrame(kOneFrame * 30); // 45: two passes left of five
    EXPECT_EQ(m_loops, 5);
    EXPECT_EQ(instance->currentFrame(), 25.0f);
    EXPECT_EQ(m_ends, 0);
}

TEST_F(InstanceTest, AnOvershootCarriesIntoTheNextCutAndAMissingOneEndsTheAnimation) {
    TestSupport::LogCapture log;
    auto instance = Playing(MakeResource([](Resource& r) {
        r.AddCut("a", "b", 0, 10, 0, Resource::Default, Resource::Infinity, false);
        r.AddCut("b", "c", 20, 5, 0, Resource::Default, Resource::Infinity, false);
    }));
    // Twelve frames overrun the ten of cut a by two, so cut b, which starts at 20, is entered at
    // 22.
    instance->UpdatePerFrame(kOneFrame * 12);
    EXPECT_EQ(instance->currentCutName(), "b");
    EXPECT_EQ(instance->currentFrame(), 22.0f);
    // 22 + 4 = 26 passes the end of cut b at 25. As its next cut is unknown, two errors are
    // logged, one by the lookup and one by the transition, and the cut is treated as the last.
    instance->UpdatePerFrame(kOneFrame * 4);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "FindCut : c is not found."));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "auto transition failed. c is not found."));
    EXPECT_EQ(instance->currentFrame(), 25.0f - AfterEffectsInstance::_endTimeEpsilon);
    instance->UpdatePerFrame(kOneFrame);
    EXPECT_EQ(m_ends, 1);
}

TEST_F(InstanceTest, SpeedZeroFreezesAndANegativeSpeedRunsBackWithoutEnding) {
    auto instance = Playing(
        MakeResource([](Resource& r) { r.AddCut("", 0, 10, 0, Resource::Default, Resource::Infinity, false); }));
    instance->UpdatePerFrame(kOneFrame * 5);
    instance->SetSpeed(0.0f);
    // However many updates follow, a speed of zero adds nothing to the frame, and the animation
    // still counts as playing.
    for (int i = 0; i < 100; ++i) {
        instance->UpdatePerFrame(kOneFrame);
    }
    EXPECT_EQ(instance->currentFrame(), 5.0f);
    EXPECT_TRUE(instance->isPlaying());
    instance->SetSpeed(-1.0f);
    // Running backwards has no lower stop: the frame may go below the start of the cut, and the
    // curve then holds its first value.
    instance->UpdatePerFrame(kOneFrame * 8); // writes 5, goes to -3
    instance->UpdatePerFrame(kOneFrame);     // writes -3: before the first key
    EXPECT_EQ(instance->currentFrame(), -4.0f);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_TRUE(instance->isPlaying());
    EXPECT_EQ(m_ends + m_loops, 0);
}

// The cut starts at 4 and lasts 8 frames. Half of it is 4 + 0.5 * 8 = 8, whereas the end second
// counts from frame 0: (4 + 8) / 4 = 3.
TEST_F(InstanceTest, TheNormalisedTimeAndTheEndAreMeasuredOnTheCut) {
    auto instance =
        Playing(MakeResource([](Resource& r) { r.AddCut("", 4, 8, 0, Resource::Default, Resource::Infinity, false); }));
    EXPECT_EQ(instance->currentFrame(), 4.0f);
    instance->SetNormalizedTime(0.5f);
    EXPECT_EQ(instance->currentFrame(), 8.0f);
    EXPECT_EQ(instance->normalizedTime(), 0.5f);
    EXPECT_EQ(instance->endSecond(), 3.0f);
    instance->Dispose();
    EXPECT_TRUE(instance->IsDisposed());
    // There is no value to check here: an update on a disposed instance just has to return.
    instance->UpdatePerFrame(kOneFrame);
}

// A composition of one image layer and one nested object for the component
// tests; its resource is given by the test.
class TestComposition final : public AfterEffectsAnimation {
public:
    // Static, because GetResource hands the same resource to every component of the class. It has
    // to be set before a composition is initialised, which the fixture does in its constructor.
    static inline std::shared_ptr<Resource> s_resource;

    Engine::Handle<Engine::Image> image;
    Engine::Handle<Engine::GameObject> child;
    int firstFramePoses = 0;
    int endPoses = 0;

    void SetFirstFrame() override { ++firstFramePoses; }
    void SetEndFrame() override { ++endPoses; }
    // Binds each layer to a curve by name. No resource in these tests holds a layer_scale curve,
    // so that binding fails with a log entry while the other three succeed.
    void InitializeInstance(AfterEffectsInstance& instance) override {
        instance.BindPosition(image->rectTransform(), "layer_position")
            .BindOpacity(Engine::Handle<Engine::Graphic>(image), "layer_opacity")
            .BindScale(image->rectTransform(), "layer_scale")
            .BindVisibility(child, "child_visibility");
    }
    std::shared_ptr<Resource> GetResource() override { return s_resource; }
};

class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() : m_runtime(m_clock) {
        TestComposition::s_resource = MakeResource([](Resource& r) {
            // A start and a length, not two key frames: the child is shown from frame 2 up to, but
            // not including, 6.
            r.AddVisibility("child_visibility", 2, 4);
            r.AddCut("", 0, 10, 0, Resource::Default, Resource::Infinity, false);
            r.AddCut("second", 5, 5, 0, Resource::Default, Resource::Infinity, false);
        });
    }
    // The static pointer would otherwise keep the resource alive after the test.
    ~AnimationTest() override { TestComposition::s_resource.reset(); }

    // A composition on an inactive object; it plays when the test activates it.
    Engine::Handle<TestComposition> Make() {
        auto root = Engine::GameObject::Create<Engine::RectTransform>("composition");
        // Deactivated before the component is added, since an active one plays by itself and
        // binding needs the image and child that are assigned further down.
        root->SetActive(false);
        auto composition = root->AddComponent<TestComposition>();
        composition->image = Engine::GameObject::Create<Engine::RectTransform>("layer", root->transform())
                                 ->AddComponent<Engine::Image>();
        composition->child = Engine::GameObject::Create("child", root->transform());
        composition->child->SetActive(false);
        return composition;
    }
    // One tick is exactly one composition frame at this rate.
    void Frame() {
        m_clock.Advance(kOneFrame);
        m_runtime.Tick();
    }
    float X(const Engine::Handle<TestComposition>& c) const { return c->image->rectTransform()->anchoredPosition().x; }

    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
};

TEST_F(AnimationTest, AMissingCurveIsLoggedOnceWhenTheLayersAreBound) {
    TestSupport::LogCapture log;
    auto composition = Make();
    composition->Play();
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    // Curves are looked up when the layers are bound, not on each written frame, so five ticks
    // must not add to the single entry.
    const auto entries = log.Entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const auto& e) { return e.message == "layer_scale not found in CurveSet"; }),
              1);
    // Position, opacity and visibility are bound; the scale without a curve leaves no binding
    // behind.
    EXPECT_EQ(composition->instance()->bindingCount(), 3u);
}

TEST_F(AnimationTest, PlayTwiceInOneEngineFrameWritesOnceAndARewindToTheWrittenFrameWritesNothing) {
    TestSupport::LogCapture log; // the missing scale curve
    auto composition = Make();
    composition->Play(); // writes frame 0
    EXPECT_EQ(X(composition), 0.0f);
    EXPECT_EQ(composition->image->canvasRenderer()->GetAlpha(), 0.0f);
    // The curve cannot produce -1, so as long as it stands, nothing has been written to the
    // rectangle.
    composition->image->rectTransform()->SetAnchoredPosition({-1.0f, 0.0f});
    composition->Play(); // same engine frame: rewinds, writes nothing
    EXPECT_EQ(X(composition), -1.0f);
    composition->gameObject()->SetActive(true); // plays itself once more, still in this frame
    EXPECT_EQ(X(composition), -1.0f);
    Frame(); // frame 0 was the one written last: nothing; then on to 1
    EXPECT_EQ(X(composition), -1.0f);
    EXPECT_EQ(composition->currentFrame(), 1.0f);
    // Time is taken only once in an engine frame, so this manual step after the tick has no
    // effect.
    composition->UpdateManually(kOneFrame); // already advanced in this engine frame
    EXPECT_EQ(composition->currentFrame(), 1.0f);
    Frame();
    // Frame 1 is the first one that differs from the frame written last, so the marker is finally
    // replaced, by x = 10.
    EXPECT_FLOAT_EQ(X(composition), 10.0f);
    EXPECT_EQ(composition->currentFrame(), 2.0f);
}

TEST_F(AnimationTest, AVisibilityCurveSwitchesANestedObjectAndTheEndCallbackRunsOnce) {
    TestSupport::LogCapture log;
    auto composition = Make();
    int ends = 0;
    int firstEnds = 0;
    composition->SetEndCallback([&] { ++firstEnds; });
    // A second SetEndCallback replaces the first instead of joining it, which is why firstEnds
    // stays at zero.
    composition->SetEndCallback([&] { ++ends; }).Play();
    composition->gameObject()->SetActive(true);
    std::vector<bool> active;
    // The twelfth tick writes the end pose and ends the animation. The two after it show that the
    // callback is not repeated and the child stays hidden.
    for (int i = 0; i < 14; ++i) {
        Frame();
        active.push_back(composition->child->ActiveSelf());
    }
    // Frame f is written in engine frame f + 1: visible for frames 2 to 5.
    EXPECT_EQ(active, (std::vector<bool>{false, false, true, true, true, true, false, false, false, false, false, false,
                                         false, false}));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(firstEnds, 0);
    EXPECT_FALSE(composition->isPlaying());
}

TEST_F(AnimationTest, AnUnknownCutIsLoggedAndTheCurrentCutIsRewound) {
    TestSupport::LogCapture log;
    auto composition = Make();
    composition->Play("second");
    EXPECT_EQ(composition->currentCutName(), "second");
    EXPECT_EQ(composition->currentFrame(), 5.0f);
    Frame();
    // An unknown name does not stop playback or change the cut: two errors are logged and the
    // current cut goes back to its own start, frame 5.
    composition->Play("third");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "FindCut : third is not found."));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Rewind failed. third is not found."));
    EXPECT_EQ(composition->currentCutName(), "second");
    EXPECT_EQ(composition->currentFrame(), 5.0f);
}

TEST_F(AnimationTest, TheNameIsTheClassNameUnlessSetAndDisposeDropsTheInstance) {
    TestSupport::LogCapture log;
    auto composition = Make();
    EXPECT_EQ(composition->name(), "TestComposition");
    EXPECT_FALSE(composition->isInitialized());
    // AddCallback does not create the instance and throws while there is none.
    EXPECT_THROW(composition->AddCallback(3, [] {}), Engine::InvalidOperationException);
    // Unlike AddCallback, asking for the cut name initialises the component, as the next check
    // shows.
    EXPECT_EQ(composition->currentCutName(), "");
    EXPECT_TRUE(composition->isInitialized());
    composition->Dispose();
    EXPECT_TRUE(composition->IsDisposed());
    // With the instance gone, the component still answers and reports frame 0.
    EXPECT_EQ(composition->currentFrame(), 0.0f);
}

} // namespace
