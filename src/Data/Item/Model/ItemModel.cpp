/*
 * Looks up the item text row of a kind and id and hands out its name or description, turning a
 * missing row into an empty string. The instance getters go through the virtual Type() and Id(),
 * while the static helpers take both as arguments, so a subclass can ask for the text of another
 * id, such as 0.
 */
#include "src/Data/Item/Model/ItemModel.h"

#include "src/Data/MasterModel/Item/ItemInformations.h"

namespace Quarn::Domain::Item::Model {

namespace {

std::shared_ptr<const MasterModel::ItemInformationsData> Information(MasterModel::ItemType type, std::int32_t id) {
    return MasterModel::ItemInformations::GetInstance().GetData(MasterModel::ItemInformationsData::Key(type, id));
}

} // namespace

std::string ItemModel::GetName() const { return InformationName(Type(), Id()); }

std::string ItemModel::GetDescription() const { return InformationDescription(Type(), Id()); }

std::string ItemModel::InformationName(MasterModel::ItemType type, std::int32_t id) {
    const auto row = Information(type, id);
    return row ? row->Name : std::string();
}

std::string ItemModel::InformationDescription(MasterModel::ItemType type, std::int32_t id) {
    const auto row = Information(type, id);
    return row ? row->Description : std::string();
}

} // namespace Quarn::Domain::Item::Model
