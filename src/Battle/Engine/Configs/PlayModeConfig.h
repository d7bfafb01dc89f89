#pragma once
// The three play switches a player keeps across battles and runs: auto sortie,
// auto strategy and fast mode. Each is an observable value (a subscriber hears
// the current value at once, then every change to a different value) and is
// stored in the preference store as an integer under its key: 1 on, anything
// else (or nothing) off. Every notification writes the value back and saves, so
// the loaded values are written once when the singleton is made.
//
// A process-wide singleton, made on first use. Main thread only.

#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"

#include <string_view>
#include <vector>

namespace AppBattle::Configs {

class PlayModeConfig {
public:
    static constexpr std::string_view AUTO_SORTIE_KEY = "AUTO_SORTIE_KEY";
    static constexpr std::string_view AUTO_STRATEGY_KEY = "AUTO_STRATEGY_KEY";
    static constexpr std::string_view AUTO_FAST_KEY = "AUTO_FAST_KEY";

    static PlayModeConfig& Instance();

    // Loads the three switches from the preference store (off when missing). The
    // deletion of the local user data calls it, so the switches return to off.
    void Initialize();

    bool IsAutoStrategy() const { return _isAutoStrategy.Value(); }
    void SetIsAutoStrategy(bool value) { _isAutoStrategy.SetValue(value); }
    bool IsAutoSortie() const { return _isAutoSortie.Value(); }
    void SetIsAutoSortie(bool value) { _isAutoSortie.SetValue(value); }
    bool IsFastMode() const { return _isFastMode.Value(); }
    void SetIsFastMode(bool value) { _isFastMode.SetValue(value); }

    PlayModeConfig(const PlayModeConfig&) = delete;
    PlayModeConfig& operator=(const PlayModeConfig&) = delete;
    ~PlayModeConfig();

private:
    friend struct PlayModeConfigFactory;
    PlayModeConfig();

    Rx::ReactiveProperty<bool> _isAutoStrategy{false};
    Rx::ReactiveProperty<bool> _isAutoSortie{false};
    Rx::ReactiveProperty<bool> _isFastMode{false};
    std::vector<Rx::Disposable> m_Writers;
};

} // namespace AppBattle::Configs
