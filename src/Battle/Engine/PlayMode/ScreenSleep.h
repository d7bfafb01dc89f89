#pragma once
// Keeps the screen awake while auto sortie is on: the screen's sleep time-out is
// "never sleep" while the switch is on and the system's own setting while it is
// off, set when built and at every switch. The first change of the active scene
// after it is built (leaving the battle) returns the time-out to the system's
// setting; that watch does not depend on this object, which the battle locator
// drops before the next scene becomes active.

#include "src/Battle/Engine/PlayMode/IScreenSleep.h"

#include "engine/rx/Disposable.h"

namespace ServiceLocator {
class IServiceLocator;
} // namespace ServiceLocator

namespace AppBattle {

class ScreenSleep final : public IScreenSleep {
public:
    // Takes the play mode (IPlayMode) from the battle locator.
    explicit ScreenSleep(const ServiceLocator::IServiceLocator& locator);

private:
    Rx::Disposable m_AutoSortie;
};

} // namespace AppBattle
