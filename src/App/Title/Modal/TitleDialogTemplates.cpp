/*
 * Builds the title dialogs in code and registers each builder under the template name its
 * Parameters class reports. A builder makes the frame, attaches the dialog component with Wire,
 * and then stores the created controls in that component's handles, which its OnStart or
 * Initialize reads later. RegisterTitleDialogTemplates is the entry point; the helpers before it
 * share the window layout. Positions count from the parent's centre with y upwards, so y 200 lies
 * near the top of the default window and y -170 near its bottom.
 */
#include "src/App/Title/Modal/TitleDialogTemplates.h"

#include "src/App/Title/Modal/ModalAppTrackingConfirm.h"
#include "src/App/Title/Modal/ModalCacheClear.h"
#include "src/App/Title/Modal/ModalCreateUser.h"
#include "src/App/Title/Modal/ModalMenu.h"
#include "src/App/Title/Modal/ModalPushConfirm.h"
#include "src/App/Title/Modal/ModalTakeOver.h"
#include "src/App/Title/Modal/ModalTakeOverInput.h"
#include "src/App/Title/Modal/ModalTakeOverPassword.h"
#include "src/App/Title/Modal/ModalTakeOverTerms.h"
#include "src/Common/Modal/DialogTemplateParts.h"
#include "src/Common/View/ToggleButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>

namespace Quarn::Presentation::Title::Modal {

namespace {

using Engine::GameObject;
using Engine::Handle;
using namespace Quarn::Common::Modal::TemplateParts;

// Half of this is 410 by 250, the range the fixed positions below have to stay within.
constexpr Engine::Vector2 kWindowSize{820.0f, 500.0f};
constexpr Engine::Color kField{0.05f, 0.05f, 0.08f, 1.0f};
constexpr Engine::Color kCheck{0.85f, 0.62f, 0.2f, 1.0f};

// A dialog's window with its title along the top; `outArea` when touches
// outside the window reach the dialog.
Frame TitledFrame(const Handle<GameObject>& root, bool outArea, const char* title,
                  Engine::Vector2 windowSize = kWindowSize) {
    const Frame frame = MakeFrame(root, outArea, windowSize);
    // The title sits 50 below the upper edge and is 160 narrower than the window: y 200 and width
    // 660 in the default window, y 250 and width 460 in the 620 by 600 menu.
    Label("Title", frame.window, {0.0f, windowSize.y / 2.0f - 50.0f}, {windowSize.x - 160.0f, 60.0f}, 36, title);
    return frame;
}

// The close mark in the window's upper right corner.
Handle<Engine::Button> CloseMark(const Frame& frame, Engine::Vector2 windowSize = kWindowSize) {
    // Placed from the window size, so a caller with its own size must pass the same one here as to
    // TitledFrame. The default gives (360, 200); the menu's 620 by 600 gives (260, 250), level
    // with its title.
    return MakeButton("CloseButton", frame.window, {windowSize.x / 2.0f - 50.0f, windowSize.y / 2.0f - 50.0f}, "×",
                      kNoButton, {64.0f, 64.0f});
}

Handle<Engine::Text> Message(const Frame& frame, Engine::Vector2 position, Engine::Vector2 size, const char* text,
                             int fontSize = 26) {
    // The label is returned so a caller can adjust it further, as the take-over notes do with
    // their alignment.
    return Label("Message", frame.window, position, size, fontSize, text);
}

// A labelled line of input: an image behind the text, the typed text and a
// placeholder.
Handle<Engine::InputField> Field(const char* name, const Handle<Engine::Transform>& parent, float y,
                                 const char* caption, const char* placeholder) {
    // Caption and box meet at x -150: the caption is 200 wide around -250, from -350 to -150, and
    // the box is 460 wide around 80, from -150 to 310.
    const auto label = Label("Label", parent, {-250.0f, y}, {200.0f, 60.0f}, 28, caption);
    label->SetAlignment(Engine::TextAnchor::MiddleLeft);
    const auto rect = Child(name, parent, {80.0f, y}, {460.0f, 64.0f});
    const auto back = rect->gameObject()->AddComponent<Engine::Image>();
    back->SetColor(kField);
    const auto field = rect->gameObject()->AddComponent<Engine::InputField>();
    // The image lies on the same object as the input field and serves as its target graphic, so
    // the box itself shows the field's state.
    field->SetTargetGraphic(back);
    // At 430 in a box 460 wide, the typed text keeps 15 free on either side; the placeholder has
    // the same width, so both start at the same place.
    const auto text = Label("Text", rect, {0.0f, 0.0f}, {430.0f, 60.0f}, 28);
    const auto hint = Label("Placeholder", rect, {0.0f, 0.0f}, {430.0f, 60.0f}, 26, placeholder);
    hint->SetColor({0.55f, 0.57f, 0.62f, 1.0f});
    // The field does not find its labels by name here; both are handed over once they exist.
    field->SetTextComponent(text);
    field->SetPlaceholder(hint);
    return field;
}

void RegisterMenu() {
    // The temporary Parameters object serves just to report the template name, so the name stays
    // defined in the dialog's class and is not repeated here.
    RegisterOnce(ModalMenu::Parameters().TemplateName(), [](const Handle<GameObject>& root) {
        constexpr Engine::Vector2 size{620.0f, 600.0f};
        // True because ModalMenu overrides OnTouchOutArea to close; the dialogs without that
        // override pass false.
        const Frame frame = TitledFrame(root, true, "メニュー", size);
        const auto dialog = Wire<ModalMenu>(root, frame);
        dialog->SetCloseButton(CloseMark(frame, size));
        // The four buttons step down by 105 (130, 25, -80, -185); at 80 high that leaves gaps of
        // 25, and the last one ends at -225, above the window's lower edge at -300.
        dialog->cacheClearButton =
            MakeButton("CacheClearButton", frame.window, {0.0f, 130.0f}, "キャッシュクリア", kButton, {420.0f, 80.0f});
        dialog->createUserButton =
            MakeButton("CreateUserButton", frame.window, {0.0f, 25.0f}, "ユーザー新規作成", kButton, {420.0f, 80.0f});
        dialog->takeOverButton =
            MakeButton("TakeOverButton", frame.window, {0.0f, -80.0f}, "データ引き継ぎ", kButton, {420.0f, 80.0f});
        dialog->contactButton =
            MakeButton("ContactButton", frame.window, {0.0f, -185.0f}, "お問い合わせ", kNoButton, {420.0f, 80.0f});
    });
}

void RegisterCacheClear() {
    // A null callback is enough, as this object is asked for its name and then dropped.
    RegisterOnce(ModalCacheClear::Parameters(nullptr).TemplateName(), [](const Handle<GameObject>& root) {
        const Frame frame = TitledFrame(root, true, "キャッシュクリア");
        const auto dialog = Wire<ModalCacheClear>(root, frame);
        dialog->SetCloseButton(CloseMark(frame));
        Message(frame, {0.0f, 30.0f}, {740.0f, 220.0f},
                "ダウンロード済みのデータを端末から削除します。\n"
                "次に開始するときに、すべてのデータを\nもう一度ダウンロードします。\n"
                "ユーザーデータは削除されません。");
        // Handed to the dialog here because its OnStart subscribes to this handle; left empty, the
        // button would show but do nothing.
        dialog->applyButton = MakeButton("ApplyButton", frame.window, {0.0f, -170.0f}, "削除する");
    });
}

void RegisterCreateUser() {
    RegisterOnce(ModalCreateUser::Parameters(nullptr, true).TemplateName(), [](const Handle<GameObject>& root) {
        const Frame frame = TitledFrame(root, true, "ユーザー新規作成");
        const auto dialog = Wire<ModalCreateUser>(root, frame);
        dialog->SetCloseButton(CloseMark(frame));
        Message(frame, {0.0f, 60.0f}, {740.0f, 180.0f},
                "この端末のユーザーデータを削除して、\n新しいユーザーとして最初から始めます。\n"
                "引き継ぎの準備をしていないデータは元に戻せません。");

        // The confirmation: a box that shows its mark while on, and its caption.
        const auto row = Child("Confirmation", frame.window, {0.0f, -70.0f}, {520.0f, 64.0f});
        const auto box = Child("Box", row, {-220.0f, 0.0f}, {56.0f, 56.0f});
        const auto boxImage = box->gameObject()->AddComponent<Engine::Image>();
        boxImage->SetColor(kField);
        const auto mark = Child("Checkmark", box, {0.0f, 0.0f}, {36.0f, 36.0f});
        const auto markImage = mark->gameObject()->AddComponent<Engine::Image>();
        markImage->SetColor(kCheck);
        // The mark lies over the middle of the box; without this it could catch the touches meant
        // for the toggle beneath it.
        markImage->SetRaycastTarget(false);
        const auto caption = Label("Label", row, {40.0f, 0.0f}, {440.0f, 56.0f}, 28, "上記を確認しました");
        caption->SetAlignment(Engine::TextAnchor::MiddleLeft);
        // Toggle and ToggleButton both go on the box, so a tap on the caption beside it does not
        // switch anything.
        const auto toggle = box->gameObject()->AddComponent<Engine::Toggle>();
        toggle->SetTargetGraphic(boxImage);
        toggle->SetGraphic(markImage);
        const auto toggleButton = box->gameObject()->AddComponent<Quarn::Presentation::Common::View::ToggleButton>();
        // The mark is hooked up twice, as the toggle's own graphic and as a display target here; a
        // change to the mark has to keep both in step.
        toggleButton->m_SwitchDisplay.targets.push_back({mark->gameObject(), true});
        dialog->toggleButton = toggleButton;

        dialog->applyButton = MakeButton("ApplyButton", frame.window, {0.0f, -170.0f}, "新規作成");
        // Disabled in the template as well, so the button cannot be tapped before OnStart has tied
        // it to the toggle.
        dialog->applyButton->SetInteractable(false);
    });
}

void RegisterTakeOverTerms() {
    RegisterOnce(ModalTakeOverTerms::Parameters(nullptr).TemplateName(), [](const Handle<GameObject>& root) {
        // False: the notes have to be accepted or left by the close mark, and the dialog has no
        // outside-touch handling of its own.
        const Frame frame = TitledFrame(root, false, "データ引き継ぎについて");
        const auto dialog = Wire<ModalTakeOverTerms>(root, frame);
        dialog->SetCloseButton(CloseMark(frame));
        const auto notes = Message(frame, {0.0f, 30.0f}, {740.0f, 240.0f},
                                   "・パスワードを発行すると、別の端末へ引き継げます。\n"
                                   "・引き継ぎが終わると、元の端末ではデータを使えなくなります。\n"
                                   "・パスワードの有効期限内に、一度だけ引き継げます。\n"
                                   "・ユーザーIDとパスワードは他の人に教えないでください。",
                                   24);
        // The notes are a list of bulleted lines, which line up when set to the left.
        notes->SetAlignment(Engine::TextAnchor::MiddleLeft);
        dialog->applyButton = MakeButton("ApplyButton", frame.window, {0.0f, -170.0f}, "同意する");
    });
}

void RegisterTakeOver() {
    RegisterOnce(ModalTakeOver::Parameters(nullptr).TemplateName(), [](const Handle<GameObject>& root) {
        const Frame frame = TitledFrame(root, true, "データ引き継ぎ");
        const auto dialog = Wire<ModalTakeOver>(root, frame);
        dialog->SetCloseButton(CloseMark(frame));
        // Two pairs of caption and button: each button lies 75 below its caption (105 to 30, -60
        // to -135), closer than the 90 from the first button to the second caption, so the pairs
        // read as groups.
        Message(frame, {0.0f, 105.0f}, {740.0f, 50.0f}, "この端末のデータを別の端末へ移すとき", 24);
        dialog->requestPasswordButton = MakeButton("RequestPasswordButton", frame.window, {0.0f, 30.0f},
                                                   "パスワードを発行する", kButton, {460.0f, 80.0f});
        Message(frame, {0.0f, -60.0f}, {740.0f, 50.0f}, "別の端末のデータをこの端末で使うとき", 24);
        dialog->inputPasswordButton = MakeButton("InputPasswordButton", frame.window, {0.0f, -135.0f},
                                                 "パスワードを入力する", kButton, {460.0f, 80.0f});
    });
}

void RegisterTakeOverPassword() {
    // The empty password goes no further than the name lookup; the one shown comes from the
    // parameters given to Initialize.
    RegisterOnce(ModalTakeOverPassword::Parameters("").TemplateName(), [](const Handle<GameObject>& root) {
        const Frame frame = TitledFrame(root, false, "引き継ぎパスワード");
        const auto dialog = Wire<ModalTakeOverPassword>(root, frame);
        // No placeholder, since Initialize fills both fields and makes them read-only.
        dialog->userIdInput = Field("UserIdInput", frame.window, 90.0f, "ユーザーID", "");
        dialog->passwordInput = Field("PasswordInput", frame.window, -5.0f, "パスワード", "");
        Message(frame, {0.0f, -90.0f}, {740.0f, 50.0f}, "引き継ぎに必要です。書き留めるなどして控えてください。", 22);
        // A labelled button takes the place of the corner mark as the close button, so leaving is
        // a deliberate tap below the advice to write the password down.
        dialog->SetCloseButton(MakeButton("CloseButton", frame.window, {0.0f, -170.0f}, "閉じる"));
    });
}

void RegisterTakeOverInput() {
    RegisterOnce(ModalTakeOverInput::Parameters().TemplateName(), [](const Handle<GameObject>& root) {
        const Frame frame = TitledFrame(root, false, "データ引き継ぎ");
        const auto dialog = Wire<ModalTakeOverInput>(root, frame);
        dialog->SetCloseButton(CloseMark(frame));
        Message(frame, {0.0f, 125.0f}, {740.0f, 50.0f}, "引き継ぐデータのユーザーIDとパスワードを入力してください。",
                22);
        // The fields lie 95 apart (45 and -50); at 64 high that leaves 31 between them.
        dialog->userIdInput = Field("UserIdInput", frame.window, 45.0f, "ユーザーID", "ユーザーIDを入力");
        dialog->passwordInput = Field("PasswordInput", frame.window, -50.0f, "パスワード", "パスワードを入力");
        dialog->applyButton = MakeButton("ApplyButton", frame.window, {0.0f, -170.0f}, "引き継ぐ");
        // Holds until OnStart calls UpdateApplyButton, which then decides from the fields' text.
        dialog->applyButton->SetInteractable(false);
    });
}

// Works for a dialog whose Parameters can be built from a null close action and which Wire can
// attach. The builder keeps the two pointers and not copies of the text, so callers must pass
// strings that outlive the registration, as the literals below do.
template <class T>
void RegisterPermission(const char* title, const char* text) {
    RegisterOnce(typename T::Parameters(nullptr).TemplateName(), [title, text](const Handle<GameObject>& root) {
        const Frame frame = TitledFrame(root, false, title);
        const auto dialog = Wire<T>(root, frame);
        Message(frame, {0.0f, 30.0f}, {740.0f, 220.0f}, text);
        // The single button is the close button, labelled as a step forward: closing is what runs
        // the CloseAction that leads on to the platform's question.
        dialog->SetCloseButton(MakeButton("CloseButton", frame.window, {0.0f, -170.0f}, "次へ"));
    });
}

} // namespace

// The register helpers are local to this file, so a new title dialog built here needs its own call
// in this list. The calls do not depend on one another's order.
void RegisterTitleDialogTemplates() {
    RegisterMenu();
    RegisterCacheClear();
    RegisterCreateUser();
    RegisterTakeOverTerms();
    RegisterTakeOver();
    RegisterTakeOverPassword();
    RegisterTakeOverInput();
    // Both permission texts announce a question that follows, so they hold true when the dialog is
    // opened with a CloseAction that asks it.
    RegisterPermission<ModalAppTrackingConfirm>(
        "トラッキングについて",
        "このあと、他社のアプリやウェブサイトでの\nアクティビティの利用について許可をお尋ねします。\n"
        "許可していただくと、広告の配信やキャンペーンの\nご案内をより適切に行えます。");
    RegisterPermission<ModalPushConfirm>("通知について", "このあと、通知の許可をお尋ねします。\n"
                                                         "許可していただくと、スタミナの回復や\n"
                                                         "イベントの開始をお知らせします。");
}

} // namespace Quarn::Presentation::Title::Modal
