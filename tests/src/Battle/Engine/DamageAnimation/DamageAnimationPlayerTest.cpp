// Damage numbers on real frames: popups made on demand from the built-in
// template and reused once their rise has played, placed on the lane layer at
// the unit, in the style of the receive type.

#include "src/Battle/Engine/DamageAnimation/DamageAnimationPlayer.h"

#include "src/Battle/Engine/DamageAnimation/DamageAnimation.h"
#include "src/Common/CustomColor.h"

#include "tests/engine/ui/TextFixture.h"
#include "tests/support/LogCapture.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Quarn::Battle::DamageAnimationPlayer;
using Quarn::Battle::DamageReceiveType;
using Quarn::Battle::UI::DamageAnimation;

class DamageAnimationPlayerTest : public ::testing::Test {
protected:
    DamageAnimationPlayerTest() : runtime(clock) {
        DamageAnimation::RegisterTemplate();
        DamageAnimation::RegisterTemplate(); // a second registration does nothing
        // The lane layer, a unit row on it and a unit in the row.
        lane = Engine::GameObject::Create<Engine::RectTransform>("Lane")->GetComponent<Engine::RectTransform>();
        lane->SetAnchoredPosition({-300.0f, 0.0f});
        row = Engine::GameObject::Create<Engine::RectTransform>("Row", lane)->GetComponent<Engine::RectTransform>();
        unit = Engine::GameObject::Create<Engine::RectTransform>("Unit", row)->GetComponent<Engine::RectTransform>();
        unit->SetAnchoredPosition({100.0f, 135.0f});
        Frame(0.0);
    }

    void Frame(double seconds) {
        clock.Advance(seconds);
        runtime.Tick();
    }
    std::size_t ActiveCount() const {
        const auto& popups = player.DamageAnimations();
        return static_cast<std::size_t>(std::count_if(
            popups.begin(), popups.end(), [](const auto& popup) { return popup->gameObject()->ActiveSelf(); }));
    }

    TestSupport::LogCapture log;
    Engine::ManualClock clock;
    Engine::Runtime runtime;
    DamageAnimationPlayer player;
    Engine::Handle<Engine::RectTransform> lane;
    Engine::Handle<Engine::RectTransform> row;
    Engine::Handle<Engine::RectTransform> unit;
};

TEST_F(DamageAnimationPlayerTest, TenHitsInAFrameMakeTenAndTheNextReusesTheFirst) {
    for (int hit = 0; hit < 10; ++hit) player.Play(unit, DamageReceiveType::Enemy, 100 + hit);
    const auto popups = player.DamageAnimations();
    ASSERT_EQ(popups.size(), 10u);
    EXPECT_EQ(ActiveCount(), 10u);
    for (const auto& popup : popups) {
        EXPECT_EQ(popup->transform()->parent(), lane) << "on the layer above the unit rows";
        EXPECT_NEAR(popup->transform()->position().x, unit->position().x, 1e-3f);
        EXPECT_NEAR(popup->transform()->position().y, unit->position().y, 1e-3f);
        EXPECT_EQ(popup->transform()->localScale().x, 1.0f);
    }
    EXPECT_EQ(popups[3]->ValueText()->text(), "103");

    // Still rising half a second on; free once the state has played out.
    for (int i = 0; i < 5; ++i) Frame(0.1);
    EXPECT_EQ(ActiveCount(), 10u);
    for (int i = 0; i < 7; ++i) Frame(0.1);
    EXPECT_EQ(ActiveCount(), 0u);

    player.Play(unit, DamageReceiveType::Ally, 7);
    EXPECT_EQ(player.DamageAnimations().size(), 10u) << "none made";
    EXPECT_TRUE(popups[0]->gameObject()->ActiveSelf()) << "the first is taken";
    EXPECT_EQ(popups[0]->ValueText()->text(), "7");
    const auto state = popups[0]->GetAnimator()->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(state.IsName(DamageAnimation::ANIMATION_NAME));
    EXPECT_EQ(state.normalizedTime, 0.0f) << "played from its start";
    Frame(0.1);
    EXPECT_TRUE(popups[0]->gameObject()->ActiveSelf());
}

// A popup reused for a unit on another lane layer moves to that layer, and
// back, at the unit's place each time.
TEST_F(DamageAnimationPlayerTest, AReusedPopupMovesToTheLayerOfItsUnit) {
    const auto otherLane =
        Engine::GameObject::Create<Engine::RectTransform>("OtherLane")->GetComponent<Engine::RectTransform>();
    otherLane->SetAnchoredPosition({250.0f, -40.0f});
    const auto otherRow =
        Engine::GameObject::Create<Engine::RectTransform>("Row", otherLane)->GetComponent<Engine::RectTransform>();
    const auto otherUnit =
        Engine::GameObject::Create<Engine::RectTransform>("Unit", otherRow)->GetComponent<Engine::RectTransform>();
    otherUnit->SetAnchoredPosition({-20.0f, 75.0f});

    struct Case {
        Engine::Handle<Engine::RectTransform> unit;
        Engine::Handle<Engine::RectTransform> layer;
    };
    const Case cases[] = {{unit, lane}, {otherUnit, otherLane}, {otherUnit, otherLane}, {unit, lane}, {unit, lane}};
    for (const Case& c : cases) {
        player.Play(c.unit, DamageReceiveType::Enemy, 9);
        ASSERT_EQ(player.DamageAnimations().size(), 1u) << "the one popup is reused";
        const auto popup = player.DamageAnimations().front()->transform();
        EXPECT_EQ(popup->parent(), Engine::Handle<Engine::Transform>(c.layer));
        EXPECT_NEAR(popup->position().x, c.unit->position().x, 1e-3f);
        EXPECT_NEAR(popup->position().y, c.unit->position().y, 1e-3f);
        for (int i = 0; i < 9; ++i) Frame(0.1);
        ASSERT_EQ(ActiveCount(), 0u);
    }
}

TEST_F(DamageAnimationPlayerTest, EachReceiveTypeHasItsStyle) {
    using Quarn::Common::Rgb;
    struct Case {
        DamageReceiveType type;
        Engine::Color color;
        int size;
    };
    // An ally's critical hit is shown as critical: red and large.
    const std::vector<Case> cases = {
        {DamageReceiveType::Critical, Rgb(255, 0, 12), 50}, {DamageReceiveType::Ally, Rgb(155, 216, 255), 26},
        {DamageReceiveType::Enemy, Rgb(255, 240, 0), 26},   {DamageReceiveType::Special, Rgb(207, 150, 255), 26},
        {DamageReceiveType::Heal, Rgb(71, 242, 95), 26},
    };
    for (const auto& c : cases) {
        player.Play(unit, c.type, 1234);
        const auto& popup = player.DamageAnimations().back();
        EXPECT_EQ(popup->ValueText()->color(), c.color) << static_cast<int>(c.type);
        EXPECT_EQ(popup->ValueText()->fontSize(), c.size) << static_cast<int>(c.type);
        EXPECT_EQ(popup->ValueText()->text(), "1234");
    }
}

TEST_F(DamageAnimationPlayerTest, AnimatorOutsideItsStateFreesThePopupAndAGoneUnitShowsNothing) {
    player.Play(unit, DamageReceiveType::Heal, 5);
    const auto popup = player.DamageAnimations().front();
    popup->GetAnimator()->SetRuntimeAnimatorController(nullptr);
    Frame(0.016);
    EXPECT_FALSE(popup->gameObject()->ActiveSelf());

    player.Play(Engine::Handle<Engine::RectTransform>(), DamageReceiveType::Enemy, 5);
    EXPECT_EQ(ActiveCount(), 0u);
    EXPECT_EQ(player.DamageAnimations().size(), 1u);

    // An animator deleted while its popup shows (seen by the popup before).
    DamageAnimationPlayer other;
    other.Play(unit, DamageReceiveType::Heal, 6);
    const auto shown = other.DamageAnimations().front();
    Frame(0.016);
    Engine::Object::Destroy(shown->GetAnimator());
    Frame(0.016); // deleted at the end of this frame
    ASSERT_TRUE(shown->gameObject()->ActiveSelf());
    ASSERT_FALSE(shown->GetAnimator());
    Frame(0.016);
    EXPECT_FALSE(shown->gameObject()->ActiveSelf());
}

// An animator handed to a showing popup is the one judged from the next
// frame on, also when no tree has changed shape since the popup last looked:
// none ends the popup, and another popup's animator, played later, keeps it
// showing past the end of its own.
TEST_F(DamageAnimationPlayerTest, AnAnimatorHandedToAShowingPopupIsJudgedFromTheNextFrame) {
    player.Play(unit, DamageReceiveType::Enemy, 1);
    player.Play(unit, DamageReceiveType::Enemy, 2);
    const auto none = player.DamageAnimations()[0];
    const auto handed = player.DamageAnimations()[1];
    Frame(0.25);
    player.Play(unit, DamageReceiveType::Enemy, 3);
    const auto later = player.DamageAnimations()[2];
    Frame(0.25); // all three seen in their own state since the last popup was made
    none->SetAnimator({});
    handed->SetAnimator(later->GetAnimator());
    Frame(0.2);
    EXPECT_FALSE(none->gameObject()->ActiveSelf());
    Frame(0.15); // 0.85 s into the first two, 0.6 s into the third
    EXPECT_TRUE(handed->gameObject()->ActiveSelf());
    Frame(0.25);
    EXPECT_FALSE(later->gameObject()->ActiveSelf());
    // Checked before the later popup's animator steps, in the order started.
    Frame(0.016);
    EXPECT_FALSE(handed->gameObject()->ActiveSelf());
}

// Each showing popup steps its own animator once a frame, whichever animator
// it is judged by, and leaves its own one being deleted as the frame would:
// still.
TEST_F(DamageAnimationPlayerTest, APopupStepsItsOwnAnimatorOnceAFrame) {
    player.Play(unit, DamageReceiveType::Enemy, 1);
    player.Play(unit, DamageReceiveType::Enemy, 2);
    const auto judged = player.DamageAnimations()[0];
    const auto other = player.DamageAnimations()[1];
    const auto own = judged->GetAnimator();
    EXPECT_FALSE(own->enabled()) << "no step of its own";
    judged->SetAnimator(other->GetAnimator());
    for (int frame = 1; frame <= 4; ++frame) {
        Frame(0.1);
        const float seconds = other->GetAnimator()->GetCurrentStateTime(0);
        EXPECT_NEAR(seconds, 0.1f * static_cast<float>(frame), 1e-5f) << "frame " << frame;
        EXPECT_EQ(own->GetCurrentStateTime(0), seconds) << "frame " << frame;
    }

    const auto value = judged->ValueText()->GetComponent<Engine::RectTransform>();
    const float risen = value->anchoredPosition().y;
    Engine::Object::Destroy(own);
    Frame(0.1); // deleted at the end of this frame, and not stepped in it
    EXPECT_EQ(value->anchoredPosition().y, risen);
    ASSERT_FALSE(own);
    for (int frame = 0; frame < 10 && other->gameObject()->ActiveSelf(); ++frame) {
        EXPECT_TRUE(judged->gameObject()->ActiveSelf());
        Frame(0.1);
    }
    EXPECT_FALSE(other->gameObject()->ActiveSelf());
    // Checked before the other's animator steps, in the order started.
    EXPECT_TRUE(judged->gameObject()->ActiveSelf());
    Frame(0.1);
    EXPECT_FALSE(judged->gameObject()->ActiveSelf()) << "judged by the other's animator to the end";
}

// A clip of another controller may switch objects as it plays: the popup
// still steps it once a frame and judges it after each step.
TEST_F(DamageAnimationPlayerTest, AClipThatSwitchesObjectsIsSteppedOnceAFrameAndJudgedAfterIt) {
    const std::string shown(DamageAnimation::ANIMATION_NAME);
    DamageAnimationPlayer own;
    own.Play(unit, DamageReceiveType::Enemy, 1);
    const auto popup = own.DamageAnimations().front();
    const auto animator = popup->GetAnimator();
    for (int frame = 0; frame < 10 && popup->gameObject()->ActiveSelf(); ++frame) Frame(0.1);
    auto clip = std::make_shared<Engine::AnimationClip>(shown, 0.5f, false);
    clip->AddCurve("Value", Engine::AnimatedProperty::Active, {{0.0f, 1.0f}, {0.25f, 0.0f}});
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddState(shown, std::move(clip));
    animator->SetRuntimeAnimatorController(controller);

    own.Play(unit, DamageReceiveType::Enemy, 2);
    const auto value = popup->ValueText()->gameObject();
    for (int frame = 1; frame <= 4; ++frame) {
        Frame(0.1);
        EXPECT_NEAR(animator->GetCurrentStateTime(0), 0.1f * static_cast<float>(frame), 1e-5f) << "frame " << frame;
        EXPECT_EQ(value->ActiveSelf(), frame < 3) << "frame " << frame;
        EXPECT_TRUE(popup->gameObject()->ActiveSelf()) << "frame " << frame;
    }
    Frame(0.1);
    EXPECT_FALSE(popup->gameObject()->ActiveSelf());
}

// A popup's end is judged by the controller its animator has at the time:
// one put in place of the popups' own is read for the names and lengths of
// its own states, wherever the popup's state name sits among them.
TEST_F(DamageAnimationPlayerTest, AnotherControllerIsReadForTheNamesAndLengthsOfItsOwnStates) {
    const std::string shown(DamageAnimation::ANIMATION_NAME);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, float>> states; // name, clip length
        std::string played;
        int busyFrames; // of 0.1 s, after which the popup still shows
    };
    const Case cases[] = {
        {"the state of the popup's place has another name", {{"Other", 2.0f}}, "Other", 0},
        {"a shorter clip of the popup's name", {{shown, 0.25f}}, shown, 2},
        {"a longer clip of the popup's name in another place", {{"Idle", 0.5f}, {shown, 1.45f}}, shown, 14},
    };
    for (const Case& c : cases) {
        DamageAnimationPlayer own;
        own.Play(unit, DamageReceiveType::Enemy, 1);
        const auto popup = own.DamageAnimations().front();
        Frame(0.1); // seen in its own state once
        auto controller = std::make_shared<Engine::AnimatorController>();
        for (const auto& [name, length] : c.states) {
            auto clip = std::make_shared<Engine::AnimationClip>(name, length, false);
            clip->AddCurve("Value", Engine::AnimatedProperty::ColorA, {{0.0f, 1.0f}, {length, 0.0f}});
            controller->AddState(name, std::move(clip));
        }
        popup->GetAnimator()->SetRuntimeAnimatorController(controller);
        popup->GetAnimator()->Play(c.played, 0, 0.0f);
        popup->GetAnimator()->Update(0.0f);
        for (int frame = 0; frame < c.busyFrames; ++frame) {
            Frame(0.1);
            ASSERT_TRUE(popup->gameObject()->ActiveSelf()) << c.what << ", frame " << frame;
        }
        Frame(0.1);
        EXPECT_FALSE(popup->gameObject()->ActiveSelf()) << c.what;
        Engine::Object::Destroy(popup->gameObject());
    }
}

// The player remembers which popups are free; whatever order they end in, the
// first made of the free ones is taken, and a popup switched on or off by
// anyone else is judged by its own switch.
TEST_F(DamageAnimationPlayerTest, TheFirstFreePopupIsTakenWhateverOrderTheyEndIn) {
    for (int hit = 0; hit < 4; ++hit) player.Play(unit, DamageReceiveType::Enemy, hit);
    const auto popups = player.DamageAnimations();
    ASSERT_EQ(popups.size(), 4u);
    popups[2]->GetAnimator()->SetRuntimeAnimatorController(nullptr); // ends in its next frame
    Frame(0.016);
    popups[3]->gameObject()->SetActive(false);
    popups[0]->gameObject()->SetActive(false);
    popups[0]->gameObject()->SetActive(true); // switched on again by someone else: busy

    player.Play(unit, DamageReceiveType::Ally, 10);
    EXPECT_EQ(popups[2]->ValueText()->text(), "10");
    player.Play(unit, DamageReceiveType::Ally, 11);
    EXPECT_EQ(popups[3]->ValueText()->text(), "11");
    player.Play(unit, DamageReceiveType::Ally, 12);
    ASSERT_EQ(player.DamageAnimations().size(), 5u) << "none was free";
    EXPECT_EQ(player.DamageAnimations()[4]->ValueText()->text(), "12");
    EXPECT_EQ(popups[0]->ValueText()->text(), "0");
}

// The free list counts the popups switched on, whatever switches them and
// their layer, a deleted one and a move to another list included: the
// player looks at each popup only while that count leaves one unaccounted.
TEST_F(DamageAnimationPlayerTest, TheFreeListCountsThePopupsShowing) {
    for (int hit = 0; hit < 3; ++hit) player.Play(unit, DamageReceiveType::Enemy, hit);
    const auto popups = player.DamageAnimations();
    const auto list = std::make_shared<Quarn::Battle::UI::DamageAnimationFreeList>();
    list->Resize(popups.size());
    const auto expectShowing = [&](const char* when) {
        std::size_t showing = 0;
        for (const auto& popup : popups) showing += popup && popup->gameObject()->ActiveInHierarchy() ? 1 : 0;
        EXPECT_EQ(list->Showing(), showing) << when;
    };
    for (std::size_t i = 0; i < popups.size(); ++i) popups[i]->JoinFreeList(list, i);
    expectShowing("moved over while showing");
    for (int i = 0; i < 10; ++i) Frame(0.1);
    expectShowing("all ended");
    EXPECT_EQ(list->First(), 0u);

    popups[0]->gameObject()->SetActive(true);
    expectShowing("one switched on");
    lane->gameObject()->SetActive(false);
    expectShowing("the layer off");
    popups[1]->gameObject()->SetActive(true);
    popups[0]->gameObject()->SetActive(false);
    expectShowing("switched under the layer");
    lane->gameObject()->SetActive(true);
    expectShowing("the layer back");
    Engine::Object::Destroy(popups[1]->gameObject());
    Frame(0.0);
    expectShowing("a showing one deleted");
}

TEST_F(DamageAnimationPlayerTest, PopupsUnderASwitchedOffLayerStayBusyUnlessSwitchedOffThemselves) {
    player.Play(unit, DamageReceiveType::Enemy, 1);
    player.Play(unit, DamageReceiveType::Enemy, 2);
    const auto popups = player.DamageAnimations();
    lane->gameObject()->SetActive(false);
    player.Play(unit, DamageReceiveType::Enemy, 3);
    ASSERT_EQ(player.DamageAnimations().size(), 3u) << "both still show their numbers";
    // Switched off while the layer is off, so it never saw itself go.
    popups[1]->gameObject()->SetActive(false);
    player.Play(unit, DamageReceiveType::Enemy, 4);
    EXPECT_EQ(player.DamageAnimations().size(), 3u);
    EXPECT_EQ(popups[1]->ValueText()->text(), "4");

    lane->gameObject()->SetActive(true);
    for (int i = 0; i < 10; ++i) Frame(0.1);
    EXPECT_EQ(ActiveCount(), 0u);
    for (int hit = 0; hit < 3; ++hit) player.Play(unit, DamageReceiveType::Heal, 20 + hit);
    EXPECT_EQ(player.DamageAnimations().size(), 3u);
    EXPECT_EQ(popups[0]->ValueText()->text(), "20");
    EXPECT_EQ(popups[1]->ValueText()->text(), "21");

    // Free, then switched on while the layer is off: busy, though it never said so.
    for (int i = 0; i < 10; ++i) Frame(0.1);
    lane->gameObject()->SetActive(false);
    popups[0]->gameObject()->SetActive(true);
    player.Play(unit, DamageReceiveType::Heal, 40);
    EXPECT_EQ(popups[0]->ValueText()->text(), "20");
    EXPECT_EQ(popups[1]->ValueText()->text(), "40");
}

TEST_F(DamageAnimationPlayerTest, ADeletedPopupIsDroppedAndTheOthersAreStillFoundFree) {
    for (int hit = 0; hit < 3; ++hit) player.Play(unit, DamageReceiveType::Enemy, hit);
    const auto popups = player.DamageAnimations();
    Engine::Object::Destroy(popups[1]->gameObject());
    for (int i = 0; i < 10; ++i) Frame(0.1);
    EXPECT_FALSE(popups[1]);

    player.Play(unit, DamageReceiveType::Ally, 30);
    ASSERT_EQ(player.DamageAnimations().size(), 2u);
    EXPECT_EQ(player.DamageAnimations()[1], popups[2]);
    EXPECT_EQ(popups[0]->ValueText()->text(), "30");
    player.Play(unit, DamageReceiveType::Ally, 31);
    EXPECT_EQ(popups[2]->ValueText()->text(), "31");
    player.Play(unit, DamageReceiveType::Ally, 32);
    EXPECT_EQ(player.DamageAnimations().size(), 3u);
    // The numbering after the drop holds: the last one, once free, is found.
    player.DamageAnimations()[2]->gameObject()->SetActive(false);
    player.Play(unit, DamageReceiveType::Ally, 33);
    EXPECT_EQ(player.DamageAnimations().size(), 3u);
    EXPECT_EQ(player.DamageAnimations()[2]->ValueText()->text(), "33");
}

// Where SetPosition at the unit's world position puts a popup under the
// unit's layer: what every number must be given, to the bit.
Engine::Vector3 PlaceUnder(const Engine::Transform& unit) {
    const Engine::Transform* const row = unit.parentTransform();
    const Engine::Transform* const layer = row ? row->parentTransform() : nullptr;
    return layer ? layer->InverseTransformPoint(unit.position()) : unit.position();
}

void ExpectPlacedAt(const Engine::Handle<Engine::RectTransform>& unit, const Engine::Handle<DamageAnimation>& popup) {
    const Engine::Vector3 expected = PlaceUnder(*unit);
    const Engine::Vector3 local = popup->transform()->localPosition();
    EXPECT_EQ(local.x, expected.x);
    EXPECT_EQ(local.y, expected.y);
    EXPECT_EQ(local.z, expected.z);
    EXPECT_EQ(popup->transform()->parentTransform(), unit->parentTransform()->parentTransform());
}

// A unit hit again is placed by where it stands then, whatever moved in
// between: the unit, its row, its layer or what the layer sits on, or the
// unit itself for another one made in its place.
TEST_F(DamageAnimationPlayerTest, AUnitHitAgainIsPlacedWhereItStandsNow) {
    const auto stage =
        Engine::GameObject::Create<Engine::RectTransform>("Stage")->GetComponent<Engine::RectTransform>();
    lane->SetParent(stage->transform(), false);
    const auto otherLane =
        Engine::GameObject::Create<Engine::RectTransform>("OtherLane", stage)->GetComponent<Engine::RectTransform>();
    otherLane->SetAnchoredPosition({70.0f, 33.3f});
    const auto otherRow =
        Engine::GameObject::Create<Engine::RectTransform>("Row", otherLane)->GetComponent<Engine::RectTransform>();
    auto target = unit;
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"the unit",
         [&] {
             target->SetAnchoredPosition({101.7f, 135.0f});
         }},
        {"the unit by the same value",
         [&] {
             target->SetAnchoredPosition({101.7f, 135.0f});
         }},
        {"its row",
         [&] {
             row->SetAnchoredPosition({0.1f, -12.9f});
         }},
        {"its layer",
         [&] {
             lane->SetAnchoredPosition({-299.3f, 0.7f});
         }},
        {"the layer's scale",
         [&] {
             lane->SetLocalScale({1.3f, 0.7f, 1.0f});
         }},
        {"the stage's turn",
         [&] {
             stage->SetLocalEulerAngles({0.0f, 0.0f, 17.0f});
         }},
        {"the stage",
         [&] {
             stage->SetAnchoredPosition({3.3f, -8.1f});
         }},
        {"the unit to another lane", [&] { target->SetParent(otherRow->transform(), false); }},
        {"its row to the first lane", [&] { otherRow->SetParent(lane->transform(), false); }},
        {"a unit made in place of the one deleted",
         [&] {
             Engine::Object::Destroy(target->gameObject());
             Frame(0.0);
             target =
                 Engine::GameObject::Create<Engine::RectTransform>("Unit", row)->GetComponent<Engine::RectTransform>();
             target->SetAnchoredPosition({-45.0f, 60.5f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        player.Play(target, DamageReceiveType::Enemy, 1);
        ExpectPlacedAt(target, player.DamageAnimations().back());
        player.Play(target, DamageReceiveType::Enemy, 2);
        ExpectPlacedAt(target, player.DamageAnimations().back());
    }
}

// Many units, more than the player remembers places for, each hit as it
// moves and again where it stands.
TEST_F(DamageAnimationPlayerTest, ManyUnitsHitInTurnAreEachPlacedAtThemselves) {
    std::vector<Engine::Handle<Engine::RectTransform>> units;
    for (int i = 0; i < 150; ++i) {
        units.push_back(
            Engine::GameObject::Create<Engine::RectTransform>("Unit", row)->GetComponent<Engine::RectTransform>());
        units.back()->SetAnchoredPosition({7.0f * static_cast<float>(i), 0.5f * static_cast<float>(i % 7)});
    }
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (round == 1 && i % 3 == 0) units[i]->SetAnchoredPosition({-1.0f * static_cast<float>(i), 9.0f});
            player.Play(units[i], DamageReceiveType::Ally, round);
            ExpectPlacedAt(units[i], player.DamageAnimations()[i]); // the first free, as all end together
        }
        for (int i = 0; i < 9; ++i) Frame(0.1);
    }
}

// A popup is switched off in the frame in which its state's normalised time
// reaches 1, and not before, whatever the state's length and the frame's;
// one whose seconds are not a number never gets there in a state of some
// length and shows on, while a state of no length ends at once.
TEST_F(DamageAnimationPlayerTest, APopupEndsInTheFrameItsStateReachesItsEnd) {
    const std::string shown(DamageAnimation::ANIMATION_NAME);
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float length;
        double frame;
        float speed;
        bool ends;
    };
    const Case cases[] = {
        {0.8f, 1.0 / 60.0, 1.0f, true},   {0.8f, 0.1, 1.0f, true},
        {0.3f, 0.1, 1.0f, true},          {1.0f / 3.0f, 1.0 / 30.0, 1.0f, true},
        {0.7f, 0.1, 3.0f, true},          {0.25f, 0.125, 1.0f, true},
        {1e-30f, 1.0 / 60.0, 1.0f, true}, {0.0f, 0.1, 1.0f, true},
        {0.0f, 0.1, kNaN, true},          {0.8f, 0.1, kNaN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " s in frames of " << c.frame << " at " << c.speed);
        DamageAnimationPlayer own;
        own.Play(unit, DamageReceiveType::Enemy, 1);
        const auto popup = own.DamageAnimations().front();
        const auto animator = popup->GetAnimator();
        for (int frame = 0; frame < 100 && popup->gameObject()->ActiveSelf(); ++frame) Frame(0.1);
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->AddState("Idle").AddState(shown, std::make_shared<Engine::AnimationClip>(shown, c.length, false));
        animator->SetRuntimeAnimatorController(controller);
        animator->SetSpeed(c.speed);
        // Played twice: first found by its name, then by the place found.
        for (int play = 0; play < 2; ++play) {
            own.Play(unit, DamageReceiveType::Enemy, 2);
            ASSERT_EQ(own.DamageAnimations().size(), 1u);
            ASSERT_EQ(animator->GetCurrentStateName(0), shown);
            int frames = 0;
            for (; frames < 60 && popup->gameObject()->ActiveSelf(); ++frames) {
                const float before = animator->GetCurrentNormalizedTime(0);
                Frame(c.frame);
                const float reached = animator->GetCurrentNormalizedTime(0);
                ASSERT_EQ(popup->gameObject()->ActiveSelf(), !(reached >= 1.0f))
                    << "frame " << frames << ", from " << before << " to " << reached;
            }
            EXPECT_EQ(frames < 60, c.ends) << frames << " frames";
            popup->gameObject()->SetActive(false);
        }
        Engine::Object::Destroy(popup->gameObject());
    }
}

// The rows an ink covers on the screen, for the pixels `is` picks.
struct Ink {
    int top = INT_MAX, bottom = INT_MIN, count = 0;
    int Height() const { return count == 0 ? 0 : bottom - top + 1; }
};

Ink InkOf(const Engine::Framebuffer& frame, const std::function<bool(const std::uint8_t*)>& is) {
    Ink ink;
    for (int y = 0; y < frame.height(); ++y) {
        const std::uint8_t* row = frame.Row(y);
        for (int x = 0; x < frame.width(); ++x) {
            if (is(row + x * 4)) {
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
        }
    }
    return ink;
}

// On the screen: a critical number in its red, twice the height of an ally's
// blue one, and nothing once both have played out.
TEST_F(DamageAnimationPlayerTest, OnTheScreenACriticalNumberIsRedAndLargerThanAnAllysBlueOne) {
    Engine::Screen::SetResolution(480, 360, false);
    Engine::Font::SetDefault(QuarnTest::TestFont());
    const auto canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    lane->SetParent(canvas->transform(), false);
    lane->SetAnchoredPosition({0.0f, 0.0f});
    unit->SetAnchoredPosition({-100.0f, 0.0f});
    const auto other =
        Engine::GameObject::Create<Engine::RectTransform>("Other", row)->GetComponent<Engine::RectTransform>();
    other->SetAnchoredPosition({100.0f, 0.0f});
    Frame(0.0); // the canvas takes the screen
    player.Play(unit, DamageReceiveType::Critical, 88);
    player.Play(other, DamageReceiveType::Ally, 88);
    Frame(0.2); // past the pop, before the fade

    const Engine::Framebuffer& frame = Engine::Renderer::RenderFrame();
    if (const char* folder = std::getenv("QUARN_SHOTS")) {
        Engine::ScreenCapture::WritePng(frame, std::string(folder) + "/damage-numbers.png");
    }
    const auto red = [](const std::uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
    const auto blue = [](const std::uint8_t* p) { return p[2] > 200 && p[0] > 110 && p[0] < 200 && p[1] > 170; };
    const Ink critical = InkOf(frame, red);
    const Ink ally = InkOf(frame, blue);
    ASSERT_GT(critical.count, 0);
    ASSERT_GT(ally.count, 0);
    EXPECT_GT(critical.Height(), ally.Height() * 3 / 2);

    for (int i = 0; i < 10; ++i) Frame(0.1);
    const Engine::Framebuffer& after = Engine::Renderer::RenderFrame();
    EXPECT_EQ(InkOf(after, red).count, 0);
    EXPECT_EQ(InkOf(after, blue).count, 0);
}

} // namespace
