#pragma once
// What a screen tells of an item: its name, description, icon and icon frame.

#include "src/Data/Item/IItemKey.h"

#include <memory>
#include <string>

namespace Engine {
class Sprite;
} // namespace Engine

namespace Quarn::Domain::Item::Model {

class IItemModel : public IItemKey {
public:
    virtual std::string GetName() const = 0;
    virtual std::string GetDescription() const = 0;
    // None when the kind has no icon, or the sprite is not to be had.
    virtual std::shared_ptr<Engine::Sprite> GetIcon() const = 0;
    virtual std::shared_ptr<Engine::Sprite> GetIconFrame() const = 0;
};

} // namespace Quarn::Domain::Item::Model
