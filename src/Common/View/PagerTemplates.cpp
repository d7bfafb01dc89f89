/*
 * Registers builder functions that assemble the page dot and the arrow pager in code. Small
 * helpers do the layout: Child makes a placed rectangle, and Label and Arrow put their graphics on
 * it. The arrow pager's builder stores the resulting buttons and number texts in an ArrowPager
 * component, which later fills in the numbers and reacts to the clicks.
 */
#include "src/Common/View/PagerTemplates.h"

#include "src/Common/View/ArrowPager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace Quarn::Presentation::Common::View {

namespace {

using Engine::GameObject;
using Engine::Handle;
using Engine::RectTransform;

constexpr Engine::Color kArrow{0.85f, 0.62f, 0.2f, 1.0f};

// Creates the object with a RectTransform from the start and places it relative to its parent;
// labels and arrows both begin here.
Handle<RectTransform> Child(const char* name, const Handle<Engine::Transform>& parent, Engine::Vector2 position,
                            Engine::Vector2 size) {
    const auto rect = GameObject::Create<RectTransform>(name, parent)->GetComponent<RectTransform>();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// The text defaults to empty for the two page numbers, which ArrowPager writes itself.
Handle<Engine::Text> Label(const char* name, const Handle<Engine::Transform>& parent, Engine::Vector2 position,
                           const char* text = "") {
    const auto label = Child(name, parent, position, {80.0f, 50.0f})->gameObject()->AddComponent<Engine::Text>();
    label->SetFontSize(30);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetColor(Engine::Color::white());
    label->SetText(text);
    // The label lies over the arrow's image, so it takes no touches and leaves them to the image.
    label->SetRaycastTarget(false);
    return label;
}

// The image comes before the button because the button needs it as its target graphic.
Handle<Engine::Button> Arrow(const char* name, const Handle<Engine::Transform>& parent, Engine::Vector2 position,
                             const char* text) {
    const auto rect = Child(name, parent, position, {64.0f, 64.0f});
    const auto image = rect->gameObject()->AddComponent<Engine::Image>();
    image->SetColor(kArrow);
    const auto button = rect->gameObject()->AddComponent<Engine::Button>();
    button->SetTargetGraphic(image);
    Label("Label", rect, {0.0f, 0.0f}, text);
    return button;
}

} // namespace

void RegisterPagerTemplates() {
    // Each path is checked on its own, so one that is already registered does not keep the other
    // from being added.
    if (!Engine::Templates::IsRegistered(PagerDotTemplatePath)) {
        Engine::Templates::Register(PagerDotTemplatePath, [](const Handle<GameObject>& root) {
            root->AddComponent<RectTransform>()->SetSizeDelta({24.0f, 24.0f});
            root->AddComponent<Engine::Image>()->SetRaycastTarget(false);
        });
    }
    if (!Engine::Templates::IsRegistered(ArrowPagerTemplatePath)) {
        Engine::Templates::Register(ArrowPagerTemplatePath, [](const Handle<GameObject>& root) {
            // The arrows are 64 wide and centred at 140 to either side, so they reach 172 and stay
            // inside the row's half width of 180. The number labels, 80 wide at 45, end at 85,
            // short of the arrows' inner edge at 108.
            root->AddComponent<RectTransform>()->SetSizeDelta({360.0f, 64.0f});
            const auto pager = root->AddComponent<ArrowPager>();
            pager->prevPageButton = Arrow("PrevButton", root->transform(), {-140.0f, 0.0f}, "<");
            pager->nextPageButton = Arrow("NextButton", root->transform(), {140.0f, 0.0f}, ">");
            pager->currentPageText = Label("CurrentPage", root->transform(), {-45.0f, 0.0f});
            // The slash never changes, so its handle is not kept.
            Label("Slash", root->transform(), {0.0f, 0.0f}, "/");
            pager->maxPageText = Label("MaxPage", root->transform(), {45.0f, 0.0f});
        });
    }
}

} // namespace Quarn::Presentation::Common::View
