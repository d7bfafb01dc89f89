#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Handle<RectTransform> Graphic::rectTransform() {
    if (auto rect = HandleCast<RectTransform>(transform())) {
        return rect;
    }
    return gameObject()->AddComponent<RectTransform>();
}

void Graphic::Awake() { static_cast<void>(rectTransform()); }

} // namespace Engine
