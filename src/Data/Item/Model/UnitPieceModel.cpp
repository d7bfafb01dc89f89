/*
 * Produces the texts and the icon of a unit's pieces. Name and description are the shared item
 * text of id 0 with the unit's name filled in on each call. The sprite name and bundle suffix are
 * derived from the unit id by two static helpers, which the direct and the asynchronous fetch
 * share so that both ask for the same sprite.
 */
#include "src/Data/Item/Model/UnitPieceModel.h"

#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/Sprite/AsyncSpriteLoader.h"
#include "src/Data/Sprite/SpriteManager.h"

#include "engine/assets/Sprite.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace Quarn::Domain::Item::Model {

namespace {

// The item text used as a format with the unit's name. Item texts come with the
// master data: one that is no valid format is logged and shown as it is.
std::string WithUnitName(const std::string& format, std::int32_t unitId) {
    // A unit without a row is filled in as an empty name, so the rest of the text is still shown.
    const auto unit = MasterModel::Units::GetInstance().GetData(unitId);
    const std::string unitName = unit ? unit->Name : std::string();
    try {
        // With the text "{0} piece" and a unit named "A" the result is "A piece".
        return Engine::Format(format, unitName);
    } catch (const Engine::FormatException& error) {
        Engine::Log::Error("The unit piece text is no valid format (" + std::string(error.what()) + "): " + format);
        return format;
    }
}

} // namespace

std::string UnitPieceModel::GetName() const {
    return WithUnitName(InformationName(MasterModel::ItemType::UnitPiece, 0), Id());
}

std::string UnitPieceModel::GetDescription() const {
    return WithUnitName(InformationDescription(MasterModel::ItemType::UnitPiece, 0), Id());
}

std::shared_ptr<Engine::Sprite> UnitPieceModel::GetIcon() const {
    return SpriteManager::GetSprite(SpriteManager::Atlas::UnitPieceIcon, IconName(Id()), IconAtlasSuffix(Id()), false,
                                    false);
}

// The callback is moved into the closure, which captures nothing of the model, so the closure
// stays usable if the model is destroyed before the sprite arrives.
void UnitPieceModel::AsyncGetIcon(std::function<void(std::shared_ptr<Engine::Sprite>)> callback) const {
    AsyncSpriteLoader::AsyncGetSprite(SpriteManager::Atlas::UnitPieceIcon, IconName(Id()), IconAtlasSuffix(Id()),
                                      [callback = std::move(callback)](std::shared_ptr<Engine::Sprite> sprite) {
                                          // Calling an empty std::function throws, so a caller
                                          // that passed none is skipped here.
                                          if (callback) callback(std::move(sprite));
                                      });
}

std::string UnitPieceModel::IconName(std::int32_t unitId) { return Engine::Format("unit_piece_icon_{0}", unitId); }

// Unit 101100 gives 101099 / 100 = 1010 and is the last of that bundle; 101101 gives 1011. The
// bundle name is used twice, as in "unit_piece_icon_1010/unit_piece_icon_1010".
std::string UnitPieceModel::IconAtlasSuffix(std::int32_t unitId) {
    // Division truncating toward zero: unit 101001 lies in bundle 1010.
    const std::int32_t group = static_cast<std::int32_t>((static_cast<std::int64_t>(unitId) - 1) / 100);
    const std::string bundle = Engine::Format("unit_piece_icon_{0}", group);
    return bundle + "/" + bundle;
}

} // namespace Quarn::Domain::Item::Model
