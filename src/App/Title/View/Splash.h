#pragma once
// The title scene's splash: the maker's logo, then the precaution screen with
// one of the five attention pictures of the title attention atlas, chosen at
// random from the game's random source. The picture loads on its own; the
// splash does not wait for it, and shows the precaution screen without it when
// it is not there (yet).
//
// The title scene manager starts PlayAsync and waits for its end. Main thread
// only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace Engine {
class GameObject;
class Image;
} // namespace Engine

namespace Quarn::Presentation::Title::View {

class Splash final : public Engine::Component {
public:
    // The attention pictures are numbered 1 to AttentionCount.
    static constexpr int AttentionCount = 5;
    static constexpr const char* TemplatePath = "Templates/Title/Splash";

    // What the template sets.
    Engine::Handle<Engine::GameObject> logo;
    Engine::Handle<Engine::GameObject> precaution;
    Engine::Handle<Engine::Image> attention;

    // The template of the splash: the logo and the precaution screen over a
    // black screen. A second call does nothing.
    static void RegisterTemplate();

    Engine::Routine PlayAsync();
};

} // namespace Quarn::Presentation::Title::View
