#include "src/App/Locator/Locator.h"

#include "src/App/Comeback/ComebackChecker.h"
#include "src/App/Comeback/IComebackChecker.h"
#include "src/App/Locator/EventBus.h"
#include "src/App/Locator/IEventObservable.h"
#include "src/App/Locator/IEventObserver.h"

#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/Common/BackKeyEventHandler.h"
#include "src/Common/BackKeyManager.h"
#include "src/Common/BackKeySceneActionManager.h"
#include "src/Common/DummyBackKeyEventHandler.h"
#include "src/Common/DummyBackKeyManager.h"
#include "src/Common/DummyBackKeySceneActionManager.h"
#include "src/Common/Modal/IClearable.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/IObservable.h"
#include "src/Common/Modal/ModalSystem.h"
#include "src/Common/ModalCanvas/IModalCanvasLayer.h"
#include "src/Common/ModalCanvas/ModalCanvasLayer.h"
#include "src/Data/Badge/Usecase/IUpdateBadgeUseCase.h"
#include "src/Data/Badge/Usecase/UpdateBadgeUseCase.h"

#include "engine/base/Exceptions.h"

#include <memory>

namespace App {

// The registration table. Its order is a dependency order: several services
// resolve earlier ones from this locator in their constructors, so an entry
// never moves above an entry it depends on (Install would then throw
// KeyNotFoundException). Rows that other subsystems fill keep their place.
void Locator::Install() {
    if (ServiceLocator::ServiceLocatorProvider::Resolve<Locator>()) {
        return;
    }
    const std::shared_ptr<Locator> locator = ServiceLocator::Create<Locator>();

    // rows 1-4: the dialog canvases, then the modal system under its three interfaces.
    locator->Register<Quarn::Common::ModalCanvas::IModalCanvasLayer>(
        std::make_shared<Quarn::Common::ModalCanvas::ModalCanvasLayer>());
    const auto modalSystem = std::make_shared<Quarn::Common::Modal::ModalSystem>();
    locator->Register<Quarn::Common::Modal::IModalSystem>(modalSystem);
    locator->Register<Quarn::Common::Modal::IClearable>(modalSystem);
    locator->Register<Quarn::Common::Modal::IObservable>(modalSystem);

    // rows 5, 6: the app event bus, under both of its sides.
    const auto eventBus = std::make_shared<EventBus>();
    locator->Register<IEventObservable>(eventBus);
    locator->Register<IEventObserver>(eventBus);

    // rows 7-13: translators and unit details (their subsystems register them)
    // row 14: the badge updater.
    locator->Register<Quarn::Domain::Badge::Usecase::IUpdateBadgeUseCase>(
        std::make_shared<Quarn::Domain::Badge::Usecase::UpdateBadgeUseCase>());
    // row 15: the mission progress updater (its subsystem registers it)
    // row 16: the returning-user check.
    locator->Register<Quarn::Application::IComebackChecker>(std::make_shared<Quarn::Application::ComebackChecker>());
    // rows 17-27: notices, story scenes (their subsystems register them)
    // rows 28-30: the back-key services. The client is built for Android.
    RegisterBackKeyManagementOnAndroid(*locator);
}

void Locator::RegisterBackKeyManagementOnAndroid(Locator& locator) {
    const auto eventHandler = std::make_shared<Quarn::Common::BackKeyEventHandler>();
    locator.Register<Quarn::Common::IBackKeyEventHandler>(eventHandler);
    locator.Register<Quarn::Common::IBackKeyManager>(std::make_shared<Quarn::Common::BackKeyManager>(eventHandler));
    locator.Register<Quarn::Common::IBackKeySceneActionManager>(
        std::make_shared<Quarn::Common::BackKeySceneActionManager>());
}

void Locator::RegisterBackKeyManagementOnNotAndroid(Locator& locator) {
    locator.Register<Quarn::Common::IBackKeyEventHandler>(std::make_shared<Quarn::Common::DummyBackKeyEventHandler>());
    locator.Register<Quarn::Common::IBackKeyManager>(std::make_shared<Quarn::Common::DummyBackKeyManager>());
    locator.Register<Quarn::Common::IBackKeySceneActionManager>(
        std::make_shared<Quarn::Common::DummyBackKeySceneActionManager>());
}

void Locator::Dispose() {
    // The back-key event handler stops listening to the frames first: this
    // locator's own, whichever app-wide locator the provider would find first.
    try {
        Resolve<Quarn::Common::IBackKeyEventHandler>()->Dispose();
    } catch (const Engine::KeyNotFoundException&) {
        // Disposed already, or never filled: nothing to stop.
    }
    ServiceLocatorBase::Dispose();
}

} // namespace App
