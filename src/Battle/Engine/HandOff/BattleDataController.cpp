#include "src/Battle/Engine/HandOff/BattleDataController.h"

#include "engine/base/ProcessState.h"

namespace {
Engine::ProcessGlobal<BattleDataController> s_Instance{"BattleDataController"};
} // namespace

BattleDataController& BattleDataController::Instance() {
    return s_Instance.GetOr([] { return std::unique_ptr<BattleDataController>(new BattleDataController()); });
}
