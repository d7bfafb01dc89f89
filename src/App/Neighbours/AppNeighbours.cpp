#include "src/App/Neighbours/AppNeighbours.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Sound/SoundManager.h"
#include "src/App/Telemetry/FaultlogLogsSender.h"
#include "src/App/Text/GameStrings.h"
#include "src/Battle/Engine/Configs/PlayModeConfig.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/ModalMessage.h"
#include "src/Data/UserUpdate/UserTableRegistry.h"
#include "src/Data/UserUpdate/UserUpdateReflection.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/core/Object.h"

#include <memory>
#include <utility>

namespace App {

namespace {

void LeftOut(const char* step) { Engine::Log::Warning(std::string("AppNeighbours: ") + step + " is left out"); }

std::shared_ptr<Quarn::Common::Modal::IModalSystem> ModalSystem() {
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>();
    if (!locator) return nullptr;
    try {
        return locator->Resolve<Quarn::Common::Modal::IModalSystem>();
    } catch (const Engine::KeyNotFoundException&) {
        return nullptr;
    }
}

} // namespace

void AppNeighbours::Install() { GlobalData::Get().localUserData.SetNeighbours(std::make_shared<AppNeighbours>()); }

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
        if (onClosed) onClosed();
        return;
    }
    using Key = GameStrings::Key;
    modal->Open(std::make_shared<Quarn::Common::Modal::ModalMessage::Parameters>(
        GameStrings::GetString(Key::CreateNewUserSuccessTitle),
        GameStrings::GetString(Key::CreateNewUserSuccessMessage), std::move(onClosed)));
}

void AppNeighbours::LoadTitleScene() { LeftOut("the change to the title scene"); }

} // namespace App
