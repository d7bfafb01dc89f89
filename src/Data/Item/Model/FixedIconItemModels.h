#pragma once
// The item models whose icon is one fixed picture of the in-app item icon atlas:
// diamonds, coins, stamina, player experience, prize items, survival medals,
// event points, boss tickets and equipment boxes. None has a frame.
//
// Event points, boss tickets and equipment boxes keep their id (the event, or the
// box) but are named and described by the item text of id 0 whatever the id, so
// the points of two events read alike.

#include "src/Data/Item/Model/ItemModel.h"

#include <cstdint>
#include <string_view>

namespace Quarn::Domain::Item::Model {

// A model of a kind with one icon sprite of the in-app item icon atlas.
class FixedIconItemModel : public ItemModel {
public:
    std::shared_ptr<Engine::Sprite> GetIcon() const override;
    // The icon's sprite name.
    std::string_view IconName() const noexcept { return m_IconName; }

protected:
    FixedIconItemModel(MasterModel::ItemType type, std::int32_t id, std::string_view iconName) noexcept
        : ItemModel(type, id), m_IconName(iconName) {}

private:
    std::string_view m_IconName;
};

// A kind whose texts are those of id 0, whatever the model's id.
class SharedTextItemModel : public FixedIconItemModel {
public:
    std::string GetName() const override;
    std::string GetDescription() const override;

protected:
    using FixedIconItemModel::FixedIconItemModel;
};

class DiamondModel final : public FixedIconItemModel {
public:
    // 0 all diamonds, 1 the free part, 2 the paid part.
    explicit DiamondModel(std::int32_t itemId) noexcept
        : FixedIconItemModel(MasterModel::ItemType::Diamond, itemId, "icon_diamond") {}
    MasterModel::ItemType Type() const override { return MasterModel::ItemType::Diamond; }
};

class CoinModel final : public FixedIconItemModel {
public:
    CoinModel() noexcept : FixedIconItemModel(MasterModel::ItemType::Coin, 0, "icon_coin") {}
    MasterModel::ItemType Type() const override { return MasterModel::ItemType::Coin; }
};

class StaminaModel final : public FixedIconItemModel {
public:
    StaminaModel() noexcept : FixedIconItemModel(MasterModel::ItemType::Stamina, 0, "icon_stamina") {}
    MasterModel::ItemType Type() const override { return MasterModel::ItemType::Stamina; }
};

class PlayerExpModel final : public FixedIconItemModel {
public:
    PlayerExpModel() noexcept : FixedIconItemModel(MasterModel::ItemType::PlayerExp, 0, "icon_player_exp") {}
    MasterModel::ItemType Type() const override { return MasterModel::ItemType::PlayerExp; }
};

class PrizeItemModel final : public FixedIconItemModel {
public:
    PrizeItemModel() noexcept : FixedIconItemModel(MasterModel::ItemType::PrizeItem, 0, "icon_prize_item") {}
    MasterModel::ItemType Type() const override { return MasterModel::ItemType::PrizeItem; }
};

class SurvivalMedalModel final : public FixedIconItemModel {
public:
    SurvivalMedalModel() noexcept
        : FixedIconItemModel(MasterModel::ItemType::SurvivalMedal, 0, "icon_survival_medal") {}
    MasterModel::ItemType Type() const override { return MasterModel::ItemType::SurvivalMedal; }
};

class EventPointModel final : public SharedTextItemModel {
public:
    // The id is the event's.
    explicit EventPointModel(std::int32_t itemId) noexcept
        : SharedTextItemModel(MasterModel::ItemType::EventPoint, itemId, "icon_event_point") {}
    MasterModel::ItemType Type() const override { return MasterModel::ItemType::EventPoint; }
};

class BossTicketModel final : public SharedTextItemModel {
public:
    // The id is the event's.
    explicit BossTicketModel(std::int32_t itemId) noexcept
        : SharedTextItemModel(MasterModel::ItemType::BossTicket, itemId, "icon_boss_ticket") {}
    MasterModel::ItemType Type() const override { return MasterModel::ItemType::BossTicket; }
};

class EquipmentBoxModel final : public SharedTextItemModel {
public:
    explicit EquipmentBoxModel(std::int32_t itemId) noexcept
        : SharedTextItemModel(MasterModel::ItemType::EquipmentBox, itemId, "icon_equipment_box") {}
    MasterModel::ItemType Type() const override { return MasterModel::ItemType::EquipmentBox; }
};

} // namespace Quarn::Domain::Item::Model
