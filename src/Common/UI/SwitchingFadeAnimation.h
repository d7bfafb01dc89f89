#pragma once
// A banner of pages (canvas groups) shown one after another: each page stays
// _showSeconds, fades out completely in _fadeSeconds, then the next fades in
// in _fadeSeconds; after the last page comes the first again. Every page
// starts hidden; with _autoAnimation the first is shown and the cycle runs
// from when the component wakes. The cycle is one resumable routine: it stops
// where it is while the component is disabled and goes on from there when it
// is enabled again. Without _autoAnimation other components drive the pages
// with Clear and FadeCanvasGroup (the supporter list fades its cells' pages in
// step).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"

#include <vector>

namespace Quarn::Common::UI {

class SwitchingFadeAnimation : public Engine::Component {
public:
    std::vector<Engine::Handle<Engine::CanvasGroup>> _canvasGroups;
    float _showSeconds = 3.0f;
    float _fadeSeconds = 0.5f;
    bool _autoAnimation = true;

    // Sets page (id modulo the page count) to alpha clamped to 0..1; ids grow
    // without limit and wrap onto the pages. Nothing without pages.
    void FadeCanvasGroup(int id, float alpha);
    // Hides every page.
    void Clear();

protected:
    void Awake() override;

private:
    Engine::Routine Cycle();

    // The running cycle; empty until it starts.
    Engine::Coroutine m_cycle;
};

} // namespace Quarn::Common::UI
