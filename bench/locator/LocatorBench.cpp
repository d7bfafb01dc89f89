// Lookups of the service locators: a service by its interface, a keyed service,
// and a locator from the provider's list.

#include "src/App/ServiceLocator/ServiceLocatorBase.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using ServiceLocator::Create;
using ServiceLocator::ServiceLocatorBase;
using ServiceLocator::ServiceLocatorProvider;

// Thirty distinct interfaces, about as many as the app-wide locator holds.
template <int N>
struct IService {
    virtual ~IService() = default;
    int value = N;
};

enum class UpdateType { BattleStart, BattleStartAnimationComplete };

class AppLocator : public ServiceLocatorBase<> {};
class TutorialLocator : public ServiceLocatorBase<> {};
class PurchasingLocator : public ServiceLocatorBase<> {};
class SceneLocator : public ServiceLocatorBase<> {};
class DialogLocator : public ServiceLocatorBase<> {};

template <int... N>
void RegisterAll(ServiceLocator::IServiceLocator& locator, std::integer_sequence<int, N...>) {
    (locator.Register<IService<N>>(std::make_shared<IService<N>>()), ...);
}

std::shared_ptr<AppLocator> MakeFilledLocator() {
    auto locator = Create<AppLocator>();
    RegisterAll(*locator, std::make_integer_sequence<int, 30>{});
    locator->Register<IService<100>>(UpdateType::BattleStart, std::make_shared<IService<100>>());
    locator->Register<IService<100>>(UpdateType::BattleStartAnimationComplete, std::make_shared<IService<100>>());
    return locator;
}

void BM_LocatorResolveByType(benchmark::State& state) {
    auto locator = MakeFilledLocator();
    for (auto _ : state) {
        benchmark::DoNotOptimize(locator->Resolve<IService<17>>());
    }
    locator->Dispose();
}
BENCHMARK(BM_LocatorResolveByType);

void BM_LocatorResolveByKey(benchmark::State& state) {
    auto locator = MakeFilledLocator();
    for (auto _ : state) {
        benchmark::DoNotOptimize(locator->Resolve<IService<100>>(UpdateType::BattleStartAnimationComplete));
    }
    locator->Dispose();
}
BENCHMARK(BM_LocatorResolveByKey);

// The provider's list as it stands in a scene: app-wide, tutorial and purchasing
// locators, the scene's own and a dialog's. Resolving the newest walks it all.
void BM_ProviderResolve(benchmark::State& state) {
    auto app = Create<AppLocator>();
    auto tutorial = Create<TutorialLocator>();
    auto purchasing = Create<PurchasingLocator>();
    auto scene = Create<SceneLocator>();
    auto dialog = Create<DialogLocator>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ServiceLocatorProvider::Resolve<AppLocator>());
        benchmark::DoNotOptimize(ServiceLocatorProvider::Resolve<DialogLocator>());
    }
    state.SetItemsProcessed(state.iterations() * 2);
    ServiceLocatorProvider::UnRegister<ServiceLocator::IServiceLocator>();
}
BENCHMARK(BM_ProviderResolve);

} // namespace
