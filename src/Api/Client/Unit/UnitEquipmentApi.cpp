/*
 * Sends the equip request through the same callback helpers as the unit growth requests, keeping
 * nothing between calls and leaving the outcome to the two actions.
 */
#include "src/Api/Client/Unit/UnitEquipmentApi.h"

#include "src/Api/Client/Unit/GrowthCallbacks.h"

#include <utility>

namespace Quarn::Api {

void UnitEquipmentApi::ExecuteEquip(const Post::IUnitEquipmentPost& post, std::function<void()> successAction,
                                    std::function<void()> failedAction) {
    GrowthCallbacks::Send(UrlDefine::Kind::UnitEquip, post, GrowthCallbacks::Succeeded(std::move(successAction)),
                          GrowthCallbacks::NotHandled(std::move(failedAction)));
}

} // namespace Quarn::Api
