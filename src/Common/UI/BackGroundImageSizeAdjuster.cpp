/*
 * Stretches the held image over the whole reference screen with a separate scale for each axis, so
 * the picture's proportions may change.
 */
#include "src/Common/UI/BackGroundImageSizeAdjuster.h"

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"

namespace Quarn::Common::UI {

void BackGroundImageSizeAdjuster::Adjust() {
    if (!_backGround || !_backGround->sprite()) {
        Engine::Log::Error("back ground sprite is empty.");
        return;
    }
    const auto& texture = _backGround->sprite()->texture();
    _backGround->SetNativeSize();
    // A 667 × 375 texture gets the scale (2, 2, 1), and one of 1334 × 750 keeps (1, 1, 1).
    _backGround->transform()->SetLocalScale({kReferenceWidth / static_cast<float>(texture->width()),
                                             kReferenceHeight / static_cast<float>(texture->height()), 1.0f});
}

} // namespace Quarn::Common::UI
