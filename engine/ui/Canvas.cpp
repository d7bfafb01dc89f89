#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Canvas::Awake() {
    if (!HandleCast<RectTransform>(transform())) {
        gameObject()->AddComponent<RectTransform>();
    }
}

} // namespace Engine
