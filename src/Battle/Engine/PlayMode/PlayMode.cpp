/*
 * Backs the battle's switches with the shared PlayModeConfig instance, so On reads the kept value
 * and no switch holds a copy.
 */
#include "src/Battle/Engine/PlayMode/PlayMode.h"

#include "src/Battle/Engine/Configs/PlayModeConfig.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"

namespace AppBattle::PlayMode {

namespace {

Configs::PlayModeConfig& Config() { return Configs::PlayModeConfig::Instance(); }

void ApplyGameSpeed(bool isFastMode) { BattleDataController::Instance().SetGameSpeed(isFastMode ? 2.0f : 1.0f); }

} // namespace

bool PlayMode::AutoSortieMode::On() const { return Config().IsAutoSortie(); }

void PlayMode::AutoSortieMode::Switch(bool isOn) {
    Config().SetIsAutoSortie(isOn);
    // Listeners get the value read back from the config, the same one On returns.
    changedSubject.OnNext(Config().IsAutoSortie());
}

bool PlayMode::AutoStrategyMode::On() const { return Config().IsAutoStrategy(); }

void PlayMode::AutoStrategyMode::Switch(bool isOn) {
    Config().SetIsAutoStrategy(isOn);
    changedSubject.OnNext(Config().IsAutoStrategy());
}

// Without this a kept fast mode would show as on while the game speed stayed unset until the first
// Switch.
PlayMode::FastPlayMode::FastPlayMode() { ApplyGameSpeed(Config().IsFastMode()); }

bool PlayMode::FastPlayMode::On() const { return Config().IsFastMode(); }

void PlayMode::FastPlayMode::Switch(bool isOn) {
    Config().SetIsFastMode(isOn);
    // Set before the event, so a listener that reads the game speed already finds the new one.
    ApplyGameSpeed(isOn);
    changedSubject.OnNext(Config().IsFastMode());
}

} // namespace AppBattle::PlayMode
