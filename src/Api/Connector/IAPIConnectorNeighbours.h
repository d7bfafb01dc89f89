#pragma once
// What the request connector asks of the screens around it that are single
// components rather than services: the loading screen, the maintenance ticker, the
// scene transition, the story scenario engine and the application itself. The app
// installs the implementation that reaches the real components
// (APIConnector::SetNeighbours); until one is installed those steps are left out
// with a warning, and the requests themselves still run.

#include <functional>

namespace Quarn::ApiBase::Response {
struct JsonResponseBaseTelopData;
} // namespace Quarn::ApiBase::Response

namespace Quarn::Api {

class IAPIConnectorNeighbours {
public:
    // Values of the scene-name enumeration that the connector changes to.
    static constexpr int TitleScene = 0;
    static constexpr int HomeScene = 4;

    virtual ~IAPIConnectorNeighbours() = default;

    // The loading screen (its first show flag, the one of requests and scene
    // changes): show without or with the unit introduction, hide, and whether it
    // is showing at all.
    virtual void ShowLoading(bool useIntroduction) = 0;
    virtual void HideLoading() = 0;
    virtual bool IsLoadingShowing() = 0;

    // The maintenance ticker: the data of the last answer that carried one
    // (nullptr clears it), and stopping and hiding the running ticker.
    virtual void SetTelopData(const Quarn::ApiBase::Response::JsonResponseBaseTelopData* data) = 0;
    virtual void CloseTelop() = 0;

    // The content version of the story scenario engine.
    virtual void SetAdventureVersion(int version) = 0;

    // Changes to a scene (a scene-name value) with the transition's fade and
    // clean-up; ignored while another change runs.
    virtual void LoadLevel(int sceneName) = 0;
    // Changes to the title scene even while another change runs.
    virtual void ToTitle() = 0;

    // Ends the application.
    virtual void Quit() = 0;
};

} // namespace Quarn::Api
