#pragma once
// Keeps the lists of a dialog at their top while its window grows: added by
// the modal system to every dialog it opens. When it starts it collects the
// active scroll views under the dialog; every frame of the opening animation it
// scrolls them to the top, and once the dialog has opened it removes itself.
// One that starts after the opening has ended stays and does nothing.
//
// Main thread only.

#include "src/Common/Modal/ModalBase.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScrollRect.h"

#include <vector>

namespace Quarn::Presentation::Modal::View {

class LockScroll final : public Engine::Component {
protected:
    void Start() override;
    void Update() override;

private:
    std::vector<Engine::Handle<Engine::ScrollRect>> _scrollRects;
    Engine::Handle<Quarn::Common::Modal::ModalBase> _modalBase;
};

} // namespace Quarn::Presentation::Modal::View
