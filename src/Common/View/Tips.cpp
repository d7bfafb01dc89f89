/*
 * Hands the page's picture to its image, or does nothing when no image is set.
 */
#include "src/Common/View/Tips.h"

#include "engine/ui/Image.h"

#include <utility>

namespace Quarn::Presentation::Common::View {

void Tips::Initialize(std::shared_ptr<Engine::Sprite> sprite) {
    if (_tips) _tips->SetSprite(std::move(sprite));
}

} // namespace Quarn::Presentation::Common::View
