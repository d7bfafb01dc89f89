/*
 * Accumulates frame time scaled by the battle's game speed, advancing inside the questions
 * themselves, so checkWaitTime and progress in one frame count that frame twice.
 */
#include "src/App/Time/WaitGameTimeObject.h"

#include "engine/core/Time.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"

void WaitGameTimeObject::startTime(float iWaitingTime) {
    timer = 0.0f;
    waitingTime = iWaitingTime;
}

bool WaitGameTimeObject::checkWaitTime() {
    Advance();
    return timer > waitingTime;
}

float WaitGameTimeObject::progress() {
    Advance();
    // Not capped, so the ratio passes 1 when the timer overshoots.
    return timer / waitingTime;
}

void WaitGameTimeObject::Advance() {
    timer += Engine::Time::DeltaTime() * BattleDataController::Instance().GameSpeed();
}
