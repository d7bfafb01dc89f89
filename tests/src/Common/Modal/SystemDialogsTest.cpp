// The seven system dialogs as their templates build them: what their buttons,
// outside touches and the back key do, the texts they show, and the
// parameters of another dialog.

#include "tests/src/Common/Modal/ModalFixture.h"

#include "src/Api/Connector/APIConnector.h"
#include "src/Api/Connector/IAPIConnectorNeighbours.h"
#include "src/Common/Modal/ModalErrorMessage.h"
#include "src/Common/Modal/ModalErrorYesNo.h"
#include "src/Common/Modal/ModalGotItem.h"
#include "src/Common/Modal/ModalMaintenance.h"
#include "src/Common/Modal/ModalMessage.h"
#include "src/Common/Modal/ModalShutDown.h"
#include "src/Common/Modal/ModalYesNo.h"
#include "src/Common/Modal/SystemDialogTemplates.h"
#include "src/Data/Item/ItemKey.h"

#include "engine/core/Transform.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ModalTests;

// The request connector's neighbours as far as the maintenance dialog reaches them.
class TitleNeighbours final : public Quarn::Api::IAPIConnectorNeighbours {
public:
    void ShowLoading(bool) override {}
    void HideLoading() override {}
    bool IsLoadingShowing() override { return false; }
    void SetTelopData(const Quarn::ApiBase::Response::JsonResponseBaseTelopData*) override {}
    void CloseTelop() override {}
    void SetAdventureVersion(int) override {}
    void LoadLevel(int) override {}
    // The one call that is counted; the other neighbours do nothing, so a test can tell how often
    // a dialog led back to the title.
    void ToTitle() override { ++toTitle; }
    void Quit() override {}
    int toTitle = 0;
};

class SystemDialogsTest : public ModalFixture {
protected:
    SystemDialogsTest() {
        Modal::RegisterSystemDialogTemplates();
        // The connector's neighbours are set for the whole process, so the destructor takes them
        // out again and the next test does not reach this one's counter.
        Quarn::Api::APIConnector::SetNeighbours(neighbours);
    }
    ~SystemDialogsTest() override { Quarn::Api::APIConnector::SetNeighbours(nullptr); }

    template <class T>
    Engine::Handle<T> Open(std::shared_ptr<Modal::Parameters> parameters) {
        // Opens with the sound on, and the 14 frames let it be mixed. A count taken after Open
        // therefore includes the opening sound, and tests compare against that.
        modal->Open(std::move(parameters), true);
        // The lookup matches the class exactly, so T has to be the class that the template builds,
        // not a base of it.
        const auto dialog = modal->GetModal<T>();
        Frames(14); // started and opened
        return dialog;
    }
    static Engine::Handle<Engine::Button> ButtonNamed(const Engine::Handle<Modal::ModalBase>& dialog,
                                                      const char* name) {
        for (const auto& button : dialog->gameObject()->GetComponentsInChildren<Engine::Button>()) {
            if (button->gameObject()->name() == name) return button;
        }
        // An empty handle tells the caller that the dialog has no such button, which is how the
        // tests check for a missing OutArea.
        return {};
    }
    static std::string TextOf(const Engine::Handle<Modal::ModalBase>& dialog, const char* name) {
        for (const auto& text : dialog->gameObject()->GetComponentsInChildren<Engine::Text>()) {
            if (text->gameObject()->name() == name) return text->text();
        }
        // A marker that differs from an empty text, so a label that is there but blank cannot be
        // confused with one that is not there.
        return "(none)";
    }
    // Frames until nothing is open, at most 30.
    bool ClosesWithin30Frames() {
        for (int i = 0; i < 30 && modal->Any(); ++i) Frame();
        return !modal->Any();
    }

    std::shared_ptr<TitleNeighbours> neighbours = std::make_shared<TitleNeighbours>();
};

TEST_F(SystemDialogsTest, OnlyTheFirstClickOfAQuestionCounts) {
    std::vector<std::string> answers;
    const auto yes = [&answers] { answers.push_back("yes"); };
    const auto no = [&answers] { answers.push_back("no"); };
    {
        SCOPED_TRACE("ModalYesNo, Yes twice then No");
        const auto dialog =
            Open<Modal::ModalYesNo>(std::make_shared<Modal::ModalYesNo::Parameters>("t", "m", yes, no, true));
        EXPECT_TRUE(dialog->CanTouchOutArea());
        // Counted after the opening sound, so the one extra sound expected at the end belongs to
        // the closing.
        const int sounds = SoundsPlayed();
        ButtonNamed(dialog, "YesButton")->Press();
        // The first answer shuts the outside area at once, before the closing has moved a frame.
        EXPECT_FALSE(dialog->CanTouchOutArea());
        Frames(3);
        // These three come while the dialog is closing. None of them may add an answer or a second
        // sound.
        ButtonNamed(dialog, "YesButton")->Press();
        ButtonNamed(dialog, "NoButton")->Press();
        dialog->OnTouchOutArea();
        EXPECT_TRUE(ClosesWithin30Frames());
        EXPECT_EQ(answers, (std::vector<std::string>{"yes"}));
        EXPECT_EQ(SoundsPlayed(), sounds + 1);
    }
    answers.clear();
    {
        SCOPED_TRACE("ModalErrorYesNo, No twice then Yes");
        const auto dialog =
            Open<Modal::ModalErrorYesNo>(std::make_shared<Modal::ModalErrorYesNo::Parameters>("t", "m", yes, no));
        // No frame passes between these presses, so the first one has to block the others from
        // within its own click and not from the next update on.
        ButtonNamed(dialog, "NoButton")->Press();
        ButtonNamed(dialog, "NoButton")->Press();
        ButtonNamed(dialog, "YesButton")->Press();
        EXPECT_TRUE(ClosesWithin30Frames());
        EXPECT_EQ(answers, (std::vector<std::string>{"no"}));
    }
    {
        SCOPED_TRACE("null actions are skipped");
        const auto dialog =
            Open<Modal::ModalYesNo>(std::make_shared<Modal::ModalYesNo::Parameters>("t", "m", nullptr, nullptr, false));
        // With no action given, the press still has to close the dialog.
        ButtonNamed(dialog, "YesButton")->Press();
        EXPECT_TRUE(ClosesWithin30Frames());
    }
}

// A touch outside the window (the dimmed area's button, where the template has
// one) and the back key (the dialog's outside-touch action), per dialog.
TEST_F(SystemDialogsTest, OutsideTouchesAndTheBackKeyPerDialog) {
    int actions = 0;
    const auto count = [&actions] { ++actions; };
    // What one outside touch should lead to: whether the dialog closes, how often the counted
    // action runs, and how often the title is called. The touchable ModalYesNo counts its No
    // action alone, so its 1 proves that a touch answers No. The two questions that must ignore
    // the touch count both answers, so either one would show.
    const struct Case {
        const char* name;
        std::function<std::shared_ptr<Modal::Parameters>()> parameters;
        bool closes;
        int actions;
        int toTitle;
    } cases[] = {
        {"ModalMessage", [&] { return std::make_shared<Modal::ModalMessage::Parameters>("t", "m", count); }, true, 1,
         0},
        {"ModalYesNo touchable",
         [&] { return std::make_shared<Modal::ModalYesNo::Parameters>("t", "m", nullptr, count, true); }, true, 1, 0},
        {"ModalYesNo not touchable",
         [&] { return std::make_shared<Modal::ModalYesNo::Parameters>("t", "m", count, count, false); }, false, 0, 0},
        {"ModalErrorMessage", [&] { return std::make_shared<Modal::ModalErrorMessage::Parameters>("t", "m"); }, true, 0,
         0},
        {"ModalErrorYesNo",
         [&] { return std::make_shared<Modal::ModalErrorYesNo::Parameters>("t", "m", count, count); }, false, 0, 0},
        {"ModalMaintenance", [&] { return std::make_shared<Modal::ModalMaintenance::Parameters>("m"); }, true, 0, 1},
        {"ModalShutDown", [&] { return std::make_shared<Modal::ModalShutDown::Parameters>("t", "m", count); }, false, 0,
         0},
        {"ModalGotItem", [&] { return std::make_shared<Modal::ModalGotItem::Parameters>(nullptr, count); }, true, 1, 0},
    };
    // Both ways in share the same expected values, so the table states that touch and back key
    // have the same effect for a dialog.
    for (const bool backKey : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (backKey ? ", back key" : ", outside touch"));
            actions = 0;
            neighbours->toTitle = 0;
            modal->Open(c.parameters(), false);
            Frames(14);
            ASSERT_TRUE(modal->Any());
            Engine::Handle<Modal::ModalBase> dialog;
            for (const auto& found : Engine::Object::FindObjectsOfType<Modal::ModalBase>()) {
                // A dialog of an earlier case may still be found while it is being destroyed, so
                // it is passed over in favour of the live one.
                if (!found->IsDestroying()) dialog = found;
            }
            ASSERT_TRUE(dialog);
            if (backKey) {
                // The back key is stood in for by calling the dialog's action directly, which
                // reaches it even where the template has no OutArea button. In the touch round
                // such a dialog gets no press, and its row expects no effect.
                dialog->OnTouchOutArea();
            } else if (const auto outArea = ButtonNamed(dialog, "OutArea")) {
                outArea->Press();
            }
            EXPECT_EQ(ClosesWithin30Frames(), c.closes);
            EXPECT_EQ(actions, c.actions);
            EXPECT_EQ(neighbours->toTitle, c.toTitle);
            // Some cases leave their dialog open. Clearing it and letting a frame pass gives the
            // next case an empty list.
            clearable->Clear();
            Frame();
        }
    }
    // Holds for the shutdown dialog too, as neither a touch nor the back key may stand for its
    // button.
    EXPECT_FALSE(Engine::Application::QuitRequested());
}

TEST_F(SystemDialogsTest, ABackslashAndNBreakTheLineOfAnErrorMessageOnly) {
    // In the source "\\n" is two characters, a backslash and an n. The error dialog turns that
    // pair into a line break, while the single backslash at the end has no n after it and stays.
    const auto error = Open<Modal::ModalErrorMessage>(
        std::make_shared<Modal::ModalErrorMessage::Parameters>("題", "一行目\\n二行目\\"));
    EXPECT_EQ(TextOf(error, "Message"), "一行目\n二行目\\");
    EXPECT_EQ(TextOf(error, "Title"), "題");
    const auto message =
        Open<Modal::ModalMessage>(std::make_shared<Modal::ModalMessage::Parameters>("題", "一行目\\n二行目", nullptr));
    // The plain message dialog shows the same two characters unchanged.
    EXPECT_EQ(TextOf(message, "Message"), "一行目\\n二行目");
}

TEST_F(SystemDialogsTest, TheMaintenanceButtonActsOnceAndGoesToTheTitleOnce) {
    const auto dialog = Open<Modal::ModalMaintenance>(std::make_shared<Modal::ModalMaintenance::Parameters>("整備中"));
    EXPECT_EQ(TextOf(dialog, "Message"), "整備中");
    int closed = 0;
    const auto subscription = dialog->OnClosed().Subscribe([&closed] { ++closed; });
    const int sounds = SoundsPlayed();
    ButtonNamed(dialog, "BackTitleButton")->Press();
    // Checked before a frame has passed: the way to the title is taken in the click, not after the
    // closing animation.
    EXPECT_EQ(neighbours->toTitle, 1);
    Frames(3);
    // Button, back key action and outside area are tried once more during the closing. Title
    // calls, closing events and sounds all stay at one.
    ButtonNamed(dialog, "BackTitleButton")->Press();
    dialog->OnTouchOutArea();
    ButtonNamed(dialog, "OutArea")->Press();
    EXPECT_TRUE(ClosesWithin30Frames());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(neighbours->toTitle, 1);
    EXPECT_EQ(SoundsPlayed(), sounds + 1);
}

TEST_F(SystemDialogsTest, TheShutDownButtonRunsItsActionThenQuitsAndTheDialogStays) {
    std::vector<bool> quitWhenRun;
    // The action notes whether quitting had already been requested when it ran. The single false
    // expected below therefore proves the order: action first, then quit.
    const auto dialog = Open<Modal::ModalShutDown>(std::make_shared<Modal::ModalShutDown::Parameters>(
        "終了", "更新してください", [&quitWhenRun] { quitWhenRun.push_back(Engine::Application::QuitRequested()); }));
    // The first parent is the panel and the second the canvas. Instantiate adds "(Clone)" to the
    // name of the canvas template.
    EXPECT_EQ(dialog->transform()->parent()->parent()->gameObject()->name(), "ModalOverTransitionCanvas(Clone)");
    EXPECT_FALSE(ButtonNamed(dialog, "OutArea"));
    dialog->OnTouchOutArea();
    EXPECT_TRUE(quitWhenRun.empty());
    ButtonNamed(dialog, "DecideButton")->Press();
    EXPECT_EQ(quitWhenRun, (std::vector<bool>{false}));
    EXPECT_TRUE(Engine::Application::QuitRequested());
    // A second press must not run the action again, and 30 frames, more than a closing takes, must
    // leave the dialog listed.
    ButtonNamed(dialog, "DecideButton")->Press();
    Frames(30);
    EXPECT_EQ(quitWhenRun.size(), 1u);
    EXPECT_TRUE(dialog);
    EXPECT_TRUE(modal->Exists<Modal::ModalShutDown>());
}

TEST_F(SystemDialogsTest, TheGotItemDialogShowsTheAmountsAndRunsOnCloseAfterClosing) {
    // 1500 is the amount received and 1234567 the amount now held. The two are formatted
    // differently: the first gets a "×" and no separators, the second gets thousands separators.
    const auto item = std::make_shared<Quarn::Domain::Item::Model::GotItem>(
        Quarn::Domain::Item::ItemKey(Quarn::Domain::MasterModel::ItemType::Coin, 0), 1500, 1234567);
    int closes = 0;
    const auto dialog =
        Open<Modal::ModalGotItem>(std::make_shared<Modal::ModalGotItem::Parameters>(item, [&closes] { ++closes; }));
    EXPECT_EQ(TextOf(dialog, "Amount"), "×1500");
    EXPECT_EQ(TextOf(dialog, "HaveAmount"), "1,234,567");
    EXPECT_EQ(TextOf(dialog, "NameText"), item->ItemName());
    ButtonNamed(dialog, "CloseButton")->Press();
    // Pressing the button just starts the closing; the action has to wait until the dialog is gone
    // from the list.
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(ClosesWithin30Frames());
    EXPECT_EQ(closes, 1);
}

TEST_F(SystemDialogsTest, AMessageRunsOnCloseOnceClosedAndNeverWhenCleared) {
    int closes = 0;
    const auto onClose = [&closes] { ++closes; };
    const auto first =
        Open<Modal::ModalMessage>(std::make_shared<Modal::ModalMessage::Parameters>("題", "本文", onClose));
    ButtonNamed(first, "CloseButton")->Press();
    // Five frames lie inside the closing of 12 or 13, so the action must not have run yet.
    Frames(5);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(ClosesWithin30Frames());
    EXPECT_EQ(closes, 1);

    Open<Modal::ModalMessage>(std::make_shared<Modal::ModalMessage::Parameters>("題", "本文", onClose));
    // Clear skips the closing, and the action hangs on its end, so the count stays at the one from
    // the first dialog.
    clearable->Clear();
    Frames(30);
    EXPECT_EQ(closes, 1);
}

TEST_F(SystemDialogsTest, AnotherDialogsParametersLeaveItUnfilledButItStillClosesByItsButton) {
    // The message dialog's template with parameters that are not a message's.
    class Mismatched final : public Modal::Parameters {
    public:
        // Names the message dialog's template while being no ModalMessage::Parameters, so the
        // right dialog is built but cannot read its texts.
        std::string TemplateName() const override { return "Templates/Common/Modal/ModalMessage"; }
        ModalCanvas::Layer CanvasLayer() const override { return ModalCanvas::Layer::Normal; }
        bool CanClose() const override { return true; }
    };
    const auto dialog = Open<Modal::ModalMessage>(std::make_shared<Mismatched>());
    ASSERT_TRUE(dialog);
    // Empty and not "(none)": the label exists, it was just not filled.
    EXPECT_EQ(TextOf(dialog, "Title"), "");
    int errors = 0;
    for (const auto& entry : log.Entries()) {
        if (entry.type == Engine::LogType::Error && entry.message == "型が違うよ") ++errors;
    }
    // One message and no more, so the mismatch is reported once per opening.
    EXPECT_EQ(errors, 1);
    // The button has to work although the texts were not set, otherwise the player could not leave
    // the dialog. CanClose returns true here, so the closing is not refused.
    ButtonNamed(dialog, "CloseButton")->Press();
    EXPECT_TRUE(ClosesWithin30Frames());
}

} // namespace
