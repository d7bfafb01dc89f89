/*
 * Turns calls on the neighbour interfaces into calls on the app's singletons, scene objects and
 * located services. Targets are looked up again on every call instead of being cached, so a piece
 * made after Install is still found; the story content version is the one value the object keeps.
 * Where a method checks for its target and finds none, it skips the step or falls back to a
 * default, in some cases with a log line, and returns normally to the caller.
 */
#include "src/App/Neighbours/AppNeighbours.h"

#include "src/Api/Connector/APIConnector.h"
#include "src/App/Comeback/IComebackChecker.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/LocalFileSystem/LocalFileSystem.h"
#include "src/App/Locator/Locator.h"
#include "src/App/SceneManager/SceneName.h"
#include "src/App/SceneManager/SceneTransition.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/ServiceLocator/TryResolve.h"
#include "src/App/Sound/SoundManager.h"
#include "src/App/Telemetry/FaultlogLogsSender.h"
#include "src/App/Text/GameStrings.h"
#include "src/Battle/Engine/Configs/PlayModeConfig.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/ModalMessage.h"
#include "src/Common/TelopManager.h"
#include "src/Common/UI/Loading/NowLoading.h"
#include "src/Data/AssetBundle/AssetManager.h"
#include "src/Data/UserUpdate/UserTableRegistry.h"
#include "src/Data/UserUpdate/UserUpdateReflection.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/services/Application.h"

#include <memory>
#include <utility>

namespace App {

namespace {

void LeftOut(const char* step) { Engine::Log::Warning(std::string("AppNeighbours: ") + step + " is left out"); }

// May return null, so a caller has to test the result before opening a dialog.
std::shared_ptr<Quarn::Common::Modal::IModalSystem> ModalSystem() {
    return ServiceLocator::TryResolve<App::Locator, Quarn::Common::Modal::IModalSystem>();
}

// The live instance of a singleton made from its template, or null.
template <class T>
Engine::Handle<T> Existing() {
    // The search comes before Instance() because asking for the instance could make a component
    // without its template's parts. A found object only proves that a live one exists; what is
    // returned is the singleton's own handle. If every match is already being destroyed, the
    // result is the empty handle, which callers test as false.
    for (const auto& found : Engine::Object::FindObjectsOfType<T>()) {
        if (!found->IsDestroying()) return T::Instance();
    }
    return {};
}

} // namespace

void AppNeighbours::Install() {
    // One object serves all four interfaces, so a story version stored through the request
    // connector's side is the one AdventureVersion() reads. Calling Install again would hand out a
    // new object with no version set.
    const auto neighbours = std::make_shared<AppNeighbours>();
    GlobalData::Get().localUserData.SetNeighbours(neighbours);
    Quarn::Api::APIConnector::SetNeighbours(neighbours);
    AssetManager::SetNeighbours(neighbours);
    Quarn::Api::AccountApiNeighbours::Set(neighbours);
    // The deleter captures nothing, so it does not depend on the lifetime of the neighbours
    // object.
    GlobalData::SetLocalMasterDataDeleter([] { LocalFileSystem::DeleteLocalMasterDataAll(); });
}

void AppNeighbours::ClearUserTables() {
    Quarn::Domain::Usecase::UserUpdateReflection(Quarn::Domain::Usecase::UserTableRegistry::Global()).AllClear();
}

void AppNeighbours::InitializePlayModes() { AppBattle::Configs::PlayModeConfig::Instance().Initialize(); }

void AppNeighbours::InitializePictureTutorials() { LeftOut("reading the picture tutorials' marks"); }

void AppNeighbours::SetupSoundVolume() {
    // Only a manager that is there: one made here would lack its template's
    // configuration and stay silent, and the template's own would then give way
    // to it. A manager that wakes later reads the volumes itself.
    for (const auto& manager : Engine::Object::FindObjectsOfType<Sound::SoundManager>()) {
        // One live manager is enough: the call goes to the singleton and the return ends the
        // search, so the volumes are set once even if several managers are found.
        if (!manager->IsDestroying()) {
            Sound::SoundManager::Instance()->SetupSoundVolume();
            return;
        }
    }
}

void AppNeighbours::SetCrashReportUserId(const std::string& userId) { FaultlogLogsSender::SetUserId(userId); }

void AppNeighbours::OpenCreateNewUserMessage(std::function<void()> onClosed) {
    const auto modal = ModalSystem();
    if (!modal) {
        Engine::Log::Error("AppNeighbours: no modal system for the new-user message");
        // With no dialog to close, the callback runs at once, so a caller that continues from it
        // is not left waiting. The test is needed because calling an empty std::function throws.
        if (onClosed) onClosed();
        return;
    }
    using Key = GameStrings::Key;
    // On this path the callback is moved into the dialog's parameters and is not called here.
    modal->Open(std::make_shared<Quarn::Common::Modal::ModalMessage::Parameters>(
        GameStrings::GetString(Key::CreateNewUserSuccessTitle),
        GameStrings::GetString(Key::CreateNewUserSuccessMessage), std::move(onClosed)));
}

void AppNeighbours::LoadTitleScene() { SceneTransition::Instance()->LoadLevel(eSceneName::Title); }

void AppNeighbours::ShowLoading(bool useIntroduction) {
    if (const auto loading = Existing<Quarn::Common::UI::Loading::NowLoading>()) {
        loading->Show(useIntroduction);
    } else {
        LeftOut("showing the loading screen (none is there)");
    }
}

void AppNeighbours::HideLoading() {
    // Having no loading screen means there is nothing to hide, so unlike ShowLoading this logs no
    // warning.
    if (const auto loading = Existing<Quarn::Common::UI::Loading::NowLoading>()) loading->Hide();
}

bool AppNeighbours::IsLoadingShowing() {
    const auto loading = Existing<Quarn::Common::UI::Loading::NowLoading>();
    return loading && loading->IsShowing();
}

void AppNeighbours::SetTelopData(const Quarn::ApiBase::Response::JsonResponseBaseTelopData* data) {
    if (const auto telop = Existing<Quarn::Common::TelopManager>()) {
        telop->SetTelopData(data);
    } else {
        // The data is dropped, not queued: a ticker made later does not receive it from here.
        LeftOut("storing the ticker data (no ticker is there)");
    }
}

void AppNeighbours::CloseTelop() {
    if (const auto telop = Existing<Quarn::Common::TelopManager>()) telop->CloseTelop();
}

void AppNeighbours::SetAdventureVersion(int version) {
    // Each call overwrites the last version. The optional tells "never set" from a version of 0,
    // which counts as a value.
    m_adventureVersion = version;
    Engine::Log::InfoFormat("AppNeighbours: story content version {0} (kept until the story engine takes it)", version);
}

void AppNeighbours::LoadLevel(int sceneName) {
    const auto scene = static_cast<eSceneName>(sceneName);
    // The cast accepts any integer, so the name lookup is the range check: a value with an empty
    // name is logged and returns before the transition is touched.
    if (SceneNames::ToString(scene).empty()) {
        Engine::Log::ErrorFormat("AppNeighbours: {0} names no scene", sceneName);
        return;
    }
    SceneTransition::Instance()->LoadLevel(scene);
}

// Uses the transition's own ToTitle, whereas LoadTitleScene requests the Title level through
// LoadLevel.
void AppNeighbours::ToTitle() { SceneTransition::Instance()->ToTitle(); }

void AppNeighbours::Quit() { Engine::Application::Quit(); }

std::string AppNeighbours::NextSceneName() { return SceneTransition::Instance()->GetSceneName(); }

bool AppNeighbours::IsComebackUser() {
    // Locator::Install registers this check, so a call made before it takes the fallback below and
    // reports false.
    if (const auto checker = ServiceLocator::TryResolve<App::Locator, Quarn::Application::IComebackChecker>()) {
        return checker->IsComebackUser();
    }
    Engine::Log::Error("AppNeighbours: no returning-user check is registered; the login counts as no return");
    return false;
}

} // namespace App
