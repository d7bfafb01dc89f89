// One melee hit of an enemy on an ally, as the lane works it out on contact:
// the pre-damage exchange, the damage calculator and the unit's damage, then the
// knock-back calculator and the unit's push. Reports the heap allocations made
// per hit; the second benchmark keeps one exchange for every hit, so that the
// calculators and the unit's rules state are counted alone.

#include "src/Battle/Engine/Damage/PreDamage.h"
#include "src/Battle/Engine/UnitData/BattleEnemyData.h"
#include "src/Battle/Engine/UnitData/BattleUnitData.h"
#include "src/Battle/Engine/Units/DamageCalculator.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"
#include "src/Battle/Engine/Units/KnockBackDamageCalculator.h"
#include "src/Battle/Engine/View/Chara/AbstractUnit.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/Unit/UnitDataFactory.h"

#include "bench/support/CountingAllocator.h"

#include "engine/base/Random.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

namespace {

namespace Usecase = Quarn::Domain::Usecase;
using AppBattle::IndividualUnitData;

void LoadRows(const char* table, const char* json) {
    App::IMasterTable* found = App::MasterTableRegistry::Find(table);
    if (!found || !found->LoadLocalData(json)) {
        std::cerr << "cannot load the " << table << " rows\n";
        std::abort();
    }
}

// An ally of 1,000,000 HP and attack 500 against an enemy of 300 HP and attack
// 51: every hit is parried, so the whole path runs, and the ally never falls.
struct Lane {
    Lane() {
        for (const auto& entry : App::MasterTableRegistry::Entries()) entry.Instance().DeleteData();
        LoadRows("Units", R"([{"Id": 1, "UnitId": 1, "Name": "A", "InitialRarity": 1, "UnitGroupId": 1,
                               "ImageName": "1", "IsShow": 1}])");
        LoadRows("UnitRarityStatuses", R"([{"Id": 1, "UnitId": 1, "Rarity": 1, "Cost": 3, "MaxHp": 1000000,
                                            "Attack": 500, "KnockBackResist": 1000000, "AttackRangeType": 1}])");
        LoadRows("UnitEnemies", R"([{"Id": 1, "UnitId": 50001, "UnitGroupId": 501, "Name": "E", "MaxHp": 300,
                                     "Attack": 51, "AttackRangeType": 1, "KnockBackAttack": 4,
                                     "ImageName": "5001"}])");
        auto allySheet = std::make_shared<AppBattle::BattleUnitData>(
            Quarn::Domain::Chara::UnitDataFactory::GetUnit(1, 1, 1, 1, false));
        const auto enemyRow = Quarn::Domain::MasterModel::UnitEnemies::Get(50001);
        auto enemySheet = std::make_shared<AppBattle::BattleEnemyData>(
            Quarn::Domain::Chara::UnitDataFactory::GetEnemyUnit(enemyRow, 1),
            AppBattle::BattleEnemyData::EnemyParameter{}, enemyRow);
        ally = std::make_shared<IndividualUnitData>(allySheet);
        enemy = std::make_shared<IndividualUnitData>(enemySheet);
        attacker = std::make_shared<Quarn::View::Chara::UnitAttacker>(Quarn::View::Chara::UnitAttacker::Kind::Short);
        attacker->SetData(enemySheet, enemy);
        // The ally's view listens to what its rules state publishes.
        damageSubscription =
            ally->OnDamage().Subscribe([this](const Usecase::DamageResult& r) { dealt += r.Damage(); });
        parrySubscription = ally->OnParry().Subscribe([this](const Rx::Unit&) { ++parries; });
    }
    ~Lane() {
        for (const auto& entry : App::MasterTableRegistry::Entries()) entry.Instance().DeleteData();
    }

    Usecase::PreDamageResult Exchange() const {
        return Usecase::PreDamageResult(AppBattle::MakePreDamageAttacker(enemy),
                                        AppBattle::MakePreDamageReceiver(ally));
    }

    void Hit(const Usecase::PreDamageResult& exchange) {
        attacker->PublishPreAttack();
        ally->Damage(AppBattle::Units::DamageCalculator(attacker, exchange));
        ally->KnockBackDamage(AppBattle::Units::KnockBackDamageCalculator(attacker, exchange));
        ally->SetHp(1000000);
    }

    Engine::Random::ScopedShared seeded{7};
    std::shared_ptr<IndividualUnitData> ally;
    std::shared_ptr<IndividualUnitData> enemy;
    std::shared_ptr<Quarn::View::Chara::UnitAttacker> attacker;
    Rx::Disposable damageSubscription;
    Rx::Disposable parrySubscription;
    long dealt = 0;
    long parries = 0;
};

void Report(benchmark::State& state, long allocations, const Lane& lane) {
    state.counters["allocs_per_hit"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    if (lane.parries != static_cast<long>(state.iterations())) state.SkipWithError("a hit was not parried");
}

// The exchange made anew on each contact, as the lane does.
void BM_MeleeHit(benchmark::State& state) {
    Lane lane;
    const long before = BenchSupport::Allocations();
    for (auto _ : state) lane.Hit(lane.Exchange());
    const long allocations = BenchSupport::Allocations() - before;
    Report(state, allocations, lane);
}
BENCHMARK(BM_MeleeHit);

// One exchange for every hit: the calculators, their results and the unit's
// damage and push only.
void BM_MeleeHitCalculatorsOnly(benchmark::State& state) {
    Lane lane;
    const auto exchange = lane.Exchange();
    const long before = BenchSupport::Allocations();
    for (auto _ : state) lane.Hit(exchange);
    const long allocations = BenchSupport::Allocations() - before;
    Report(state, allocations, lane);
}
BENCHMARK(BM_MeleeHitCalculatorsOnly);

} // namespace
