#pragma once
// The app's side of the services that lower parts of the client ask for
// through their neighbour interfaces: one object that reaches the real
// components and services, installed once at start-up (Install) and grown as
// the services it reaches are built.
//
// Local user data: the volumes go to the sound manager (when there is one; a
// manager reads them itself when it wakes), the user id to the
// crash reporter, the user tables are emptied through the user-data registry,
// and the new-user message is a message dialog of the modal system. The
// battle play-mode switches, the picture tutorials and the scene change are
// not part of the client yet: those steps are logged as left out.
//
// Request connector: the loading screen and the ticker are the instances made
// from their templates (never made here, where they would lack their parts;
// without one the step is left out with a warning), and Quit ends the
// application. The story engine's version and the scene changes are left out
// until those parts are built.
//
// Main thread only.

#include "src/Api/Connector/IAPIConnectorNeighbours.h"
#include "src/Data/LocalUserData/ILocalUserDataNeighbours.h"

#include <functional>
#include <string>

namespace App {

class AppNeighbours final : public ILocalUserDataNeighbours, public Quarn::Api::IAPIConnectorNeighbours {
public:
    // Installs one instance as the local user data's and the request connector's neighbours.
    static void Install();

    void ClearUserTables() override;
    void InitializePlayModes() override;
    void InitializePictureTutorials() override;
    void SetupSoundVolume() override;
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
};

} // namespace App
