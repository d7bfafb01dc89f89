#include "src/Common/Modal/SystemDialogTemplates.h"

#include "src/Common/Modal/ModalErrorMessage.h"
#include "src/Common/Modal/ModalErrorYesNo.h"
#include "src/Common/Modal/ModalGotItem.h"
#include "src/Common/Modal/ModalMaintenance.h"
#include "src/Common/Modal/ModalMessage.h"
#include "src/Common/Modal/ModalShutDown.h"
#include "src/Common/Modal/ModalYesNo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace Quarn::Common::Modal {

namespace {

using Engine::GameObject;
using Engine::Handle;
using Engine::RectTransform;

constexpr Engine::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Engine::Color kWindow{0.12f, 0.14f, 0.2f, 0.96f};
constexpr Engine::Color kErrorWindow{0.22f, 0.1f, 0.1f, 0.96f};
constexpr Engine::Color kButton{0.85f, 0.62f, 0.2f, 1.0f};
constexpr Engine::Color kNoButton{0.45f, 0.47f, 0.52f, 1.0f};
constexpr Engine::Vector2 kWindowSize{760.0f, 440.0f};

Handle<RectTransform> Child(const char* name, const Handle<Engine::Transform>& parent, Engine::Vector2 position,
                            Engine::Vector2 size) {
    const auto object = GameObject::Create<RectTransform>(name, parent);
    const auto rect = object->GetComponent<RectTransform>();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

void Stretch(const Handle<RectTransform>& rect) {
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
}

Handle<Engine::Text> Label(const char* name, const Handle<Engine::Transform>& parent, Engine::Vector2 position,
                           Engine::Vector2 size, int fontSize, const std::string& text = std::string()) {
    const auto rect = Child(name, parent, position, size);
    const auto label = rect->gameObject()->AddComponent<Engine::Text>();
    label->SetFontSize(fontSize);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetColor(Engine::Color::white());
    label->SetText(text);
    label->SetRaycastTarget(false);
    return label;
}

Handle<Engine::Button> MakeButton(const char* name, const Handle<Engine::Transform>& parent, Engine::Vector2 position,
                                  const char* text, Engine::Color colour = kButton) {
    const auto rect = Child(name, parent, position, {240.0f, 80.0f});
    const auto image = rect->gameObject()->AddComponent<Engine::Image>();
    image->SetColor(colour);
    const auto button = rect->gameObject()->AddComponent<Engine::Button>();
    button->SetTargetGraphic(image);
    Label("Label", rect, {0.0f, 0.0f}, {240.0f, 80.0f}, 30, text);
    return button;
}

// The parts every dialog has: the root over its whole panel, the dimmed area
// (a button when touches outside the window count), the window.
struct Frame {
    Handle<Engine::Button> outArea;
    Handle<RectTransform> window;
};

Frame MakeFrame(const Handle<GameObject>& root, bool outAreaButton, Engine::Color windowColour = kWindow) {
    Stretch(root->AddComponent<RectTransform>());
    Frame frame;
    const auto dim = Child("OutArea", root->transform(), {0.0f, 0.0f}, {0.0f, 0.0f});
    Stretch(dim);
    const auto shade = dim->gameObject()->AddComponent<Engine::Image>();
    shade->SetColor(kDim); // takes the touches outside the window either way
    if (outAreaButton) {
        frame.outArea = dim->gameObject()->AddComponent<Engine::Button>();
        frame.outArea->SetTransition(Engine::Selectable::Transition::None);
    }
    frame.window = Child("Window", root->transform(), {0.0f, 0.0f}, kWindowSize);
    frame.window->gameObject()->AddComponent<Engine::Image>()->SetColor(windowColour);
    return frame;
}

template <class T>
Handle<T> Wire(const Handle<GameObject>& root, const Frame& frame) {
    const auto dialog = root->AddComponent<T>();
    dialog->SetOutArea(frame.outArea);
    dialog->SetWindow(frame.window);
    return dialog;
}

void Register(std::string_view path, Engine::Templates::Builder build) {
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(std::string(path), std::move(build));
}

constexpr Engine::Vector2 kTitlePosition{0.0f, 160.0f};
constexpr Engine::Vector2 kTitleSize{680.0f, 60.0f};
constexpr Engine::Vector2 kMessagePosition{0.0f, 20.0f};
constexpr Engine::Vector2 kMessageSize{680.0f, 200.0f};
constexpr Engine::Vector2 kOnlyButton{0.0f, -150.0f};
constexpr Engine::Vector2 kYesButton{150.0f, -150.0f};
constexpr Engine::Vector2 kNoButtonPosition{-150.0f, -150.0f};

template <class T>
void RegisterMessage(std::string_view path, Engine::Color windowColour) {
    Register(path, [windowColour](const Handle<GameObject>& root) {
        const Frame frame = MakeFrame(root, true, windowColour);
        const auto dialog = Wire<T>(root, frame);
        dialog->_title = Label("Title", frame.window, kTitlePosition, kTitleSize, 36);
        dialog->_message = Label("Message", frame.window, kMessagePosition, kMessageSize, 28);
        dialog->SetCloseButton(MakeButton("CloseButton", frame.window, kOnlyButton, "OK"));
    });
}

template <class T>
void RegisterQuestion(std::string_view path, bool outAreaButton, Engine::Color windowColour) {
    Register(path, [outAreaButton, windowColour](const Handle<GameObject>& root) {
        const Frame frame = MakeFrame(root, outAreaButton, windowColour);
        const auto dialog = Wire<T>(root, frame);
        dialog->_title = Label("Title", frame.window, kTitlePosition, kTitleSize, 36);
        dialog->_message = Label("Message", frame.window, kMessagePosition, kMessageSize, 28);
        dialog->_yesButton = MakeButton("YesButton", frame.window, kYesButton, "はい");
        dialog->_noButton = MakeButton("NoButton", frame.window, kNoButtonPosition, "いいえ", kNoButton);
    });
}

} // namespace

void RegisterSystemDialogTemplates() {
    RegisterMessage<ModalMessage>(ModalMessage::Parameters("", "", nullptr).TemplateName(), kWindow);
    RegisterMessage<ModalErrorMessage>(ModalErrorMessage::Parameters("", "").TemplateName(), kErrorWindow);
    // Outside touches reach the question dialog, which decides by its parameters;
    // the error question takes none.
    RegisterQuestion<ModalYesNo>(ModalYesNo::Parameters("", "", nullptr, nullptr, false).TemplateName(), true, kWindow);
    RegisterQuestion<ModalErrorYesNo>(ModalErrorYesNo::Parameters("", "", nullptr, nullptr).TemplateName(), false,
                                      kErrorWindow);

    Register(ModalMaintenance::Parameters("").TemplateName(), [](const Handle<GameObject>& root) {
        const Frame frame = MakeFrame(root, true, kErrorWindow);
        const auto dialog = Wire<ModalMaintenance>(root, frame);
        Label("Title", frame.window, kTitlePosition, kTitleSize, 36, "メンテナンス中");
        dialog->_message = Label("Message", frame.window, kMessagePosition, kMessageSize, 28);
        dialog->_backTitleButton = MakeButton("BackTitleButton", frame.window, kOnlyButton, "タイトルへ");
    });

    Register(ModalShutDown::Parameters("", "", nullptr).TemplateName(), [](const Handle<GameObject>& root) {
        const Frame frame = MakeFrame(root, false, kErrorWindow);
        const auto dialog = Wire<ModalShutDown>(root, frame);
        dialog->_title = Label("Title", frame.window, kTitlePosition, kTitleSize, 36);
        dialog->_message = Label("Message", frame.window, kMessagePosition, kMessageSize, 28);
        dialog->_decideButton = MakeButton("DecideButton", frame.window, kOnlyButton, "OK");
    });

    Register(ModalGotItem::Parameters(nullptr, nullptr).TemplateName(), [](const Handle<GameObject>& root) {
        const Frame frame = MakeFrame(root, true);
        const auto dialog = Wire<ModalGotItem>(root, frame);
        Label("Title", frame.window, kTitlePosition, kTitleSize, 36, "アイテムを獲得しました");
        const auto iconRect = Child("ItemIcon", frame.window, {-220.0f, 20.0f}, {140.0f, 140.0f});
        const auto icon = iconRect->gameObject()->AddComponent<Presentation::Item::View::ItemIconWithAmount>();
        icon->frame = iconRect->gameObject()->AddComponent<Engine::Image>();
        icon->icon =
            Child("Icon", iconRect, {0.0f, 0.0f}, {120.0f, 120.0f})->gameObject()->AddComponent<Engine::Image>();
        icon->amount = Label("Amount", iconRect, {0.0f, -90.0f}, {160.0f, 40.0f}, 26);
        dialog->itemIcon = icon;
        dialog->nameText = Label("NameText", frame.window, {110.0f, 50.0f}, {420.0f, 60.0f}, 32);
        Label("HaveLabel", frame.window, {20.0f, -20.0f}, {200.0f, 50.0f}, 26, "所持数");
        dialog->haveAmount = Label("HaveAmount", frame.window, {230.0f, -20.0f}, {220.0f, 50.0f}, 26);
        dialog->SetCloseButton(MakeButton("CloseButton", frame.window, kOnlyButton, "閉じる"));
    });
}

} // namespace Quarn::Common::Modal
