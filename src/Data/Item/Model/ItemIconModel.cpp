/*
 * Takes the frame and icon from a short-lived item model at construction and keeps just the two
 * sprites, with the cost text formatted once beside them.
 */
#include "src/Data/Item/Model/ItemIconModel.h"

#include "src/Data/Item/Translator/ItemModelTranslator.h"

#include "engine/assets/Sprite.h"
#include "engine/base/Format.h"

namespace Quarn::Domain::Item::Model {

ItemIconModel::ItemIconModel(const IItemKey& itemKey) {
    if (const auto model = Quarn::Item::Translator::ItemModelTranslator::GetItemModel(itemKey)) {
        m_Frame = model->GetIconFrame();
        m_Icon = model->GetIcon();
    }
}

// Holding 3 of 10 needed gives "3/10"; the held amount is not capped, so 12 of 10 reads "12/10".
ItemIconWithCostModel::ItemIconWithCostModel(const IItemKey& itemKey, std::int32_t haveAmount, std::int32_t needAmount)
    : ItemIconModel(itemKey), m_HaveAmount(haveAmount), m_NeedAmount(needAmount),
      m_CostString(Engine::Format("{0}/{1}", haveAmount, needAmount)) {}

} // namespace Quarn::Domain::Item::Model
