#include "engine/ui/Image.h"

#include "engine/assets/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Image::SetNativeSize() {
    if (!m_sprite) {
        return;
    }
    const Handle<RectTransform> rect = rectTransform();
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta({static_cast<float>(m_sprite->width()), static_cast<float>(m_sprite->height())});
}

} // namespace Engine
