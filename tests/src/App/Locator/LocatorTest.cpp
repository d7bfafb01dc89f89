/*
 * Checks the app-wide locator from installation to disposal, then the start-up step and the event
 * bus. The tests install, fetch the shared locator back through ServiceLocatorProvider and resolve
 * services by interface, so they see what a caller elsewhere in the app would get. The installed
 * locator is process-wide: a second install keeps the first until Dispose unlists it. The bus
 * tests build their own EventBus and need no locator. The log switch is process-wide too, so the
 * tests that change it save its state first and put it back.
 */
#include "tests/src/App/Locator/FrameFixture.h"

#include "src/App/Comeback/ComebackChecker.h"
#include "src/App/Common/DebugLog/DebugLogEnableSwitcher.h"
#include "src/App/Locator/EventBus.h"
#include "src/App/Locator/IEventObservable.h"
#include "src/App/Locator/IEventObserver.h"
#include "src/App/Locator/Locator.h"
#include "src/App/Locator/Startup.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/Common/Modal/IClearable.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/IObservable.h"
#include "src/Common/Modal/ModalSystem.h"
#include "src/Common/ModalCanvas/IModalCanvasLayer.h"
#include "src/Data/Badge/Usecase/IUpdateBadgeUseCase.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using ServiceLocator::ServiceLocatorProvider;

class AppLocator : public AppLocatorTest::FrameFixture {};

// Looks the locator up anew on each call, so a result of null means that none is listed at that
// moment, as after Dispose.
std::shared_ptr<App::Locator> Live() { return ServiceLocatorProvider::Resolve<App::Locator>(); }

// Registered only by a test, never by Install, so finding it again proves that the registrations
// of the first locator survived.
struct Probe {};

TEST_F(AppLocator, InstallRegistersTheEventBusUnderBothSides) {
    App::Locator::Install();
    const auto locator = Live();
    ASSERT_NE(locator, nullptr);
    const auto observable = locator->Resolve<App::IEventObservable>();
    const auto observer = locator->Resolve<App::IEventObserver>();
    ASSERT_NE(observable, nullptr);
    ASSERT_NE(observer, nullptr);
    // One bus: what is raised on the observer side is heard on the observable side.
    EXPECT_EQ(dynamic_cast<App::EventBus*>(observable.get()), dynamic_cast<App::EventBus*>(observer.get()));
    // Two failed casts would also compare equal, as null to null, so a real signal is sent from
    // one side to the other as well.
    int heard = 0;
    auto subscription = observable->OnCompleteLoadData().Subscribe([&](Rx::Unit) { ++heard; });
    observer->CompleteLoadDataSubject().OnNext();
    EXPECT_EQ(heard, 1);
}

TEST_F(AppLocator, InstallRegistersTheDialogServicesAndTheBadgeUpdater) {
    App::Locator::Install();
    const auto locator = Live();
    ASSERT_NE(locator, nullptr);
    EXPECT_NE(locator->Resolve<Quarn::Common::ModalCanvas::IModalCanvasLayer>(), nullptr);
    // One modal system under its three interfaces.
    const auto system =
        dynamic_cast<Quarn::Common::Modal::ModalSystem*>(locator->Resolve<Quarn::Common::Modal::IModalSystem>().get());
    // Must hold before the comparisons below, which would otherwise pass with null on both sides.
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(
        dynamic_cast<Quarn::Common::Modal::ModalSystem*>(locator->Resolve<Quarn::Common::Modal::IClearable>().get()),
        system);
    EXPECT_EQ(
        dynamic_cast<Quarn::Common::Modal::ModalSystem*>(locator->Resolve<Quarn::Common::Modal::IObservable>().get()),
        system);
    EXPECT_FALSE(system->Any());
    EXPECT_NE(locator->Resolve<Quarn::Domain::Badge::Usecase::IUpdateBadgeUseCase>(), nullptr);
    EXPECT_NE(dynamic_cast<Quarn::Application::ComebackChecker*>(
                  locator->Resolve<Quarn::Application::IComebackChecker>().get()),
              nullptr);
}

TEST_F(AppLocator, InstallTwiceLeavesTheFirstLocatorAndItsServicesUntouched) {
    App::Locator::Install();
    const auto first = Live();
    const auto bus = first->Resolve<App::IEventObservable>();
    first->Register<Probe>(std::make_shared<Probe>());

    // The second Install must neither throw nor replace anything: the same locator, the same bus
    // and the extra Probe are all still there.
    EXPECT_NO_THROW(App::Locator::Install());
    EXPECT_EQ(Live(), first);
    EXPECT_EQ(first->Resolve<App::IEventObservable>(), bus);
    EXPECT_NE(first->Resolve<Probe>(), nullptr);

    // Only one app-wide locator is listed: once it is disposed, none is left.
    first->Dispose();
    EXPECT_EQ(Live(), nullptr);
}

TEST_F(AppLocator, DisposeUnlistsAndEmptiesItAndAnotherInstallStartsAfresh) {
    App::Locator::Install();
    const auto first = Live();
    const auto bus = first->Resolve<App::IEventObservable>();

    first->Dispose();
    EXPECT_EQ(Live(), nullptr);
    // The shared pointer keeps the disposed locator alive, so it can still be asked, but its
    // registrations are gone and the lookup throws instead of returning null.
    EXPECT_THROW(first->Resolve<App::IEventObservable>(), Engine::KeyNotFoundException);
    EXPECT_NO_THROW(first->Dispose());

    App::Locator::Install();
    const auto second = Live();
    ASSERT_NE(second, nullptr);
    // The old locator and bus are still held here, so their addresses cannot be reused and a
    // different pointer really means a new object.
    EXPECT_NE(second, first);
    EXPECT_NE(second->Resolve<App::IEventObservable>(), bus);
}

// Resolves the bus's two sides from the app-wide locator when it wakes.
class WakingResolver : public Engine::Component {
public:
    // Static because the scene's builder creates the component and the test holds no handle to it.
    // One entry is added per Awake, so the list also shows how often it ran.
    static inline std::vector<bool> resolved;

protected:
    void Awake() override {
        const auto locator = ServiceLocatorProvider::Resolve<App::Locator>();
        // The null check comes first, so a missing locator is recorded as false instead of being
        // dereferenced.
        resolved.push_back(locator && locator->Resolve<App::IEventObservable>() &&
                           locator->Resolve<App::IEventObserver>());
    }
};

TEST_F(AppLocator, StartUpServesComponentsThatWakeInTheFirstScene) {
    WakingResolver::resolved.clear();
    const bool logWasOn = Engine::Log::Enabled();
    // Starts from the opposite of the build's flag, so the check after start-up passes only if
    // start-up really set the logger.
    Engine::Log::SetEnabled(!Quarn::Application::Common::DebugLogEnableSwitcher::IsLogEnable);

    App::Startup::RunBeforeFirstScene();
    EXPECT_EQ(Engine::Log::Enabled(), Quarn::Application::Common::DebugLogEnableSwitcher::IsLogEnable);
    Engine::Log::SetEnabled(logWasOn);

    AddScene("Title", [] { Engine::GameObject::Create("TitleSceneManager")->AddComponent<WakingResolver>(); });
    LoadScene("Title");
    // Exactly one true: the component woke once, and both sides of the bus were already there.
    EXPECT_EQ(WakingResolver::resolved, std::vector<bool>{true});
}

TEST(DebugLogEnableSwitcher, SetsTheLoggerToTheBuildsFlagWhateverItWas) {
    const bool logWasOn = Engine::Log::Enabled();
    // One of the two starting states is the opposite of the flag, so at least one pass needs a
    // real change.
    for (const bool before : {false, true}) {
        Engine::Log::SetEnabled(before);
        Quarn::Application::Common::DebugLogEnableSwitcher::Initialize();
        EXPECT_EQ(Engine::Log::Enabled(), Quarn::Application::Common::DebugLogEnableSwitcher::IsLogEnable) << before;
    }
    Engine::Log::SetEnabled(logWasOn);
}

TEST(AppEventBus, ALateListenerHearsOnlyLaterSignals) {
    App::EventBus bus;
    std::vector<int> heard;
    auto early = bus.OnCompleteLoadData().Subscribe([&](Rx::Unit) { heard.push_back(1); });
    bus.CompleteLoadDataSubject().OnNext();

    auto late = bus.OnCompleteLoadData().Subscribe([&](Rx::Unit) { heard.push_back(2); });
    EXPECT_EQ(heard, std::vector<int>{1});

    // The second signal reaches both listeners in the order they subscribed, adding 1 and then 2
    // to the 1 already there; the first signal is not replayed to the late one.
    bus.CompleteLoadDataSubject().OnNext();
    EXPECT_EQ(heard, (std::vector<int>{1, 1, 2}));
}

TEST(AppEventBus, AThrowingListenerIsLoggedAndTheOthersStillHear) {
    TestSupport::LogCapture log;
    App::EventBus bus;
    int others = 0;
    // Subscribed first, so it throws before the counting listener has had its turn.
    auto failing = bus.OnCompleteLoadData().Subscribe([](Rx::Unit) { throw std::runtime_error("listener broke"); });
    auto after = bus.OnCompleteLoadData().Subscribe([&](Rx::Unit) { ++others; });

    EXPECT_NO_THROW(bus.CompleteLoadDataSubject().OnNext());
    EXPECT_EQ(others, 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "listener broke"));
}

} // namespace
