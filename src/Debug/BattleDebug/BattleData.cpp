/*
 * Holds the one shared battle record in a named process-wide slot and hands out a reference
 * callers can change.
 */
#include "src/Debug/BattleDebug/BattleData.h"

#if QUARN_DEVELOPMENT_BUILD

#include "engine/base/ProcessState.h"

namespace BattleDebug {

namespace {

Engine::ProcessGlobal<BattleData> s_BattleData{"BattleDebug::BattleData"};

} // namespace

BattleData& BattleData::_battleData() { return s_BattleData.Get(); }

} // namespace BattleDebug

#endif
