#pragma once
// The app's side of the services that lower parts of the client ask for
// through their neighbour interfaces: one object that reaches the real
// components and services, installed once at start-up (Install) and grown as
// the services it reaches are built.
//
// Local user data: the volumes go to the sound manager (when there is one; a
// manager reads them itself when it wakes), the user id to the
// crash reporter, the user tables are emptied through the user-data registry,
// the new-user message is a message dialog of the modal system, the battle
// play-mode switches are read anew through the play-mode settings and the
// title scene is loaded through the scene transition. The picture tutorials
// are not part of the client yet: that step is logged as left out.
//
// Request connector: the loading screen and the ticker are the instances made
// from their templates (never made here, where they would lack their parts;
// without one the step is left out with a warning), the scene changes go
// through the scene transition, and Quit ends the application. The story
// engine is not part of the client yet: its content version is kept here and
// logged.
//
// Asset bundles: the title scene through the scene transition, Quit, and the
// name of the scene the transition goes to.
//
// Account clients: the returning-user check of the app-wide locator (false,
// with an error, while none is registered) and the crash reporter's user id.
//
// It also gives the global data holder the deletion of the local master files.
//
// Main thread only.

#include "src/Api/Client/Account/IAccountApiNeighbours.h"
#include "src/Api/Connector/IAPIConnectorNeighbours.h"
#include "src/Data/AssetBundle/IAssetBundleNeighbours.h"
#include "src/Data/LocalUserData/ILocalUserDataNeighbours.h"

#include <functional>
#include <optional>
#include <string>

namespace App {

class AppNeighbours final : public ILocalUserDataNeighbours,
                            public Quarn::Api::IAPIConnectorNeighbours,
                            public IAssetBundleNeighbours,
                            public Quarn::Api::IAccountApiNeighbours {
public:
    // Installs one instance as the neighbours of the local user data, the
    // request connector, the asset manager and the account clients, and the
    // master file deletion of GlobalData.
    static void Install();

    void ClearUserTables() override;
    void InitializePlayModes() override;
    void InitializePictureTutorials() override;
    void SetupSoundVolume() override;
    // For the local user data and the account clients alike.
    void SetCrashReportUserId(const std::string& userId) override;
    void OpenCreateNewUserMessage(std::function<void()> onClosed) override;
    void LoadTitleScene() override;

    void ShowLoading(bool useIntroduction) override;
    void HideLoading() override;
    bool IsLoadingShowing() override;
    void SetTelopData(const Quarn::ApiBase::Response::JsonResponseBaseTelopData* data) override;
    void CloseTelop() override;
    void SetAdventureVersion(int version) override;
    void LoadLevel(int sceneName) override;
    void ToTitle() override;
    void Quit() override;
    std::string NextSceneName() override;

    bool IsComebackUser() override;

    // The story engine's content version of the last account answer; none before.
    const std::optional<int>& AdventureVersion() const noexcept { return m_adventureVersion; }

private:
    std::optional<int> m_adventureVersion;
};

} // namespace App
