#pragma once
// Plays the two splash screens one after the other: the maker's logo, then the
// precaution screen, each for two seconds of game time or until the primary
// pointer is released (a tap or a click skips the screen shown). The
// precaution screen is shown for at least one frame, so a tap that skips the
// logo never skips both.
//
// Dispose (also run when the player is destroyed, so a routine abandoned with
// its owner's end leaves nothing shown) hides both screens and lets go of them.
// Main thread only.

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace Engine {
class GameObject;
} // namespace Engine

namespace Quarn::Presentation::Title::View {

class SplashPlayer {
public:
    static constexpr float DisplayLogoDuration = 2.0f;
    static constexpr float DisplayPrecautionDuration = 2.0f;

    SplashPlayer(Engine::Handle<Engine::GameObject> logo, Engine::Handle<Engine::GameObject> precaution);
    ~SplashPlayer();
    SplashPlayer(const SplashPlayer&) = delete;
    SplashPlayer& operator=(const SplashPlayer&) = delete;

    // The player must outlive the routine (its owner awaits it).
    Engine::Routine PlayAsync();
    void Dispose();

private:
    Engine::Handle<Engine::GameObject> logo;
    Engine::Handle<Engine::GameObject> precaution;
};

} // namespace Quarn::Presentation::Title::View
