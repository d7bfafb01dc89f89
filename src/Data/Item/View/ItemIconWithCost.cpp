/*
 * Shows an icon and its cost from one model; the cost string comes ready-made, so nothing is
 * formatted here.
 */
#include "src/Data/Item/View/ItemIconWithCost.h"

#include "src/Data/Item/Model/ItemIconModel.h"

#include "engine/ui/Text.h"

namespace Quarn::Presentation::Item::View {

void ItemIconWithCost::SetData(const Domain::Item::Model::IItemIconWithCostModel& model) {
    ItemIcon::SetData(model);
    costText->SetText(model.CostString());
}

} // namespace Quarn::Presentation::Item::View
