/*
 * Resolves the item model once from the key at construction, while the icon part resolves its own
 * from the same key; reading the name has to allow for a null model.
 */
#include "src/Data/Item/Model/GotItem.h"

#include "src/Data/Item/Translator/ItemModelTranslator.h"

namespace Quarn::Domain::Item::Model {

GotItem::GotItem(const Item::ItemKey& iItemKey, std::int32_t iAmount, std::uint64_t iHaveAmount)
    : m_ItemKey(iItemKey), m_ItemModel(Quarn::Item::Translator::ItemModelTranslator::GetItemModel(iItemKey)),
      m_ItemIconWithAmount(iItemKey, iAmount), m_HaveAmount(iHaveAmount) {}

std::string GotItem::ItemName() const { return m_ItemModel ? m_ItemModel->GetName() : std::string(); }

} // namespace Quarn::Domain::Item::Model
