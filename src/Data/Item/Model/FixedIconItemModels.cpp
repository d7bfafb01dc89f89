/*
 * Fetches the icon by the sprite name given at construction, and pins the shared-text kinds to the
 * text row of id 0 while the kind still comes from the virtual Type().
 */
#include "src/Data/Item/Model/FixedIconItemModels.h"

#include "src/Data/Sprite/SpriteManager.h"

#include "engine/assets/Sprite.h"

namespace Quarn::Domain::Item::Model {

std::shared_ptr<Engine::Sprite> FixedIconItemModel::GetIcon() const {
    return SpriteManager::GetSprite(SpriteManager::Atlas::InAppItemIcon, m_IconName, "", false, false);
}

std::string SharedTextItemModel::GetName() const { return InformationName(Type(), 0); }

std::string SharedTextItemModel::GetDescription() const { return InformationDescription(Type(), 0); }

} // namespace Quarn::Domain::Item::Model
