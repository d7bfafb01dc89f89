#include "engine/skeletal/AnimationState.h"

#include "engine/skeletal/Skeleton.h"
#include "tests/engine/skeletal/SkeletalFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

std::shared_ptr<const SkeletonData> Arm() {
    std::string error;
    auto data = SkeletonData::Parse(SkeletalTest::kArm, "arm", error);
    EXPECT_TRUE(data) << error;
    return data;
}

TEST(AnimationStateTest, PosesTheArmAtKeyTimes) {
    // The lower bone's origin and the tip (10 units along it), in the
    // skeleton's space: the upper bone turns linearly, the lower bone slides
    // out linearly and turns by a stepped key at 0.5 s.
    struct Row {
        float time;
        float lowerX, lowerY, tipX, tipY;
    };
    const Row rows[] = {
        {0.0f, 10.0f, 0.0f, 20.0f, 0.0f},
        {0.25f, 11.548494f, 4.783543f, 20.787289f, 8.610377f},
        {0.4999f, 10.607560f, 10.604229f, 17.679739f, 17.674186f}, // still before the stepped key
        {0.5f, 10.606602f, 10.606602f, 3.535534f, 17.677670f},
        {0.75f, 6.696960f, 16.167892f, -2.541835f, 19.994726f},
        {1.0f, 0.0f, 20.0f, -10.0f, 20.0f},
        {3.0f, 0.0f, 20.0f, -10.0f, 20.0f}, // a play holds its last pose
    };
    const auto data = Arm();
    for (const Row& row : rows) {
        Skeleton skeleton(data);
        AnimationState state(data);
        ASSERT_TRUE(state.SetAnimation(0, "Swing", false));
        state.Update(row.time);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        const Affine2& lower = skeleton.world()[2];
        const Affine2& tip = skeleton.world()[3];
        EXPECT_NEAR(lower.tx, row.lowerX, 2e-3f) << "t = " << row.time;
        EXPECT_NEAR(lower.ty, row.lowerY, 2e-3f) << "t = " << row.time;
        EXPECT_NEAR(tip.tx, row.tipX, 2e-3f) << "t = " << row.time;
        EXPECT_NEAR(tip.ty, row.tipY, 2e-3f) << "t = " << row.time;
    }
}

TEST(AnimationStateTest, LoopingTimeWrapsAndSlotKeysSwitchAttachments) {
    const auto data = Arm();
    Skeleton skeleton(data);
    AnimationState state(data);
    auto swing = state.SetAnimation(0, "Swing", true);
    state.Update(1.25f);
    EXPECT_FLOAT_EQ(swing->AnimationTime(), 0.25f);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    EXPECT_NEAR(skeleton.world()[2].tx, 11.548494f, 2e-3f);

    // Attachment keys, on a higher track over the swing: none before the
    // first key (the set-up attachment stays), then "fist", then hidden.
    auto grab = state.SetAnimation(1, "Grab", false);
    const struct {
        float step;
        const char* attachment;
    } steps[] = {{0.1f, "hand"}, {0.2f, "fist"}, {0.2f, ""}};
    for (const auto& step : steps) {
        state.Update(step.step);
        state.Apply(skeleton);
        EXPECT_EQ(skeleton.SlotAttachmentName(1), step.attachment) << grab->TrackTime();
    }
    EXPECT_EQ(skeleton.SlotAttachment(1), nullptr);
    skeleton.SetSlotsToSetupPose();
    ASSERT_NE(skeleton.SlotAttachment(1), nullptr);
    EXPECT_EQ(skeleton.SlotAttachment(1)->sprite, "hand");

    state.ClearTrack(0);
    EXPECT_FALSE(state.GetCurrent(0));
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    EXPECT_FLOAT_EQ(skeleton.world()[2].tx, 10.0f); // back to the set-up pose
}

TEST(AnimationStateTest, CompletesOncePerLoopAndOnceAtThePlaysEnd) {
    const auto data = Arm();
    AnimationState state(data);
    int loops = 0;
    auto looping = state.SetAnimation(0, "Swing", true);
    auto loopsSeen = looping->Complete().Subscribe([&loops] { ++loops; });
    int plays = 0;
    auto once = state.SetAnimation(1, "Grab", false);
    auto playsSeen = once->Complete().Subscribe([&plays] { ++plays; });
    const struct {
        float step;
        int loops;
        int plays;
    } steps[] = {{0.25f, 0, 0}, {0.25f, 0, 1}, {0.5f, 1, 1}, {0.5f, 1, 1}, {0.5f, 2, 1}, {2.0f, 4, 1}};
    for (const auto& step : steps) {
        state.Update(step.step);
        EXPECT_EQ(loops, step.loops) << looping->TrackTime();
        EXPECT_EQ(plays, step.plays) << once->TrackTime();
    }
}

TEST(AnimationStateTest, LoopsCountedFrameByFrameMatchTheTimePlayed) {
    // Frames of 1/60 s never add up to whole loops exactly: the completions
    // told are those the track time has passed, counted in double.
    const auto data = Arm();
    AnimationState state(data);
    auto swing = state.SetAnimation(0, "Swing", true);
    auto grab = state.SetAnimation(1, "Grab", true);
    grab->SetTimeScale(1.3f);
    int swings = 0;
    int grabs = 0;
    auto swingsSeen = swing->Complete().Subscribe([&swings] { ++swings; });
    auto grabsSeen = grab->Complete().Subscribe([&grabs] { ++grabs; });
    for (int frame = 1; frame <= 3600; ++frame) {
        state.Update(1.0f / 60.0f);
        ASSERT_EQ(swings, static_cast<int>(std::floor(static_cast<double>(swing->TrackTime()) / 1.0))) << frame;
        ASSERT_EQ(grabs, static_cast<int>(std::floor(static_cast<double>(grab->TrackTime()) / 0.5))) << frame;
    }
    EXPECT_GE(swings, 59);
}

TEST(AnimationStateTest, UnknownNamesAndTracksGiveNoEntryAndAnError) {
    const auto data = Arm();
    AnimationState state(data);
    auto swing = state.SetAnimation(0, "Swing", true);
    for (const auto& [track, name] : {std::pair{0, "Run"}, std::pair{-1, "Swing"}, std::pair{16, "Swing"}}) {
        TestSupport::LogCapture log;
        EXPECT_FALSE(state.SetAnimation(track, name, true));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].type, LogType::Error);
    }
    EXPECT_EQ(state.GetCurrent(0), swing); // the track plays on
}

TEST(AnimationStateTest, KeptKeysPoseAsAFreshSearchDoes) {
    // Small steps, a wrap, a jump over several keys, a new play from the
    // start: each pose matches the animation applied alone at that time.
    const auto data = Arm();
    Skeleton skeleton(data);
    AnimationState state(data);
    auto swing = state.SetAnimation(0, "Swing", true);
    const float steps[] = {0.1f, 0.3f, 0.2f, 0.3f, 0.15f, 2.75f, 0.0f, 0.6f, 0.45f};
    for (int round = 0; round < 2; ++round) {
        for (const float step : steps) {
            state.Update(step);
            state.Apply(skeleton);
            skeleton.UpdateWorldTransform();
            Skeleton fresh(data);
            ApplyAnimation(swing->Animation(), swing->AnimationTime(), fresh);
            fresh.UpdateWorldTransform();
            for (std::size_t bone = 0; bone < data->bones().size(); ++bone) {
                EXPECT_EQ(skeleton.world()[bone].tx, fresh.world()[bone].tx) << swing->TrackTime();
                EXPECT_EQ(skeleton.world()[bone].ty, fresh.world()[bone].ty) << swing->TrackTime();
                EXPECT_EQ(skeleton.world()[bone].a, fresh.world()[bone].a) << swing->TrackTime();
            }
        }
        swing = state.SetAnimation(0, "Swing", false);
    }
}

TEST(AnimationStateTest, ApplyRepeatsNothingUntilThePoseOrTheSkeletonChanges) {
    const auto data = Arm();
    Skeleton skeleton(data);
    AnimationState state(data);
    auto swing = state.SetAnimation(0, "Swing", false);
    state.Update(0.5f);
    EXPECT_TRUE(state.Apply(skeleton));
    EXPECT_FALSE(state.Apply(skeleton));
    skeleton.UpdateWorldTransform();
    const float tipX = skeleton.world()[3].tx;

    // Every change made outside the state is posed over again.
    struct Change {
        const char* what;
        void (*change)(Skeleton&);
    };
    const Change changes[] = {
        {"a bone written", [](Skeleton& s) { s.bones()[2].x = 99.0f; }},
        {"bones to set-up", [](Skeleton& s) { s.SetBonesToSetupPose(); }},
        {"slots to set-up", [](Skeleton& s) { s.SetSlotsToSetupPose(); }},
        {"an attachment", [](Skeleton& s) { s.SetSlotAttachmentName(1, "fist"); }},
        {"the skin", [](Skeleton& s) { s.SetSkin("reverse"); }},
    };
    for (const Change& c : changes) {
        c.change(skeleton);
        skeleton.UpdateWorldTransform();
        EXPECT_TRUE(state.Apply(skeleton)) << c.what;
        skeleton.UpdateWorldTransform();
        EXPECT_EQ(skeleton.world()[3].tx, tipX) << c.what;
    }
    Skeleton other(data);
    EXPECT_TRUE(state.Apply(other));
    EXPECT_EQ(other.world()[3].tx, 20.0f) << "the world waits for UpdateWorldTransform";
    other.UpdateWorldTransform();
    EXPECT_EQ(other.world()[3].tx, tipX);
    // Two skeletons made alike, with as many changes each, are told apart.
    Skeleton first(data);
    Skeleton second(data);
    EXPECT_TRUE(state.Apply(first));
    EXPECT_TRUE(state.Apply(second));
    EXPECT_FALSE(state.Apply(second));
    EXPECT_TRUE(state.Apply(first));
    first.UpdateWorldTransform();
    EXPECT_EQ(first.world()[3].tx, tipX);

    // A finished play holds its pose: more time changes nothing, until the
    // bone moves again with a new play.
    state.Update(0.5f);
    EXPECT_TRUE(state.Apply(skeleton));
    state.Update(0.5f);
    EXPECT_FALSE(state.Apply(skeleton));
    state.SetAnimation(0, "Swing", false);
    EXPECT_TRUE(state.Apply(skeleton));
    skeleton.UpdateWorldTransform();
    EXPECT_EQ(skeleton.world()[3].tx, 20.0f);

    // An animation without timelines poses nothing whatever its time; a
    // cleared track goes back to the set-up pose.
    state.SetAnimation(0, "Swing", false);
    state.Update(0.5f);
    state.Apply(skeleton);
    state.SetAnimation(1, "Attack", true);
    EXPECT_TRUE(state.Apply(skeleton));
    state.Update(0.25f);
    state.ClearTrack(0);
    EXPECT_TRUE(state.Apply(skeleton));
    state.Update(0.25f);
    EXPECT_FALSE(state.Apply(skeleton));
    skeleton.UpdateWorldTransform();
    EXPECT_EQ(skeleton.world()[3].tx, 20.0f);
}

TEST(AnimationStateTest, AnEntryThatLeftItsTrackKeepsItsTimeAndSpeedToItself) {
    // However an entry leaves its track, it keeps the time it played and its
    // speed, a speed set on it afterwards reaches no other entry, and the
    // state poses what the track shows now.
    struct Way {
        const char* what;
        void (*leave)(std::unique_ptr<AnimationState>&);
    };
    const Way ways[] = {
        {"replaced", [](std::unique_ptr<AnimationState>& s) { s->SetAnimation(0, "Swing", true); }},
        {"its track cleared", [](std::unique_ptr<AnimationState>& s) { s->ClearTrack(0); }},
        {"every track cleared", [](std::unique_ptr<AnimationState>& s) { s->ClearTracks(); }},
        {"the state gone", [](std::unique_ptr<AnimationState>& s) { s.reset(); }},
    };
    const auto data = Arm();
    for (const Way& way : ways) {
        Skeleton skeleton(data);
        auto state = std::make_unique<AnimationState>(data);
        auto entry = state->SetAnimation(0, "Swing", true);
        entry->SetTimeScale(2.0f);
        state->Update(0.3f);
        state->Apply(skeleton);
        way.leave(state);
        EXPECT_FLOAT_EQ(entry->TrackTime(), 0.6f) << way.what;
        EXPECT_EQ(entry->TimeScale(), 2.0f) << way.what;
        EXPECT_FLOAT_EQ(entry->AnimationTime(), 0.6f) << way.what;
        entry->SetTimeScale(3.0f);
        EXPECT_EQ(entry->TimeScale(), 3.0f) << way.what;
        if (!state) {
            continue;
        }
        EXPECT_TRUE(state->Apply(skeleton)) << way.what;
        state->Update(0.1f);
        EXPECT_FLOAT_EQ(entry->TrackTime(), 0.6f) << way.what;
        if (const auto now = state->GetCurrent(0)) {
            EXPECT_EQ(now->TimeScale(), 1.0f) << way.what;
            EXPECT_FLOAT_EQ(now->TrackTime(), 0.1f) << way.what;
        }
    }
}

TEST(AnimationStateTest, EntriesEndingInOneUpdateAreAllToldWhateverTheHandlersDo) {
    // Both plays end in the same update; the first handler replaces its own
    // track and clears the other, whose entry is told all the same. The new
    // entry did not play in that update.
    const auto data = Arm();
    Skeleton skeleton(data);
    AnimationState state(data);
    auto grab = state.SetAnimation(0, "Grab", false);
    auto attack = state.SetAnimation(1, "Attack", false);
    attack->SetTimeScale(2.0f);
    std::vector<std::string> told;
    auto grabSeen = grab->Complete().Subscribe([&] {
        told.push_back("grab");
        state.SetAnimation(0, "Swing", false);
        state.ClearTrack(1);
    });
    auto attackSeen = attack->Complete().Subscribe([&] { told.push_back("attack"); });
    state.Update(0.25f);
    EXPECT_TRUE(told.empty());
    state.Update(0.25f);
    EXPECT_EQ(told, (std::vector<std::string>{"grab", "attack"}));
    EXPECT_FALSE(state.GetCurrent(1));
    ASSERT_TRUE(state.GetCurrent(0));
    EXPECT_EQ(state.GetCurrent(0)->TrackTime(), 0.0f);
    state.Update(0.5f);
    EXPECT_EQ(told.size(), 2u);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    EXPECT_NEAR(skeleton.world()[3].tx, 3.535534f, 2e-3f);
}

TEST(AnimationStateTest, AnEntryWhoseStreamAHandlerAsksForIsToldInThatUpdate) {
    // A loop ending unheard tells nothing; when both loops end in one
    // update, the first one's handler asks the second for its stream, which
    // hears that update's completion, as one listened to from the start would.
    const auto data = Arm();
    AnimationState state(data);
    auto grab = state.SetAnimation(0, "Grab", true);
    auto attack = state.SetAnimation(1, "Attack", true);
    state.Update(0.5f);
    std::vector<std::string> told;
    Rx::Disposable attackSeen;
    bool asked = false;
    auto grabSeen = grab->Complete().Subscribe([&] {
        told.push_back("grab");
        if (!asked) {
            asked = true;
            attackSeen = attack->Complete().Subscribe([&] { told.push_back("attack"); });
        }
    });
    state.Update(0.25f);
    EXPECT_TRUE(told.empty());
    state.Update(0.25f);
    EXPECT_EQ(told, (std::vector<std::string>{"grab", "attack"}));
    state.Update(0.5f);
    EXPECT_EQ(told, (std::vector<std::string>{"grab", "attack", "grab"}));
}

} // namespace
