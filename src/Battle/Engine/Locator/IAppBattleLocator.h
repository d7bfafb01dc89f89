#pragma once
// The marker of the battle scene's locator; no operations of its own.

#include "src/App/ServiceLocator/IServiceLocator.h"

namespace AppBattle {

class IAppBattleLocator : public virtual ServiceLocator::IServiceLocator {};

} // namespace AppBattle
