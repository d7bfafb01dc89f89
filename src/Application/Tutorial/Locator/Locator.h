#pragma once
// The tutorial locator: the services of the guided and the picture tutorials,
// installed before the first scene and live for the whole run. Other parts of the
// client find it through the locator provider:
//
//     auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<
//         Quarn::Application::Tutorial::Locator::Locator>();
//     auto tutorial = locator->Resolve<Quarn::Application::Tutorial::ITutorialSystem>();

#include "src/App/ServiceLocator/ServiceLocatorBase.h"

namespace Quarn::Application::Tutorial::Locator {

class Locator final : public ServiceLocator::ServiceLocatorBase<> {};

} // namespace Quarn::Application::Tutorial::Locator
