#pragma once
// The full-screen loading screen, kept across scenes, with two independent
// show flags: the first for requests and scene changes, the second for short
// in-screen requests. It shows while either flag is set.
//
// The unit introduction panel comes on with a show that asks for it and stays
// on through later shows until the screen is hidden; a show without it then
// does not bring it back.
//
// Its template (TemplatePath) builds the overlay and the introduction panel on
// a canvas drawn through the front camera.
//
// Main thread only.

#include "src/App/Singleton/SingletonBehaviour.h"
#include "src/Common/UI/Loading/UnitIntroduction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <string_view>

namespace Quarn::Common::UI::Loading {

class NowLoading : public SingletonBehaviour<NowLoading> {
public:
    static constexpr std::string_view ClassName = "NowLoading";
    static constexpr std::string_view TemplatePath = "Templates/Common/NowLoading";
    // Over the normal and web dialogs, under the error dialogs.
    static constexpr int SortingOrder = 150;

    static void RegisterTemplate();

    void SetLoadingScreen(Engine::Handle<Engine::GameObject> screen) { loadingScreen = std::move(screen); }
    void SetIntroduction(Engine::Handle<UnitIntroduction> panel) { introduction = std::move(panel); }

    void Show(bool useIntroduction);
    void Hide();
    void SecondShow(bool useIntroduction);
    void SecondHide();
    bool IsShowing() const;
    bool IsIntroductionShowing() const;

protected:
    void Awake() override;

private:
    void ShowStep(bool useIntroduction);
    void HideStep();

    Engine::Handle<Engine::GameObject> loadingScreen;
    Engine::Handle<UnitIntroduction> introduction;
    bool _isFirstShowing = false;
    bool _isSecondShowing = false;
};

} // namespace Quarn::Common::UI::Loading
