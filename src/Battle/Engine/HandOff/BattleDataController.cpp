#include "src/Battle/Engine/HandOff/BattleDataController.h"

BattleDataController& BattleDataController::Instance() {
    static BattleDataController instance;
    return instance;
}
