// Reading a unit's skill rates, as the unit model and views do several times a
// frame: the rates are kept summed per effect type, so a read should cost the
// same however many effects the unit holds.

#include "src/Battle/Engine/Skill/SkillStatus.h"

#include "bench/support/CountingAllocator.h"
#include "tests/support/HeldEffect.h"

#include "engine/base/Guid.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using Quarn::Domain::Skill::Effect::EffectType;
namespace Fx = Quarn::Domain::Battle::Skill::Effect;

using TestSupport::HeldEffect;

// All thirteen rates of a unit holding range(0) effects of cycling kinds.
void BM_SkillStatusThirteenRates(benchmark::State& state) {
    AppBattle::SkillStatus status;
    for (int i = 0; i < state.range(0); ++i) {
        status.Add(std::make_shared<HeldEffect>(static_cast<EffectType>(1 + i % 18), 100 * (i + 1)));
    }
    const long before = BenchSupport::Allocations();
    for (auto _ : state) {
        float sum = status.AttackRate().Normalized() + status.AttackUpToMeleeRate().Normalized() +
                    status.AttackUpToRangedRate().Normalized() + status.DamageRate().Normalized() +
                    status.AntiDamageFromMeleeRate().Normalized() + status.AntiDamageFromRangedRate().Normalized() +
                    status.MaxHpUpRate().Normalized() + status.CriticalUpRate().Normalized() +
                    status.AntiKnockBackDistanceRate().Normalized() +
                    status.AntiKnockBackDamageFromRangedRate().Normalized() + status.MoveSpeedRate().Normalized() +
                    status.KnockBackHorizontalRate().Normalized() + status.AvoidanceRate().Normalized();
        benchmark::DoNotOptimize(sum);
    }
    const long allocations = BenchSupport::Allocations() - before;
    state.counters["allocs_per_read"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["effects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SkillStatusThirteenRates)->Arg(0)->Arg(4)->Arg(16);

} // namespace
