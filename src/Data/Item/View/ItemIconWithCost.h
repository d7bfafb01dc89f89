#pragma once
// An item icon with what a thing costs of it: the held and the needed amount
// ("3/10"). The template wires `costText` to a text of its tree, besides the
// frame and icon images.
//
// Main thread only.

#include "src/Data/Item/View/ItemIcon.h"

namespace Engine {
class Text;
} // namespace Engine

namespace Quarn::Domain::Item::Model {
class IItemIconWithCostModel;
} // namespace Quarn::Domain::Item::Model

namespace Quarn::Presentation::Item::View {

class ItemIconWithCost : public ItemIcon {
public:
    using ItemIcon::SetData;
    // The icon as ItemIcon shows it, then the model's cost text.
    void SetData(const Domain::Item::Model::IItemIconWithCostModel& model);

    Engine::Handle<Engine::Text> costText;
};

} // namespace Quarn::Presentation::Item::View
