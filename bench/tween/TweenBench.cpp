// Member tweens through the member registry against position tweens written
// straight to transforms. One MyTween plays 1,000 member entries (a Vector3
// field of 1,000 plain objects, looked up by name), another 1,000 position
// entries on 1,000 game objects; BM_MemberOverPosition steps both sides' entries
// at the same fraction in each iteration and reports the ratio of their times
// ("member/position", goal 2 or below).

#include "src/Common/Tween/MyTween.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Members.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kEntries = 1000;

struct Drifter {
    Engine::Vector3 offset;
};

void BM_MemberOverPosition(benchmark::State& state) {
    Engine::ManualClock clock;
    Engine::Runtime runtime(clock);
    Engine::MemberRegistry::AddField("offset", &Drifter::offset);

    std::vector<Drifter> drifters(kEntries);
    auto memberTween = MyTween::Add(Engine::GameObject::Create("members"), 1.0f, 0.0f, MyTween::Loop::ONCE);
    for (Drifter& drifter : drifters) {
        memberTween->Tween(drifter, "offset", Engine::Vector3{10.0f, 20.0f, 30.0f});
    }
    auto positionTween = MyTween::Add(Engine::GameObject::Create("positions"), 1.0f, 0.0f, MyTween::Loop::ONCE);
    for (int index = 0; index < kEntries; ++index) {
        auto object = Engine::GameObject::Create("moved");
        auto info = std::make_unique<TweenInfoMove>();
        info->ownerT = object->transform();
        info->ev3 = Engine::Vector3{10.0f, 20.0f, 30.0f};
        info->easing = &MyTween::EaseLiner;
        positionTween->Tween(std::move(info));
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration memberTime{};
    Clock::duration positionTime{};
    float v = 0.0f;
    for (auto _ : state) {
        v = v >= 1.0f ? 0.0f : v + 0.001f;
        const auto start = Clock::now();
        for (auto& info : memberTween->infos) {
            info->Update(v);
        }
        const auto middle = Clock::now();
        for (auto& info : positionTween->infos) {
            info->Update(v);
        }
        const auto end = Clock::now();
        memberTime += middle - start;
        positionTime += end - middle;
        benchmark::DoNotOptimize(drifters.data());
    }
    state.counters["member/position"] =
        static_cast<double>(memberTime.count()) / static_cast<double>(std::max<Clock::rep>(positionTime.count(), 1));
    state.SetItemsProcessed(state.iterations() * 2 * kEntries);
}
BENCHMARK(BM_MemberOverPosition);

} // namespace
