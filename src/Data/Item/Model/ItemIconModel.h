#pragma once
// What an item icon view shows: a frame and an icon, each present or not, taken
// from the item model of a key once, when the icon model is built, and with it an
// amount, or a held and a needed amount. The icon models do not follow later
// changes of the tables. A key of a kind without a model shows neither picture.

#include "src/Data/Item/IItemKey.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Sprite;
} // namespace Engine

namespace Quarn::Domain::Item::Model {

class IItemIconModel {
public:
    virtual ~IItemIconModel() = default;
    virtual std::shared_ptr<Engine::Sprite> Frame() const = 0;
    virtual std::shared_ptr<Engine::Sprite> Icon() const = 0;
};

class IItemIconWithAmountModel : public virtual IItemIconModel {
public:
    virtual std::int32_t Amount() const = 0;
};

class IItemIconWithCostModel : public virtual IItemIconModel {
public:
    // "{held}/{needed}".
    virtual const std::string& CostString() const = 0;
    virtual std::int32_t HaveAmount() const = 0;
    virtual std::int32_t NeedAmount() const = 0;
};

class ItemIconModel : public virtual IItemIconModel {
public:
    explicit ItemIconModel(const IItemKey& itemKey);

    std::shared_ptr<Engine::Sprite> Frame() const override { return m_Frame; }
    std::shared_ptr<Engine::Sprite> Icon() const override { return m_Icon; }

private:
    std::shared_ptr<Engine::Sprite> m_Frame;
    std::shared_ptr<Engine::Sprite> m_Icon;
};

class ItemIconWithAmountModel : public ItemIconModel, public IItemIconWithAmountModel {
public:
    ItemIconWithAmountModel(const IItemKey& itemKey, std::int32_t amount) : ItemIconModel(itemKey), m_Amount(amount) {}

    std::int32_t Amount() const override { return m_Amount; }

private:
    std::int32_t m_Amount;
};

class ItemIconWithCostModel : public ItemIconModel, public IItemIconWithCostModel {
public:
    ItemIconWithCostModel(const IItemKey& itemKey, std::int32_t haveAmount, std::int32_t needAmount);

    const std::string& CostString() const override { return m_CostString; }
    std::int32_t HaveAmount() const override { return m_HaveAmount; }
    std::int32_t NeedAmount() const override { return m_NeedAmount; }

private:
    std::int32_t m_HaveAmount;
    std::int32_t m_NeedAmount;
    std::string m_CostString;
};

} // namespace Quarn::Domain::Item::Model
