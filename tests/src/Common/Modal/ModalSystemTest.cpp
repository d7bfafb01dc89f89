// The modal system: opening onto the layer canvases, the open list, the
// opening and closing animations with their sound, Clear, and the faults of
// templates.

#include "tests/src/Common/Modal/ModalFixture.h"

#include "src/Common/Modal/View/LockScroll.h"
#include "src/Common/ModalCanvas/ModalCanvas.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

using namespace ModalTests;
using Layer = ModalCanvas::Layer;

// The fields are public and the overrides read them at each call, so a test can pick template and
// layer per opening and change canClose on the object it already handed over.
class TestParameters final : public Modal::Parameters {
public:
    TestParameters(std::string path, Layer layer) : path(std::move(path)), layer(layer) {}
    std::string TemplateName() const override { return path; }
    Layer CanvasLayer() const override { return layer; }
    bool CanClose() const override { return canClose; }

    std::string path;
    Layer layer;
    bool canClose = true;
};

class TestDialog : public Modal::ModalBase {
public:
    // Counts the calls before handing on to the base, so a test can tell that one opening
    // initializes the dialog exactly once.
    void Initialize(std::shared_ptr<Modal::Parameters> parameters) override {
        ++initialized;
        ModalBase::Initialize(std::move(parameters));
    }
    int initialized = 0;
};
// Derives from TestDialog on purpose: a lookup that accepted subclasses would find it when asked
// for a TestDialog, which the exact-match test would notice.
class OtherDialog final : public TestDialog {};

constexpr const char* kDialog = "Tests/Modal/TestDialog";
constexpr const char* kOther = "Tests/Modal/OtherDialog";
constexpr const char* kNoWindow = "Tests/Modal/NoWindow";
constexpr const char* kNoDialog = "Tests/Modal/NoDialog";
constexpr const char* kScroll = "Tests/Modal/Scroll";

// A dialog filling its canvas, with a window of that colour and size.
template <class T>
void RegisterDialog(const std::string& path, bool withWindow, Engine::Color colour = Engine::Color::white(),
                    Engine::Vector2 size = {400.0f, 300.0f}, bool withScroll = false) {
    // The path may already be taken, by an earlier test in the same process or by this test
    // registering again with another colour or size, so the old template is dropped first.
    if (Engine::Templates::IsRegistered(path)) Engine::Templates::Unregister(path);
    // The values are captured by copy, because the builder is kept by the registry and can run
    // after this function has returned and its arguments are gone.
    Engine::Templates::Register(path, [=](const Engine::Handle<Engine::GameObject>& root) {
        root->AddComponent<Engine::RectTransform>();
        const auto dialog = root->AddComponent<T>();
        // Leaves the dialog without SetWindow, which is the fault that the test of the missing
        // window needs.
        if (!withWindow) return;
        const auto window = Engine::GameObject::Create<Engine::RectTransform>("Window", root->transform());
        window->GetComponent<Engine::RectTransform>()->SetSizeDelta(size);
        window->AddComponent<Engine::Image>()->SetColor(colour);
        dialog->SetWindow(window->transform());
        if (withScroll) {
            const auto list = Engine::GameObject::Create<Engine::RectTransform>("List", window->transform());
            list->GetComponent<Engine::RectTransform>()->SetSizeDelta({300.0f, 200.0f});
            const auto content = Engine::GameObject::Create<Engine::RectTransform>("Content", list->transform());
            // The content is 2000 high in a list of 200, which leaves 1800 to scroll. Content that
            // fitted would have no distinct top and bottom to check.
            content->GetComponent<Engine::RectTransform>()->SetSizeDelta({100.0f, 2000.0f});
            const auto scroll = list->AddComponent<Engine::ScrollRect>();
            // Clamped keeps elastic movement from shifting the position that the test sets and
            // reads back.
            scroll->SetMovementType(Engine::ScrollRect::MovementType::Clamped);
            scroll->SetContent(content->GetComponent<Engine::RectTransform>());
        }
    });
}

class ModalSystemTest : public ModalFixture {
protected:
    ModalSystemTest() {
        RegisterDialog<TestDialog>(kDialog, true);
        RegisterDialog<OtherDialog>(kOther, true);
        RegisterDialog<TestDialog>(kNoWindow, false);
        if (Engine::Templates::IsRegistered(kNoDialog)) Engine::Templates::Unregister(kNoDialog);
        // A template that exists but builds no dialog component, as opposed to a path that is not
        // registered at all.
        Engine::Templates::Register(kNoDialog, [](const Engine::Handle<Engine::GameObject>&) {});
    }

    std::shared_ptr<TestParameters> Params(const char* path, Layer layer = Layer::Normal) {
        return std::make_shared<TestParameters>(path, layer);
    }
    Engine::Handle<TestDialog> OpenDialog(Layer layer = Layer::Normal, bool se = false) {
        modal->Open(Params(kDialog, layer), se);
        // Looked up after the opening. With several TestDialogs open this is the latest one, so
        // the handle belongs to the dialog just opened.
        return modal->GetModal<TestDialog>();
    }
    static std::size_t CanvasCount() { return Engine::Object::FindObjectsOfType<ModalCanvas::ModalCanvas>().size(); }
};

TEST_F(ModalSystemTest, OpenPlacesTheDialogLastOnItsLayerAndOpensItOver0_2Seconds) {
    const auto first = OpenDialog();
    ASSERT_TRUE(first);
    const auto panel = first->transform()->parent();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->gameObject()->name(), "Panel");

    int opens = 0;
    const auto subscription = observable->OnOpen().Subscribe([&opens] { ++opens; });
    // A loose instance of the same template is scaled and moved before the second opening. The new
    // dialog must still come out at scale one and position zero, so changes to one instance must
    // not reach the next.
    const auto object = Engine::Instantiate(Engine::Templates::Find(kDialog));
    object->transform()->SetLocalScale({3.0f, 3.0f, 3.0f});
    object->transform()->SetPosition({50.0f, 60.0f, 0.0f});
    modal->Open(Params(kDialog), false);
    Engine::Object::Destroy(object);
    const auto second = modal->GetModal<TestDialog>();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(second->initialized, 1);
    EXPECT_EQ(second->transform()->parent(), panel);
    // Later siblings are drawn over earlier ones, so the last index puts the new dialog on top of
    // the first.
    EXPECT_EQ(second->transform()->GetSiblingIndex(), panel->childCount() - 1);
    EXPECT_EQ(second->transform()->localScale(), Engine::Vector3::One());
    EXPECT_EQ(second->transform()->position(), Engine::Vector3::Zero());
    const auto rect = second->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition(), Engine::Vector2::Zero());
    EXPECT_EQ(rect->sizeDelta(), (Engine::Vector2{10.0f, 10.0f}));

    // The window grows from a flat line, OutBack (past full height before the end).
    EXPECT_TRUE(second->IsDuringOpenAnimation());
    EXPECT_EQ(second->window()->localScale().y, 0.0f);
    int opened = 0;
    const auto openedSubscription = second->OnOpened().Subscribe([&opened] { ++opened; });
    float highest = 0.0f;
    int frames = 0;
    // The limit of 30 frames turns a missing event into a failed check instead of an endless loop.
    while (opened == 0 && frames < 30) {
        Frame();
        ++frames;
        highest = std::max(highest, second->window()->localScale().y);
    }
    EXPECT_EQ(opened, 1);
    // 0.2 s at 1/60 s per frame is 12 frames; a 13th is accepted in case the summed steps fall
    // just short.
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 13);
    EXPECT_GT(highest, 1.0f);
    EXPECT_EQ(second->window()->localScale(), Engine::Vector3::One());
    EXPECT_FALSE(second->IsDuringOpenAnimation());
}

TEST_F(ModalSystemTest, ClassesMatchExactlyAndTheLaterOfTwoIsFound) {
    const auto first = OpenDialog();
    const auto second = OpenDialog();
    modal->Open(Params(kOther), false);
    // The OtherDialog opened later and is a TestDialog by inheritance, yet the second plain
    // TestDialog is returned: the class has to match exactly.
    EXPECT_EQ(modal->GetModal<TestDialog>(), second);
    EXPECT_TRUE(modal->Exists<TestDialog>());
    EXPECT_TRUE(modal->Exists<OtherDialog>());
    // Three open dialogs derive from ModalBase, but none is of that very class, so asking for the
    // base finds nothing.
    EXPECT_FALSE(modal->Exists<Modal::ModalBase>());
    EXPECT_FALSE(modal->GetModal<Modal::ModalBase>());
    EXPECT_TRUE(modal->Any());

    // Two of a class: it exists until both have finished closing.
    second->Close(false);
    // 14 frames cover the closing of 12 or 13 and the removal of the object, so the handle is
    // empty afterwards.
    Frames(14);
    EXPECT_FALSE(second);
    EXPECT_EQ(modal->GetModal<TestDialog>(), first);
    first->Close(false);
    Frames(14);
    EXPECT_FALSE(modal->Exists<TestDialog>());
    // The OtherDialog is still open, so the list as a whole is not empty.
    EXPECT_TRUE(modal->Any());
}

TEST_F(ModalSystemTest, CloseKeepsTheDialogListedThroughItsAnimationAndSoundsOnce) {
    const auto dialog = OpenDialog(Layer::Normal, true);
    Frames(14);
    EXPECT_EQ(SoundsPlayed(), 1);
    int closed = 0;
    const auto subscription = dialog->OnClosed().Subscribe([&closed] { ++closed; });

    dialog->Close(true);
    EXPECT_TRUE(dialog->IsDuringCloseAnimation());
    // Three frames are enough to mix the one-frame sound and still leave the dialog well inside
    // its closing.
    Frames(3);
    EXPECT_EQ(SoundsPlayed(), 2);
    dialog->Close(true); // during the closing: no sound, no second animation
    int frames = 3;
    while (closed == 0 && frames < 30) {
        // Checked before each step, so the dialog has to stay listed up to the frame that raises
        // OnClosed.
        EXPECT_TRUE(modal->Any());
        EXPECT_TRUE(modal->Exists<TestDialog>());
        Frame();
        ++frames;
    }
    EXPECT_EQ(closed, 1);
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 13);
    // The dialog is already off the list when OnClosed has been heard; its object may live a
    // little longer, hence the two frames before the handle is checked.
    EXPECT_FALSE(modal->Any());
    Frames(2);
    EXPECT_FALSE(dialog); // destroyed
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(SoundsPlayed(), 2);
}

TEST_F(ModalSystemTest, CanCloseFalseRefusesAndCloseIsNotRefusedWhileOpening) {
    const auto parameters = Params(kDialog);
    parameters->canClose = false;
    modal->Open(parameters, false);
    const auto dialog = modal->GetModal<TestDialog>();
    Frames(14);
    dialog->Close(true);
    // A refused Close does nothing at all: no animation starts and, as the count below shows, the
    // requested sound is not played. The 20 frames would be long enough for a whole closing.
    EXPECT_FALSE(dialog->IsDuringCloseAnimation());
    Frames(20);
    EXPECT_TRUE(dialog);
    EXPECT_EQ(SoundsPlayed(), 0);

    // Lifting the refusal does not bring back the earlier Close. This first dialog stays open and
    // is the one found at the end.
    parameters->canClose = true;
    const auto opening = OpenDialog();
    // Two frames are well short of the 12 that the opening takes, so the Close falls into the
    // middle of it.
    Frames(2);
    opening->Close(false);
    Frames(30);
    EXPECT_FALSE(opening);
    EXPECT_EQ(modal->GetModal<TestDialog>(), dialog);
}

TEST_F(ModalSystemTest, ClearDropsEveryDialogAtOnceWithoutClosingEvents) {
    const auto normal = OpenDialog();
    const auto error = OpenDialog(Layer::Error);
    Frames(14);
    error->Close(true); // half closed
    Frames(3);
    int closed = 0;
    const auto a = normal->OnClosed().Subscribe([&closed] { ++closed; });
    const auto b = error->OnClosed().Subscribe([&closed] { ++closed; });
    // Taken after the three frames, so the sound of the half-done closing is already counted and a
    // difference later could only come from Clear or what follows it.
    const int sounds = SoundsPlayed();

    clearable->Clear();
    // Checked without a frame in between: the list empties inside Clear, while the objects
    // themselves are gone by the end of the frames below.
    EXPECT_FALSE(modal->Any());
    EXPECT_FALSE(modal->GetModal<TestDialog>());
    Frames(30);
    EXPECT_FALSE(normal);
    EXPECT_FALSE(error);
    // Zero for both dialogs, including the one that was already closing: Clear cuts its animation
    // off before the event.
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(SoundsPlayed(), sounds);
}

TEST_F(ModalSystemTest, EachLayerHasOneCanvasMadeOnItsFirstOpen) {
    EXPECT_EQ(CanvasCount(), 0u);
    const auto normal = OpenDialog();
    EXPECT_EQ(CanvasCount(), 1u);
    const auto again = OpenDialog();
    EXPECT_EQ(CanvasCount(), 1u);
    EXPECT_EQ(again->transform()->parent(), normal->transform()->parent());
    const auto error = OpenDialog(Layer::Error);
    EXPECT_EQ(CanvasCount(), 2u);
    EXPECT_NE(error->transform()->parent(), normal->transform()->parent());

    // The sorting order expected per layer. A higher number is drawn later, so an error at 160
    // lies over a normal dialog at 100 whatever the order of opening.
    const struct {
        Layer layer;
        int order;
    } orders[] = {{Layer::Normal, 100}, {Layer::Webview, 110}, {Layer::Error, 160}, {Layer::OverTransition, 300}};
    const auto layers = appLocator->Resolve<ModalCanvas::IModalCanvasLayer>();
    const auto front = FrontCamera::Instance();
    for (const auto& [layer, order] : orders) {
        // Asking for a panel creates its canvas too. Two exist before this loop, and the Webview
        // and OverTransition rows add theirs, which makes the four counted at the end.
        const auto panel = layers->GetCanvasPanel(layer);
        const auto canvas = panel->transform()->parent()->gameObject()->GetComponent<Engine::Canvas>();
        ASSERT_TRUE(canvas);
        EXPECT_EQ(canvas->sortingOrder(), order);
        EXPECT_EQ(canvas->worldCamera(), front->Camera());
        // Canvases kept in this scene are not removed when another level is loaded.
        EXPECT_EQ(canvas->gameObject()->scene().name(), "DontDestroyOnLoad");
    }
    EXPECT_EQ(CanvasCount(), 4u);
}

TEST_F(ModalSystemTest, AnErrorDialogIsDrawnOverANormalOneOpenedAfterIt) {
    Engine::Screen::SetResolution(667, 375, false);
    const Engine::Color green{0.0f, 1.0f, 0.0f, 1.0f};
    const Engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    // The small green window goes on the error layer and opens first; the red one, big enough to
    // cover the screen, goes on the normal layer and opens second. If the opening order decided,
    // the centre would be red.
    RegisterDialog<OtherDialog>(kOther, true, green, {400.0f, 300.0f});
    RegisterDialog<TestDialog>(kDialog, true, red, {1334.0f, 750.0f});
    modal->Open(Params(kOther, Layer::Error), false);
    modal->Open(Params(kDialog, Layer::Normal), false);
    Frames(15);

    const Engine::Framebuffer& frame = Engine::Renderer::RenderFrame();
    const auto pixel = [&frame](int x, int y) {
        // A pixel takes four bytes, so column x begins at x * 4; the fourth byte is left out of
        // the comparison.
        const std::uint8_t* p = frame.Row(y) + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(333, 187), (std::array<int, 3>{0, 255, 0}));
    // Two opposite corners, each 20 pixels in from the edge (666 - 20 = 646, 374 - 20 = 354), lie
    // outside the green window and show the red one behind it.
    EXPECT_EQ(pixel(20, 20), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(pixel(646, 354), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(ModalSystemTest, ATemplatePathNamingNothingRaisesAndListsNothing) {
    EXPECT_THROW(modal->Open(Params("Tests/Modal/Nothing"), true), Engine::InvalidOperationException);
    EXPECT_THROW(modal->Open(Params(kNoDialog), true), Engine::InvalidOperationException);
    EXPECT_FALSE(modal->Any());
    // The sound was asked for in both openings, so a few frames are mixed before the count can
    // prove that none was played.
    Frames(3);
    EXPECT_EQ(SoundsPlayed(), 0);
    EXPECT_TRUE(Engine::Object::FindObjectsOfType<Modal::ModalBase>().empty());
}

TEST_F(ModalSystemTest, ADialogWithoutItsWindowLogsAndEndsAtOnceWhenClosed) {
    modal->Open(Params(kNoWindow), false);
    const auto dialog = modal->GetModal<TestDialog>();
    ASSERT_TRUE(dialog);
    int closed = 0;
    const auto subscription = dialog->OnClosed().Subscribe([&closed] { ++closed; });
    Frame();
    dialog->Close(true);
    // With no window there is nothing to animate, so OnClosed is raised inside Close itself,
    // before another frame runs.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(modal->Any());
    Frame();
    EXPECT_FALSE(dialog);
    int errors = 0;
    for (const auto& entry : log.Entries()) {
        if (entry.type == Engine::LogType::Error && entry.message.find("no window") != std::string::npos) ++errors;
    }
    EXPECT_EQ(errors, 2); // at the opening and at the closing
}

TEST_F(ModalSystemTest, ListsShowTheirTopWhileTheWindowGrows) {
    RegisterDialog<TestDialog>(kScroll, true, Engine::Color::white(), {400.0f, 300.0f}, true);
    modal->Open(Params(kScroll), false);
    const auto dialog = modal->GetModal<TestDialog>();
    const auto scroll = dialog->GetComponentInChildren<Engine::ScrollRect>();
    ASSERT_TRUE(scroll);
    Frames(3); // the window has some height to scroll in
    // Setting the bottom and reading it back shows that the list can scroll at this moment.
    // Without that, the return to the top below could merely mean there was nothing to scroll.
    scroll->SetVerticalNormalizedPosition(0.0f);
    ASSERT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    Frame();
    // One frame later the list is back at its top (1 is the top, 0 the bottom), held there by the
    // LockScroll that is on the dialog while it opens.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    EXPECT_TRUE(dialog->GetComponent<Quarn::Presentation::Modal::View::LockScroll>());
    // Together with the four frames before, 18 have passed, more than the opening needs.
    // LockScroll is gone, and the same move to the bottom now lasts.
    Frames(14);
    EXPECT_FALSE(dialog->GetComponent<Quarn::Presentation::Modal::View::LockScroll>());
    scroll->SetVerticalNormalizedPosition(0.0f);
    Frame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
}

} // namespace
