/*
 * Maps an item kind to the model that presents it and to the amount the player holds. Both are
 * switches over ItemType that end in the same fallback, which logs the kind and returns null or 0,
 * so callers must allow for a null model. Held amounts are read from the user tables on each call
 * and brought to one unsigned type.
 */
#include "src/Data/Item/Translator/ItemModelTranslator.h"

#include "src/Data/Item/Model/EquipmentModel.h"
#include "src/Data/Item/Model/FixedIconItemModels.h"
#include "src/Data/Item/Model/UnitModel.h"
#include "src/Data/Item/Model/UnitPieceModel.h"

#include "src/Data/MasterModel/Player/PlayerLevelSettings.h"
#include "src/Data/User/Account/UserAttribute.h"
#include "src/Data/User/Unit/UnitList.h"
#include "src/Data/User/Wallet/EquipmentPieceList.h"
#include "src/Data/User/Wallet/EventItemList.h"
#include "src/Data/User/Wallet/SurvivalMedal.h"
#include "src/Data/User/Wallet/UnitPieceList.h"
#include "src/Data/User/Wallet/Wallet.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace Quarn::Item::Translator {

namespace {

using namespace Domain::Item::Model;
using Domain::MasterModel::ItemType;

void LogUnknownType(ItemType itemType) {
    Engine::Log::Error("不明なタイプを指定しています : " + Domain::MasterModel::ToString(itemType));
}

// A signed count as an amount; below zero there is nothing held.
std::uint64_t AsAmount(std::int64_t count) { return count > 0 ? static_cast<std::uint64_t>(count) : 0; }

} // namespace

// Reads the kind and id through the virtual getters, so a key value, an item model or a table row
// can be passed alike.
std::shared_ptr<IItemModel> ItemModelTranslator::GetItemModel(const Domain::Item::IItemKey& itemKey) {
    return GetItemModel(itemKey.Type(), itemKey.Id());
}

// Kinds built without itemId drop it: a Coin key with id 5 yields a model whose Id() is 0. The
// switch has no default, so a compiler that warns about unhandled enumerators can point out a
// newly added kind.
std::shared_ptr<IItemModel> ItemModelTranslator::GetItemModel(ItemType itemType, std::int32_t itemId) {
    switch (itemType) {
    case ItemType::Diamond:
        return std::make_shared<DiamondModel>(itemId);
    case ItemType::Coin:
        return std::make_shared<CoinModel>();
    case ItemType::Stamina:
        return std::make_shared<StaminaModel>();
    case ItemType::PlayerExp:
        return std::make_shared<PlayerExpModel>();
    case ItemType::Equipment:
        return std::make_shared<EquipmentModel>(itemId);
    case ItemType::UnitPiece:
        return std::make_shared<UnitPieceModel>(itemId);
    case ItemType::PrizeItem:
        return std::make_shared<PrizeItemModel>();
    case ItemType::Unit:
        return std::make_shared<UnitModel>(itemId);
    case ItemType::EventPoint:
        return std::make_shared<EventPointModel>(itemId);
    case ItemType::BossTicket:
        return std::make_shared<BossTicketModel>(itemId);
    case ItemType::EquipmentBox:
        return std::make_shared<EquipmentBoxModel>(itemId);
    case ItemType::SurvivalMedal:
        return std::make_shared<SurvivalMedalModel>();
    // Listed to keep the switch complete; it has no model and goes on to the logged null below.
    case ItemType::GachaTicket:
        break;
    }
    LogUnknownType(itemType);
    return nullptr;
}

// A missing table row counts as 0 without a log line, whereas a kind or diamond id that is not
// handled is logged as well.
std::uint64_t ItemModelTranslator::GetHaveAmount(ItemType itemType, std::int32_t itemId) {
    using namespace Domain::User;
    switch (itemType) {
    case ItemType::Diamond: {
        const auto wallet = Wallet::Instance();
        // The id picks one of three balances here. Each branch returns, so control cannot run on
        // into the Coin case; id 3, for instance, is logged and counts as 0.
        switch (itemId) {
        case 0:
            return wallet->Diamond();
        case 1:
            return wallet->FreeDiamond().Value();
        case 2:
            return wallet->PaidDiamond().Value();
        default:
            Engine::Log::Error(Engine::Format("ItemId = {0} のDiamondは存在しません", itemId));
            return 0;
        }
    }
    case ItemType::Coin:
        return Wallet::Instance()->Coin().Value();
    case ItemType::PrizeItem:
        return Wallet::Instance()->PrizeItem().Value();
    case ItemType::SurvivalMedal:
        return SurvivalMedal::Instance()->Amount().Value();
    case ItemType::Stamina:
        // The clamp matters because converting -1 straight to std::uint64_t would give
        // 18446744073709551615.
        return AsAmount(UserAttribute::Instance()->Stamina().Value());
    case ItemType::PlayerExp: {
        const auto attribute = UserAttribute::Instance();
        // The amount is what GetCurrentExp derives from the player's level and total experience,
        // not the stored total itself.
        return AsAmount(Domain::MasterModel::PlayerLevelSettings::GetInstance().GetCurrentExp(
            attribute->Level().Value(), attribute->TotalExp().Value()));
    }
    case ItemType::Equipment: {
        const auto row = EquipmentPieceList::Instance()->GetData(itemId);
        return row ? AsAmount(row->Amount()) : 0;
    }
    case ItemType::UnitPiece: {
        const auto row = UnitPieceList::Instance()->GetData(itemId);
        return row ? AsAmount(row->Amount()) : 0;
    }
    case ItemType::EventPoint: {
        // Event points and boss tickets come from the same EventItemList row, found by the event's
        // id; the two cases differ in the field they read.
        const auto row = EventItemList::Instance()->GetData(itemId);
        return row ? row->Point() : 0;
    }
    case ItemType::BossTicket: {
        const auto row = EventItemList::Instance()->GetData(itemId);
        return row ? row->BossTicket() : 0;
    }
    case ItemType::Unit:
        // A unit is either owned or not, so the amount is 1 or 0 and never a count of copies.
        return UnitList::Instance()->ExistsUnit(itemId) ? 1 : 0;
    case ItemType::EquipmentBox:
        // A box can be presented through GetItemModel but has no held amount, so asking for one is
        // logged as an error.
        Engine::Log::Error("EquipmentBox は ユーザーが所持できません");
        return 0;
    case ItemType::GachaTicket:
        break;
    }
    // Reached by GachaTicket and by a value that matches no enumerator above, since the other
    // cases all return.
    LogUnknownType(itemType);
    return 0;
}

} // namespace Quarn::Item::Translator
