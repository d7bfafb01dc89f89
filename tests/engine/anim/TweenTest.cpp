/*
 * Creates tweens and sequences on throwaway objects, advances frames of 1/16 s and checks the
 * values, the completion callbacks and the state after the end. A tween does not move in the first
 * frame after its creation, so n frames give n - 1 frames of movement, and the frame counts in the
 * tests rest on that. One table-driven test covers easing, loops, delay and stepwise sequences;
 * the others cover callback order, killing, destroyed targets, time scale and a change of runtime.
 * Many callbacks capture test locals by reference, so such a tween must not run on after its test.
 */
#include "AnimFixture.h"

#include "engine/anim/Tween.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <functional>
#include <string>
#include <vector>

namespace AnimTest {
namespace {

using Engine::Ease;
using Engine::Handle;
using Engine::LoopType;
using Engine::Transform;
using Engine::Tween;
using Engine::Vector3;
namespace Tweens = Engine::Tweens;

class TweenTest : public AnimFixture {
protected:
    // Hands out the transform alone; tests that clean up reach the object again through
    // gameObject().
    Handle<Transform> MakeTarget() { return Engine::GameObject::Create("Target")->transform(); }
};

// A point in time with a band for x. Where the value is exact, low and high are equal; the Back
// easings get a real band, so the test does not depend on their exact overshoot.
struct Sample {
    int frame; // frames after the one the tween was made in
    float low; // the target's x lies in low .. high
    float high;
};

struct TweenCase {
    const char* name;
    // Builds the tween on a target that the loop creates afresh for each case, so no case starts
    // from another's end position.
    std::function<Tween(const Handle<Transform>&)> make;
    std::vector<Sample> samples;
    int completeFrame; // the first frame after which the tween has completed
};

TEST_F(TweenTest, MovesAlongItsEasingLoopsAndDelay) {
    const auto moveX = [](float to, float seconds) {
        // Captures by value, because the returned function is called after moveX's own parameters
        // are gone.
        return [to, seconds](const Handle<Transform>& t) { return Tweens::LocalMove(t, Vector3{to, 0, 0}, seconds); };
    };
    const std::vector<TweenCase> cases = {
        {"OutBack overshoots, then lands exactly on its end",
         [&](const Handle<Transform>& t) { return moveX(1, 0.5f)(t).SetEase(Ease::OutBack); },
         {{5, 1.05f, 1.2f}, {8, 1.0f, 1.0f}},
         8},
        {"InBack dips below its start first",
         [&](const Handle<Transform>& t) { return moveX(1, 0.5f)(t).SetEase(Ease::InBack); },
         {{2, -0.12f, -0.01f}, {8, 1.0f, 1.0f}},
         8},
        {"a yoyo loop returns to its start",
         [&](const Handle<Transform>& t) {
             // Each of the two rounds takes 0.5 s, 8 frames. The second runs backwards: frame 12
             // is halfway home at 0.5 and frame 16 is back at 0.
             return moveX(1, 0.5f)(t).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
         },
         {{4, 0.5f, 0.5f}, {8, 1.0f, 1.0f}, {12, 0.5f, 0.5f}, {16, 0.0f, 0.0f}},
         16},
        {"a restart loop starts again from the start",
         [&](const Handle<Transform>& t) { return moveX(1, 0.5f)(t).SetEase(Ease::Linear).SetLoops(2); },
         {{4, 0.5f, 0.5f}, {8, 0.0f, 0.0f}, {12, 0.5f, 0.5f}, {16, 1.0f, 1.0f}},
         16},
        {"a delay shifts the start",
         [&](const Handle<Transform>& t) { return moveX(1, 0.5f)(t).SetEase(Ease::Linear).SetDelay(0.25f); },
         {{4, 0.0f, 0.0f}, {8, 0.5f, 0.5f}, {12, 1.0f, 1.0f}},
         12},
        {"a sequence runs its steps one after another",
         [&](const Handle<Transform>& t) {
             // Out in 4 frames, a wait of 4, back in 4. Both moves are created while x is 0, so
             // the second has to read its start value when its turn comes: a start taken at
             // creation would run from 0 to 0 and miss the 0.5 expected at frame 10.
             Engine::Sequence sequence;
             sequence.Append(moveX(1, 0.25f)(t).SetEase(Ease::Linear))
                 .AppendInterval(0.25f)
                 .Append(moveX(0, 0.25f)(t).SetEase(Ease::Linear));
             // The local Sequence goes out of scope here, and the steps must still run on behind
             // the returned Tween.
             return sequence;
         },
         {{2, 0.5f, 0.5f}, {4, 1.0f, 1.0f}, {8, 1.0f, 1.0f}, {10, 0.5f, 0.5f}, {12, 0.0f, 0.0f}},
         12},
        {"a zero duration lands at once",
         [&](const Handle<Transform>& t) { return moveX(3, 0.0f)(t); },
         {{1, 3.0f, 3.0f}},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = MakeTarget();
        int completions = 0;
        Tween tween = c.make(target).OnComplete([&] { ++completions; });
        Frame(); // the frame it was made in
        // Counts from after the creation frame. Without that extra frame a linear 0.5 s move would
        // read 0.375 at sample 4, not 0.5.
        int frame = 0;
        for (const Sample& sample : c.samples) {
            for (; frame < sample.frame; ++frame) {
                // Checked before each frame, the last one before completion included, so a
                // completion that comes a frame early fails here.
                EXPECT_EQ(completions, 0) << "frame " << frame;
                Frame();
            }
            const float x = target->localPosition().x;
            EXPECT_GE(x, sample.low) << "frame " << sample.frame;
            EXPECT_LE(x, sample.high) << "frame " << sample.frame;
        }
        EXPECT_EQ(tween.IsComplete(), frame >= c.completeFrame);
        // In each case the last sample is taken at completeFrame, so this adds 4 idle frames, in
        // which a second completion would show up.
        Frames(c.completeFrame - frame + 4);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tween.IsActive());
        Engine::Object::Destroy(target->gameObject());
        Frame();
    }
}

TEST_F(TweenTest, SequenceRunsStepsAndCallbacksInOrderAndCompletesOnce) {
    auto target = MakeTarget();
    std::vector<std::string> events;
    Engine::Sequence sequence;
    // The joined scale starts together with the move but takes half as long, so "scale" is
    // reported first. The callback waits for the longer of the two, and the shrink begins after
    // it.
    sequence.Append(Tweens::LocalMove(target, {1, 0, 0}, 0.25f).OnComplete([&] { events.push_back("move"); }))
        .Join(Tweens::Scale(target, 2.0f, 0.125f).OnComplete([&] { events.push_back("scale"); }))
        .AppendCallback([&] { events.push_back("callback"); })
        .Append(Tweens::ScaleY(target, 0.0f, 0.25f).OnComplete([&] { events.push_back("shrink"); }))
        .OnComplete([&] { events.push_back("done"); });
    Frames(30);
    EXPECT_EQ(events, (std::vector<std::string>{"scale", "move", "callback", "shrink", "done"}));
    // ScaleY changes y alone; x and z keep the 2 from the joined Scale.
    EXPECT_EQ(target->localScale(), (Vector3{2, 0, 2}));
    // A sequence that has run to its end takes no more steps. An empty Tween and the sequence
    // itself are refused as steps too.
    EXPECT_THROW(sequence.Append(Tweens::Scale(target, 1.0f, 0.1f)), Engine::InvalidOperationException);
    Engine::Sequence other;
    EXPECT_THROW(other.Append(Tween()), Engine::InvalidOperationException);
    EXPECT_THROW(other.Append(other), Engine::InvalidOperationException);
}

TEST_F(TweenTest, KillStopsWithOrWithoutCompleting) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "completing" : "not completing");
        auto target = MakeTarget();
        int completions = 0;
        Tween tween =
            Tweens::LocalMove(target, {8, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        Frames(5); // 4 frames of movement: x = 2
        tween.Kill(complete);
        // Read straight after Kill, before any further frame: completing has to write the end
        // value 8 at once, while a plain kill leaves 8 * 0.25 = 2.
        const float x = target->localPosition().x;
        Frames(20);
        EXPECT_EQ(x, complete ? 8.0f : 2.0f);
        EXPECT_EQ(target->localPosition().x, x);
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_FALSE(tween.IsActive());
        tween.Kill(true); // ended: nothing more
        EXPECT_EQ(completions, complete ? 1 : 0);
        Engine::Object::Destroy(target->gameObject());
        Frame();
    }
}

// The completion callbacks reach a listener owned by the target's object: had
// a tween outlived its target, AddressSanitizer would see the freed listener.
struct Listener : Engine::Component {
    // Points at a counter in the test, which outlives the component, so the count can still be
    // read after the object is destroyed.
    int* calls = nullptr;
    void Finished() { ++*calls; }
};

TEST_F(TweenTest, DestroyingTheTargetEndsTweenAndSequenceWithoutCallbacks) {
    auto dialog = Engine::GameObject::Create("Dialog");
    auto window = Engine::GameObject::Create("Window", dialog->transform());
    int calls = 0;
    Handle<Listener> listener = dialog->AddComponent<Listener>();
    listener->calls = &calls;
    Listener* raw = listener.Get();
    Tween tween = Tweens::Scale(window->transform(), 1.0f, 0.5f).OnComplete([raw] { raw->Finished(); });
    Engine::Sequence sequence;
    sequence.Append(Tweens::ScaleY(window->transform(), 0.0f, 0.5f)).OnComplete([raw] { raw->Finished(); });
    // This one drives no object of its own, only a getter and a setter; the listener passed last
    // ties its life to the dialog.
    Tween other =
        Tweens::Float([] { return 0.0f; }, [](float) {}, 1.0f, 0.5f, listener).OnComplete([raw] { raw->Finished(); });
    // The tweens last 8 frames, so they are still under way when the dialog goes. The 20 frames
    // that follow would have been enough to complete them.
    Frames(3);
    Engine::Object::Destroy(dialog);
    Frames(20);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(other.IsActive());
    // Ended is not completed: a lost target makes the tween inactive without marking it complete.
    EXPECT_FALSE(tween.IsComplete());
    tween.Kill(true); // the target is gone: no write, no callback
    EXPECT_EQ(calls, 0);

    // A step that destroys the target of the next one on the way to the end
    // ends the sequence there, without its completion.
    auto spare = Engine::GameObject::Create("Window");
    int completions = 0;
    Engine::Sequence finishing;
    finishing.AppendCallback([spare] { Engine::Object::Destroy(spare); })
        .Append(Tweens::ScaleY(spare->transform(), 0.0f, 0.5f))
        .OnComplete([&] { ++completions; });
    // Kill(true) works through the remaining steps at once: the callback destroys the object, and
    // the scale step then finds its target gone.
    finishing.Kill(true);
    EXPECT_EQ(completions, 0);
    // The object can still be read here, since no frame has passed since Destroy; its untouched
    // scale shows that the step wrote nothing.
    EXPECT_EQ(spare->transform()->localScale().y, 1.0f);
    EXPECT_FALSE(finishing.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
    auto target = MakeTarget();
    float value = 0.0f;
    // The returned Tween is dropped on purpose: a running tween needs nobody to hold it.
    Tweens::LocalMove(target, {1, 0, 0}, 0.25f).SetEase(Ease::Linear);
    Tweens::Float([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.25f)
        .SetEase(Ease::Linear)
        .SetUnscaledTime();
    Engine::Time::SetTimeScale(0.0f);
    Frames(5);
    EXPECT_EQ(target->localPosition().x, 0.0f);
    EXPECT_EQ(value, 1.0f);
    Engine::Time::SetTimeScale(1.0f);
    // Four frames are enough here, not five: the frame the move was made in already went by during
    // the pause.
    Frames(4);
    EXPECT_EQ(target->localPosition().x, 1.0f);
}

} // namespace
} // namespace AnimTest

namespace AnimTest {
namespace {

// The running tweens follow the runtime of the moment: one that was made on a
// runtime now gone does not keep a later runtime's tweens from running.
TEST(TweenRuntimeTest, TweensRunOnTheRuntimeThatIsLiveNow) {
    // Each round ends with its tween unfinished at 0.75, so the second round starts while the
    // first one's leftover belongs to a runtime that is gone.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Declared before the runtime that takes it, so it is destroyed after it.
        Engine::ManualClock clock;
        Engine::Runtime runtime(clock);
        auto target = Engine::GameObject::Create("Target")->transform();
        Engine::Tweens::LocalMove(target, {1, 0, 0}, 0.25f).SetEase(Engine::Ease::Linear);
        for (int frame = 0; frame < 4; ++frame) {
            clock.Advance(kFrame);
            runtime.Tick();
        }
        EXPECT_EQ(target->localPosition().x, 0.75f);
    }
}

} // namespace
} // namespace AnimTest
