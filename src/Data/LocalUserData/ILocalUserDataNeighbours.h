#pragma once
// What the local user data asks of the rest of the client when it loads and when
// it wipes the local account: the user tables, the battle play-mode switches, the
// picture tutorials, the sound players, the crash reporter, the dialogs and the
// scene change. The app installs the implementation that reaches the real services
// (LocalUserDataController::SetNeighbours); until one is installed those steps are
// left out and the stored values alone are handled.

#include <functional>
#include <string>

class ILocalUserDataNeighbours {
public:
    virtual ~ILocalUserDataNeighbours() = default;

    // Empties every user table mirrored from the server.
    virtual void ClearUserTables() = 0;
    // Reads the battle play-mode switches back from the (just emptied) preferences.
    virtual void InitializePlayModes() = 0;
    // Reads the picture tutorials' read marks back from the preferences.
    virtual void InitializePictureTutorials() = 0;
    // Applies the local user data's music, effect and voice volumes to the players.
    virtual void SetupSoundVolume() = 0;
    // Hands the user id to the crash-reporting client (which ignores it while it is
    // unavailable).
    virtual void SetCrashReportUserId(const std::string& userId) = 0;
    // Opens the one-button message dialog with the texts of CreateNewUserSuccessTitle
    // and CreateNewUserSuccessMessage; runs onClosed once, when it has closed.
    virtual void OpenCreateNewUserMessage(std::function<void()> onClosed) = 0;
    // Changes to the title scene.
    virtual void LoadTitleScene() = 0;
};
