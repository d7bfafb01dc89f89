#include "AnimFixture.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/LogCapture.h"

#include <bit>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace AnimTest {
namespace {

using Engine::AnimatedProperty;
using Engine::AnimationClip;
using Engine::AnimationCurve;
using Engine::Animator;
using Engine::AnimatorConditionMode;
using Engine::AnimatorController;
using Engine::AnimatorParameterType;
using Engine::Handle;

std::shared_ptr<Engine::Sprite> MakeSprite(const char* name) {
    auto texture = std::make_shared<Engine::Texture2D>("sheet", 4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 0xff));
    return std::make_shared<Engine::Sprite>(name, texture, Engine::SpriteRect{0, 0, 4, 4});
}

class AnimatorTest : public AnimFixture {
protected:
    AnimatorTest() {
        root = Engine::GameObject::Create("Overlay");
        auto panelObject = Engine::GameObject::Create<Engine::RectTransform>("Panel", root->transform());
        panel = Engine::HandleCast<Engine::RectTransform>(panelObject->transform());
        image = panelObject->AddComponent<Engine::Image>();
        group = panelObject->AddComponent<Engine::CanvasGroup>();
        badge = Engine::GameObject::Create("Badge", panel);
        animator = root->AddComponent<Animator>();
    }

    // Gives the animator a controller whose only state, `state`, plays `clip`.
    void PlayAsOnlyState(const char* state, std::shared_ptr<AnimationClip> clip) {
        auto controller = std::make_shared<AnimatorController>();
        controller->AddState(state, std::move(clip));
        animator->SetRuntimeAnimatorController(controller);
    }

    // A clip of `length` seconds moving every property it can key on "Panel"
    // (and "Panel/Badge" for the active flag) from its first key at 0 to its
    // last at `length`; `held`, without the active flag and the sprite, is a
    // clip of values only, whose values are kept by time.
    std::shared_ptr<AnimationClip> MakeClip(const char* name, float length, bool loop, float from, float to,
                                            bool held = false) {
        auto clip = std::make_shared<AnimationClip>(name, length, loop);
        for (const AnimatedProperty property :
             {AnimatedProperty::LocalPositionZ, AnimatedProperty::LocalScaleY, AnimatedProperty::LocalRotationZ,
              AnimatedProperty::AnchoredPositionX, AnimatedProperty::SizeDeltaY, AnimatedProperty::ColorG,
              AnimatedProperty::ColorA, AnimatedProperty::CanvasGroupAlpha}) {
            clip->AddCurve("Panel", property, {{0.0f, from}, {length, to}});
        }
        if (!held) {
            clip->AddCurve("Panel/Badge", AnimatedProperty::Active, {{0.0f, 0.0f}, {length / 2, 1.0f}});
            clip->AddSpriteCurve("Panel", {{0.0f, first}, {length / 2, second}});
        }
        clip->AddCurve("Missing/Child", AnimatedProperty::LocalPositionX, {{0.0f, 5.0f}});
        return clip;
    }

    // Every keyed property of "Panel" holds `value`.
    void ExpectPose(float value) {
        EXPECT_EQ(panel->localPosition().z, value);
        EXPECT_EQ(panel->localScale().y, value);
        EXPECT_EQ(panel->localEulerAngles().z, value);
        EXPECT_EQ(panel->anchoredPosition().x, value);
        EXPECT_EQ(panel->sizeDelta().y, value);
        EXPECT_EQ(image->color().g, value);
        EXPECT_EQ(image->color().a, value);
        EXPECT_EQ(group->alpha(), value);
    }

    Handle<Engine::GameObject> root;
    Handle<Engine::RectTransform> panel;
    Handle<Engine::Image> image;
    Handle<Engine::CanvasGroup> group;
    Handle<Engine::GameObject> badge;
    Handle<Animator> animator;
    std::shared_ptr<Engine::Sprite> first = MakeSprite("first");
    std::shared_ptr<Engine::Sprite> second = MakeSprite("second");
};

TEST_F(AnimatorTest, PlayAndUpdateZeroWriteTheFirstPoseAndNonLoopingTimeGrowsPastOne) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle").AddState("Open", MakeClip("Open", 0.5f, false, 0.0f, 1.0f));
    animator->SetRuntimeAnimatorController(controller);

    animator->Play("Open", 0, 0.0f);
    animator->Update(0.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
    ExpectPose(0.0f);
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_EQ(image->sprite(), first);
    const auto clips = animator->GetNextAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clip->name(), "Open");
    EXPECT_FALSE(clips[0].clip->isLooping());
    EXPECT_EQ(animator->NextStateClip(0), clips[0].clip);
    EXPECT_FALSE(animator->NextStateClip(1));

    Frames(4); // 0.25 s
    ExpectPose(0.5f);
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(image->sprite(), second);
    Frames(3);
    EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    Frame(); // 0.5 s
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    ExpectPose(1.0f);
    Frames(4);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f);
    ExpectPose(1.0f); // held at the end

    // Played again from half way, the first pose is that of half way.
    animator->Play("Open", 0, 0.5f);
    animator->Update(0.0f);
    ExpectPose(0.5f);

    // A state without a clip is entered, with no clips and no writes.
    animator->Play("Idle");
    animator->Update(0.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(animator->GetNextAnimatorClipInfo(0).empty());
    EXPECT_FALSE(animator->NextStateClip(0));
    ExpectPose(0.5f);
    // Played on, its time moves on by each frame's seconds × speed.
    Frames(4);
    EXPECT_EQ(animator->GetCurrentNormalizedTime(0), 0.25f);
    animator->SetSpeed(2.0f);
    Frames(2);
    EXPECT_EQ(animator->GetCurrentNormalizedTime(0), 0.5f);
    ExpectPose(0.5f);
}

TEST_F(AnimatorTest, AStateThatIsNotThereIsNotCurrentAfterPlay) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Loop", MakeClip("Loop", 1.0f, true, 0.0f, 1.0f));
    animator->SetRuntimeAnimatorController(controller);
    animator->Update(0.0f); // the default state
    TestSupport::LogCapture log;
    animator->Play("Transition_In_Animation", 0, 0.0f);
    animator->Update(0.0f);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].type, Engine::LogType::Warning);
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Transition_In_Animation"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Loop"));

    // A looping clip wraps its pose while its normalised time counts the loops.
    Frames(20); // 1.25 s
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f);
    ExpectPose(0.25f);

    // A disabled animator writes nothing in the frames.
    animator->SetEnabled(false);
    Frames(4);
    ExpectPose(0.25f);
}

// A state played by its place is entered as when played by its name; a place
// the controller does not have is warned about and changes nothing.
TEST_F(AnimatorTest, PlayingAStateByItsPlaceEntersItAsItsNameDoes) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle").AddState("Open", MakeClip("Open", 1.0f, false, 0.0f, 1.0f), 0.5f);
    animator->SetRuntimeAnimatorController(controller);
    Frames(2);
    animator->PlayState(1, 0.25f);
    animator->Update(0.5f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Open");
    EXPECT_EQ(animator->GetCurrentNormalizedTime(0), 0.5f) << "from a quarter, at the state's own speed";
    ExpectPose(0.5f);
    animator->PlayState(1); // the state it is in, from its start
    animator->Update(0.0f);
    EXPECT_EQ(animator->GetCurrentNormalizedTime(0), 0.0f);
    ExpectPose(0.0f);

    TestSupport::LogCapture log;
    for (const int place : {-1, 2}) {
        animator->PlayState(place, 0.5f);
        animator->Update(0.25f);
    }
    EXPECT_EQ(animator->GetCurrentStateName(0), "Open");
    EXPECT_EQ(animator->GetCurrentNormalizedTime(0), 0.25f) << "played on";
    ExpectPose(0.25f);
    animator->SetRuntimeAnimatorController(nullptr);
    animator->PlayState(0);
    animator->Update(0.0f);
    EXPECT_EQ(animator->GetCurrentStateIndex(0), -1);
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 3u);
    for (const auto& entry : entries) EXPECT_EQ(entry.type, Engine::LogType::Warning) << entry.message;
}

// The info reads its name off the controller, which it keeps alive: a name
// longer than a short string's inline room stays readable after the animator
// has moved on to another controller and the first one is dropped.
TEST_F(AnimatorTest, AStateInfoOutlivesTheControllerItNames) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("a_state_name_longer_than_inline_text");
    animator->SetRuntimeAnimatorController(controller);
    animator->Update(0.0f);
    const auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.controller, controller);

    auto other = std::make_shared<AnimatorController>();
    other->AddState("Other");
    animator->SetRuntimeAnimatorController(other);
    animator->Update(0.0f);
    controller.reset();
    EXPECT_TRUE(info.IsName("a_state_name_longer_than_inline_text"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Other"));
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).controller, nullptr);
}

// The name and time read without an info answer as the info does, for every
// layer, before the first update, in a state with or without a clip, and
// after the controller is replaced or dropped.
TEST_F(AnimatorTest, TheCurrentStateNameAndTimeAnswerAsItsInfo) {
    const auto expectAsInfo = [&](const char* when) {
        for (const int layer : {-1, 0, 1}) {
            const auto info = animator->GetCurrentAnimatorStateInfo(layer);
            EXPECT_EQ(animator->GetCurrentStateName(layer), info.name) << when << ", layer " << layer;
            EXPECT_EQ(animator->GetCurrentNormalizedTime(layer), info.normalizedTime) << when << ", layer " << layer;
        }
    };
    expectAsInfo("without a controller");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle").AddState("Open", MakeClip("Open", 0.5f, false, 0.0f, 1.0f));
    animator->SetRuntimeAnimatorController(controller);
    expectAsInfo("before the first update");
    Frames(3);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");
    expectAsInfo("in a state without a clip");
    animator->Play("Open", 0, 0.25f);
    expectAsInfo("with a play pending");
    Frames(12);
    EXPECT_EQ(animator->GetCurrentNormalizedTime(0), 1.75f);
    expectAsInfo("past the end of a clip");
    animator->SetRuntimeAnimatorController(nullptr);
    expectAsInfo("with the controller dropped");
}

TEST_F(AnimatorTest, TransitionsFollowParametersExitTimeAndCrossFade) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("Close", AnimatorParameterType::Trigger)
        .AddParameter("Alert", AnimatorParameterType::Bool)
        .AddParameter("Level", AnimatorParameterType::Int)
        .AddState("In", MakeClip("In", 1.0f, false, 0.0f, 1.0f))
        .AddState("Out", MakeClip("Out", 1.0f, false, 1.0f, 0.0f))
        .AddState("Alert", MakeClip("Alert", 1.0f, true, 4.0f, 4.0f))
        .AddState("High")
        .AddTransition({"In", "Out", {{AnimatorConditionMode::If, "Close"}}, true, 1.0f, 0.0f})
        .AddTransition({"Out", "Alert", {{AnimatorConditionMode::If, "Alert"}}, false, 1.0f, 0.5f})
        .AddTransition({"", "High", {{AnimatorConditionMode::Greater, "Level", 2.0f}}});
    animator->SetRuntimeAnimatorController(controller);

    // The trigger, set early, waits for the exit time of "In".
    Frame();
    animator->SetTrigger("Close");
    Frames(14);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("In"));
    Frame(); // "In" reaches normalised time 1
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Out"));
    ExpectPose(1.0f);
    Frames(4);
    ExpectPose(0.75f);

    // A bool without exit time cross-fades over 0.5 s: half way the pose is
    // the mean of both states.
    animator->SetBool("Alert", true);
    Frame();
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Alert"));
    Frames(4);
    EXPECT_EQ(panel->localScale().y, 0.4375f * 0.5f + 4.0f * 0.5f); // "Out" at 0.5625 s
    Frames(4);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Alert"));
    ExpectPose(4.0f);

    // From any state, on an int above its threshold.
    animator->SetInteger("Level", 2);
    Frame();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Alert"));
    animator->SetInteger("Level", 3);
    Frame();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("High"));
    EXPECT_EQ(animator->GetInteger("Level"), 3);
}

// An animator playing on in a state of a controller without transitions
// takes whatever changes between frames: its speed, a state played, and a
// parameter, state and transition the controller gains after it was handed
// out.
// Playing the state an animator plays on enters it again at the next update
// (at its speed, from the time asked), whatever comes between the Play and
// that update.
TEST_F(AnimatorTest, PlayingTheCurrentStateAgainEntersItAtTheNextUpdate) {
    struct Case {
        const char* between;
        void (*act)(AnimatorController&, Animator&);
        const char* state;
        float normalizedTime;
        float pose;
    };
    const Case cases[] = {
        {"nothing", [](AnimatorController&, Animator&) {}, "Open", 0.5f, 0.5f},
        {"a speed", [](AnimatorController&, Animator& a) { a.SetSpeed(2.0f); }, "Open", 0.75f, 0.75f},
        {"another Play", [](AnimatorController&, Animator& a) { a.Play("Shut"); }, "Shut", 0.125f, 3.0f},
        {"a transition gained",
         [](AnimatorController& c, Animator& a) {
             c.AddParameter("Shut", AnimatorParameterType::Trigger)
                 .AddTransition({"Open", "Shut", {{AnimatorConditionMode::If, "Shut"}}});
             a.SetTrigger("Shut");
         },
         "Shut", 0.0f, 3.0f},
    };
    for (int run = 0; run < 2 * static_cast<int>(std::size(cases)); ++run) {
        const Case& c = cases[static_cast<std::size_t>(run) % std::size(cases)];
        const bool held = run >= static_cast<int>(std::size(cases));
        SCOPED_TRACE(std::string(c.between) + (held ? ", values held" : ""));
        auto controller = std::make_shared<AnimatorController>();
        controller->AddState("Open", MakeClip("Open", 1.0f, false, 0.0f, 1.0f, held), 0.5f)
            .AddState("Shut", MakeClip("Shut", 2.0f, false, 3.0f, 3.0f, held), 0.5f);
        animator->SetRuntimeAnimatorController(controller);
        animator->SetSpeed(1.0f);
        Frames(6);
        const float before = animator->GetCurrentStateTime(0);
        animator->Play("Open", 0, 0.25f);
        EXPECT_EQ(animator->GetCurrentStateTime(0), before) << "entered at the next update";
        c.act(*controller, *animator);
        animator->Update(0.5f);
        EXPECT_EQ(animator->GetCurrentStateName(0), c.state);
        EXPECT_EQ(animator->GetCurrentNormalizedTime(0), c.normalizedTime);
        ExpectPose(c.pose);
    }
}

// Also for clips whose values are held, whose frames played on are taken
// without asking whether the controller changed while nothing did.
TEST_F(AnimatorTest, ChangesBetweenFramesOfAStatePlayingOnAreTakenAtTheNextFrame) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "values held" : "values read");
        animator->SetSpeed(1.0f);
        // Made before the frames: what changes between them is the controller.
        const auto shut = MakeClip("Shut", 1.0f, false, 3.0f, 3.0f, held);
        auto controller = std::make_shared<AnimatorController>();
        controller->AddState("Open", MakeClip("Open", 1.0f, false, 0.0f, 1.0f, held), 0.5f);
        animator->SetRuntimeAnimatorController(controller);
        Frames(4);
        EXPECT_EQ(animator->GetCurrentNormalizedTime(0), 0.125f) << "at the state's own speed";
        ExpectPose(0.125f);
        animator->SetSpeed(2.0f);
        Frames(2);
        EXPECT_EQ(animator->GetCurrentNormalizedTime(0), 0.25f);
        ExpectPose(0.25f);

        controller->AddParameter("Shut", AnimatorParameterType::Trigger)
            .AddState("Shut", shut)
            .AddTransition({"Open", "Shut", {{AnimatorConditionMode::If, "Shut"}}});
        animator->SetTrigger("Shut");
        Frame();
        EXPECT_EQ(animator->GetCurrentStateName(0), "Shut");
        ExpectPose(3.0f);

        animator->Play("Open", 0, 0.5f);
        Frame();
        EXPECT_EQ(animator->GetCurrentStateName(0), "Open");
        EXPECT_EQ(animator->GetCurrentNormalizedTime(0), 0.5625f);
        ExpectPose(0.5625f);
    }
}

// A state past the first ones, and a clip that gains curves past the few
// kept beside its other bindings while it plays, write every curve.
TEST_F(AnimatorTest, AStatePastTheFirstOnesAndAClipThatGainsCurvesWriteEveryCurve) {
    auto growing = std::make_shared<AnimationClip>("Growing", 1.0f, true);
    growing->AddCurve("Panel", AnimatedProperty::LocalPositionZ, {{0.0f, 2.0f}});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("First")
        .AddState("Second", MakeClip("Second", 1.0f, true, 1.0f, 1.0f))
        .AddState("Growing", growing)
        .AddState("Last", MakeClip("Last", 1.0f, true, 3.0f, 3.0f));
    animator->SetRuntimeAnimatorController(controller);
    animator->Play("Growing");
    Frame();
    EXPECT_EQ(panel->localPosition().z, 2.0f);

    for (const AnimatedProperty property :
         {AnimatedProperty::LocalScaleY, AnimatedProperty::LocalRotationZ, AnimatedProperty::AnchoredPositionX,
          AnimatedProperty::SizeDeltaY, AnimatedProperty::ColorG, AnimatedProperty::ColorA,
          AnimatedProperty::CanvasGroupAlpha}) {
        growing->AddCurve("Panel", property, {{0.0f, 2.0f}});
    }
    Frame();
    ExpectPose(2.0f);
    for (const auto& [state, value] :
         {std::pair{"Last", 3.0f}, std::pair{"Second", 1.0f}, std::pair{"Growing", 2.0f}, std::pair{"Last", 3.0f}}) {
        animator->Play(state);
        Frame();
        ExpectPose(value);
    }
}

TEST_F(AnimatorTest, AStateWhoseBindingsMovedAsTheControllerGainedStatesWritesItsOwnObjects) {
    // The bindings of the states past the first ones move as more states
    // are played: those moved still write what their clip bound, for a clip
    // of a few curves (their targets kept in the bindings) and of more.
    for (const bool moreCurves : {false, true}) {
        auto clip = std::make_shared<AnimationClip>("Held", 1.0f, false);
        clip->AddCurve("Panel", AnimatedProperty::LocalScaleY, {{0.0f, 0.0f}, {1.0f, 1.0f}})
            .AddCurve("Panel", AnimatedProperty::ColorA, {{0.0f, 0.0f}, {1.0f, 2.0f}});
        if (moreCurves) {
            for (const AnimatedProperty property : {AnimatedProperty::LocalRotationZ, AnimatedProperty::SizeDeltaY,
                                                    AnimatedProperty::CanvasGroupAlpha}) {
                clip->AddCurve("Panel", property, {{0.0f, 0.0f}, {1.0f, 4.0f}});
            }
        }
        auto controller = std::make_shared<AnimatorController>();
        controller->AddState("First").AddState("Second").AddState("Held", clip);
        animator->SetRuntimeAnimatorController(controller);
        animator->Play("Held");
        Frame();
        for (int i = 0; i < 8; ++i) {
            controller->AddState("More" + std::to_string(i));
        }
        animator->Play("More7");
        Frame();
        animator->Play("Held");
        Frames(3);
        EXPECT_EQ(panel->localScale().y, 0.1875f) << "more curves " << moreCurves;
        EXPECT_EQ(image->color().a, 0.375f) << "more curves " << moreCurves;
        if (moreCurves) {
            EXPECT_EQ(panel->localEulerAngles().z, 0.75f);
            EXPECT_EQ(panel->sizeDelta().y, 0.75f);
            EXPECT_EQ(group->alpha(), 0.75f);
        }
    }
}

// The objects and components a clip reaches are found once and kept; every
// change to the tree's shape below the animator is seen by the next frame.
TEST_F(AnimatorTest, ATargetRenamedMovedAddedOrDestroyedIsFoundAgainOnTheNextFrame) {
    auto clip = std::make_shared<AnimationClip>("Hold", 1.0f, true);
    clip->AddCurve("Target", AnimatedProperty::LocalPositionX, {{0.0f, 7.0f}});
    clip->AddCurve("Target", AnimatedProperty::ColorA, {{0.0f, 0.25f}});
    PlayAsOnlyState("Hold", clip);
    const auto x = [](const Handle<Engine::GameObject>& object) { return object->transform()->localPosition().x; };
    Frame(); // nothing is named "Target" yet

    // Added: an object, and then a graphic on it.
    auto first = Engine::GameObject::Create("Target", root->transform());
    Frame();
    EXPECT_EQ(x(first), 7.0f);
    auto firstImage = first->AddComponent<Engine::Image>();
    Frame();
    EXPECT_EQ(firstImage->color().a, 0.25f);

    // Renamed: the curves move to the object that now has the name.
    auto second = Engine::GameObject::Create("Other", root->transform());
    first->SetName("Old");
    second->SetName("Target");
    first->transform()->SetLocalPosition({});
    Frame();
    EXPECT_EQ(x(first), 0.0f);
    EXPECT_EQ(x(second), 7.0f);

    // Moved: a first sibling of the same name is the one found; out from
    // under the animator, it is no longer reached.
    first->SetName("Target");
    first->transform()->SetAsFirstSibling();
    second->transform()->SetLocalPosition({});
    Frame();
    EXPECT_EQ(x(first), 7.0f);
    EXPECT_EQ(x(second), 0.0f);
    first->transform()->SetParent(nullptr);
    first->transform()->SetLocalPosition({});
    Frame();
    EXPECT_EQ(x(first), 0.0f);
    EXPECT_EQ(x(second), 7.0f);
    first->transform()->SetParent(root->transform());
    first->transform()->SetAsFirstSibling();
    Frame();
    EXPECT_EQ(x(first), 7.0f);

    // Destroyed: while marked it is skipped; once it is gone the next one of
    // its name is found.
    second->transform()->SetLocalPosition({});
    Engine::Object::Destroy(first);
    Frame();
    EXPECT_EQ(x(second), 0.0f);
    Frame();
    EXPECT_EQ(x(second), 7.0f);

    // A graphic destroyed and another added in its place.
    auto secondImage = second->AddComponent<Engine::Image>();
    Frame();
    EXPECT_EQ(secondImage->color().a, 0.25f);
    Engine::Object::DestroyImmediate(secondImage);
    auto text = second->AddComponent<Engine::Image>();
    Frame();
    EXPECT_EQ(text->color().a, 0.25f);
}

// Switching an object on runs its OnEnable in the middle of writing a pose;
// what it changes in the tree is seen by the values written after it.
class Remover final : public Engine::Component {
public:
    Handle<Engine::Image> image;
    Handle<Engine::GameObject> object;

protected:
    void OnEnable() override {
        if (image) {
            Engine::Object::DestroyImmediate(image);
        }
        if (object) {
            Engine::Object::DestroyImmediate(object);
        }
    }
};

TEST_F(AnimatorTest, AnObjectOrComponentDeletedByAWriteIsNotWrittenAfterIt) {
    auto remover = badge->AddComponent<Remover>();
    badge->SetActive(false);
    remover->image = image;
    remover->object = Engine::GameObject::Create("Doomed", root->transform());
    auto clip = std::make_shared<AnimationClip>("Show", 1.0f, false);
    clip->AddCurve("Panel/Badge", AnimatedProperty::Active, {{0.0f, 1.0f}});
    clip->AddCurve("Panel", AnimatedProperty::ColorA, {{0.0f, 0.5f}});
    clip->AddSpriteCurve("Panel", {{0.0f, first}});
    clip->AddCurve("Doomed", AnimatedProperty::LocalScaleX, {{0.0f, 2.0f}});
    PlayAsOnlyState("Show", clip);
    animator->Update(0.0f);
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_FALSE(image);
    EXPECT_FALSE(remover->object);
    EXPECT_EQ(group->alpha(), 1.0f); // the group was never keyed
}

TEST_F(AnimatorTest, AnObjectMarkedForDeletionIsNotWrittenInTheFramesBeforeItGoes) {
    auto clip = std::make_shared<AnimationClip>("Hold", 1.0f, true);
    clip->AddCurve("Panel", AnimatedProperty::AnchoredPositionX, {{0.0f, 7.0f}});
    clip->AddCurve("Panel/Badge", AnimatedProperty::LocalScaleX, {{0.0f, 3.0f}});
    // Two more writes of the badge, and one of the panel after them.
    clip->AddCurve("Panel/Badge", AnimatedProperty::LocalPositionY, {{0.0f, 4.0f}});
    clip->AddCurve("Panel/Badge", AnimatedProperty::LocalPositionX, {{0.0f, 5.0f}});
    clip->AddCurve("Panel", AnimatedProperty::SizeDeltaX, {{0.0f, 9.0f}});
    PlayAsOnlyState("Hold", clip);
    animator->Update(0.0f);
    animator->Update(0.0f); // written twice with nothing marked in between
    ASSERT_EQ(badge->transform()->localScale().x, 3.0f);

    // Marked, not yet deleted: the other object is still written.
    badge->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    badge->transform()->SetLocalPosition({});
    panel->SetAnchoredPosition({});
    panel->SetSizeDelta({});
    Engine::Object::Destroy(badge);
    animator->Update(0.0f);
    animator->Update(0.0f);
    EXPECT_EQ(badge->transform()->localScale().x, 1.0f);
    EXPECT_EQ(badge->transform()->localPosition(), Engine::Vector3{});
    EXPECT_EQ(panel->anchoredPosition().x, 7.0f);
    EXPECT_EQ(panel->sizeDelta().x, 9.0f);
}

// Marks its own object for deletion when switched on.
class Doomer final : public Engine::Component {
protected:
    void OnEnable() override { Engine::Object::Destroy(gameObject()); }
};

TEST_F(AnimatorTest, AnObjectAWriteMarksForDeletionIsNotWrittenAfterIt) {
    badge->SetActive(false);
    badge->AddComponent<Doomer>();
    auto clip = std::make_shared<AnimationClip>("Show", 1.0f, false);
    clip->AddCurve("Panel/Badge", AnimatedProperty::LocalScaleX, {{0.0f, 2.0f}})
        .AddCurve("Panel/Badge", AnimatedProperty::Active, {{0.0f, 1.0f}})
        .AddCurve("Panel/Badge", AnimatedProperty::LocalScaleY, {{0.0f, 3.0f}})
        .AddCurve("Panel", AnimatedProperty::LocalScaleY, {{0.0f, 4.0f}});
    PlayAsOnlyState("Show", clip);
    animator->Update(0.0f);
    ASSERT_TRUE(badge->IsDestroying());
    EXPECT_EQ(badge->transform()->localScale(), (Engine::Vector3{2.0f, 1.0f, 1.0f}));
    EXPECT_EQ(panel->localScale().y, 4.0f);
}

// Makes an object "Late" under `parent` when switched on.
class Maker final : public Engine::Component {
public:
    Handle<Engine::Transform> parent;

protected:
    void OnEnable() override { Engine::GameObject::Create("Late", parent); }
};

TEST_F(AnimatorTest, AnObjectAWriteAddsBelowTheRootIsFoundAtTheNextUpdate) {
    auto maker = badge->AddComponent<Maker>();
    badge->SetActive(false);
    maker->parent = root->transform();
    auto clip = std::make_shared<AnimationClip>("Show", 1.0f, false);
    clip->AddCurve("Panel/Badge", AnimatedProperty::Active, {{0.0f, 1.0f}});
    clip->AddCurve("Late", AnimatedProperty::LocalPositionX, {{0.0f, 4.0f}});
    PlayAsOnlyState("Show", clip);
    animator->Update(0.0f);
    const Handle<Engine::Transform> late = root->transform()->Find("Late");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->localPosition().x, 0.0f); // not there when the clip's objects were found

    // Nothing else changes shape in between: the change the write made is
    // what makes the objects be found again.
    animator->Update(0.0f);
    EXPECT_EQ(late->localPosition().x, 4.0f);
}

// Keys "Panel" on the clip that switches it on, when switched on.
class CurveAdder final : public Engine::Component {
public:
    std::shared_ptr<AnimationClip> clip;

protected:
    void OnEnable() override { clip->AddCurve("Panel", AnimatedProperty::LocalScaleX, {{0.0f, 5.0f}}); }
};

// A curve the clip gains from one of its own writes has no object found for it
// in that frame: it is not written then (nothing is read past what was found)
// and is written from the next update on. The clip keys one value for each of
// `curves` and then switches the badge on, whose CurveAdder gives it the curve.
struct KeyedValue {
    const char* path;
    AnimatedProperty property;
    float value;
};

TEST_F(AnimatorTest, ACurveAWriteAddsToItsOwnClipIsWrittenFromTheNextUpdate) {
    const struct {
        const char* name;
        std::vector<KeyedValue> curves;
    } cases[] = {
        // More curves than a binding keeps in place, so that its found
        // objects are a block of their own, sized to them.
        {"many curves",
         {{"Panel", AnimatedProperty::LocalPositionX, 1.0f},
          {"Panel", AnimatedProperty::LocalPositionY, 2.0f},
          {"Panel/Badge", AnimatedProperty::LocalPositionX, 3.0f},
          {"Panel/Badge", AnimatedProperty::LocalScaleY, 4.0f}}},
        // Steps that fill their list exactly, so that the curve the switch
        // adds moves them elsewhere while the switch's own step runs.
        {"a full list of steps",
         {{"Panel", AnimatedProperty::LocalPositionX, 1.0f}, {"Panel/Badge", AnimatedProperty::LocalScaleY, 4.0f}}},
    };
    for (const auto& c : cases) {
        badge->SetActive(false);
        badge->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        panel->SetLocalScale({1.0f, 1.0f, 1.0f});
        auto adder = badge->AddComponent<CurveAdder>();
        auto clip = std::make_shared<AnimationClip>("Show", 1.0f, false);
        adder->clip = clip;
        for (const KeyedValue& curve : c.curves) clip->AddCurve(curve.path, curve.property, {{0.0f, curve.value}});
        clip->AddCurve("Panel/Badge", AnimatedProperty::Active, {{0.0f, 1.0f}});
        PlayAsOnlyState("Show", clip);
        animator->Update(0.0f);
        ASSERT_TRUE(badge->ActiveSelf()) << c.name;
        EXPECT_EQ(badge->transform()->localScale().y, 4.0f) << c.name;
        EXPECT_EQ(panel->localScale().x, 1.0f) << c.name;

        animator->Update(0.0f);
        EXPECT_EQ(panel->localScale().x, 5.0f) << c.name;
        Engine::Object::DestroyImmediate(adder);
    }
}

// Samples `clip` at `seconds` into `written` through `bindings`, and into
// `applied` as a pose applied value by value, for comparing the two.
void SampleBothWays(const AnimationClip& clip, Engine::GameObject& written, Engine::AnimationBindings& bindings,
                    Engine::GameObject& applied, float seconds) {
    clip.SampleAnimation(written, seconds, bindings);
    Engine::AnimationPose pose;
    clip.Sample(applied, seconds, pose);
    AnimationClip::Apply(pose);
}

// A tree of the shape the bindings test below keys: "Panel" (a rectangle
// with an image) over "Badge" (a plain transform) over "Leaf" and "Spare".
struct Tree {
    explicit Tree(const char* name) {
        root = Engine::GameObject::Create(name);
        panel = Engine::GameObject::Create<Engine::RectTransform>("Panel", root->transform());
        panel->AddComponent<Engine::Image>();
        badge = Engine::GameObject::Create("Badge", panel->transform());
        leaf = Engine::GameObject::Create("Leaf", badge->transform());
        Engine::GameObject::Create("Spare", badge->transform());
    }
    Handle<Engine::GameObject> root, panel, badge, leaf;
};

// For a clip that loops, and for one that does not, whose values are kept
// by time and written without the bindings' checks while nothing changed.
TEST_F(AnimatorTest, BindingsAreLookedUpAgainOnlyWhenTheTreeBelowTheirRootChangesShape) {
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "held");
        auto clip = std::make_shared<AnimationClip>("Hold", 1.0f, loop);
        clip->AddCurve("Panel", AnimatedProperty::AnchoredPositionX, {{0.0f, 7.0f}});
        clip->AddCurve("Panel/Badge", AnimatedProperty::LocalPositionX, {{0.0f, 3.0f}});
        using Change = void (*)(Tree&);
        const std::vector<std::pair<const char*, Change>> changes = {
            {"object added", [](Tree& t) { Engine::GameObject::Create("New", t.leaf->transform()); }},
            {"component added", [](Tree& t) { t.leaf->AddComponent<Engine::CanvasGroup>(); }},
            {"component deleted",
             [](Tree& t) { Engine::Object::DestroyImmediate(t.panel->GetComponent<Engine::Image>()); }},
            {"object deleted", [](Tree& t) { Engine::Object::DestroyImmediate(t.leaf); }},
            {"renamed", [](Tree& t) { t.leaf->SetName("Renamed"); }},
            {"moved in",
             [](Tree& t) { Engine::GameObject::Create("Loose")->transform()->SetParent(t.badge->transform()); }},
            {"moved out", [](Tree& t) { t.leaf->transform()->SetParent(nullptr); }},
            {"moved to another parent", [](Tree& t) { t.leaf->transform()->SetParent(t.panel->transform()); }},
            {"sibling moved", [](Tree& t) { t.leaf->transform()->SetAsLastSibling(); }},
            {"children detached", [](Tree& t) { t.badge->transform()->DetachChildren(); }},
            {"transform replaced", [](Tree& t) { t.leaf->AddComponent<Engine::RectTransform>(); }},
        };
        for (const auto& [name, change] : changes) {
            SCOPED_TRACE(name);
            Tree mine("Mine");
            Tree other("Other");
            Engine::AnimationBindings bindings;
            clip->SampleAnimation(*mine.root, 0.0f, bindings);
            ASSERT_EQ(bindings.lookups(), 1u);

            // Elsewhere: the targets found before are written again.
            change(other);
            mine.badge->transform()->SetLocalPosition({});
            clip->SampleAnimation(*mine.root, 0.0f, bindings);
            EXPECT_EQ(bindings.lookups(), 1u);
            EXPECT_EQ(mine.badge->transform()->localPosition().x, 3.0f);

            // Below the root: looked up again.
            change(mine);
            mine.badge->transform()->SetLocalPosition({});
            clip->SampleAnimation(*mine.root, 0.0f, bindings);
            EXPECT_EQ(bindings.lookups(), 2u);
            EXPECT_EQ(mine.badge->transform()->localPosition().x, 3.0f);
            EXPECT_EQ(Engine::HandleCast<Engine::RectTransform>(mine.panel->transform())->anchoredPosition().x, 7.0f);
        }

        // A root deleted and another made (perhaps in its place) is never taken
        // for the first.
        Engine::AnimationBindings bindings;
        Tree gone("Gone");
        clip->SampleAnimation(*gone.root, 0.0f, bindings);
        Engine::Object::DestroyImmediate(gone.root);
        Tree fresh("Fresh");
        clip->SampleAnimation(*fresh.root, 0.0f, bindings);
        EXPECT_EQ(bindings.lookups(), 2u);
        EXPECT_EQ(fresh.badge->transform()->localPosition().x, 3.0f);

        // A copy writes its own tree's objects, and bindings reset look them up.
        Engine::AnimationBindings copy = bindings;
        fresh.badge->transform()->SetLocalPosition({});
        clip->SampleAnimation(*fresh.root, 0.0f, copy);
        EXPECT_EQ(copy.lookups(), 2u);
        EXPECT_EQ(fresh.badge->transform()->localPosition().x, 3.0f);
        bindings.Reset();
        fresh.badge->transform()->SetLocalPosition({});
        clip->SampleAnimation(*fresh.root, 0.0f, bindings);
        EXPECT_EQ(bindings.lookups(), 3u);
        EXPECT_EQ(fresh.badge->transform()->localPosition().x, 3.0f);
    }
}

// Everything a tree's objects show that a clip can key.
struct Shown {
    explicit Shown(const Handle<Engine::GameObject>& object) {
        const Engine::Transform& transform = *object->transform();
        position = transform.localPosition();
        scale = transform.localScale();
        rotation = transform.localEulerAngles();
        active = object->ActiveSelf();
        if (const auto rect = Engine::HandleCast<Engine::RectTransform>(object->transform())) {
            anchored = rect->anchoredPosition();
            size = rect->sizeDelta();
        }
        if (const auto graphic = object->GetComponent<Engine::Graphic>()) {
            color = graphic->color();
        }
        if (const auto picture = object->GetComponent<Engine::Image>()) {
            sprite = picture->sprite().get();
        }
    }
    bool operator==(const Shown&) const = default;

    Engine::Vector3 position, scale, rotation;
    Engine::Vector2 anchored, size;
    Engine::Color color;
    const Engine::Sprite* sprite = nullptr;
    bool active = true;
};

// A clip written at once (the curves of one value on one object in a single
// write) leaves every object as its pose applied value by value does, at any
// time, with curves replaced while it plays.
TEST_F(AnimatorTest, AClipWrittenAtOnceShowsWhatItsPoseAppliedShows) {
    auto clip = std::make_shared<AnimationClip>("Mixed", 1.0f, false);
    clip->AddCurve("Panel", AnimatedProperty::AnchoredPositionY, {{0.0f, 0.0f}, {0.5f, 60.0f}})
        .AddCurve("Panel", AnimatedProperty::LocalScaleX, {{0.0f, 1.4f}, {0.1f, 1.0f}})
        .AddCurve("Panel", AnimatedProperty::LocalScaleY, {{0.0f, 1.4f}, {0.1f, 1.0f}})
        .AddCurve("Panel", AnimatedProperty::ColorA, {{0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}})
        .AddCurve("Panel/Badge", AnimatedProperty::LocalRotationZ, {{0.0f, 0.0f}, {1.0f, 90.0f}})
        .AddCurve("Panel/Badge", AnimatedProperty::LocalRotationX, {{0.25f, 10.0f}, {0.75f, -10.0f}})
        .AddCurve("Panel/Badge", AnimatedProperty::LocalPositionY, {{0.0f, 3.0f}, {0.3f, 1.0f}, {0.6f, 7.0f}})
        .AddCurve("Panel/Badge", AnimatedProperty::ColorR, {{0.0f, 0.5f}}) // the badge has no graphic
        .AddCurve("Panel", AnimatedProperty::LocalPositionZ, {{0.0f, -1.0f}, {1.0f, 1.0f}})
        .AddCurve("Panel", AnimatedProperty::SizeDeltaY, {{0.0f, 20.0f}, {0.4f, 40.0f}})
        .AddCurve("Panel", AnimatedProperty::SizeDeltaX, AnimationCurve{}) // no keys: 0
        .AddCurve("Panel", AnimatedProperty::ColorB, {{0.0f, 0.0f}, {1.0f, 1.0f}})
        .AddCurve("Panel", AnimatedProperty::ColorG, {{0.2f, 0.25f}, {0.8f, 0.75f}})
        .AddCurve("Panel/Badge/Leaf", AnimatedProperty::Active, {{0.0f, 1.0f}, {0.3f, 0.0f}, {0.7f, 1.0f}})
        .AddCurve("Panel", AnimatedProperty::AnchoredPositionX, {{0.0f, -5.0f}, {1.0f, 5.0f}})
        .AddCurve("Nowhere", AnimatedProperty::LocalScaleZ, {{0.0f, 2.0f}})
        .AddCurve("Panel/Badge/Leaf", AnimatedProperty::LocalScaleZ, {{0.0f, 2.0f}, {1.0f, 4.0f}})
        .AddCurve("Panel/Badge/Leaf", AnimatedProperty::LocalScaleX, {{0.0f, 0.5f}, {1.0f, 1.5f}})
        .AddCurve("Panel/Badge/Leaf", AnimatedProperty::LocalRotationY, {{0.5f, 1.0f}, {0.5f, 2.0f}}) // steps at 0.5 s
        .AddCurve("Panel/Badge/Leaf", AnimatedProperty::LocalPositionX, {{0.2f, 1.0f}, {0.4f, 2.0f}, {0.4f, 3.0f}});
    clip->AddSpriteCurve("Panel", {{0.0f, first}, {0.5f, second}})
        .AddCurve("Panel", AnimatedProperty::LocalScaleZ, {{0.0f, 3.0f}, {0.5f, 1.0f}});

    Tree written("Written");
    Tree applied("Applied");
    Engine::AnimationBindings bindings;
    const auto expectSame = [&](float time) {
        SampleBothWays(*clip, *written.root, bindings, *applied.root, time);
        const auto same = [&](const Handle<Engine::GameObject>& left, const Handle<Engine::GameObject>& right,
                              const char* what) { EXPECT_TRUE(Shown(left) == Shown(right)) << what << " at " << time; };
        same(written.panel, applied.panel, "panel");
        same(written.badge, applied.badge, "badge");
        same(written.leaf, applied.leaf, "leaf");
    };
    for (const float time : {0.0f, 0.05f, 0.1f, 0.2f, 0.35f, 0.4f, 0.5f, 0.65f, 0.75f, 1.0f, 0.3f, 2.0f, 0.0f}) {
        expectSame(time);
    }
    // Curves replaced while the bindings stand: of one merged write, of a
    // single one, and by one without keys.
    clip->AddSpriteCurve("Panel", {})
        .AddCurve("Panel", AnimatedProperty::LocalScaleY, {{0.0f, 2.0f}, {1.0f, 0.5f}})
        .AddCurve("Panel/Badge/Leaf", AnimatedProperty::Active, {{0.0f, 0.0f}})
        .AddCurve("Panel/Badge", AnimatedProperty::LocalRotationX, AnimationCurve{});
    for (const float time : {0.0f, 0.4f, 0.9f}) {
        expectSame(time);
    }
    EXPECT_EQ(bindings.lookups(), 1u);
    EXPECT_EQ(written.panel->transform()->localScale().y, 0.5f * 0.9f + 2.0f * (1.0f - 0.9f));
}

// A clip of values only (no active flag or sprite) keeps what it read at each
// clip time for every player: trees written through their own bindings at
// times read before, by them or by another, in any order, after the clip's
// curves were replaced, and at more times than it keeps at once show what
// its pose applied value by value shows.
TEST_F(AnimatorTest, AClipReadAgainAtATimeShowsWhatItsPoseAppliedShows) {
    auto clip = std::make_shared<AnimationClip>("Rise", 0.8f, false);
    clip->AddCurve("Panel", AnimatedProperty::AnchoredPositionY, {{0.0f, 0.0f}, {0.5f, 60.0f}})
        .AddCurve("Panel", AnimatedProperty::LocalScaleX, {{0.0f, 1.4f}, {0.1f, 1.0f}})
        .AddCurve("Panel", AnimatedProperty::LocalScaleY, {{0.0f, 1.4f}, {0.1f, 1.0f}})
        .AddCurve("Panel", AnimatedProperty::ColorA, {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.8f, 0.0f}})
        .AddCurve("Panel/Badge", AnimatedProperty::LocalPositionY, {{0.0f, 3.0f}, {0.3f, 1.0f}, {0.6f, 7.0f}})
        .AddCurve("Panel/Badge", AnimatedProperty::ColorR, {{0.0f, 0.5f}}) // the badge has no graphic
        .AddCurve("Nowhere", AnimatedProperty::LocalScaleZ, {{0.0f, 2.0f}})
        .AddCurve("Panel", AnimatedProperty::SizeDeltaX, {{0.2f, 10.0f}, {0.7f, 30.0f}});
    Tree first("First");
    Tree second("Second");
    Tree applied("Applied");
    Engine::AnimationBindings firstBindings;
    Engine::AnimationBindings secondBindings;
    const auto expectSame = [&](Tree& tree, Engine::AnimationBindings& bindings, float seconds) {
        SampleBothWays(*clip, *tree.root, bindings, *applied.root, seconds);
        EXPECT_TRUE(Shown(tree.panel) == Shown(applied.panel)) << "panel at " << seconds;
        EXPECT_TRUE(Shown(tree.badge) == Shown(applied.badge)) << "badge at " << seconds;
    };
    // 0 and -0 are apart in their bits, and past the end the clip holds.
    const float times[] = {0.0f, 1.0f / 60.0f, 0.05f, 0.3f, 0.65f, 0.8f, 2.0f, -0.0f};
    for (const float seconds : times) {
        expectSame(first, firstBindings, seconds);
    }
    for (auto at = std::rbegin(times); at != std::rend(times); ++at) {
        expectSame(second, secondBindings, *at);
    }
    EXPECT_EQ(second.panel->transform()->localScale().y, 1.4f);
    EXPECT_EQ(second.panel->GetComponent<Engine::Graphic>()->color().a, 1.0f);

    // Curves replaced: the times read before are read from the new keys.
    clip->AddCurve("Panel", AnimatedProperty::LocalScaleY, {{0.0f, 2.0f}, {0.8f, 0.5f}})
        .AddCurve("Panel/Badge", AnimatedProperty::LocalPositionY, AnimationCurve{});
    for (const float seconds : times) {
        expectSame(first, firstBindings, seconds);
        expectSame(second, secondBindings, seconds);
    }
    EXPECT_EQ(second.panel->transform()->localScale().y, 2.0f);
    EXPECT_EQ(second.badge->transform()->localPosition().y, 0.0f);

    // Many more times than are kept at once: each read by both trees (the
    // kept times are found again, so they are emptied and kept anew), then
    // each by one tree only (they are not found again, so the keys are read
    // for a while), then by both again once that while is over.
    const auto timeOf = [](int i) { return static_cast<float>(i) * 0.00015f; };
    for (int i = 0; i <= 500; ++i) {
        expectSame(first, firstBindings, timeOf(i));
        expectSame(second, secondBindings, timeOf(i));
    }
    for (int i = 0; i <= 5000; ++i) {
        expectSame(first, firstBindings, timeOf(i) + 0.0001f);
    }
    for (int i = 0; i <= 500; ++i) {
        expectSame(second, secondBindings, timeOf(i));
        expectSame(first, firstBindings, timeOf(i));
    }
    EXPECT_EQ(firstBindings.lookups(), 1u);
    EXPECT_EQ(secondBindings.lookups(), 1u);
}

// Bindings that sampled one clip whose values are kept by time and then
// another, of the same times but other values, write the values of the clip
// sampling: also after the first clip's kept times went with its curves, and
// for an animator switching between two such states, each played on with
// frames of its own length.
TEST_F(AnimatorTest, BindingsSampledByTwoClipsInTurnWriteTheValuesOfTheClipSampling) {
    const auto makeRise = [](float top) {
        auto clip = std::make_shared<AnimationClip>("Rise", 1.0f, false);
        clip->AddCurve("Panel", AnimatedProperty::AnchoredPositionY, {{0.0f, 0.0f}, {1.0f, top}})
            .AddCurve("Panel", AnimatedProperty::LocalScaleY, {{0.0f, top}, {1.0f, 1.0f}});
        return clip;
    };
    const auto low = makeRise(10.0f);
    const auto high = makeRise(50.0f);
    Tree written("Written");
    Tree applied("Applied");
    Engine::AnimationBindings bindings;
    const auto expectSame = [&](const AnimationClip& clip, float seconds, const char* what) {
        SampleBothWays(clip, *written.root, bindings, *applied.root, seconds);
        EXPECT_TRUE(Shown(written.panel) == Shown(applied.panel)) << what << " at " << seconds;
    };
    const float times[] = {0.0f, 0.25f, 0.5f, 0.75f, 0.25f, 0.5f};
    for (int round = 0; round < 2; ++round) {
        for (const float seconds : times) {
            expectSame(*low, seconds, "low");
            expectSame(*low, seconds + 0.125f, "low after");
            expectSame(*high, seconds, "high");
            expectSame(*high, seconds + 0.125f, "high after");
        }
    }
    expectSame(*low, 0.5f, "low");
    low->AddCurve("Panel", AnimatedProperty::LocalScaleY, {{0.0f, 3.0f}, {1.0f, 2.0f}});
    for (const float seconds : times) {
        expectSame(*high, seconds, "high after the low's curves changed");
        expectSame(*low, seconds, "low with its new curves");
    }
    EXPECT_EQ(written.panel->transform()->localScale().y, 2.5f);

    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Low", low).AddState("High", high);
    const auto player = written.root->AddComponent<Animator>();
    player->SetRuntimeAnimatorController(controller);
    for (const char* state : {"Low", "High", "Low", "High"}) {
        for (const double frame : {kFrame, kFrame / 2}) {
            player->Play(state, 0, 0.0f);
            player->Update(0.0f);
            for (int i = 0; i < 20; ++i) {
                Frame(frame);
                Engine::AnimationPose pose;
                (state[0] == 'L' ? *low : *high).Sample(*applied.root, player->GetCurrentStateTime(0), pose);
                AnimationClip::Apply(pose);
                EXPECT_TRUE(Shown(written.panel) == Shown(applied.panel))
                    << state << " at " << player->GetCurrentStateTime(0);
            }
        }
    }
}

// A write of the anchored y alone keeps the x's bits as they are (a -0, a
// NaN), whether the clip's values are kept by time or read from the keys
// (a clip with an active flag's curve, whose write may run other code).
TEST_F(AnimatorTest, AWriteOfTheAnchoredYAloneKeepsTheXAsItIs) {
    for (const bool held : {true, false}) {
        auto clip = std::make_shared<AnimationClip>("Rise", 1.0f, false);
        clip->AddCurve("Panel", AnimatedProperty::AnchoredPositionY, {{0.0f, 0.0f}, {1.0f, 8.0f}});
        if (!held) {
            clip->AddCurve("Panel/Badge", AnimatedProperty::Active, {{0.0f, 1.0f}});
        }
        for (const std::uint32_t x : {0x80000000u, 0x7FC00123u}) {
            panel->SetAnchoredPosition({std::bit_cast<float>(x), 1.0f});
            Engine::AnimationBindings bindings;
            clip->SampleAnimation(*root, 0.5f, bindings);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(panel->anchoredPosition().x), x) << "held " << held;
            EXPECT_EQ(panel->anchoredPosition().y, 4.0f) << "held " << held;
        }
    }
}

// A run of one object's writes made into one (the y of its anchored
// position, its scale and its alpha) shows what its pose applied value by
// value shows, wherever it starts among the clip's writes, and is passed over
// whole for an object marked for deletion, the writes after it going on.
TEST_F(AnimatorTest, ARunOfOneObjectsWritesShowsWhatItsPoseAppliedShows) {
    auto clip = std::make_shared<AnimationClip>("Pop", 0.8f, false);
    const auto addRun = [&](const char* path) {
        clip->AddCurve(path, AnimatedProperty::AnchoredPositionY, {{0.0f, 0.0f}, {0.5f, 60.0f}})
            .AddCurve(path, AnimatedProperty::LocalScaleX, {{0.0f, 1.4f}, {0.1f, 1.0f}})
            .AddCurve(path, AnimatedProperty::LocalScaleY, {{0.0f, 1.3f}, {0.1f, 0.9f}})
            .AddCurve(path, AnimatedProperty::ColorA, {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.8f, 0.0f}});
    };
    addRun("Front");
    // A write of the object after the run: a marked object's skip passes it too.
    clip->AddCurve("Front", AnimatedProperty::SizeDeltaX, {{0.0f, 10.0f}, {0.8f, 20.0f}});
    clip->AddCurve("Back", AnimatedProperty::LocalPositionZ, {{0.0f, 1.0f}, {0.8f, 2.0f}});
    addRun("Back"); // starting after a write of its object
    clip->AddCurve("Front/Tip", AnimatedProperty::LocalPositionX, {{0.0f, 3.0f}, {0.8f, 4.0f}});

    struct Popups {
        explicit Popups(const char* name) {
            root = Engine::GameObject::Create(name);
            for (auto [object, path] : {std::pair{&front, "Front"}, std::pair{&back, "Back"}}) {
                *object = Engine::GameObject::Create<Engine::RectTransform>(path, root->transform());
                (*object)->AddComponent<Engine::Image>();
            }
            tip = Engine::GameObject::Create("Tip", front->transform());
        }
        Handle<Engine::GameObject> root, front, back, tip;
    };
    const char* const marked[] = {nullptr, "Front", "Back"};
    for (const char* const mark : marked) {
        SCOPED_TRACE(mark ? mark : "nothing marked");
        Popups written("Written");
        Popups applied("Applied");
        if (mark) {
            Engine::Object::Destroy(written.root->transform()->Find(mark)->gameObject());
            Engine::Object::Destroy(applied.root->transform()->Find(mark)->gameObject());
        }
        Engine::AnimationBindings bindings;
        for (const float seconds : {0.0f, 0.05f, 0.3f, 0.6f, 0.05f, 0.9f}) {
            SampleBothWays(*clip, *written.root, bindings, *applied.root, seconds);
            EXPECT_TRUE(Shown(written.front) == Shown(applied.front)) << "front at " << seconds;
            EXPECT_TRUE(Shown(written.back) == Shown(applied.back)) << "back at " << seconds;
            EXPECT_TRUE(Shown(written.tip) == Shown(applied.tip)) << "tip at " << seconds;
        }
        const bool frontWritten = !mark || std::string_view(mark) != "Front";
        EXPECT_EQ(written.front->transform()->localScale().y, frontWritten ? 0.9f : 1.0f);
        EXPECT_EQ(written.back->transform()->localPosition().z, mark && std::string_view(mark) == "Back" ? 0.0f : 2.0f);
        Engine::Object::Destroy(written.root);
        Engine::Object::Destroy(applied.root);
        Frame();
    }
}

// A run that ends the clip, after a canvas group's alpha (the damage
// number's shape: the y of its anchored position, its scale and its alpha),
// shows what its pose applied value by value shows and moves the object's
// placement exactly when that does, also in the frames its rectangle's parent
// has changed size, and is passed over for an object marked for deletion;
// the same when the run starts after another write of its object.
TEST_F(AnimatorTest, ARunThatEndsTheClipShowsWhatItsPoseAppliedShows) {
    const auto makeClip = [](bool writeBefore) {
        auto clip = std::make_shared<AnimationClip>("Rise", 0.8f, false);
        clip->AddCurve("", AnimatedProperty::CanvasGroupAlpha, {{0.0f, 0.0f}, {0.25f, 1.0f}});
        if (writeBefore) {
            clip->AddCurve("Value", AnimatedProperty::LocalPositionZ, {{0.0f, 1.0f}, {0.8f, 2.0f}});
        }
        clip->AddCurve("Value", AnimatedProperty::AnchoredPositionY, {{0.0f, 0.0f}, {0.5f, 60.0f}})
            .AddCurve("Value", AnimatedProperty::LocalScaleX, {{0.0f, 1.4f}, {0.1f, 1.0f}})
            .AddCurve("Value", AnimatedProperty::LocalScaleY, {{0.0f, 1.3f}, {0.1f, 0.9f}})
            .AddCurve("Value", AnimatedProperty::ColorA, {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.8f, 0.0f}});
        return clip;
    };
    struct Popup {
        explicit Popup(const char* name) {
            root = Engine::GameObject::Create<Engine::RectTransform>(name);
            group = root->AddComponent<Engine::CanvasGroup>();
            value = Engine::GameObject::Create<Engine::RectTransform>("Value", root->transform());
            value->AddComponent<Engine::Image>();
            Moved();
        }
        // Whether the value's placement has moved since the last call.
        bool Moved() {
            const std::uint64_t now = value->transform()->LocalPlacementVersion();
            return std::exchange(version, now) != now;
        }
        Handle<Engine::GameObject> root, value;
        Handle<Engine::CanvasGroup> group;
        std::uint64_t version = 0;
    };
    for (const int run : {0, 1, 2, 3}) {
        const bool writeBefore = run >= 2;
        const bool marked = run % 2 == 1;
        SCOPED_TRACE(std::string(writeBefore ? "a write before the run, " : "") +
                     (marked ? "value marked" : "nothing marked"));
        const auto clip = makeClip(writeBefore);
        Popup written("Written");
        Popup applied("Applied");
        if (marked) {
            Engine::Object::Destroy(written.value);
            Engine::Object::Destroy(applied.value);
        }
        Engine::AnimationBindings bindings;
        // Most times twice, the second found among the values kept; the
        // parent's size changes before some.
        for (const float seconds : {0.0f, 0.0f, 0.05f, 0.05f, 0.3f, 0.3f, 0.6f, 0.05f, 0.9f, 0.9f}) {
            for (Popup* popup : {&written, &applied}) {
                popup->root->GetComponent<Engine::RectTransform>()->SetSizeDelta(
                    {seconds < 0.5f ? 100.0f : 80.0f, seconds < 0.2f ? 40.0f : 30.0f});
                popup->Moved();
            }
            SampleBothWays(*clip, *written.root, bindings, *applied.root, seconds);
            EXPECT_EQ(written.group->alpha(), applied.group->alpha()) << "at " << seconds;
            EXPECT_TRUE(Shown(written.value) == Shown(applied.value)) << "at " << seconds;
            EXPECT_EQ(written.Moved(), applied.Moved()) << "at " << seconds;
        }
        EXPECT_EQ(written.value->transform()->localScale().y, marked ? 1.0f : 0.9f);
        Engine::Object::Destroy(written.root);
        Engine::Object::Destroy(applied.root);
        Frame();
    }
}

// An animator playing on takes the seconds of each update as a full step
// does: none for seconds below 0 (-0 too), not a number or infinite, the
// largest float as any other; without a controller an update does nothing.
TEST_F(AnimatorTest, AnAnimatorPlayingOnTakesOddSecondsAsAFullStepDoes) {
    PlayAsOnlyState("Open", MakeClip("Open", 1.0f, false, 0.0f, 1.0f));
    Frames(4);
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    for (const float seconds : {-1.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(), kInfinity, -kInfinity}) {
        animator->Update(seconds);
        EXPECT_EQ(animator->GetCurrentStateTime(0), 0.25f) << "seconds " << seconds;
    }
    ExpectPose(0.25f);
    animator->SetSpeed(2.0f);
    animator->Update(0.125f);
    EXPECT_EQ(animator->GetCurrentStateTime(0), 0.5f);
    ExpectPose(0.5f);
    animator->Update(std::numeric_limits<float>::max());
    EXPECT_EQ(animator->GetCurrentStateTime(0), kInfinity);
    ExpectPose(1.0f);

    animator->SetRuntimeAnimatorController(nullptr);
    animator->Update(0.5f);
    Frame();
    EXPECT_EQ(animator->GetCurrentStateIndex(0), -1);
    ExpectPose(1.0f);
}

// The damage number's clip is a single run of its value's writes, from the
// clip's first curve to its last: an animator playing it shows, frame by
// frame and when played again from the start, what the clip's pose applied
// to a twin shows, and passes over a value marked for deletion.
TEST_F(AnimatorTest, AnAnimatorPlayingARunThatIsTheWholeClipShowsWhatItsPoseAppliedShows) {
    auto clip = std::make_shared<AnimationClip>("Rise", 0.8f, false);
    clip->AddCurve("Value", AnimatedProperty::AnchoredPositionY, {{0.0f, 0.0f}, {0.5f, 60.0f}})
        .AddCurve("Value", AnimatedProperty::LocalScaleX, {{0.0f, 1.4f}, {0.1f, 1.0f}})
        .AddCurve("Value", AnimatedProperty::LocalScaleY, {{0.0f, 1.3f}, {0.1f, 0.9f}})
        .AddCurve("Value", AnimatedProperty::ColorA, {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.8f, 0.0f}});
    const auto makePopup = [](const char* name) {
        const auto popup = Engine::GameObject::Create<Engine::RectTransform>(name);
        const auto value = Engine::GameObject::Create<Engine::RectTransform>("Value", popup->transform());
        value->AddComponent<Engine::Image>();
        return std::pair{popup, value};
    };
    const auto [popup, value] = makePopup("Popup");
    const auto [twin, twinValue] = makePopup("Twin");
    const auto shown = popup->AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Rise", clip);
    shown->SetRuntimeAnimatorController(controller);
    const auto expectAsTwin = [&](const char* when) {
        Engine::AnimationPose pose;
        clip->Sample(*twin, shown->GetCurrentStateTime(0), pose);
        AnimationClip::Apply(pose);
        EXPECT_TRUE(Shown(value) == Shown(twinValue)) << when << " at " << shown->GetCurrentStateTime(0);
    };
    for (int played = 0; played < 2; ++played) {
        shown->Play("Rise", 0, 0.0f);
        shown->Update(0.0f);
        expectAsTwin("played");
        for (int frame = 0; frame < 16; ++frame) {
            Frame();
            expectAsTwin("played on");
        }
    }
    EXPECT_EQ(value->transform()->localScale().y, 0.9f);
    EXPECT_EQ(value->GetComponent<Engine::Image>()->color().a, 0.0f);

    shown->Play("Rise", 0, 0.0f);
    shown->Update(0.0f);
    const Shown before(value);
    Engine::Object::Destroy(value);
    shown->Update(kFrame);
    EXPECT_TRUE(Shown(value) == before) << "marked for deletion";
    Frames(2);
    EXPECT_FALSE(value);
    EXPECT_EQ(shown->GetCurrentStateTime(0), 3 * kFrame);
}

// An animator playing the damage number's run on a value that lacks some of
// what the run writes (no value at all, a plain transform, no graphic) writes
// what there is, frame by frame as the clip's pose applied to a twin does,
// also after the value is made again with the rectangle and graphic it
// lacked, or without them.
TEST_F(AnimatorTest, AnAnimatorPlayingARunOnAValueLackingSomeOfItsTargetsWritesWhatThereIs) {
    auto clip = std::make_shared<AnimationClip>("Rise", 0.8f, false);
    clip->AddCurve("Value", AnimatedProperty::AnchoredPositionY, {{0.0f, 0.0f}, {0.5f, 60.0f}})
        .AddCurve("Value", AnimatedProperty::LocalScaleX, {{0.0f, 1.4f}, {0.1f, 1.0f}})
        .AddCurve("Value", AnimatedProperty::LocalScaleY, {{0.0f, 1.3f}, {0.1f, 0.9f}})
        .AddCurve("Value", AnimatedProperty::ColorA, {{0.0f, 1.0f}, {0.25f, 0.5f}, {0.8f, 0.0f}});
    enum class Value { Missing, Plain, NoGraphic, Whole };
    const auto makeValue = [](const Handle<Engine::GameObject>& popup, Value kind) {
        if (kind == Value::Missing) {
            return Handle<Engine::GameObject>();
        }
        const auto value = kind == Value::Plain
                               ? Engine::GameObject::Create("Value", popup->transform())
                               : Engine::GameObject::Create<Engine::RectTransform>("Value", popup->transform());
        if (kind != Value::NoGraphic) {
            value->AddComponent<Engine::Image>();
        }
        return value;
    };
    const auto popup = Engine::GameObject::Create<Engine::RectTransform>("Popup");
    const auto twin = Engine::GameObject::Create<Engine::RectTransform>("Twin");
    const auto shown = popup->AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Rise", clip);
    shown->SetRuntimeAnimatorController(controller);
    Handle<Engine::GameObject> value, twinValue;
    for (const Value kind : {Value::Whole, Value::NoGraphic, Value::Missing, Value::Plain, Value::Whole,
                             Value::Missing, Value::Whole}) {
        SCOPED_TRACE(static_cast<int>(kind));
        if (value) {
            Engine::Object::DestroyImmediate(value);
            Engine::Object::DestroyImmediate(twinValue);
        }
        value = makeValue(popup, kind);
        twinValue = makeValue(twin, kind);
        shown->Play("Rise", 0, 0.0f);
        shown->Update(0.0f);
        for (int frame = 0; frame < 6; ++frame) {
            Frame(kFrame / 2);
            Engine::AnimationPose pose;
            clip->Sample(*twin, shown->GetCurrentStateTime(0), pose);
            AnimationClip::Apply(pose);
            if (value) {
                EXPECT_TRUE(Shown(value) == Shown(twinValue)) << "at " << shown->GetCurrentStateTime(0);
            }
        }
        if (value) {
            EXPECT_EQ(value->transform()->localScale().y, 0.9f);
        }
    }
    EXPECT_EQ(value->GetComponent<Engine::Image>()->color().a, 0.625f);
}

// Bindings that kept a line of the clip's kept times, sampled once those
// were emptied, at seconds whose bits are those of a free line (a NaN of
// that payload, which holds the clip at its start), show the clip's start:
// when the times were emptied as found often enough to keep, and when they
// were not, so that the keys were read for a while, and that while is over.
TEST_F(AnimatorTest, BindingsWhoseKeptTimeWasEmptiedShowTheTimeSampled) {
    constexpr float kFreeLine = std::bit_cast<float>(0xFFFFFFFFu);
    constexpr int kKeysWhile = 4096; // samples after times not found again
    for (const auto& [reads, samplesAfter] : {std::pair{3, 0}, std::pair{1, kKeysWhile}}) {
        SCOPED_TRACE(reads);
        auto clip = std::make_shared<AnimationClip>("Rise", 0.8f, false);
        clip->AddCurve("Panel", AnimatedProperty::AnchoredPositionY, {{0.0f, 0.0f}, {0.5f, 60.0f}})
            .AddCurve("Panel", AnimatedProperty::LocalScaleX, {{0.0f, 1.4f}, {0.1f, 1.0f}})
            .AddCurve("Panel", AnimatedProperty::LocalScaleY, {{0.0f, 1.4f}, {0.1f, 1.0f}})
            .AddCurve("Panel", AnimatedProperty::ColorA, {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.8f, 0.0f}});
        Tree kept("Kept");
        Tree other("Other");
        Tree applied("Applied");
        Engine::AnimationBindings keptBindings;
        Engine::AnimationBindings otherBindings;
        SampleBothWays(*clip, *kept.root, keptBindings, *applied.root, 0.7f);
        // Other times, each read `reads` times, up to the one that empties
        // the kept ones (half of their 256 places, the kept bindings' own
        // time among them).
        for (int i = 1; i <= 128; ++i) {
            for (int read = 0; read < reads; ++read) {
                SampleBothWays(*clip, *other.root, otherBindings, *applied.root, static_cast<float>(i) * 0.001f);
            }
        }
        for (int i = 0; i < samplesAfter; ++i) {
            clip->SampleAnimation(*kept.root, 0.7f, keptBindings);
        }
        SampleBothWays(*clip, *kept.root, keptBindings, *applied.root, kFreeLine);
        EXPECT_TRUE(Shown(kept.panel) == Shown(applied.panel));
        EXPECT_EQ(kept.panel->transform()->localScale().y, 1.4f);
    }
}

TEST(AnimationCurveTest, AHintedEvaluationAnswersAsASearchInAnyOrderOfTimes) {
    // Two keys at 1 s: the later one holds from 1 s on.
    const Engine::AnimationCurve curve{{0.0f, 0.0f}, {1.0f, 10.0f}, {1.0f, 20.0f}, {2.0f, 0.0f}, {4.0f, 4.0f}};
    struct Case {
        float time;
        float value;
        float step;
    };
    const Case cases[] = {{0.5f, 5.0f, 0.0f}, {0.75f, 7.5f, 0.0f}, {1.0f, 20.0f, 20.0f},  {1.5f, 10.0f, 20.0f},
                          {3.0f, 2.0f, 0.0f}, {0.25f, 2.5f, 0.0f}, {4.0f, 4.0f, 4.0f},    {-1.0f, 0.0f, 0.0f},
                          {2.0f, 0.0f, 0.0f}, {3.5f, 3.0f, 0.0f},  {1.25f, 15.0f, 20.0f}, {9.0f, 4.0f, 4.0f}};
    for (const std::uint32_t start : {0u, 3u, 99u}) {
        std::uint32_t hint = start;
        std::uint32_t stepHint = start;
        for (const Case& c : cases) {
            EXPECT_EQ(curve.Evaluate(c.time, hint), c.value) << c.time << " from hint " << start;
            EXPECT_EQ(curve.EvaluateStep(c.time, stepHint), c.step) << c.time << " from hint " << start;
            EXPECT_EQ(curve.Evaluate(c.time), c.value) << c.time;
        }
    }
}

// A time that is not a number reads the last key, as a step curve does,
// whatever the number of keys and the hint (it used to be searched for among
// the keys and read one past the last).
TEST(AnimationCurveTest, ATimeThatIsNotANumberReadsTheLastKey) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Engine::AnimationCurve curves[] = {
        {{0.5f, 3.0f}},
        {{0.0f, 1.0f}, {0.5f, 3.0f}},
        {{0.0f, 1.0f}, {0.25f, 2.0f}, {0.5f, 3.0f}},
        {{0.0f, 1.0f}, {0.1f, 5.0f}, {0.2f, 2.0f}, {0.5f, 3.0f}},
    };
    for (const Engine::AnimationCurve& curve : curves) {
        for (const std::uint32_t start : {0u, 1u, 2u, 4u}) {
            std::uint32_t hint = start;
            EXPECT_EQ(curve.Evaluate(nan, hint), 3.0f) << curve.keys().size() << " keys from hint " << start;
            EXPECT_EQ(curve.EvaluateStep(nan), 3.0f) << curve.keys().size() << " keys";
        }
        EXPECT_EQ(curve.Evaluate(nan), 3.0f) << curve.keys().size() << " keys";
    }
    EXPECT_EQ(Engine::AnimationCurve().Evaluate(nan), 0.0f);
}

} // namespace
} // namespace AnimTest
