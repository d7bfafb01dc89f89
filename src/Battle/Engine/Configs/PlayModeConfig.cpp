/*
 * Loads the three switches from the preference store, then attaches one writer to each, which
 * saves every value its switch reports.
 */
#include "src/Battle/Engine/Configs/PlayModeConfig.h"

#include "src/App/SaveData/PlayerPrefsUtil.h"

#include "engine/base/ProcessState.h"

#include <memory>
#include <string>

namespace AppBattle::Configs {

using Quarn::Application::SaveData::PlayerPrefsUtil;

// As the header's friend it can call the private constructor, which std::make_unique could not.
struct PlayModeConfigFactory {
    static std::unique_ptr<PlayModeConfig> Make() { return std::unique_ptr<PlayModeConfig>(new PlayModeConfig()); }
};

namespace {

Engine::ProcessGlobal<PlayModeConfig> s_Instance{"AppBattle.Configs.PlayModeConfig"};

// The callback owns a copy of the key, because a string_view does not keep its characters alive.
Rx::Disposable WriteBack(const Rx::ReactiveProperty<bool>& value, std::string_view key) {
    return value.Subscribe([key = std::string(key)](bool isOn) {
        PlayerPrefsUtil::SetBool(key, isOn);
        PlayerPrefsUtil::Save();
    });
}

} // namespace

PlayModeConfig& PlayModeConfig::Instance() {
    return s_Instance.GetOr([] { return PlayModeConfigFactory::Make(); });
}

PlayModeConfig::PlayModeConfig() {
    // Load before subscribing: a writer hears the current value at once, so the initial false
    // would otherwise overwrite a stored 1 before it was read.
    Initialize();
    m_Writers.push_back(WriteBack(_isAutoStrategy, AUTO_STRATEGY_KEY));
    m_Writers.push_back(WriteBack(_isAutoSortie, AUTO_SORTIE_KEY));
    m_Writers.push_back(WriteBack(_isFastMode, AUTO_FAST_KEY));
}

PlayModeConfig::~PlayModeConfig() = default;

void PlayModeConfig::Initialize() {
    _isAutoStrategy.SetValue(PlayerPrefsUtil::GetBool(AUTO_STRATEGY_KEY, false));
    _isAutoSortie.SetValue(PlayerPrefsUtil::GetBool(AUTO_SORTIE_KEY, false));
    _isFastMode.SetValue(PlayerPrefsUtil::GetBool(AUTO_FAST_KEY, false));
}

} // namespace AppBattle::Configs
