/*
 * Builds the loading screen's template in code and switches the screen by two flags.
 * RegisterTemplate has to run before the template can be instantiated; it also registers the small
 * indicator used by LoadingIconCreator. Each show sets its flag and goes through ShowStep, while
 * each hide clears its flag and goes through HideStep, which looks at both flags before it turns
 * anything off. The introduction panel has no flag of its own: its active state in the hierarchy
 * serves as the memory.
 */
#include "src/Common/UI/Loading/NowLoading.h"

#include "src/App/Fade/FrontCamera.h"
#include "src/Common/UI/LoadingIconCreator.h"

#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace Quarn::Common::UI::Loading {

namespace {

Engine::Handle<Engine::RectTransform> Child(const char* name, const Engine::Handle<Engine::Transform>& parent,
                                            Engine::Vector2 position, Engine::Vector2 size) {
    // The object is created with a RectTransform from the start, so the lookup below finds one.
    const auto object = Engine::GameObject::Create<Engine::RectTransform>(name, parent);
    const auto rect = object->GetComponent<Engine::RectTransform>();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

void FillParent(const Engine::Handle<Engine::RectTransform>& rect) {
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    // With the anchors on the parent's corners, a size delta of zero means exactly the parent's
    // size, whatever the resolution.
    rect->SetSizeDelta({0.0f, 0.0f});
}

// The compiled animation of that class under `parent`, when its template is registered.
void AddComposition(const char* className, const Engine::Handle<Engine::Transform>& parent) {
    const Engine::Template composition = Engine::Templates::Find(std::string("Templates/Ae2Velde/") + className);
    // An unregistered composition is left out, and the rest of the template is still built.
    if (composition) Engine::Instantiate(composition, parent);
}

} // namespace

void NowLoading::RegisterTemplate() {
    // Each template has its own check, so calling this again registers nothing twice.
    if (!Engine::Templates::IsRegistered(TemplatePath)) {
        Engine::Templates::Register(std::string(TemplatePath), [](const Engine::Handle<Engine::GameObject>& root) {
            const auto canvas = root->AddComponent<Engine::Canvas>();
            canvas->SetRenderMode(Engine::Canvas::RenderMode::ScreenSpaceCamera);
            canvas->SetSortingOrder(SortingOrder);
            // The zero size is only a start value; FillParent stretches the screen over the
            // canvas.
            const auto screen = Child("LoadingScreen", root->transform(), {0.0f, 0.0f}, {0.0f, 0.0f});
            FillParent(screen);
            const auto shade = screen->gameObject()->AddComponent<Engine::Image>();
            shade->SetColor({0.0f, 0.0f, 0.0f, 0.7f}); // blocks touches while shown
            AddComposition("LoadingImgComp", screen);

            const auto panel = Child("UnitIntroduction", screen, {0.0f, -40.0f}, {1100.0f, 420.0f});
            const auto unitImage = Child("UnitImage", panel, {-320.0f, 0.0f}, {400.0f, 400.0f});
            const auto countryImage = Child("CountryImage", panel, {80.0f, 150.0f}, {96.0f, 96.0f});
            const auto unitName = Child("UnitName", panel, {320.0f, 150.0f}, {360.0f, 60.0f});
            const auto text = Child("Introduction", panel, {200.0f, -30.0f}, {600.0f, 260.0f});
            const auto introduction = panel->gameObject()->AddComponent<UnitIntroduction>();
            introduction->unitImage = unitImage->gameObject()->AddComponent<Engine::Image>();
            introduction->countryImage = countryImage->gameObject()->AddComponent<Engine::Image>();
            introduction->unitName = unitName->gameObject()->AddComponent<Engine::Text>();
            introduction->unitName->SetFontSize(36);
            introduction->introduction = text->gameObject()->AddComponent<Engine::Text>();
            introduction->introduction->SetFontSize(26);
            // The panel starts off, so IsIntroductionShowing stays false until a show asks for the
            // introduction.
            panel->gameObject()->SetActive(false);

            const auto loading = root->AddComponent<NowLoading>();
            loading->SetLoadingScreen(screen->gameObject());
            loading->SetIntroduction(introduction);
        });
    }
    // The indicator shown under an image while its picture is fetched.
    if (!Engine::Templates::IsRegistered(LoadingIconCreator::LoadingUITemplatePath)) {
        Engine::Templates::Register(
            std::string(LoadingIconCreator::LoadingUITemplatePath), [](const Engine::Handle<Engine::GameObject>& root) {
                // The tag marks the root of the indicator, not the animated child below it.
                root->SetTag(std::string(LoadingIconCreator::AssetLoadingUITag));
                const auto rect = Child("Indicator", root->transform(), {0.0f, 0.0f}, {64.0f, 64.0f});
                AddComposition("LoadingSquare", rect);
            });
    }
}

void NowLoading::Awake() {
    // A surplus instance stops here and leaves camera and screen untouched.
    if (!KeepOnlyInstance()) return;
    // A canvas that already has a camera keeps it.
    if (const auto canvas = GetComponent<Engine::Canvas>(); canvas && !canvas->worldCamera()) {
        FrontCamera::DrawThrough(canvas);
    }
    _isFirstShowing = false;
    HideStep();
}

void NowLoading::Show(bool useIntroduction) {
    // This is a flag and not a counter: after two calls of Show, one Hide clears it.
    _isFirstShowing = true;
    ShowStep(useIntroduction);
}

void NowLoading::Hide() {
    _isFirstShowing = false;
    HideStep();
}

void NowLoading::SecondShow(bool useIntroduction) {
    _isSecondShowing = true;
    ShowStep(useIntroduction);
}

void NowLoading::SecondHide() {
    _isSecondShowing = false;
    HideStep();
}

// Asks the hierarchy and not the flags, so a screen under an inactive parent counts as not
// showing.
bool NowLoading::IsShowing() const { return loadingScreen && loadingScreen->ActiveInHierarchy(); }

bool NowLoading::IsIntroductionShowing() const {
    return introduction && introduction->gameObject()->ActiveInHierarchy();
}

void NowLoading::ShowStep(bool useIntroduction) {
    // The screen must come on before the panel is tested: under an inactive screen,
    // IsIntroductionShowing would be false whatever the panel's own state.
    if (loadingScreen) loadingScreen->SetActive(true);
    // After Show(true), a SecondShow(false) finds the panel active and keeps it on.
    if (introduction) introduction->gameObject()->SetActive(useIntroduction || IsIntroductionShowing());
}

void NowLoading::HideStep() {
    // After Show, SecondShow and Hide, the second flag still holds the screen; only SecondHide
    // turns it off.
    const bool visible = _isFirstShowing || _isSecondShowing;
    if (loadingScreen) loadingScreen->SetActive(visible);
    // When the screen goes off, the panel's own switch is turned off too, so that a later show
    // without introduction finds it inactive.
    if (introduction) introduction->gameObject()->SetActive(visible && IsIntroductionShowing());
}

} // namespace Quarn::Common::UI::Loading
