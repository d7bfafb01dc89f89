#pragma once
// Doubles of what the automatic players read: the play switches and the wave
// phases, set by hand.

#include "src/Battle/Engine/Phase/IPhaseProgress.h"
#include "src/Battle/Engine/PlayMode/IPlayMode.h"

#include "engine/rx/Subject.h"

namespace AutoModeTest {

class SwitchDouble final : public AppBattle::PlayMode::ISwitchable {
public:
    bool On() const override { return on; }
    Rx::Observable<bool> OnSwitched() const override { return switched; }
    // The value is stored before it is published, so a subscriber that reads On() in its callback
    // sees the new one. A call that repeats the current value is published too.
    void Switch(bool isOn) override {
        on = isOn;
        switched.OnNext(isOn);
    }

    // Written directly, this changes what On() answers but tells subscribers nothing.
    bool on = true;
    Rx::Subject<bool> switched;
};

class PlayModeDouble final : public AppBattle::PlayMode::IPlayMode {
public:
    AppBattle::PlayMode::ISwitchable& AutoSortie() override { return autoSortie; }
    AppBattle::PlayMode::ISwitchable& AutoStrategy() override { return autoStrategy; }
    AppBattle::PlayMode::ISwitchable& FastPlay() override { return fastPlay; }

    SwitchDouble autoSortie;
    SwitchDouble autoStrategy;
    SwitchDouble fastPlay;
};

class PhaseDouble final : public AppBattle::IPhaseProgress {
public:
    bool IsPrevBattle() const override { return false; }
    bool IsInBattle() const override { return !marching; }
    bool IsMarching() const override { return marching; }
    bool IsBrokenThroughAllWaves() const override { return false; }
    void BattleStart() override {}

    bool marching = false;
};

} // namespace AutoModeTest
