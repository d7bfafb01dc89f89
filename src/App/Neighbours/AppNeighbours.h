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
// Main thread only.

#include "src/Data/LocalUserData/ILocalUserDataNeighbours.h"

#include <functional>
#include <string>

namespace App {

class AppNeighbours final : public ILocalUserDataNeighbours {
public:
    // Installs one instance as the local user data's neighbours.
    static void Install();

    void ClearUserTables() override;
    void InitializePlayModes() override;
    void InitializePictureTutorials() override;
    void SetupSoundVolume() override;
    void SetCrashReportUserId(const std::string& userId) override;
    void OpenCreateNewUserMessage(std::function<void()> onClosed) override;
    void LoadTitleScene() override;
};

} // namespace App
