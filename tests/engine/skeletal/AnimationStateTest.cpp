#include "engine/skeletal/AnimationState.h"

#include "engine/skeletal/Skeleton.h"
#include "tests/engine/skeletal/SkeletalFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
