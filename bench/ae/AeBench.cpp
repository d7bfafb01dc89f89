// The After Effects player at work: fifty victory animations playing with
// their nested effects, each engine frame a step of the runtime; beside it the
// same runtime with the fifty paused while the same curves' values, worked out
// before the run, are written straight to the same targets; and the fifty
// paused alone, which have nothing to write.

#include "src/Common/Ae2Velde/Composition.h"
#include "src/Common/Ae2Velde/CompositionTemplates.h"
#include "src/Common/Ae2Velde/QuarnBattleEndWin.h"
#include "src/Common/AfterEffectsToVelde/AfterEffectsResource.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Builds one scene of victory animations and times its engine frames under three loads. Scene owns
// the clock, the runtime and the animation handles, and its Frame advances the manual clock by one
// fixed step before ticking, so animation time does not depend on how long a frame takes. For the
// direct case, Collect walks the curve tables before the timed loop and stores one value per
// engine frame, which WriteFrame then applies by frame index. Each benchmark builds a Scene of its
// own, so no playing or paused state passes between them.
constexpr int kCount = 50;
constexpr double kFrameSeconds = 1.0 / 60.0;

using Ae2Velde::Composition;
using Ae2Velde::CompositionTable;
using Ae2Velde::LayerKind;
using Ae2Velde::Property;
using AfterEffectsToVelde::AfterEffectsCurveSet;

// The clock is declared before the runtime that is constructed on it, so it is also destroyed
// after it.
struct Scene {
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    std::vector<Engine::Handle<Ae2Velde::QuarnBattleEndWin>> wins;

    // Templates are registered before the lookup by path. The single frame lets the runtime step
    // the new objects once before Restart puts them all back at their first frame.
    Scene() : runtime(std::make_unique<Engine::Runtime>(clock)) {
        Ae2Velde::CompositionTemplates::Register();
        auto canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas")->AddComponent<Engine::Canvas>();
        const auto victory = Engine::Templates::Find("Templates/Ae2Velde/QuarnBattleEndWin");
        for (int i = 0; i < kCount; ++i) {
            wins.push_back(
                Engine::Instantiate(victory, canvas->transform())->GetComponent<Ae2Velde::QuarnBattleEndWin>());
        }
        Frame();
        Restart();
    }
    void Frame() {
        clock.Advance(kFrameSeconds);
        runtime->Tick();
    }
    void Restart() {
        for (auto& win : wins) {
            win->SetFirstFrame();
            win->Play();
        }
    }
    void Pause() {
        for (auto& win : wins) {
            win->Pause();
        }
    }
    // The first animation stands for all: they are started together and advance on one clock.
    bool Playing() const { return wins.front()->isPlaying(); }
};

// One animated property of one layer, with the value the player writes at
// every engine frame of the parent's cut (a nested composition's on its own
// clock, from the frame its parent shows it until it is hidden or its own cut
// is over), ready to be written.
struct DirectWrite {
    Property property;
    Engine::Handle<Engine::Graphic> graphic;
    Engine::Handle<Engine::CanvasRenderer> renderer;
    Engine::Handle<Engine::Transform> transform;
    Engine::Handle<Engine::RectTransform> rect;
    Engine::Handle<Engine::GameObject> nested;
    // Indexed by engine frame, as are the value lists below. Of those three, the property's type
    // decides the one that is filled; the other two stay empty.
    std::vector<char> written;
    std::vector<Engine::Vector2> vectors;
    std::vector<float> floats;
    std::vector<char> bools;
};

// `start`, `end`: the engine frames (of the top composition) from which the
// composition is shown and up to which it stays shown.
void Collect(Composition& composition, int frames, int start, int end, std::vector<DirectWrite>& writes) {
    const CompositionTable& table = composition.table();
    const auto resource = composition.GetResource();
    const float ownEnd = static_cast<float>(table.cutLength);
    for (const auto& curve : table.curves) {
        const auto& layer = table.layers[static_cast<std::size_t>(curve.layer)];
        DirectWrite write{curve.property, {}, {}, {}, {}, {}, {}, {}, {}, {}};
        if (layer.kind == LayerKind::Image) {
            write.graphic = composition.GetImageLayer(layer.name);
            write.renderer = write.graphic->canvasRenderer();
            write.transform = write.graphic->transform();
        } else {
            auto nested = composition.GetNestedLayer(layer.name);
            write.nested = nested->gameObject();
            write.transform = nested->transform();
            if (curve.property == Property::Visibility) {
                // Gives the first engine frame at or after a composition frame. If the composition
                // ran at 30 frames a second, its frame 5 would fall on engine frame start + 10.
                const auto toEngine = [&](int frame) {
                    return start + static_cast<int>(std::ceil(frame / (kFrameSeconds * Composition::kFrameRate)));
                };
                // The second time is added to the first, so it counts from the moment of showing.
                // The minimum keeps a nested composition from outlasting its parent.
                Collect(*Engine::HandleCast<Composition>(nested), frames, toEngine(curve.times[0]),
                        std::min(end, toEngine(curve.times[0] + curve.times[1])), writes);
            }
        }
        write.rect = Engine::HandleCast<Engine::RectTransform>(write.transform);
        const std::string name = table.CurveName(curve);
        for (int f = 0; f < frames; ++f) {
            // The reverse of `toEngine`: composition time counted from this composition's own
            // start, negative before it is shown.
            const float t = static_cast<float>((f - start) * kFrameSeconds * Composition::kFrameRate);
            // `end` is exclusive, while the composition's last frame is still written. Values are
            // sampled below even for frames marked 0, so that index f means the same frame in
            // every list.
            write.written.push_back(f >= start && f < end && t <= ownEnd ? 1 : 0);
            switch (curve.property) {
            case Property::Position:
            case Property::Scale: {
                Engine::Vector2 v;
                resource->GetVector2(v, resource->FindIndex(AfterEffectsCurveSet::ValueType::Vector2, name), t);
                write.vectors.push_back(v);
                break;
            }
            case Property::UniformScale:
            case Property::Rotation:
            case Property::Opacity:
                write.floats.push_back(
                    resource->GetFloat(resource->FindIndex(AfterEffectsCurveSet::ValueType::Float, name), t));
                break;
            case Property::Visibility:
                write.bools.push_back(
                    resource->GetBool(resource->FindIndex(AfterEffectsCurveSet::ValueType::Bool, name), t) ? 1 : 0);
                break;
            }
        }
        writes.push_back(std::move(write));
    }
}

// `f` must be below the frame count given to Collect, since the lists are indexed unchecked.
void WriteFrame(const std::vector<DirectWrite>& writes, std::size_t f) {
    for (const DirectWrite& w : writes) {
        if (!w.written[f]) {
            continue;
        }
        switch (w.property) {
        case Property::Position:
            // The curve's y is negated for the rectangle, so a sampled (10, 20) is written as (10,
            // -20).
            w.rect->SetAnchoredPosition({w.vectors[f].x, -w.vectors[f].y});
            break;
        case Property::Scale:
            w.transform->SetLocalScale({w.vectors[f].x, w.vectors[f].y, 1.0f});
            break;
        case Property::UniformScale:
            w.transform->SetLocalScale({w.floats[f], w.floats[f], 1.0f});
            break;
        case Property::Rotation:
            // The sign flips here as it does for y: mirroring one axis reverses the direction of
            // turning.
            w.transform->SetLocalEulerAngles({0.0f, 0.0f, -w.floats[f]});
            break;
        case Property::Opacity:
            w.renderer->SetAlpha(w.floats[f]);
            break;
        case Property::Visibility:
            // A set graphic marks an image layer, which is switched by its component. A nested
            // layer is switched by its whole object, and only when the state differs.
            if (w.graphic) {
                w.graphic->SetEnabled(w.bools[f] != 0);
            } else if (w.nested->ActiveSelf() != (w.bools[f] != 0)) {
                w.nested->SetActive(w.bools[f] != 0);
            }
            break;
        }
    }
}

void BM_FiftyVictoriesPlaying(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        // When the animations have run out they are started again off the clock, so the timed part
        // holds frames of playing animations.
        if (!scene.Playing()) {
            state.PauseTiming();
            scene.Restart();
            state.ResumeTiming();
        }
        scene.Frame();
    }
}
BENCHMARK(BM_FiftyVictoriesPlaying)->Unit(benchmark::kMicrosecond);

void BM_FiftyVictoriesWrittenStraight(benchmark::State& state) {
    Scene scene;
    scene.Pause();
    // Converts a length of 93 composition frames into engine frames, rounded up so that the last
    // partial frame is covered.
    const int frames = static_cast<int>(std::ceil(93 / Composition::kFrameRate / kFrameSeconds));
    std::vector<DirectWrite> writes;
    for (auto& win : scene.wins) {
        Collect(*win, frames, 0, frames, writes);
        // Shown by the writes, the nested compositions must not play themselves.
        for (const auto& layer : win->table().layers) {
            if (layer.kind == LayerKind::Nested) {
                win->GetNestedLayer(layer.name)->SetEnabled(false);
            }
        }
    }
    std::size_t f = 0;
    for (auto _ : state) {
        // Written before the tick, so the runtime's step in the same iteration already sees the
        // new values.
        WriteFrame(writes, f);
        scene.Frame();
        // Wraps to the first frame, so the precomputed run repeats for as many iterations as the
        // benchmark asks.
        f = (f + 1) % static_cast<std::size_t>(frames);
    }
}
BENCHMARK(BM_FiftyVictoriesWrittenStraight)->Unit(benchmark::kMicrosecond);

void BM_FiftyVictoriesPaused(benchmark::State& state) {
    Scene scene;
    // Thirty frames are half a second, so the pause catches the animations under way instead of at
    // their first frame.
    for (int i = 0; i < 30; ++i) {
        scene.Frame();
    }
    scene.Pause();
    for (auto& win : scene.wins) {
        for (const auto& layer : win->table().layers) {
            // Nested compositions run on their own clocks, so they are paused one by one besides
            // their parent.
            if (layer.kind == LayerKind::Nested) {
                win->GetNestedLayer(layer.name)->Pause();
            }
        }
    }
    for (auto _ : state) {
        scene.Frame();
    }
}
BENCHMARK(BM_FiftyVictoriesPaused)->Unit(benchmark::kMicrosecond);

} // namespace
