#pragma once
// The play switches of one battle over the kept switches of PlayModeConfig. Each
// Switch stores the value there, then sends it on the switch's OnSwitched. The
// fast-play switch also sets the hand-off's game speed: 2 when on, 1 when off,
// once when built and at every Switch. Built per battle by the installer.

#include "src/Battle/Engine/PlayMode/IPlayMode.h"

#include "engine/rx/Subject.h"

namespace AppBattle::PlayMode {

class PlayMode final : public IPlayMode {
public:
    class AutoSortieMode final : public ISwitchable {
    public:
        bool On() const override;
        Rx::Observable<bool> OnSwitched() const override { return changedSubject; }
        void Switch(bool isOn) override;

    private:
        Rx::Subject<bool> changedSubject;
    };

    class AutoStrategyMode final : public ISwitchable {
    public:
        bool On() const override;
        Rx::Observable<bool> OnSwitched() const override { return changedSubject; }
        void Switch(bool isOn) override;

    private:
        Rx::Subject<bool> changedSubject;
    };

    class FastPlayMode final : public ISwitchable {
    public:
        FastPlayMode();
        bool On() const override;
        Rx::Observable<bool> OnSwitched() const override { return changedSubject; }
        void Switch(bool isOn) override;

    private:
        Rx::Subject<bool> changedSubject;
    };

    ISwitchable& AutoSortie() override { return autoSortieMode; }
    ISwitchable& AutoStrategy() override { return autoStrategyMode; }
    ISwitchable& FastPlay() override { return fastPlayMode; }

private:
    AutoSortieMode autoSortieMode;
    AutoStrategyMode autoStrategyMode;
    FastPlayMode fastPlayMode;
};

} // namespace AppBattle::PlayMode
