// Tab bars, the check box and the touch-through button, tapped through the
// event system, with the tap sound heard on the mixer.

#include "tests/src/Common/UI/WidgetFixture.h"

#include "src/Common/UI/CheckButton.h"
#include "src/Common/UI/IgnoreObject.h"
#include "src/Common/UI/Tab.h"
#include "src/Common/UI/TabGroup.h"
#include "src/Common/UI/TabImagesGroup.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Common::UI::Tab;
using Common::UI::TabGroup;
using Engine::Color;
using Engine::Handle;

// White is the tint expected on the selected tab's graphic and grey on the others. The two label
// colours below differ from both, so a label showing one of them must have got it from the images
// group.
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color kOn{1.0f, 0.8f, 0.0f, 1.0f};
constexpr Color kOff{0.3f, 0.3f, 0.3f, 1.0f};

// MakeBar builds the bar and records callbacks in called; the tests then tap at TabPoint or call
// the group, and compare called, Tint and the selection.
class TabGroupTest : public WidgetTests::WidgetFixture {
protected:
    // Three tabs side by side, 200 units apart, each a button with a cover
    // (its first child) and a label; built inactive and then woken, as a
    // template is.
    void MakeBar(bool withImages) {
        auto bar = MakeObject("TabBar", canvas->transform(), {600.0f, 100.0f});
        bar->SetActive(false);
        group = bar->AddComponent<TabGroup>();
        for (int i = 0; i < 3; ++i) {
            auto tabObject = MakeImageObject("Tab", bar->transform(), {180.0f, 100.0f}, {200.0f * (i - 1), 0.0f});
            tabObject->AddComponent<Engine::Button>();
            tabs.push_back(tabObject->AddComponent<Tab>());
            // Made before the label, which is what keeps the cover the first child.
            covers.push_back(MakeObject("Cover", tabObject->transform(), {180.0f, 100.0f}));
            labels.push_back(
                MakeObject("Label", tabObject->transform(), {180.0f, 100.0f})->AddComponent<Engine::Text>());
        }
        if (withImages) {
            images = bar->AddComponent<Common::UI::TabImagesGroup>();
            // Given before the bar wakes, so the group has its colours from its first frame.
            images->onTextColor = kOn;
            images->offTextColor = kOff;
        }
        bar->SetActive(true);
        // Registered after waking but before any frame runs, so a callback made in the first frame
        // is still recorded.
        group->SetButtonEvent([this](int key) { called.push_back(key); });
    }

    // The bar is centred on the canvas, so the tabs' own offsets of -200, 0 and 200 serve as
    // offsets from the middle of the screen.
    Engine::Vector2 TabPoint(int i) const { return Screen({200.0f * (i - 1), 0.0f}); }
    Color Tint(int i) const { return tabs[i]->TabButton()->targetGraphic()->color(); }

    Handle<TabGroup> group;
    Handle<Common::UI::TabImagesGroup> images;
    // The three lists share one index, the tab's place from the left. MakeBar appends to them, so
    // a test calls it once.
    std::vector<Handle<Tab>> tabs;
    std::vector<Handle<Engine::GameObject>> covers;
    std::vector<Handle<Engine::Text>> labels;
    std::vector<int> called;
};

TEST_F(TabGroupTest, TapsSelectOtherTabsButTheSelectedOneOnlySounds) {
    MakeBar(false);
    for (int i = 0; i < 3; ++i) {
        // MakeBar sets no keys, so the tabs have theirs, in order from 0, by the time the bar has
        // woken.
        EXPECT_EQ(i, tabs[i]->Key);
    }
    group->Initialize();
    EXPECT_EQ((std::vector<int>{0}), called);
    EXPECT_EQ(kWhite, Tint(0));
    EXPECT_EQ(kGrey, Tint(1));

    Tap(TabPoint(2));
    EXPECT_TRUE(HeardTap());
    EXPECT_EQ((std::vector<int>{0, 2}), called);
    EXPECT_EQ(2, group->NowSelectId());
    EXPECT_EQ(kGrey, Tint(0));
    EXPECT_EQ(kWhite, Tint(2));
    // The sound of this tap has to die away first, or the next HeardTap could pass on its remains.
    Quiet();

    // The selected tab: the sound, but no callback.
    Tap(TabPoint(2));
    EXPECT_TRUE(HeardTap());
    EXPECT_EQ((std::vector<int>{0, 2}), called);
    Quiet();

    // Forced, the selected key does call back, without a sound.
    group->ForceTabChanged(2);
    // A sound would reach the mixer only as time runs, so silence is judged after a frame.
    Frames(1);
    EXPECT_TRUE(HeardNothing());
    EXPECT_EQ((std::vector<int>{0, 2, 2}), called);

    // The selection is shown again when the group is enabled.
    group->SetEnabled(false);
    // The tint is spoilt by hand while the group is disabled; it can only be white again if
    // enabling repaints the selection.
    tabs[2]->TabButton()->targetGraphic()->SetColor(kGrey);
    group->SetEnabled(true);
    EXPECT_EQ(kWhite, Tint(2));
    EXPECT_TRUE(tabs[2]->IsSelected);
}

TEST_F(TabGroupTest, ACallbackThatSelectsAnotherTabWins) {
    MakeBar(false);
    // This replaces the callback from MakeBar, so key 1 is recorded once. The forced change calls
    // back again from inside the first call, and key 0 forces nothing, so the nesting ends there.
    group->SetButtonEvent([this](int key) {
        called.push_back(key);
        if (key == 1) {
            group->ForceTabChanged(0);
        }
    });
    Tap(TabPoint(1));
    EXPECT_EQ((std::vector<int>{1, 0}), called);
    // The outer change to 1 is still under way when the inner one selects 0, and it must not put 1
    // back once the callback returns.
    EXPECT_EQ(0, group->NowSelectId());
    EXPECT_TRUE(tabs[0]->IsSelected);
    EXPECT_FALSE(tabs[1]->IsSelected);
    EXPECT_EQ(kWhite, Tint(0));
    EXPECT_EQ(kGrey, Tint(1));
}

TEST_F(TabGroupTest, AnImagesGroupCoversTheUnselectedTabsAndColoursTheLabels) {
    MakeBar(true);
    Frames(1); // its first frame: the current selection, 0, with a callback
    EXPECT_EQ((std::vector<int>{0}), called);
    // The effects are checked with no frame in between, so covers and labels must change within
    // the call.
    images->ForceTabChanged(1);
    EXPECT_EQ(1, images->NowSelectId());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i == 1, tabs[i]->IsSelected);
        EXPECT_EQ(i != 1, covers[i]->ActiveInHierarchy());
        EXPECT_EQ(i == 1 ? kOn : kOff, labels[i]->color());
    }
}

TEST_F(TabGroupTest, ACheckButtonFlipsWithASoundAndIsSetSilently) {
    auto object = MakeImageObject("Check", canvas->transform(), {100.0f, 100.0f});
    object->AddComponent<Engine::Button>();
    auto check = object->AddComponent<Common::UI::CheckButton>();
    // Assigned before the first SetIsChecked, which shows or hides this image.
    check->_checkImage = MakeImageObject("Mark", object->transform(), {50.0f, 50.0f})->GetComponent<Engine::Image>();
    check->SetIsChecked(false);
    Frames(1);
    EXPECT_TRUE(HeardNothing());

    Tap(Screen());
    EXPECT_TRUE(check->IsChecked);
    EXPECT_TRUE(check->_checkImage->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(HeardTap());
    Quiet();
    // The mark is now showing and is itself a raycast target at the tapped point, so this tap also
    // proves that a touch on the mark still reaches the button.
    Tap(Screen());
    EXPECT_FALSE(check->IsChecked);
    EXPECT_FALSE(check->_checkImage->gameObject()->ActiveInHierarchy());

    Quiet();
    check->SetIsChecked(true);
    Frames(1);
    EXPECT_TRUE(check->_checkImage->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(HeardNothing());
}

TEST_F(TabGroupTest, TouchesPassThroughAnIgnoreObjectToWhatLiesBehind) {
    auto behind = MakeImageObject("Behind", canvas->transform(), {200.0f, 200.0f})->AddComponent<Engine::Button>();
    // Made after the other button with the same size and place, so it lies in front and would take
    // the touch if it could be hit.
    auto over =
        MakeImageObject("Over", canvas->transform(), {200.0f, 200.0f})->AddComponent<Common::UI::IgnoreObject>();
    int behindClicks = 0;
    int overClicks = 0;
    behind->onClick().AddListener([&] { ++behindClicks; });
    over->onClick().AddListener([&] { ++overClicks; });
    Tap(Screen());
    EXPECT_EQ(1, behindClicks);
    EXPECT_EQ(0, overClicks);
}

} // namespace
