#pragma once
// The title scene's opening: the title music and the opening timeline, with a
// completion action run when the timeline stops (at its end, or when it is
// stopped early). The template's timeline raises the title logo over a
// sweeping band of light and holds it; its director does not wrap, so it stops
// once at the end.
//
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/rx/Disposable.h"

#include <functional>

namespace Engine {
class PlayableDirector;
} // namespace Engine

namespace Quarn::Presentation::Title::View {

class OpeningAnimation final : public Engine::Component {
public:
    static constexpr const char* TemplatePath = "Templates/Title/OpeningAnimation";
    // The length of the template's timeline, in seconds.
    static constexpr double TimelineSeconds = 2.5;

    // Set by the template.
    Engine::Handle<Engine::PlayableDirector> playableDirector;

    // The opening's template (a second call does nothing).
    static void RegisterTemplate();

    // Plays the title music at once and starts the timeline; onComplete (when
    // given) runs when the timeline next stops. A second Play replaces the
    // completion action of the first.
    void Play(std::function<void()> onComplete);

protected:
    void OnDestroy() override;

private:
    Rx::Disposable m_stopped;
};

} // namespace Quarn::Presentation::Title::View
