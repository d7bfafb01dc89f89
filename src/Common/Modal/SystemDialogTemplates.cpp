/*
 * Registers builders for the object templates of the system dialogs. Each builder makes the common
 * frame, adds the dialog component with Wire and then stores the views it creates in that
 * component's fields, which the dialog's Initialize later fills. Message and question dialogs
 * share a template function each; the maintenance, shut-down and item dialogs have views of their
 * own and are built separately. The path comes from the same TemplateName that ModalSystem::Open
 * uses to load the template.
 */
#include "src/Common/Modal/SystemDialogTemplates.h"

#include "src/Common/Modal/DialogTemplateParts.h"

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
using namespace TemplateParts;

constexpr Engine::Vector2 kWindowSize{760.0f, 440.0f};

// A system dialog's frame: every one has the same window size.
Frame DialogFrame(const Handle<GameObject>& root, bool outAreaButton, Engine::Color windowColour = kWindow) {
    return TemplateParts::MakeFrame(root, outAreaButton, kWindowSize, windowColour);
}

// Read as centre positions, the title covers 130 to 190 in height and the message -80 to 120,
// which leaves 10 units between them. A change to one size or position has to keep the two apart.
constexpr Engine::Vector2 kTitlePosition{0.0f, 160.0f};
constexpr Engine::Vector2 kTitleSize{680.0f, 60.0f};
constexpr Engine::Vector2 kMessagePosition{0.0f, 20.0f};
constexpr Engine::Vector2 kMessageSize{680.0f, 200.0f};
constexpr Engine::Vector2 kOnlyButton{0.0f, -150.0f};
// Yes and No lie 150 units to either side of the middle, on the same height as a single button.
constexpr Engine::Vector2 kYesButton{150.0f, -150.0f};
constexpr Engine::Vector2 kNoButtonPosition{-150.0f, -150.0f};

// T must offer _title, _message and SetCloseButton; a dialog without one of them does not compile
// here.
template <class T>
void RegisterMessage(std::string_view path, Engine::Color windowColour) {
    // The colour is captured by value, so the builder does not depend on this call's locals
    // whenever it runs. The path is not captured, since it is only a view of the caller's string.
    RegisterOnce(path, [windowColour](const Handle<GameObject>& root) {
        const Frame frame = DialogFrame(root, true, windowColour);
        const auto dialog = Wire<T>(root, frame);
        dialog->_title = Label("Title", frame.window, kTitlePosition, kTitleSize, 36);
        dialog->_message = Label("Message", frame.window, kMessagePosition, kMessageSize, 28);
        // The button goes through SetCloseButton, so this function adds no click handling of its
        // own.
        dialog->SetCloseButton(MakeButton("CloseButton", frame.window, kOnlyButton, "OK"));
    });
}

// T must offer _title, _message, _yesButton and _noButton. The buttons are plain fields here
// because the dialog subscribes to them itself and closes after the answer's action.
template <class T>
void RegisterQuestion(std::string_view path, bool outAreaButton, Engine::Color windowColour) {
    RegisterOnce(path, [outAreaButton, windowColour](const Handle<GameObject>& root) {
        const Frame frame = DialogFrame(root, outAreaButton, windowColour);
        const auto dialog = Wire<T>(root, frame);
        dialog->_title = Label("Title", frame.window, kTitlePosition, kTitleSize, 36);
        dialog->_message = Label("Message", frame.window, kMessagePosition, kMessageSize, 28);
        dialog->_yesButton = MakeButton("YesButton", frame.window, kYesButton, "はい");
        dialog->_noButton = MakeButton("NoButton", frame.window, kNoButtonPosition, "いいえ", kNoButton);
    });
}

} // namespace

void RegisterSystemDialogTemplates() {
    // These parameter objects exist only to be asked for their path, which keeps the path in one
    // place. The string returned is a temporary that lives to the end of the statement, long
    // enough for the view passed on to RegisterOnce.
    RegisterMessage<ModalMessage>(ModalMessage::Parameters("", "", nullptr).TemplateName(), kWindow);
    RegisterMessage<ModalErrorMessage>(ModalErrorMessage::Parameters("", "").TemplateName(), kErrorWindow);
    // Outside touches reach the question dialog, which decides by its parameters;
    // the error question takes none.
    RegisterQuestion<ModalYesNo>(ModalYesNo::Parameters("", "", nullptr, nullptr, false).TemplateName(), true, kWindow);
    RegisterQuestion<ModalErrorYesNo>(ModalErrorYesNo::Parameters("", "", nullptr, nullptr).TemplateName(), false,
                                      kErrorWindow);

    RegisterOnce(ModalMaintenance::Parameters("").TemplateName(), [](const Handle<GameObject>& root) {
        const Frame frame = DialogFrame(root, true, kErrorWindow);
        const auto dialog = Wire<ModalMaintenance>(root, frame);
        // The title is fixed text: the parameters carry only a message, so the label's handle is
        // not kept.
        Label("Title", frame.window, kTitlePosition, kTitleSize, 36, "メンテナンス中");
        dialog->_message = Label("Message", frame.window, kMessagePosition, kMessageSize, 28);
        dialog->_backTitleButton = MakeButton("BackTitleButton", frame.window, kOnlyButton, "タイトルへ");
    });

    RegisterOnce(ModalShutDown::Parameters("", "", nullptr).TemplateName(), [](const Handle<GameObject>& root) {
        // No outside-touch button and no close button are made, which leaves the decide button as
        // the one control in this template.
        const Frame frame = DialogFrame(root, false, kErrorWindow);
        const auto dialog = Wire<ModalShutDown>(root, frame);
        dialog->_title = Label("Title", frame.window, kTitlePosition, kTitleSize, 36);
        dialog->_message = Label("Message", frame.window, kMessagePosition, kMessageSize, 28);
        dialog->_decideButton = MakeButton("DecideButton", frame.window, kOnlyButton, "OK");
    });

    RegisterOnce(ModalGotItem::Parameters(nullptr, nullptr).TemplateName(), [](const Handle<GameObject>& root) {
        const Frame frame = DialogFrame(root, true);
        const auto dialog = Wire<ModalGotItem>(root, frame);
        Label("Title", frame.window, kTitlePosition, kTitleSize, 36, "アイテムを獲得しました");
        // The outer rect carries the frame image and a child carries the item picture. With 140
        // and 120 units a side, the frame shows 10 units around the picture.
        const auto iconRect = Child("ItemIcon", frame.window, {-220.0f, 20.0f}, {140.0f, 140.0f});
        const auto icon = iconRect->gameObject()->AddComponent<Presentation::Item::View::ItemIconWithAmount>();
        icon->frame = iconRect->gameObject()->AddComponent<Engine::Image>();
        icon->icon =
            Child("Icon", iconRect, {0.0f, 0.0f}, {120.0f, 120.0f})->gameObject()->AddComponent<Engine::Image>();
        // The amount belongs to the icon's rect, so it moves with it. At -90 and 40 high its top
        // edge is at -70, exactly the lower edge of the 140-unit frame.
        icon->amount = Label("Amount", iconRect, {0.0f, -90.0f}, {160.0f, 40.0f}, 26);
        dialog->itemIcon = icon;
        dialog->nameText = Label("NameText", frame.window, {110.0f, 50.0f}, {420.0f, 60.0f}, 32);
        // The fixed label covers -80 to 120 across and the amount beside it 120 to 340, so the two
        // meet without overlapping; widening one means moving the other.
        Label("HaveLabel", frame.window, {20.0f, -20.0f}, {200.0f, 50.0f}, 26, "所持数");
        dialog->haveAmount = Label("HaveAmount", frame.window, {230.0f, -20.0f}, {220.0f, 50.0f}, 26);
        dialog->SetCloseButton(MakeButton("CloseButton", frame.window, kOnlyButton, "閉じる"));
    });
}

} // namespace Quarn::Common::Modal
