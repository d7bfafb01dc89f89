/*
 * Copies an icon model's two sprites into the wired images, hiding an image that has none.
 */
#include "src/Data/Item/View/ItemIcon.h"

#include "src/Data/Item/Model/ItemIconModel.h"

#include "engine/assets/Sprite.h"
#include "engine/ui/Image.h"

#include <memory>
#include <utility>

namespace Quarn::Presentation::Item::View {

void ItemIcon::SetData(const Domain::Item::Model::IItemIconModel& model) {
    std::shared_ptr<Engine::Sprite> frameSprite = model.Frame();
    std::shared_ptr<Engine::Sprite> iconSprite = model.Icon();
    // Both null tests come before the moves below: a moved-from shared_ptr is null, so testing
    // afterwards would hide both images.
    frame->SetEnabled(frameSprite != nullptr);
    icon->SetEnabled(iconSprite != nullptr);
    frame->SetSprite(std::move(frameSprite));
    icon->SetSprite(std::move(iconSprite));
    icon->SetNativeSize();
}

} // namespace Quarn::Presentation::Item::View
