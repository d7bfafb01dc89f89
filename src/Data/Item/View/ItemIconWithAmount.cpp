/*
 * Adds an amount text to the base view's icon, filling both from one model.
 */
#include "src/Data/Item/View/ItemIconWithAmount.h"

#include "src/Data/Item/Model/ItemIconModel.h"

#include "engine/base/Format.h"
#include "engine/ui/Text.h"

namespace Quarn::Presentation::Item::View {

void ItemIconWithAmount::SetData(const Domain::Item::Model::IItemIconWithAmountModel& model) {
    // Qualified on purpose: an unqualified call would choose this overload again and recurse.
    ItemIcon::SetData(model);
    amount->SetText(Engine::Format("×{0}", model.Amount()));
}

} // namespace Quarn::Presentation::Item::View
