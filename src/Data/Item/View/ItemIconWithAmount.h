#pragma once
// An item icon with the amount handed out beside it ("×5"). The template wires
// `amount` to a text of its tree, besides the frame and icon images.
//
// Main thread only.

#include "src/Data/Item/View/ItemIcon.h"

namespace Engine {
class Text;
} // namespace Engine

namespace Quarn::Domain::Item::Model {
class IItemIconWithAmountModel;
} // namespace Quarn::Domain::Item::Model

namespace Quarn::Presentation::Item::View {

class ItemIconWithAmount : public ItemIcon {
public:
    using ItemIcon::SetData;
    // The icon as ItemIcon shows it, then "×" and the amount, without a space.
    void SetData(const Domain::Item::Model::IItemIconWithAmountModel& model);

    Engine::Handle<Engine::Text> amount;
};

} // namespace Quarn::Presentation::Item::View
