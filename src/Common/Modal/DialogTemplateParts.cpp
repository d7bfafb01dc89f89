/*
 * Builds the object trees of dialogs in code. Child is the step the other builders share: it
 * creates an object under its parent and places it, and Label, MakeButton and MakeFrame then add
 * text or graphics to the result. MakeFrame prepares the root and returns the handles that Wire
 * passes on to the dialog component.
 */
#include "src/Common/Modal/DialogTemplateParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <utility>

namespace Quarn::Common::Modal::TemplateParts {

using Engine::GameObject;
using Engine::Handle;
using Engine::RectTransform;

Handle<RectTransform> Child(const char* name, const Handle<Engine::Transform>& parent, Engine::Vector2 position,
                            Engine::Vector2 size) {
    const auto object = GameObject::Create<RectTransform>(name, parent);
    const auto rect = object->GetComponent<RectTransform>();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// With the anchors on the parent's opposite corners the size delta counts on top of the parent's
// size, so zero means an exact fit. The anchored position is left as it is; Child's {0, 0} keeps
// the rectangle from being shifted.
void Stretch(const Handle<RectTransform>& rect) {
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
}

Handle<Engine::Text> Label(const char* name, const Handle<Engine::Transform>& parent, Engine::Vector2 position,
                           Engine::Vector2 size, int fontSize, const std::string& text) {
    const auto rect = Child(name, parent, position, size);
    const auto label = rect->gameObject()->AddComponent<Engine::Text>();
    label->SetFontSize(fontSize);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetColor(Engine::Color::white());
    label->SetText(text);
    // The text lies over its button's image, so it stays out of hit tests and leaves the touches
    // to that image.
    label->SetRaycastTarget(false);
    return label;
}

Handle<Engine::Button> MakeButton(const char* name, const Handle<Engine::Transform>& parent, Engine::Vector2 position,
                                  const char* text, Engine::Color colour, Engine::Vector2 size) {
    const auto rect = Child(name, parent, position, size);
    const auto image = rect->gameObject()->AddComponent<Engine::Image>();
    image->SetColor(colour);
    const auto button = rect->gameObject()->AddComponent<Engine::Button>();
    button->SetTargetGraphic(image);
    Label("Label", rect, {0.0f, 0.0f}, size, 30, text);
    return button;
}

Frame MakeFrame(const Handle<GameObject>& root, bool outAreaButton, Engine::Vector2 windowSize,
                Engine::Color windowColour) {
    Stretch(root->AddComponent<RectTransform>());
    Frame frame;
    // Made before the window, so that as the earlier sibling it is drawn behind it. The zero size
    // is a placeholder that Stretch turns into a full cover.
    const auto dim = Child("OutArea", root->transform(), {0.0f, 0.0f}, {0.0f, 0.0f});
    Stretch(dim);
    dim->gameObject()->AddComponent<Engine::Image>()->SetColor(kDim);
    // Without the button frame.outArea stays null, and ModalBase::Start then subscribes to nothing
    // for it.
    if (outAreaButton) {
        frame.outArea = dim->gameObject()->AddComponent<Engine::Button>();
        frame.outArea->SetTransition(Engine::Selectable::Transition::None);
    }
    frame.window = Child("Window", root->transform(), {0.0f, 0.0f}, windowSize);
    frame.window->gameObject()->AddComponent<Engine::Image>()->SetColor(windowColour);
    return frame;
}

void RegisterOnce(std::string_view path, Engine::Templates::Builder build) {
    // The first registration of a path wins; a later call leaves it in place and drops its own
    // builder.
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(std::string(path), std::move(build));
}

} // namespace Quarn::Common::Modal::TemplateParts
