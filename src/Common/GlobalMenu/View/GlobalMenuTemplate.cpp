// The global menu's template: six buttons in a bar along the bottom of its
// canvas, each with its icon, label and badge.
#include "src/Common/GlobalMenu/View/GlobalMenu.h"

#include "src/Common/Modal/DialogTemplateParts.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace Quarn::Presentation::GlobalMenu::View {

namespace {

using Engine::GameObject;
using Engine::Handle;
using Engine::RectTransform;
using Quarn::Common::Modal::TemplateParts::Child;
using Quarn::Common::Modal::TemplateParts::Label;

constexpr Engine::Color kBar{0.08f, 0.09f, 0.13f, 0.95f};
constexpr Engine::Color kButton{0.2f, 0.24f, 0.34f, 1.0f};
constexpr Engine::Color kIcon{0.85f, 0.8f, 0.6f, 1.0f};
constexpr Engine::Color kBadge{0.9f, 0.15f, 0.15f, 1.0f};
// The spacing from one button's centre to the next; six of them span 1200.
constexpr float kButtonWidth = 200.0f;

// Builds one button with its icon, label and badge, and wires them to its GlobalMenuButton. The
// badge's object is also handed out through badgeOut for the menu to switch; null is passed for
// buttons whose badge the menu does not drive.
Handle<GlobalMenuButton> MakeButton(const Handle<Engine::Transform>& bar, int index, const char* name, const char* text,
                                    eSceneName scene, Handle<GameObject>* badgeOut) {
    // 2.5 is the middle of the indices 0 to 5, which centres the row: index 0 lies at -500 and
    // index 5 at 500. Another number of buttons needs another middle. The width is 8 less than the
    // spacing, which leaves a gap between neighbours.
    const float x = (static_cast<float>(index) - 2.5f) * kButtonWidth;
    const std::string objectName = std::string("GlobalMenuButton_") + name;
    const auto rect = Child(objectName.c_str(), bar, {x, 0.0f}, {kButtonWidth - 8.0f, 96.0f});
    const auto image = rect->gameObject()->AddComponent<Engine::Image>();
    image->SetColor(kButton);
    const auto button = rect->gameObject()->AddComponent<Engine::Button>();
    button->SetTargetGraphic(image);

    const auto icon = Child("Icon", rect, {0.0f, 18.0f}, {44.0f, 44.0f});
    const auto iconImage = icon->gameObject()->AddComponent<Engine::Image>();
    iconImage->SetColor(kIcon);
    // The icon lies over the button's image and must not catch the taps meant for it; the badge is
    // treated the same way.
    iconImage->SetRaycastTarget(false);
    const auto iconAnim = icon->gameObject()->AddComponent<Engine::Animator>();

    // Taller than the font's line, which would otherwise be cut away whole.
    const auto label = Label("Label", rect, {0.0f, -26.0f}, {kButtonWidth - 16.0f, 38.0f}, 22, text);
    const auto outline = label->gameObject()->AddComponent<Engine::Outline>();

    // The offset of 76 plus half the badge's width reaches 88, inside the button's half width of
    // 96.
    const auto badge = Child("Badge", rect, {kButtonWidth / 2 - 24.0f, 34.0f}, {24.0f, 24.0f});
    const auto badgeImage = badge->gameObject()->AddComponent<Engine::Image>();
    badgeImage->SetColor(kBadge);
    badgeImage->SetRaycastTarget(false);
    if (badgeOut != nullptr) *badgeOut = badge->gameObject();

    const auto menuButton = rect->gameObject()->AddComponent<GlobalMenuButton>();
    menuButton->sceneName = scene;
    menuButton->button = button;
    menuButton->label = label;
    menuButton->labelOutline = outline;
    menuButton->iconAnim = iconAnim;
    // Every button keeps its own badge, even with no badgeOut, because its Start is what hides it.
    menuButton->badge = badge->gameObject();
    return menuButton;
}

} // namespace

void GlobalMenu::RegisterTemplate() {
    if (Engine::Templates::IsRegistered(TemplatePath)) return;
    // The builder captures nothing, so it can run long after this function has returned.
    Engine::Templates::Register(TemplatePath, [](const Handle<GameObject>& root) {
        const auto bar = root->AddComponent<RectTransform>();
        // Anchored to both bottom corners with the pivot on the bottom edge: a width delta of 0
        // means as wide as the parent, and the bar rises 112 from the bottom.
        bar->SetAnchorMin({0.0f, 0.0f});
        bar->SetAnchorMax({1.0f, 0.0f});
        bar->SetPivot({0.5f, 0.0f});
        bar->SetSizeDelta({0.0f, 112.0f});
        root->AddComponent<Engine::Image>()->SetColor(kBar);
        Handle<GameObject> charaBadge;
        Handle<GameObject> gachaBadge;
        Handle<GameObject> missionBadge;
        // The index is the place from left to right. The scene is both what a tap loads and what
        // the highlight is matched against, so it must differ from button to button.
        const auto home = MakeButton(bar, 0, "Home", "ホーム", eSceneName::Home, nullptr);
        const auto chara = MakeButton(bar, 1, "Chara", "ユニット", eSceneName::Team, &charaBadge);
        const auto quest = MakeButton(bar, 2, "Quest", "クエスト", eSceneName::QuestSelect, nullptr);
        const auto gacha = MakeButton(bar, 3, "Gacha", "ガチャ", eSceneName::Gacha, &gachaBadge);
        const auto shop = MakeButton(bar, 4, "Shop", "ショップ", eSceneName::Shop, nullptr);
        const auto mission = MakeButton(bar, 5, "Mission", "ミッション", eSceneName::Mission_Normal, &missionBadge);
        // The menu's Awake copies the six button handles into its list, so a button left out here
        // would get neither taps nor highlight.
        const auto menu = root->AddComponent<GlobalMenu>();
        menu->homeButton = home;
        menu->charaButton = chara;
        menu->charaBadge = charaBadge;
        menu->questButton = quest;
        menu->gachaButton = gacha;
        menu->gachaBadge = gachaBadge;
        menu->shopButton = shop;
        menu->missionButton = mission;
        menu->missionBadge = missionBadge;
    });
}

} // namespace Quarn::Presentation::GlobalMenu::View
