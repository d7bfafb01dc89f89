#pragma once
// The purchasing locator: the store's services, installed before the first
// scene and live for the whole run. Other parts of the client find it through
// the locator provider:
//
//     auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<Quarn::Application::Purchasing::Locator>();
//     auto lineup = locator->Resolve<Quarn::Domain::Purchasing::UseCase::IShopStoreItemLineup>();

#include "src/App/ServiceLocator/ServiceLocatorBase.h"

namespace Quarn::Application::Purchasing {

class Locator final : public ServiceLocator::ServiceLocatorBase<> {};

} // namespace Quarn::Application::Purchasing
