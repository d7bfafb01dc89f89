#include "engine/ui/Toggle.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/EventsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Three toggles side by side (at x −200, 0, 200 from the centre), each with a
// check mark, and a group they may join.
class ToggleTest : public UiEventsTest::EventsFixture {
protected:
    ToggleTest() {
        auto canvas = MakeCanvas("Canvas");
        group = canvas->gameObject()->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            auto rect = MakeRect("Toggle" + std::to_string(i), canvas->transform(),
                                 {-200.0f + 200.0f * static_cast<float>(i), 0.0f}, {100, 100});
            rect->gameObject()->AddComponent<Image>();
            auto toggle = rect->gameObject()->AddComponent<Toggle>();
            auto check = MakeRect("Check", rect, {0, 0}, {50, 50})->gameObject()->AddComponent<Image>();
            check->SetRaycastTarget(false);
            toggle->SetGraphic(check);
            toggle->SetToggleTransition(Toggle::ToggleTransition::None);
            const std::string name = std::to_string(i);
            static_cast<void>(toggle->onValueChanged().AddListener(
                [this, name](bool on) { changes.push_back(name + (on ? " on" : " off")); }));
            toggles.push_back(toggle);
        }
        Frame();
    }

    Vector2 At(int i) const { return kCentre + Vector2{-200.0f + 200.0f * static_cast<float>(i), 0.0f}; }
    float CheckAlpha(int i) const { return toggles[i]->graphic()->canvasRenderer()->GetAlpha(); }

    Handle<ToggleGroup> group;
    std::vector<Handle<Toggle>> toggles;
    std::vector<std::string> changes;
};

TEST_F(ToggleTest, AClickFlipsItAndTheCheckMarkShowsIt) {
    EXPECT_EQ(CheckAlpha(0), 0.0f);
    Tap(At(0));
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_EQ(CheckAlpha(0), 1.0f);
    Tap(At(0));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"0 on", "0 off"}));

    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(CheckAlpha(1), 1.0f);
    toggles[1]->SetIsOn(true); // no change, no report
    EXPECT_EQ(changes.size(), 2U);
}

TEST_F(ToggleTest, TheCheckMarkFadesInUnscaledTime) {
    toggles[2]->SetToggleTransition(Toggle::ToggleTransition::Fade);
    toggles[2]->SetIsOn(true);
    Frame(0.05);
    EXPECT_NEAR(CheckAlpha(2), 0.5f, 1e-4f);
    Frame(0.05);
    EXPECT_EQ(CheckAlpha(2), 1.0f);
}

TEST_F(ToggleTest, AGroupKeepsOneOn) {
    for (const auto& toggle : toggles) {
        toggle->SetGroup(group);
    }
    Tap(At(0));
    Tap(At(2));
    EXPECT_EQ(changes, (std::vector<std::string>{"0 on", "0 off", "2 on"}));
    // The one on cannot be clicked off, nor set off from code.
    Tap(At(2));
    toggles[2]->SetIsOn(false);
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Handle<Toggle>>{toggles[2]}));

    // Set without notify: the one it turns off goes quietly too.
    changes.clear();
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(toggles[2]->isOn());
    EXPECT_TRUE(changes.empty());

    group->SetAllowSwitchOff(true);
    toggles[1]->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());

    toggles[0]->SetIsOn(true);
    group->SetAllowSwitchOff(false);
    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, AGroupThatStartsWithSeveralOnKeepsTheFirst) {
    toggles[1]->SetIsOn(true);
    toggles[2]->SetIsOn(true);
    auto other = GameObject::Create("Group")->AddComponent<ToggleGroup>();
    toggles[1]->SetGroup(other);
    toggles[2]->SetGroup(other);
    // Joining with the state on already turned the other off; a fresh start
    // with both on (joined while the group was inactive) is settled at Start.
    EXPECT_EQ(other->ActiveToggles().size(), 1U);
    other->gameObject()->SetActive(false);
    toggles[1]->SetIsOnWithoutNotify(true);
    toggles[2]->SetIsOnWithoutNotify(true);
    other->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(other->ActiveToggles(), (std::vector<Handle<Toggle>>{toggles[1]}));
}

} // namespace
