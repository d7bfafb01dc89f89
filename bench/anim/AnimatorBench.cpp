// Animators playing a damage-number clip: 200 popups, each a rectangle with a
// child "Value" (a rectangle with an image) whose position, scale and alpha
// four curves key, in a looping state so that every frame writes a pose. One
// iteration is one frame of 1/60 s through the runtime.
//
// BM_AnimatorFrame keeps the tree as it is; BM_AnimatorFrameTreeChanging
// makes and deletes an unrelated object every frame (another tree changes
// shape, which the animators' bindings do not depend on);
// BM_AnimatorFramePopupsChanging renames an object inside every popup each
// frame, so that every animator looks its curves' objects up again each frame
// (the cost of a frame in which the popups' own trees changed shape);
// BM_AnimatorFrameStaggered plays the clip without looping and starts each
// popup again every 48 frames, a few popups each frame, as the battle's damage
// numbers go (every clip time is then read by several popups in turn).
//
// Counters: us_per_animator (wall time of a frame over the animators) and
// allocs_per_frame (heap allocations per frame after warm-up).

#include "bench/support/CountingAllocator.h"

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kPopups = 200;
constexpr double kFrame = 1.0 / 60.0;

// A popup's life in frames in the staggered case.
constexpr int kLife = 48;

std::shared_ptr<const Engine::AnimatorController> MakeController(bool loop) {
    auto clip = std::make_shared<Engine::AnimationClip>("Damage", 0.8f, loop);
    clip->AddCurve("Value", Engine::AnimatedProperty::AnchoredPositionY, {{0.0f, 0.0f}, {0.5f, 60.0f}});
    clip->AddCurve("Value", Engine::AnimatedProperty::LocalScaleX, {{0.0f, 1.4f}, {0.1f, 1.0f}});
    clip->AddCurve("Value", Engine::AnimatedProperty::LocalScaleY, {{0.0f, 1.4f}, {0.1f, 1.0f}});
    clip->AddCurve("Value", Engine::AnimatedProperty::ColorA, {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.8f, 0.0f}});
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddState("Damage", std::move(clip));
    return controller;
}

enum class Change { None, OtherTree, Popups, Staggered };

void RunFrames(benchmark::State& state, Change change) {
    Engine::ManualClock clock;
    Engine::Runtime runtime(clock);
    const auto controller = MakeController(change != Change::Staggered);
    auto canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
    std::vector<Engine::Handle<Engine::GameObject>> shadows;
    std::vector<Engine::Handle<Engine::Animator>> animators;
    for (int i = 0; i < kPopups; ++i) {
        auto popup = Engine::GameObject::Create<Engine::RectTransform>("Popup", canvas->transform());
        // Siblings before "Value", as a popup's outline and shadow would be.
        shadows.push_back(Engine::GameObject::Create<Engine::RectTransform>("Shadow", popup->transform()));
        auto value = Engine::GameObject::Create<Engine::RectTransform>("Value", popup->transform());
        value->AddComponent<Engine::Image>();
        auto animator = popup->AddComponent<Engine::Animator>();
        animator->SetRuntimeAnimatorController(controller);
        // Spread over the clip, so that the keys each reads differ.
        animator->Play("Damage", 0, static_cast<float>(i) / kPopups);
        animators.push_back(animator);
    }
    int frameCount = 0;
    const auto frame = [&] {
        if (change == Change::OtherTree) {
            Engine::Object::Destroy(Engine::GameObject::Create("Scratch"));
        } else if (change == Change::Popups) {
            for (auto& shadow : shadows) {
                shadow->SetName("Shadow");
            }
        } else if (change == Change::Staggered) {
            for (int i = frameCount % kLife; i < kPopups; i += kLife) {
                animators[static_cast<std::size_t>(i)]->Play("Damage", 0, 0.0f);
            }
        }
        ++frameCount;
        clock.Advance(kFrame);
        runtime.Tick();
    };
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    const long allocationsBefore = BenchSupport::Allocations();
    for (auto _ : state) {
        frame();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["us_per_animator"] =
        benchmark::Counter(frames * kPopups * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(BenchSupport::Allocations() - allocationsBefore) / frames;
}

void BM_AnimatorFrame(benchmark::State& state) { RunFrames(state, Change::None); }
void BM_AnimatorFrameTreeChanging(benchmark::State& state) { RunFrames(state, Change::OtherTree); }
void BM_AnimatorFramePopupsChanging(benchmark::State& state) { RunFrames(state, Change::Popups); }
void BM_AnimatorFrameStaggered(benchmark::State& state) { RunFrames(state, Change::Staggered); }

} // namespace

BENCHMARK(BM_AnimatorFrame)->UseRealTime();
BENCHMARK(BM_AnimatorFrameTreeChanging)->UseRealTime();
BENCHMARK(BM_AnimatorFramePopupsChanging)->UseRealTime();
BENCHMARK(BM_AnimatorFrameStaggered)->UseRealTime();
