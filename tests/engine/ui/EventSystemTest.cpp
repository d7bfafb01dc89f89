/*
 * Checks the way of a touch from scripted input through raycasting to the handlers, for taps,
 * drags, drops, hovering and button states. A test sets a touch on `source`, and the next Frame()
 * advances the clock and ticks the runtime, which is when the event system acts on it; press, move
 * and release therefore each get a frame of their own. Raycasts choose the target, and EventLog
 * and DragLog write down the callbacks in the order they arrive. Table cases destroy their canvas
 * and run one more frame, so that the next case does not hit it.
 */
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/EventsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using UiEventsTest::EventLog;

namespace {

class EventSystemTest : public UiEventsTest::EventsFixture {};

// Refuses every point, so that touches pass to what lies behind.
class RefuseAll final : public Component, public ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(Vector2, const Camera*) const override { return false; }
};

// The button lies inside the scrolling content, so both could claim the touch; how far the finger
// moves decides between a click and a scroll.
TEST_F(EventSystemTest, ATapOnAButtonInAScrollListClicksAndADragScrolls) {
    struct Case {
        const char* name;
        Vector2 move; // from the press point to the release point
        int clicks;
        bool scrolled;
    };
    // A move of 8 pixels stays under the distance that turns a press into a drag, while 30 goes
    // beyond it, and a press that became a drag no longer clicks.
    const Case cases[] = {
        {"tap", {0, 0}, 1, false},
        {"8 px wobble", {0, 8}, 1, false},
        {"30 px drag up", {0, 30}, 0, true},
        {"30 px drag down", {0, -30}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = MakeCanvas("Canvas");
        auto view = MakeRect("Scroll", canvas->transform(), {0, 0}, {400, 400});
        view->gameObject()->AddComponent<Image>();
        auto scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        // The content is 600 taller than the view and starts centred, which leaves room to scroll
        // both up and down.
        auto content = MakeRect("Content", view, {0, 0}, {400, 1000});
        scroll->SetContent(content);
        // With a half height of 40, the button is still under the finger after a 30 pixel move.
        // The missing click therefore comes from the drag and not from leaving the button.
        auto buttonRect = MakeRect("Button", content, {0, 0}, {200, 80});
        buttonRect->gameObject()->AddComponent<Image>();
        auto button = buttonRect->gameObject()->AddComponent<Button>();
        int clicks = 0;
        // The listener holds `clicks` by reference, so the canvas has to be destroyed before this
        // loop pass ends.
        static_cast<void>(button->onClick().AddListener([&] { ++clicks; }));
        Frame();

        Drag(kCentre, kCentre + c.move, 3);
        EXPECT_EQ(clicks, c.clicks);
        // Only whether the content moved is checked, not how far or which way.
        EXPECT_EQ(content->anchoredPosition().y != 0.0f, c.scrolled) << content->anchoredPosition().y;
        EXPECT_EQ(content->anchoredPosition().x, 0.0f);
        Object::Destroy(canvas->gameObject());
        Frame();
    }
}

TEST_F(EventSystemTest, TheHigherSortingOrderTakesTheTouch) {
    auto low = MakeCanvas("Low", 1);
    auto high = MakeCanvas("High", 5);
    // `under` is on the canvas with order 5 and takes the first tap. `over`, on the canvas with
    // order 1, gets nothing until that canvas is raised to 9.
    auto under = MakeTarget("A", high->transform(), {0, 0}, {200, 200});
    auto over = MakeTarget("B", low->transform(), {0, 0}, {200, 200});
    Frame();
    Tap(kCentre);
    // A lifted finger no longer hovers over anything, so a tap ends with an exit after its click.
    EXPECT_EQ(under->events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    EXPECT_TRUE(over->events.empty());

    under->events.clear();
    low->SetSortingOrder(9);
    Tap(kCentre);
    EXPECT_TRUE(under->events.empty());
    EXPECT_EQ(over->events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
}

// Each case taps once, and exactly one of Front and the larger Back behind it must get the click.
TEST_F(EventSystemTest, HitsThatAreClippedOrNotBlockingPassThrough) {
    enum class Way { Nothing, OutsideMask, NonBlockingGroup, RefusingFilter, NotATarget };
    struct Case {
        const char* name;
        Way way;
        Vector2 at;
        bool frontClicked;
    };
    // The panel is 100 wide and Front 400. A tap 20 from the centre is inside the panel's half
    // width of 50, while one at 150 is outside the panel but still on Front, whose half width is
    // 200.
    const Case cases[] = {
        {"nothing in the way", Way::Nothing, {150, 0}, true},
        {"inside the mask", Way::OutsideMask, {20, 0}, true},
        {"outside the mask", Way::OutsideMask, {150, 0}, false},
        {"group that does not block", Way::NonBlockingGroup, {0, 0}, false},
        {"filter that refuses", Way::RefusingFilter, {0, 0}, false},
        {"graphic that is no raycast target", Way::NotATarget, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = MakeCanvas("Canvas");
        // Made before the panel, so it lies behind it as the earlier sibling and catches whatever
        // Front lets through.
        auto back = MakeTarget("Back", canvas->transform(), {0, 0}, {600, 600});
        auto panel = MakeRect("Panel", canvas->transform(), {0, 0}, {100, 100});
        panel->gameObject()->AddComponent<Image>();
        if (c.way == Way::OutsideMask) {
            panel->gameObject()->AddComponent<Mask>();
        }
        // The panel's own image must not take the tap, or a refused hit would stop there instead
        // of reaching Back.
        panel->gameObject()->GetComponent<Image>()->SetRaycastTarget(false);
        if (c.way == Way::NonBlockingGroup) {
            // The group sits on Front's parent, so this case also needs the refusal to reach down
            // to a child.
            panel->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
        }
        auto front = MakeTarget("Front", panel, {0, 0}, {400, 400});
        if (c.way == Way::RefusingFilter) {
            front->gameObject()->AddComponent<RefuseAll>();
        }
        if (c.way == Way::NotATarget) {
            front->gameObject()->GetComponent<Image>()->SetRaycastTarget(false);
        }
        Frame();
        Tap(kCentre + c.at);
        // A whole tap logs enter, down, up, click, exit, which puts the click at index 3. The
        // check for an empty log comes first because a Front that was passed over has no entries
        // to index.
        const bool frontClicked = !front->events.empty() && front->events[3] == "click";
        EXPECT_EQ(frontClicked, c.frontClicked);
        EXPECT_EQ(back->events.size() == 5 && back->events[3] == "click", !c.frontClicked);
        Object::Destroy(canvas->gameObject());
        Frame();
    }
}

TEST_F(EventSystemTest, ADropReachesTheTargetUnderThePointer) {
    auto canvas = MakeCanvas("Canvas");
    auto slot = MakeTarget("Slot", canvas->transform(), {200, 0}, {100, 100});
    auto item = MakeRect("Item", canvas->transform(), {-200, 0}, {100, 100});
    item->gameObject()->AddComponent<Image>();
    auto drags = item->gameObject()->AddComponent<UiEventsTest::DragLog>();
    Frame();
    // The four moves land at x offsets of -100, 0, 100 and 200. The slot spans 150 to 250, so the
    // pointer enters it only with the last one.
    Drag(kCentre + Vector2{-200, 0}, kCentre + Vector2{200, 0}, 4);
    // The first move both begins the drag and counts as a drag, so four moves give four "drag"
    // entries after "begin".
    EXPECT_EQ(drags->events, (std::vector<std::string>{"begin", "drag", "drag", "drag", "drag", "end"}));
    // The slot was entered on the way and gets the drop, but no press or click.
    EXPECT_EQ(slot->events, (std::vector<std::string>{"enter", "drop", "exit"}));
    EXPECT_EQ(slot->dropped, item->gameObject());
}

TEST_F(EventSystemTest, ANonInteractableButtonNeitherClicksNorTurnsPressed) {
    struct Case {
        const char* name;
        bool interactable;
        bool groupInteractable;
    };
    const Case cases[] = {
        {"interactable", true, true},
        {"switched off", false, true},
        {"under a group that is not interactable", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = MakeCanvas("Canvas");
        auto rect = MakeRect("Button", canvas->transform(), {0, 0}, {200, 80});
        auto image = rect->gameObject()->AddComponent<Image>();
        auto button = rect->gameObject()->AddComponent<Button>();
        ColorBlock colors;
        // Without a fade the tint is at its final colour straight away and can be compared after a
        // single frame.
        colors.fadeDuration = 0.0f;
        button->SetColors(colors);
        button->SetInteractable(c.interactable);
        // The group is on the canvas, above the button; a refusal from either the group or the
        // button itself is enough to disable it.
        canvas->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(c.groupInteractable);
        int clicks = 0;
        static_cast<void>(button->onClick().AddListener([&] { ++clicks; }));
        Frame();

        const bool usable = c.interactable && c.groupInteractable;
        source->Press(0, kCentre);
        Frame();
        // Read while the finger is still down, because the pressed state does not outlast the
        // release.
        EXPECT_EQ(button->currentSelectionState(),
                  usable ? Selectable::SelectionState::Pressed : Selectable::SelectionState::Disabled);
        EXPECT_EQ(image->canvasRenderer()->GetColor(), usable ? colors.pressedColor : colors.disabledColor);
        source->Release(0);
        Frame();
        EXPECT_EQ(clicks, usable ? 1 : 0);
        Object::Destroy(canvas->gameObject());
        Frame();
    }
}

TEST_F(EventSystemTest, TheColourTintFadesInUnscaledTime) {
    auto canvas = MakeCanvas("Canvas");
    auto rect = MakeRect("Button", canvas->transform(), {0, 0}, {200, 80});
    auto image = rect->gameObject()->AddComponent<Image>();
    auto button = rect->gameObject()->AddComponent<Button>();
    ColorBlock colors;
    colors.normalColor = Color::white();
    colors.pressedColor = Color{0.0f, 0.0f, 0.0f, 1.0f};
    colors.fadeDuration = 0.2f;
    button->SetColors(colors);
    Time::SetTimeScale(0.0f); // paused game time does not hold the tint back
    Frame();
    source->Press(0, kCentre);
    // The press lands at the start of this frame's updates, and the fade runs
    // from then on: half way after 0.1 s, done after 0.2 s.
    Frame(0.1);
    // The red channel goes from 1 (white) to 0 (black), so half of the 0.2 s leaves 0.5.
    EXPECT_NEAR(image->canvasRenderer()->GetColor().r, 0.5f, 1e-4f);
    Frame(0.1);
    EXPECT_EQ(image->canvasRenderer()->GetColor(), colors.pressedColor);
    // A frame past the end of the fade: the colour must stay at its target and not run beyond it.
    Frame(0.1);
    EXPECT_EQ(image->canvasRenderer()->GetColor(), colors.pressedColor);
    // The time scale is global, so a test that runs later would otherwise start with game time
    // paused.
    Time::SetTimeScale(1.0f);
}

TEST_F(EventSystemTest, EnterAndExitStopAtTheCommonParent) {
    auto canvas = MakeCanvas("Canvas");
    auto panel = MakeTarget("Panel", canvas->transform(), {0, 0}, {600, 200});
    // Left spans x offsets from -250 to -50 and Right from 50 to 250, both within the panel's -300
    // to 300. The move below jumps from one centre to the other without a stop on the bare panel.
    auto left = MakeTarget("Left", panel->transform(), {-150, 0}, {200, 200});
    auto right = MakeTarget("Right", panel->transform(), {150, 0}, {200, 200});
    Frame();
    source->Press(0, kCentre + Vector2{-150, 0});
    Frame();
    source->Move(0, kCentre + Vector2{150, 0});
    Frame();
    // The panel stays entered while the finger moves between its children.
    EXPECT_EQ(panel->events, (std::vector<std::string>{"enter"}));
    EXPECT_EQ(left->events, (std::vector<std::string>{"enter", "down", "exit"}));
    EXPECT_EQ(right->events, (std::vector<std::string>{"enter"}));
    source->Release(0);
    Frame();
    // Pressed on the left, released on the right: up to the left, no click.
    EXPECT_EQ(left->events.back(), "up");
    EXPECT_EQ(right->events, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(panel->events, (std::vector<std::string>{"enter", "exit"}));
    // Once the finger is lifted there is no pointer left to be over anything.
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ACanvasSeenByACameraIsHitWhereItShows) {
    auto cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto camera = cameraObject->AddComponent<Camera>();
    auto canvas = MakeCanvas("Canvas");
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(5.0f);
    canvas->SetScaleFactor(2.0f);
    // 100 × 100 canvas units are 200 × 200 screen pixels at a factor of 2.
    auto target = MakeTarget("Target", canvas->transform(), {50, 0}, {100, 100});
    Frame();
    // The target's centre is 100 pixels right of the screen's, so it covers offsets from 0 to 200
    // in x and -100 to 100 in y. (-5, 0) misses on the left, (100, 105) misses above, and (195,
    // -95) is just inside the lower right corner.
    for (const auto& [offset, hit] : std::vector<std::pair<Vector2, bool>>{
             {{100, 0}, true}, {{5, 90}, true}, {{-5, 0}, false}, {{100, 105}, false}, {{195, -95}, true}}) {
        SCOPED_TRACE(testing::Message() << offset.x << ", " << offset.y);
        // Asks for the hits directly, so no touch is needed and the points do not affect each
        // other through hover or press state.
        const auto hits = eventSystem->RaycastAll(kCentre + offset);
        EXPECT_EQ(!hits.empty() && hits.front().gameObject == target->gameObject(), hit);
        if (!hits.empty()) {
            EXPECT_EQ(hits.front().eventCamera, camera);
        }
    }
}

} // namespace
