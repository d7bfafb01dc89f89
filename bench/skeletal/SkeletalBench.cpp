// A battle's skeletons posed for one frame: 56 skeletal graphics of 24 bones
// each, every bone animated (translate, rotate and scale, five linear keys
// each) by a looping animation, updated by SkeletonGraphic::Update (advance,
// apply, world transforms) on one core, beside composing as many 2 × 3 bone
// matrices from their translation, rotation and scale and chaining each to
// its parent's (the least any posing must do), in the same iterations.
//
// BM_UpdateSkeletons reports "skeletons/matrices", the ratio of the update's
// processor time to the plain composition's; the goal is at most 3.
// BM_ComposeMatrices is the composition alone. BM_UpdateStillSkeletons
// updates 56 graphics built as the battle's unit models are: a root and a
// follower bone playing a looping animation without timelines, so time moves
// and loops complete while the pose never changes.

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/rx/Disposable.h"
#include "engine/skeletal/Skeleton.h"
#include "engine/skeletal/SkeletonGraphic.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr int kSkeletons = 56;
constexpr int kBones = 24;
constexpr float kFrame = 1.0f / 60.0f;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A tree of 24 bones (each the child of the one half its index), every one
// keyed in "Run".
std::string ModelText() {
    std::string bones = R"([{"name": "b0"})";
    std::string timelines;
    for (int i = 1; i < kBones; ++i) {
        bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string((i - 1) / 2) +
                 R"(", "x": 8, "rotation": )" + std::to_string(i * 7) + "}";
    }
    for (int i = 0; i < kBones; ++i) {
        std::string rotate, translate, scale;
        for (int k = 0; k < 5; ++k) {
            const std::string time = std::to_string(k * 0.25);
            const std::string comma = k ? ", " : "";
            rotate += comma + R"({"time": )" + time + R"(, "value": )" + std::to_string((k * 13 + i) % 40) + "}";
            translate += comma + R"({"time": )" + time + R"(, "x": )" + std::to_string(k % 3) + R"(, "y": 1})";
            scale += comma + R"({"time": )" + time + R"(, "x": 1.0)" + std::to_string(k) + R"(, "y": 1})";
        }
        timelines += std::string(i ? ", " : "") + R"("b)" + std::to_string(i) + R"(": {"rotate": [)" + rotate +
                     R"(], "translate": [)" + translate + R"(], "scale": [)" + scale + "]}";
    }
    return R"({"format": "quarn-skeleton", "version": 1, "width": 100, "height": 100, "bones": )" + bones + "]" +
           R"(, "animations": {"Run": {"duration": 1, "bones": {)" + timelines + "}}}}";
}

// A unit model as the battle's: a root, a follower, motions without keys.
constexpr const char* kStillModel = R"({
  "format": "quarn-skeleton", "version": 1, "width": 60, "height": 120,
  "bones": [{"name": "root"}, {"name": "ArrowExit", "parent": "root", "x": 30, "y": 60, "follower": true}],
  "animations": {"Run": {"duration": 1}}
})";

struct Battle {
    ManualClock clock;
    Runtime runtime{clock};
    std::vector<Handle<SkeletonGraphic>> graphics;
    std::vector<Handle<SkeletonGraphic>> still;
    int completions = 0;
    std::vector<Rx::Disposable> seen;

    Battle() {
        auto stillData = SkeletonData::Load(kStillModel, "still");
        auto stillAsset = std::make_shared<SkeletonDataAsset>(stillData, std::vector<std::shared_ptr<Sprite>>{});
        for (int i = 0; i < kSkeletons; ++i) {
            auto graphic = GameObject::Create("Unit")->AddComponent<SkeletonGraphic>();
            graphic->SetSkeletonDataAsset(stillAsset);
            auto entry = graphic->animationState()->SetAnimation(0, "Run", true);
            seen.push_back(entry->Complete().Subscribe([this] { ++completions; }));
            graphic->Update(static_cast<float>(i) * 0.017f);
            still.push_back(graphic);
        }
        auto data = SkeletonData::Load(ModelText(), "bench");
        auto asset = std::make_shared<SkeletonDataAsset>(data, std::vector<std::shared_ptr<Sprite>>{});
        for (int i = 0; i < kSkeletons; ++i) {
            auto graphic = GameObject::Create("Unit")->AddComponent<SkeletonGraphic>();
            graphic->SetSkeletonDataAsset(asset);
            graphic->animationState()->SetAnimation(0, "Run", true);
            // Spread over the loop, as units are.
            graphic->Update(static_cast<float>(i) * 0.017f);
            graphics.push_back(graphic);
        }
    }
    void Update() {
        for (const auto& graphic : graphics) {
            graphic->Update(kFrame);
        }
    }
    void UpdateStill() {
        for (const auto& graphic : still) {
            graphic->Update(kFrame);
        }
    }
};

// The same bones as plain numbers: local poses, parents, world matrices.
struct Matrices {
    std::vector<BonePose> poses;
    std::vector<int> parents;
    std::vector<Affine2> world;

    Matrices() {
        for (int s = 0; s < kSkeletons; ++s) {
            for (int i = 0; i < kBones; ++i) {
                poses.push_back({8.0f, 1.0f, static_cast<float>(i * 7 + s), 1.0f, 1.0f});
                parents.push_back(i == 0 ? -1 : s * kBones + (i - 1) / 2);
            }
        }
        world.resize(poses.size());
    }
    void Compose(float turn) {
        for (std::size_t i = 0; i < poses.size(); ++i) {
            const BonePose& p = poses[i];
            const Affine2 local = Affine2::Compose(p.x, p.y, p.rotation + turn, p.scaleX, p.scaleY);
            world[i] = parents[i] < 0 ? local : world[static_cast<std::size_t>(parents[i])] * local;
        }
        benchmark::DoNotOptimize(world.data());
        benchmark::ClobberMemory();
    }
};

Battle& TheBattle() {
    static Battle battle;
    return battle;
}

void BM_UpdateSkeletons(benchmark::State& state) {
    Battle& battle = TheBattle();
    Matrices matrices;
    double updates = 0.0;
    double compositions = 0.0;
    float turn = 0.0f;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        battle.Update();
        const double middle = ThreadSeconds();
        matrices.Compose(turn += 0.5f);
        const double end = ThreadSeconds();
        updates += middle - start;
        compositions += end - middle;
    }
    state.counters["skeletons/matrices"] = updates / compositions;
}
BENCHMARK(BM_UpdateSkeletons)->Unit(benchmark::kMicrosecond);

void BM_ComposeMatrices(benchmark::State& state) {
    Matrices matrices;
    float turn = 0.0f;
    for (auto _ : state) {
        matrices.Compose(turn += 0.5f);
    }
}
BENCHMARK(BM_ComposeMatrices)->Unit(benchmark::kMicrosecond);

void BM_UpdateStillSkeletons(benchmark::State& state) {
    Battle& battle = TheBattle();
    for (auto _ : state) {
        battle.UpdateStill();
    }
    benchmark::DoNotOptimize(battle.completions);
}
BENCHMARK(BM_UpdateStillSkeletons)->Unit(benchmark::kMicrosecond);

} // namespace
