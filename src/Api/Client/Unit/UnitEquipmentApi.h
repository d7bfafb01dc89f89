#pragma once
// Equipping a unit on its own. Unit strengthening equips through its batch
// (IUnitApiConnector::SimpleLevelUp); this request is kept for the equipment
// screen's interface. The answer is the bare envelope; a failure calls the
// failure action and goes on to the connector's dialogs. Stateless; main thread
// only.

#include "src/Api/Client/Unit/UnitPost.h"

#include <functional>

namespace Quarn::Api {

class IUnitEquipmentApi {
public:
    virtual ~IUnitEquipmentApi() = default;

    // POST "Unit/Equip".
    virtual void ExecuteEquip(const Post::IUnitEquipmentPost& post, std::function<void()> successAction,
                              std::function<void()> failedAction) = 0;
};

class UnitEquipmentApi final : public IUnitEquipmentApi {
public:
    void ExecuteEquip(const Post::IUnitEquipmentPost& post, std::function<void()> successAction,
                      std::function<void()> failedAction) override;
};

} // namespace Quarn::Api
