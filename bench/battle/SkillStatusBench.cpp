// Reading a unit's skill rates, as the unit model and views do several times a
// frame: the rates are kept summed per effect type, so a read should cost the
// same however many effects the unit holds.

#include "src/Battle/Engine/Skill/SkillStatus.h"

#include "bench/support/CountingAllocator.h"

#include "engine/base/Guid.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using Quarn::Domain::Skill::Effect::EffectType;
namespace Fx = Quarn::Domain::Battle::Skill::Effect;

class HeldEffect final : public Fx::IEffect {
public:
    HeldEffect(EffectType type, std::int32_t value) : m_type(type), m_value(value), m_guid(Engine::NewGuid()) {}
    std::shared_ptr<AppBattle::IndividualUnitData> Individual() const override { return nullptr; }
    const std::string& ImageName() const override { return m_image; }
    Quarn::Domain::Battle::Skill::VisualColor VisualColor() const override {
        return Quarn::Domain::Battle::Skill::VisualColor::Red;
    }
    EffectType Type() const override { return m_type; }
    std::int32_t EffectValue() const override { return m_value; }
    Quarn::Domain::Skill::Effect::ConditionType ConditionType() const override {
        return Quarn::Domain::Skill::Effect::ConditionType::None;
    }
    PartRate ConditionValue() const override { return PartRate::Zero(); }
    Quarn::Domain::Skill::Effect::EndType EndType() const override {
        return Quarn::Domain::Skill::Effect::EndType::None;
    }
    std::int32_t EndValue() const override { return 0; }
    Engine::Guid Guid() const override { return m_guid; }
    Rx::Observable<std::shared_ptr<AppBattle::IndividualUnitData>> OnAffected() const override { return {}; }
    void Terminate() override {}
    void Revoke() override {}

private:
    EffectType m_type;
    std::int32_t m_value;
    Engine::Guid m_guid;
    std::string m_image;
};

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
