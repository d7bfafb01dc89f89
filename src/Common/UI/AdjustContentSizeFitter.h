#pragma once
// Widens its rectangle to its children laid side by side: the width settings
// of all its children, the layout group's left and right padding and the
// spacing between them. Available to template events.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/ui/LayoutGroup.h"

namespace Common::UI {

class AdjustContentSizeFitter : public Engine::Component {
public:
    // Nothing without a layout group on its object. A child that is not an
    // interface rectangle throws Engine::NullReferenceException.
    void HorizontalFit_PreferredSize();
    // A grid's spacing, (spacing, 0) for a horizontal layout, (0, spacing) for
    // a vertical one, (0, 0) for anything else or none.
    static Engine::Vector2 GetSpacing(const Engine::Handle<Engine::LayoutGroup>& layoutGroup);
};

} // namespace Common::UI
