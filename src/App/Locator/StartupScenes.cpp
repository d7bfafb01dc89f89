/*
 * Puts object templates into the engine's registry, builds the long-lived objects from six of
 * them, and registers the title scene. The functions are linked through template paths alone:
 * MakeScreenWidePieces looks up by path what RegisterTemplates has put there, so RegisterTemplates
 * has to run first. Nothing is kept in this file.
 */
#include "src/App/Locator/StartupScenes.h"

#include "src/App/Fade/FadeCamera.h"
#include "src/App/Fade/FadeManager.h"
#include "src/App/Fade/FrontCamera.h"
#include "src/App/SceneManager/SceneTransition.h"
#include "src/App/Sound/SoundManager.h"
#include "src/App/Title/Modal/TitleDialogTemplates.h"
#include "src/App/Title/SceneManager/TitleScene.h"
#include "src/Common/Ae2Velde/CompositionTemplates.h"
#include "src/Common/Effect/TapEffectManager.h"
#include "src/Common/Effect/TapLoopEffectManager.h"
#include "src/Common/GlobalHeader/View/GlobalHeaderTemplate.h"
#include "src/Common/GlobalMenu/View/GlobalMenu.h"
#include "src/Common/Modal/SystemDialogTemplates.h"
#include "src/Common/Modal/TipsDialogTemplates.h"
#include "src/Common/ModalCanvas/ModalCanvasLayer.h"
#include "src/Common/Settings/Modal/ModalSettings.h"
#include "src/Common/TelopManager.h"
#include "src/Common/UI/Loading/NowLoading.h"
#include "src/Common/View/LineInfomation.h"
#include "src/Common/View/PagerTemplates.h"
#include "src/Common/WebView/Modal/WebViewDialogTemplates.h"

#include "engine/core/Templates.h"

#include <string_view>

namespace App::Startup {

// Six of these entries (sound manager, front camera, fade camera, fade manager, loading screen and
// ticker) are instantiated by MakeScreenWidePieces; removing one of them here leaves its path
// there without a template. The others are only registered at this point.
void RegisterTemplates() {
    Sound::SoundManager::RegisterTemplate();
    Ae2Velde::CompositionTemplates::Register();
    FrontCamera::RegisterTemplate();
    FadeCamera::RegisterTemplate();
    FadeManager::RegisterTemplate();
    Quarn::Common::UI::Loading::NowLoading::RegisterTemplate();
    Quarn::Common::TelopManager::RegisterTemplate();
    Quarn::Common::ModalCanvas::ModalCanvasLayer::RegisterTemplates();
    Quarn::Common::Modal::RegisterSystemDialogTemplates();
    Quarn::Common::Modal::RegisterTipsDialogTemplates();
    Quarn::Presentation::Common::View::RegisterPagerTemplates();
    Quarn::Presentation::Common::View::LineInfomation::RegisterTemplate();
    Quarn::Common::Effect::TapEffectManager::RegisterTemplate();
    Quarn::Common::Effect::TapLoopEffectManager::RegisterTemplate();
    Quarn::Presentation::WebView::Modal::RegisterWebViewDialogTemplates();
    Quarn::Presentation::GlobalHeader::View::GlobalHeaderTemplate::Register();
    Quarn::Presentation::GlobalMenu::View::GlobalMenu::RegisterTemplate();
    Quarn::Presentation::Settings::Modal::ModalSettings::RegisterTemplate();
    Quarn::Presentation::Title::Modal::RegisterTitleDialogTemplates();
}

void MakeScreenWidePieces() {
    // The list order is the creation order. The braces form an initializer list, so the path
    // constants must all deduce to one type, or the loop does not compile.
    for (const std::string_view path : {FrontCamera::TemplatePath, FadeCamera::TemplatePath, FadeManager::TemplatePath,
                                        Quarn::Common::UI::Loading::NowLoading::TemplatePath,
                                        Quarn::Common::TelopManager::TemplatePath, Sound::SoundManager::TemplatePath}) {
        // The new object's handle is dropped here. Later code finds the piece by its type or
        // through its Instance().
        Engine::Instantiate(Engine::Templates::Find(path));
    }
    // Called for its effect alone, as the returned instance is not used.
    SceneTransition::Instance();
}

void RegisterScenes() { Quarn::Application::Title::SceneManager::TitleScene::Register(); }

} // namespace App::Startup
