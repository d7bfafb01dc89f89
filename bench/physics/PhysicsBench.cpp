// One physics step of the battle's size: 56 unit boxes (28 allies on layer
// 13, 28 enemies on layer 14), 150 projectile boxes that move every step, and
// 20 overlapping pairs of opposite sides (10 melee contacts, 10 hits). The
// same layer never meets itself, as in the battle.
//
// In one run: the pair search with Box2D's dynamic tree, with a plain sweep
// and prune, and with an all-pairs test of the same boxes (goal: the broad
// phase at least 4 times faster than all pairs); and the engine's whole step
// (Physics2D::Simulate over the scene's colliders, the boxes placed from their
// transforms and the reports delivered).
//
// The engine's step also counts its heap allocations per step after a warm-up
// (allocs_per_step; none once its buffers have grown). A second engine step
// lays the boxes out as the battle does: units under shared parents, most of
// them moving in every step, with handlers told the reports.
//
// Beside them: the filtered sweep with the order carried over by index (as
// the engine's step used it), and the sweep a world keeps from step to step,
// its boxes written in place (KeptSweep, which the engine's step uses now).
// Medians of seven runs on the loaded machine (load average about 19): the
// filtered sweep 5.6 us, the kept sweep 4.2 us with every box written.
//
// Note: the engine keeps the sweep and prune (engine/physics/detail/
// BroadPhase.h), the faster by far. On a release build of a loaded 15-core
// machine (load average about 20), means of five runs: sweep and prune 3.4 us,
// Box2D's tree 18 us (with a margin of 8 px around each proxy; with Box2D's
// own tenth of a unit every drifting projectile is reinserted each step and
// the tree took 69 us), all pairs 35 us, so the sweep is about 10 times faster
// than all pairs and the tree only twice; the engine's whole step 15 us.

#include "bench/support/CountingAllocator.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/TriggerHandler2D.h"
#include "engine/physics/detail/BroadPhase.h"
#include "engine/physics/detail/OrientedBox.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

using Engine::Vector2;
using namespace Engine::Detail;

constexpr int kUnitsPerSide = 28;
constexpr int kProjectiles = 150;
constexpr int kMeleeContacts = 10;
constexpr int kHits = 10;

struct Body {
    Vector2 centre;
    Vector2 size;
    int layer;
    bool projectile;
};

// The lane: allies every 100 px, enemies between them (the first ten within
// reach of an ally), projectiles in a row above the units, ten of them on an
// enemy.
std::vector<Body> Lane() {
    std::vector<Body> bodies;
    for (int i = 0; i < kUnitsPerSide; ++i) {
        bodies.push_back({{100.0f * static_cast<float>(i), 0.0f}, {40, 100}, 13, false});
    }
    for (int i = 0; i < kUnitsPerSide; ++i) {
        const float dx = i < kMeleeContacts ? 30.0f : 50.0f;
        bodies.push_back({{100.0f * static_cast<float>(i) + dx, 0.0f}, {40, 100}, 14, false});
    }
    for (int k = 0; k < kProjectiles; ++k) {
        if (k < kHits) {
            const float enemyX = 100.0f * static_cast<float>(kMeleeContacts + k) + 50.0f;
            bodies.push_back({{enemyX, 0.0f}, {20, 10}, 13, true});
        } else {
            bodies.push_back({{21.0f * static_cast<float>(k), 150.0f}, {20, 10}, k % 2 == 0 ? 13 : 14, true});
        }
    }
    return bodies;
}

// The projectiles drift back and forth by up to 4 px.
float Drift(std::int64_t step) { return static_cast<float>(step % 8 < 4 ? step % 8 : 8 - step % 8); }

bool Meet(const Body& a, const Body& b) { return a.layer != b.layer; }

struct Boxes {
    std::vector<Body> bodies = Lane();
    std::vector<OrientedBox> boxes;
    std::vector<Bounds2D> bounds;

    void Place(std::int64_t step) {
        boxes.resize(bodies.size());
        bounds.resize(bodies.size());
        const float drift = Drift(step);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const Body& body = bodies[i];
            const Vector2 centre{body.centre.x + (body.projectile ? drift : 0.0f), body.centre.y};
            boxes[i] = {centre, {body.size.x * 0.5f, 0}, {0, body.size.y * 0.5f}};
            bounds[i] = boxes[i].Bounds();
        }
    }
    int Exact(const std::vector<std::pair<int, int>>& candidates) const {
        int overlaps = 0;
        for (const auto& [i, j] : candidates) {
            const auto a = static_cast<std::size_t>(i);
            const auto b = static_cast<std::size_t>(j);
            overlaps += Meet(bodies[a], bodies[b]) && Overlaps(boxes[a], boxes[b]) ? 1 : 0;
        }
        return overlaps;
    }
};

// Box2D's dynamic bounding-volume tree as a broad phase: each box has a
// proxy with bounds enlarged by a margin, reinserted only when its box leaves
// them (Box2D's own margin is a tenth of a metre, which the lane's pixels
// leave at once), and each box's query yields its candidates.
class TreeBroadPhase {
public:
    static constexpr float kMargin = 8.0f;

    int Add(const Bounds2D& bounds) {
        const Bounds2D fat = Fatten(bounds);
        const int proxy = m_tree.CreateProxy(ToTree(fat), nullptr);
        if (static_cast<std::size_t>(proxy) >= m_fat.size()) {
            m_fat.resize(static_cast<std::size_t>(proxy) + 1);
        }
        m_fat[static_cast<std::size_t>(proxy)] = fat;
        return proxy;
    }

    void Move(int proxy, const Bounds2D& bounds) {
        Bounds2D& fat = m_fat[static_cast<std::size_t>(proxy)];
        if (fat.min.x <= bounds.min.x && fat.min.y <= bounds.min.y && bounds.max.x <= fat.max.x &&
            bounds.max.y <= fat.max.y) {
            return;
        }
        fat = Fatten(bounds);
        m_tree.MoveProxy(proxy, ToTree(fat), b2Vec2(0.0f, 0.0f));
    }

    // Appends (i, j), i < j, for the items whose bounds may overlap: item i
    // has the proxy proxies[i] and the bounds bounds[i].
    void Pairs(const std::vector<int>& proxies, const std::vector<Bounds2D>& bounds,
               std::vector<std::pair<int, int>>& out) {
        int highest = -1;
        for (const int proxy : proxies) {
            highest = std::max(highest, proxy);
        }
        m_itemOfProxy.assign(static_cast<std::size_t>(highest + 1), -1);
        for (std::size_t i = 0; i < proxies.size(); ++i) {
            m_itemOfProxy[static_cast<std::size_t>(proxies[i])] = static_cast<int>(i);
        }
        Collector collector{&m_itemOfProxy, &out, 0};
        for (std::size_t i = 0; i < proxies.size(); ++i) {
            collector.item = static_cast<int>(i);
            m_tree.Query(&collector, ToTree(bounds[i]));
        }
    }

private:
    struct Collector {
        const std::vector<int>* itemOfProxy;
        std::vector<std::pair<int, int>>* out;
        int item;

        bool QueryCallback(int proxy) {
            const int other = (*itemOfProxy)[static_cast<std::size_t>(proxy)];
            if (other > item) {
                out->emplace_back(item, other);
            }
            return true;
        }
    };

    static Bounds2D Fatten(const Bounds2D& bounds) {
        const Vector2 margin{kMargin, kMargin};
        return {bounds.min - margin, bounds.max + margin};
    }
    static b2AABB ToTree(const Bounds2D& bounds) {
        b2AABB box;
        box.lowerBound.Set(bounds.min.x, bounds.min.y);
        box.upperBound.Set(bounds.max.x, bounds.max.y);
        return box;
    }

    b2DynamicTree m_tree;
    std::vector<Bounds2D> m_fat;
    std::vector<int> m_itemOfProxy;
};

void Report(benchmark::State& state, int overlaps) {
    state.counters["pairs"] = overlaps;
    state.counters["boxes"] = static_cast<double>(2 * kUnitsPerSide + kProjectiles);
}

// Steps the lane: each iteration places the boxes again, asks `find` for the
// candidate pairs and counts the overlapping ones among them.
template <class Find>
void StepPairs(benchmark::State& state, Boxes& lane, Find find) {
    std::vector<std::pair<int, int>> candidates;
    std::int64_t step = 0;
    int overlaps = 0;
    for (auto _ : state) {
        lane.Place(++step);
        candidates.clear();
        find(candidates);
        overlaps = lane.Exact(candidates);
        benchmark::DoNotOptimize(overlaps);
    }
    Report(state, overlaps);
}

void BM_PairsTree(benchmark::State& state) {
    Boxes lane;
    lane.Place(0);
    TreeBroadPhase tree;
    std::vector<int> proxies;
    for (const Bounds2D& b : lane.bounds) {
        proxies.push_back(tree.Add(b));
    }
    StepPairs(state, lane, [&](std::vector<std::pair<int, int>>& candidates) {
        for (std::size_t i = 0; i < proxies.size(); ++i) {
            tree.Move(proxies[i], lane.bounds[i]);
        }
        tree.Pairs(proxies, lane.bounds, candidates);
    });
}
BENCHMARK(BM_PairsTree);

void BM_PairsSweepAndPrune(benchmark::State& state) {
    Boxes lane;
    SweepBroadPhase sweep;
    StepPairs(state, lane, [&](std::vector<std::pair<int, int>>& candidates) { sweep.Pairs(lane.bounds, candidates); });
}
BENCHMARK(BM_PairsSweepAndPrune);

// The two sides as filters: each meets the other only, every box a trigger.
SweepBroadPhase::Filter FilterOf(const Body& body) {
    const int other = body.layer == 13 ? 14 : 13;
    return {1u << body.layer, 1u << other, true};
}

// The same boxes through the filtered sweep with the order carried over by
// each box's last index, as a world's step used it before it kept its boxes.
void BM_PairsFilteredSweep(benchmark::State& state) {
    Boxes lane;
    SweepBroadPhase sweep;
    std::vector<SweepBroadPhase::Filter> filters;
    std::vector<int> previous;
    for (std::size_t i = 0; i < lane.bodies.size(); ++i) {
        filters.push_back(FilterOf(lane.bodies[i]));
        previous.push_back(static_cast<int>(i));
    }
    StepPairs(state, lane, [&](std::vector<std::pair<int, int>>& candidates) {
        sweep.Pairs(lane.bounds, filters, previous, candidates);
    });
}
BENCHMARK(BM_PairsFilteredSweep);

// The same boxes through the sweep a world keeps, every box written in place
// in each step, as a step writes the boxes that moved.
void BM_PairsKeptSweep(benchmark::State& state) {
    Boxes lane;
    KeptSweep sweep;
    for (std::size_t i = 0; i < lane.bodies.size(); ++i) {
        sweep.Add();
        const SweepBroadPhase::Filter filter = FilterOf(lane.bodies[i]);
        sweep.SetFilter(static_cast<std::uint32_t>(i), lane.bodies[i].layer, filter.trigger, filter.meets);
    }
    StepPairs(state, lane, [&](std::vector<std::pair<int, int>>& candidates) {
        for (std::size_t i = 0; i < lane.bounds.size(); ++i) {
            sweep.Place(static_cast<std::uint32_t>(i), lane.bounds[i]);
        }
        sweep.Pairs(candidates);
    });
}
BENCHMARK(BM_PairsKeptSweep);

void BM_PairsAllPairs(benchmark::State& state) {
    Boxes lane;
    std::int64_t step = 0;
    int overlaps = 0;
    for (auto _ : state) {
        lane.Place(++step);
        overlaps = 0;
        const std::size_t count = lane.bodies.size();
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t j = i + 1; j < count; ++j) {
                overlaps += Meet(lane.bodies[i], lane.bodies[j]) && Overlaps(lane.boxes[i], lane.boxes[j]) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(overlaps);
    }
    Report(state, overlaps);
}
BENCHMARK(BM_PairsAllPairs);

void BM_EngineStep(benchmark::State& state) {
    Engine::ManualClock clock;
    Engine::Runtime runtime(clock);
    Engine::Physics2D::SetSimulationMode(Engine::SimulationMode2D::Script);
    Engine::Physics2D::IgnoreLayerCollision(13, 13);
    Engine::Physics2D::IgnoreLayerCollision(14, 14);
    std::vector<std::pair<Engine::Transform*, Vector2>> projectiles;
    for (const Body& body : Lane()) {
        auto object = Engine::GameObject::Create(body.projectile ? "Projectile" : "Unit");
        object->SetLayer(body.layer);
        object->GetTransform().SetLocalPosition(Engine::Vector3(body.centre));
        auto box = object->AddComponent<Engine::BoxCollider2D>();
        box->SetSize(body.size);
        box->SetIsTrigger(true);
        if (body.projectile) {
            projectiles.emplace_back(&object->GetTransform(), body.centre);
        }
    }
    std::int64_t step = 0;
    const auto oneStep = [&] {
        const float drift = Drift(++step);
        for (auto& [placement, start] : projectiles) {
            placement->SetLocalPosition({start.x + drift, start.y});
        }
        benchmark::DoNotOptimize(Engine::Physics2D::Simulate(0.02f));
    };
    for (int warm = 0; warm < 16; ++warm) {
        oneStep();
    }
    const long allocationsBefore = BenchSupport::Allocations();
    std::int64_t steps = 0;
    for (auto _ : state) {
        oneStep();
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(BenchSupport::Allocations() - allocationsBefore) / static_cast<double>(steps);
    state.counters["boxes"] = static_cast<double>(2 * kUnitsPerSide + kProjectiles);
}
BENCHMARK(BM_EngineStep);

// Counts the reports of its object's colliders, as a unit's handler would
// take them.
class Tally final : public Engine::Component, public Engine::TriggerHandler2D {
public:
    void OnTriggerEnter2D(Engine::Collider2D&) override { ++reports; }
    void OnTriggerStay2D(Engine::Collider2D&) override { ++reports; }
    void OnTriggerExit2D(Engine::Collider2D*) override { ++reports; }
    long reports = 0;
};

// The engine's step over a lane laid out as the battle's: 50 enemies crowded
// into the right half (mirrored, layer 14), 6 allies on the left (layer 13)
// and 10 of their projectiles flying right, all under the same three shared
// parents (the canvas offset, the lane, the row), every one of them walking
// or flying a little each step, so each box is placed again in every step.
// The front of each side meets the other's in a few places; each unit has a
// handler that is told its reports.
//
// Cold: as in the battle, where the rest of the frame runs between two steps,
// every step finds the colliders, objects and transforms out of the core's
// own caches: they are allocated among blocks of other sizes, and between
// steps the lane walks and then a buffer four times the size of the core's
// second-level cache is written over; only the step itself is timed.
void WalkingLane(benchmark::State& state, bool cold) {
    Engine::ManualClock clock;
    Engine::Runtime runtime(clock);
    Engine::Physics2D::SetSimulationMode(Engine::SimulationMode2D::Script);
    Engine::Physics2D::IgnoreLayerCollision(13, 13);
    Engine::Physics2D::IgnoreLayerCollision(14, 14);
    auto canvas = Engine::GameObject::Create("Canvas");
    canvas->GetTransform().SetLocalPosition({667, 375, 0});
    auto lane = Engine::GameObject::Create("Lane", canvas->transform());
    auto row = Engine::GameObject::Create("Row", lane->transform());
    row->GetTransform().SetLocalPosition({-667, -375, 0});
    struct Walker {
        Engine::Transform* placement;
        float x;
        float speed;
    };
    std::vector<Walker> walkers;
    std::vector<Engine::Handle<Tally>> tallies;
    std::mt19937 random(3);
    std::uniform_int_distribution<std::size_t> fillerSize(64, 2048);
    std::vector<std::unique_ptr<char[]>> fillers; // between the lane's blocks, when cold
    const auto fill = [&] {
        if (cold) {
            fillers.push_back(std::make_unique<char[]>(fillerSize(random)));
        }
    };
    const auto add = [&](const char* name, int layer, float x, float y, Vector2 size, float scaleX, float speed) {
        fill();
        auto object = Engine::GameObject::Create(name, row->transform());
        fill();
        object->SetLayer(layer);
        object->GetTransform().SetLocalPosition({x, y, 0});
        object->GetTransform().SetLocalScale({scaleX, 1, 1});
        tallies.push_back(object->AddComponent<Tally>());
        fill();
        auto box = object->AddComponent<Engine::BoxCollider2D>();
        box->SetIsTrigger(true);
        box->SetSize(size);
        box->SetOffset({0, size.y * 0.5f});
        walkers.push_back({&object->GetTransform(), x, speed});
    };
    for (int i = 0; i < 50; ++i) {
        add("Enemy", 14, 700.0f + 9.0f * static_cast<float>(i), 100.0f + static_cast<float>(i % 5), {60, 120}, -1,
            -0.25f);
    }
    for (int i = 0; i < 6; ++i) {
        add("Ally", 13, 640.0f - 40.0f * static_cast<float>(i), 100.0f, {80, 120}, 1, 0.25f);
    }
    for (int i = 0; i < 10; ++i) {
        add("Projectile", 13, 400.0f + 35.0f * static_cast<float>(i), 160.0f, {20, 10}, 1, 3.0f);
    }
    std::vector<char> elsewhere(cold ? std::size_t{4} << 20 : 0); // 4 x 512 KiB
    std::int64_t step = 0;
    const auto walk = [&] {
        // Back and forth over 64 steps, so the lane stays as it is laid out.
        const float sway = static_cast<float>(step % 64 < 32 ? step % 64 : 64 - step % 64);
        ++step;
        for (const Walker& walker : walkers) {
            walker.placement->SetLocalPosition(
                {walker.x + walker.speed * sway, walker.placement->localPosition().y, 0});
        }
        for (std::size_t at = 0; at < elsewhere.size(); at += 64) {
            elsewhere[at] = static_cast<char>(elsewhere[at] + 1);
        }
        benchmark::ClobberMemory();
    };
    const auto oneStep = [&] {
        walk();
        benchmark::DoNotOptimize(Engine::Physics2D::Simulate(1.0f / 60));
    };
    for (int warm = 0; warm < 64; ++warm) {
        oneStep();
    }
    const long allocationsBefore = BenchSupport::Allocations();
    long reportsBefore = 0;
    for (const auto& tally : tallies) {
        reportsBefore += tally->reports;
    }
    std::int64_t steps = 0;
    for (auto _ : state) {
        if (cold) {
            walk();
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(Engine::Physics2D::Simulate(1.0f / 60));
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        } else {
            oneStep();
        }
        ++steps;
    }
    long reports = -reportsBefore;
    for (const auto& tally : tallies) {
        reports += tally->reports;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(BenchSupport::Allocations() - allocationsBefore) / static_cast<double>(steps);
    state.counters["reports_per_step"] = static_cast<double>(reports) / static_cast<double>(steps);
    state.counters["boxes"] = static_cast<double>(walkers.size());
}
void BM_EngineStepWalkingLane(benchmark::State& state) { WalkingLane(state, false); }
BENCHMARK(BM_EngineStepWalkingLane);

void BM_EngineStepWalkingLaneCold(benchmark::State& state) { WalkingLane(state, true); }
BENCHMARK(BM_EngineStepWalkingLaneCold)->UseManualTime()->Iterations(4000);

} // namespace
