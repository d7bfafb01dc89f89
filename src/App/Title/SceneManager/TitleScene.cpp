#include "src/App/Title/SceneManager/TitleScene.h"

#include "src/App/Fade/FrontCamera.h"
#include "src/App/Title/SceneManager/TitleSceneManager.h"
#include "src/App/Title/View/OpeningAnimation.h"
#include "src/App/Title/View/Splash.h"
#include "src/App/TitleScene/UI/BGScroller.h"
#include "src/Common/Ae2Velde/CompositionTemplates.h"
#include "src/Common/Modal/DialogTemplateParts.h"
#include "src/Common/Modal/ModalDownloadTips.h"
#include "src/Common/Modal/TipsDialogTemplates.h"
#include "src/Data/AssetBundle/AssetBundleLoad.h"
#include "src/Data/AssetBundle/AssetManager.h"

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace Quarn::Application::Title::SceneManager {
namespace {

namespace Parts = Quarn::Common::Modal::TemplateParts;

constexpr float kWidth = 1334.0f;
constexpr float kHeight = 750.0f;
constexpr Engine::Color kBackground{0.08f, 0.1f, 0.18f, 1.0f};
constexpr const char* kNotice = "© quarn project. All rights reserved.";

// The scene's canvas over the whole screen, laid out for 1334 × 750.
Engine::Handle<Engine::GameObject> MakeCanvas(const char* name) {
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    const auto canvas = Engine::GameObject::Create<Engine::RectTransform>(name);
    const auto canvasComponent = canvas->AddComponent<Engine::Canvas>();
    // Drawn through the front camera, as the dialogs' canvases are, so the
    // dialogs (sorted above it) cover the scene; straight on the screen when
    // there is no front camera.
    if (FrontCamera::DrawThrough(canvasComponent)) {
        canvasComponent->SetRenderMode(Engine::Canvas::RenderMode::ScreenSpaceCamera);
    }
    const auto scaler = canvas->AddComponent<Engine::CanvasScaler>();
    scaler->SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({kWidth, kHeight});
    const auto background = Parts::Child("Background", canvas->transform(), {0, 0}, {kWidth, kHeight});
    const auto image = background->gameObject()->AddComponent<Engine::Image>();
    image->SetColor(kBackground);
    image->SetRaycastTarget(false);
    return canvas;
}

// A template instance under `parent`, or null (logged by the engine) when the
// template is not registered.
Engine::Handle<Engine::GameObject> Place(std::string_view path, const Engine::Handle<Engine::Transform>& parent) {
    const auto original = Engine::Templates::Find(path);
    return original ? Engine::Instantiate(original, parent) : Engine::Handle<Engine::GameObject>{};
}

Engine::Handle<Engine::Text> CornerText(const char* name, const Engine::Handle<Engine::Transform>& parent,
                                        Engine::Vector2 position, Engine::Vector2 size) {
    return Parts::Label(name, parent, position, size, 22);
}

void BuildTitle() {
    const auto canvas = MakeCanvas("TitleCanvas");
    const auto root = canvas->transform();

    // The background strip, then the title picture of the downloaded bundle
    // when there is one (a new picture comes with a new bundle, and the title
    // is loaded again to show it).
    Place(::TitleScene::UI::BGScroller::TemplatePath, root);
    const auto picture = Parts::Child("TitlePicture", root, {0, 60}, {760, 380});
    const auto pictureImage = picture->gameObject()->AddComponent<Engine::Image>();
    pictureImage->SetRaycastTarget(false);
    // Read from the stored bundle each time, not from the bundles kept open:
    // a reload after a new picture arrived shows the new one.
    std::shared_ptr<Engine::Sprite> sprite;
    if (const auto sprites = AssetManager::GetAssetAllFromBundleAndPackingFileNoCache(TitleScene::TitlePictureBundle);
        sprites && !sprites->empty()) {
        sprite = sprites->front();
    }
    if (sprite) {
        pictureImage->SetSprite(std::move(sprite));
        pictureImage->SetPreserveAspect(true);
    } else {
        pictureImage->SetColor({1, 1, 1, 0});
    }

    const auto managerObject = Engine::GameObject::Create("TitleSceneManager", root);
    // Filled in below, before the manager starts.
    const auto manager = managerObject->AddComponent<TitleSceneManager>();

    // The opening, whose fixed title stays behind the buttons and dialogs
    // once it has played.
    if (const auto opening = Place(Quarn::Presentation::Title::View::OpeningAnimation::TemplatePath, root)) {
        Place(std::string(Ae2Velde::CompositionTemplates::kPathPrefix) + "TitleFix", opening->transform());
        manager->opening = opening->GetComponent<Quarn::Presentation::Title::View::OpeningAnimation>();
    }

    manager->startButton = Parts::MakeButton("StartButton", root, {0, -250}, "START", Parts::kButton, {360, 96});
    manager->menuButton = Parts::MakeButton("MenuButton", root, {kWidth / 2 - 110, kHeight / 2 - 60}, "MENU",
                                            Parts::kNoButton, {180, 72});
    manager->_userIdText = CornerText("UserIdText", root, {-kWidth / 2 + 170, -kHeight / 2 + 24}, {320, 36});
    manager->_versionText = CornerText("VersionText", root, {kWidth / 2 - 120, -kHeight / 2 + 24}, {220, 36});
    manager->_copyRightText = CornerText("CopyRightText", root, {0, -kHeight / 2 + 24}, {620, 36});
    manager->_copyRightText->SetText(kNotice);
    // Hidden until the splash and the opening have played (the manager shows
    // them), so nothing of them can be touched or found before.
    manager->startButton->gameObject()->SetActive(false);
    manager->menuButton->gameObject()->SetActive(false);

    // The connecting indicator, shown while the start tap's sequence runs.
    const auto loading = Parts::Child("TitleLoading", root, {0, -150}, {200, 120});
    Place(std::string(Ae2Velde::CompositionTemplates::kPathPrefix) + "Connect", loading);
    loading->gameObject()->SetActive(false);
    manager->_titleLoadingObj = loading->gameObject();

    manager->_assetBundleManager = Engine::Templates::Find(TitleScene::AssetManagerTemplatePath);

    // The download panel: the connector shows no loading screen while an
    // object of this name exists, so it stays hidden until the loading starts.
    if (const auto board = Place(Quarn::Common::Modal::ModalDownloadTips::Parameters().TemplateName(), root)) {
        board->SetName("WaitingBoard");
        manager->downloadTips = board->GetComponent<Quarn::Common::Modal::ModalDownloadTips>();
        board->SetActive(false);
    }

    if (const auto splash = Place(Quarn::Presentation::Title::View::Splash::TemplatePath, root)) {
        manager->splash = splash->GetComponent<Quarn::Presentation::Title::View::Splash>();
    }
}

void BuildHome() {
    const auto canvas = MakeCanvas("HomeCanvas");
    Parts::Label("HomeHeading", canvas->transform(), {0, kHeight / 2 - 60}, {600, 72}, 44, "ホーム");
}

} // namespace

void TitleScene::Register() {
    Quarn::Presentation::Title::View::Splash::RegisterTemplate();
    Quarn::Presentation::Title::View::OpeningAnimation::RegisterTemplate();
    ::TitleScene::UI::BGScroller::RegisterTemplates();
    Ae2Velde::CompositionTemplates::Register();
    Quarn::Common::Modal::RegisterTipsDialogTemplates();
    Parts::RegisterOnce(AssetManagerTemplatePath, [](const Engine::Handle<Engine::GameObject>& root) {
        root->AddComponent<AssetManager>();
        root->AddComponent<AssetBundleLoad>();
    });
    Engine::SceneManager::RegisterScene(std::string(SceneName), [](const Engine::Scene&) { BuildTitle(); });
    Engine::SceneManager::RegisterScene(std::string(HomeSceneName), [](const Engine::Scene&) { BuildHome(); });
}

} // namespace Quarn::Application::Title::SceneManager
