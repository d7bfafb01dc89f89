/*
 * Checks that keyed curves, the store that holds them and the resource that cuts them into named
 * stretches agree on times and values. Curves are built from parallel lists of key times and
 * values and then sampled. The store files them by kind and name and tracks the last key time,
 * which the resource uses to close cuts left open at the end. Times are in composition frames.
 */
#include "src/Common/AfterEffectsToVelde/AfterEffectsCurveSet.h"
#include "src/Common/AfterEffectsToVelde/AfterEffectsCurves.h"
#include "src/Common/AfterEffectsToVelde/AfterEffectsResource.h"

#include "engine/base/Exceptions.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace AfterEffectsToVelde;
using ValueType = AfterEffectsCurveSet::ValueType;

TEST(AfterEffectsCurveTest, FloatCurvesHoldTheirEndsAndInterpolateBetweenKeys) {
    const std::vector<int> times{0, 10};
    const std::vector<float> values{0, 100};
    // The first flag treats the values as percentages, so the key at 100 reads as 1 and the
    // midpoint at frame 5 as 0.5.
    const AfterEffectsCurveFloat curve(times, values, true, false);
    const struct { float t, expected; } cases[] = {{-1, 0}, {0, 0}, {5, 0.5f}, {10, 1}, {25, 1}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(curve.Get(c.t), c.expected) << c.t;
    }
    EXPECT_FLOAT_EQ(curve.GetLooped(25), 0.5f);  // evaluated at 5
    // The remainder of -25 by the span of 10 keeps its sign and gives -5, so the first key's value
    // is held instead of wrapping to 5.
    EXPECT_FLOAT_EQ(curve.GetLooped(-25), 0.0f); // before the first key
}

TEST(AfterEffectsCurveTest, TwoKeysAtOneFrameMakeAJumpThere) {
    const std::vector<int> times{0, 8, 8};
    const std::vector<float> xs{5, 5, 9}, ys{-5, -5, -9};
    // At 7.9 the curve runs from the key at 0 to the first key at 8, both 5, so it stays flat.
    // From 8 on the later of the two equal keys counts, which gives 9 with no blend.
    const AfterEffectsCurveFloat curve(times, xs, false, false);
    EXPECT_FLOAT_EQ(curve.Get(7.9f), 5.0f);
    EXPECT_FLOAT_EQ(curve.Get(8.0f), 9.0f);
    const AfterEffectsCurveVector2 vector(times, xs, ys, false, false);
    EXPECT_EQ(vector.Get(7.9f), (Engine::Vector2{5.0f, -5.0f}));
    EXPECT_EQ(vector.Get(8.0f), (Engine::Vector2{9.0f, -9.0f}));
}

TEST(AfterEffectsCurveTest, VisibilityCurvesAreTrueOverTheirSpan) {
    AfterEffectsCurveSet set;
    set.AddBool("from0", 0, 90);
    // The arguments are a start and a length, so this curve is true from 3 up to but not including
    // 78.
    set.AddBool("from3", 3, 75);
    const int from0 = set.FindIndex(ValueType::Bool, "from0");
    const int from3 = set.FindIndex(ValueType::Bool, "from3");
    // At -1 the first curve is already true because its first key, which is true, is held
    // backwards. The second starts later than 0 and needs an extra key to be false before 3, hence
    // three keys against two.
    const struct {
        float t;
        bool from0, from3;
    } cases[] = {{-1, true, false},   {0, true, false},  {2.9f, true, false},  {3, true, true},
                 {77.9f, true, true}, {78, true, false}, {89.9f, true, false}, {90, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(set.GetBool(from0, c.t), c.from0) << c.t;
        EXPECT_EQ(set.GetBool(from3, c.t), c.from3) << c.t;
    }
    EXPECT_EQ(set.GetBoolCurve(from0).times().size(), 2u);
    EXPECT_EQ(set.GetBoolCurve(from3).times().size(), 3u);
    EXPECT_EQ(set.lastKeyTime(), 90);
}

TEST(AfterEffectsCurveTest, TheStoreFindsCurvesByKindAndName) {
    AfterEffectsCurveSet set;
    const std::vector<int> times{0, 40};
    const std::vector<float> xs{0, 1}, ys{2, 3};
    set.AddVector2("layer_scale", times, xs, ys, true);
    set.AddFloat("layer_opacity", times, xs, true);
    EXPECT_EQ(set.FindIndex(ValueType::Float, "layer_scale"), AfterEffectsCurveSet::INVALID_INDEX);
    // Indices count within one kind, so the first vector curve and the first float curve both have
    // index 0. An index means nothing without its kind.
    EXPECT_EQ(set.FindIndex(ValueType::Vector2, "layer_scale"), 0);
    EXPECT_EQ(set.FindIndex(ValueType::Float, "layer_opacity"), 0);
    EXPECT_EQ(set.FindIndex(ValueType::Bool, "missing"), AfterEffectsCurveSet::INVALID_INDEX);
    Engine::Vector2 v;
    set.GetVector2(v, 0, 40);
    EXPECT_EQ(v, (Engine::Vector2{0.01f, 0.03f}));
    EXPECT_EQ(set.lastKeyTime(), 40);
    // Names are unique across kinds even though lookups are by kind: a bool may not reuse the name
    // of a vector curve.
    EXPECT_THROW(set.AddBool("layer_scale", 0, 1), Engine::DuplicateKeyException);
    EXPECT_THROW(set.GetFloat(1, 0), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(set.GetBool(0, 0), Engine::ArgumentOutOfRangeException);
}

TEST(AfterEffectsResourceTest, CutsTakeTheirMarkersAndKeepTheFirstOfAName) {
    TestSupport::LogCapture log;
    AfterEffectsResource resource(29.970001f);
    const std::vector<int> times{0, 60};
    const std::vector<float> values{0, 100};
    // The opacity ends at 60 and the visibility at 10 + 70 = 80, so 80 is the last key time that
    // open cuts run to.
    resource.AddOpacity("a_opacity", times, values).AddVisibility("a_visibility", 10, 70);
    resource.AddCut("intro", "loop", 0, 20, 0, AfterEffectsResource::Default, AfterEffectsResource::Infinity, false);
    resource.AddCut("loop", 20, AfterEffectsResource::Infinity, 3, 30, AfterEffectsResource::Infinity, false);
    resource.AddCut("intro", 5, 5, 0, 5, 5, true);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "AddCut : intro is already exists."));

    const AfterEffectsResource::Cut* intro = resource.FindCut("intro");
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->start, 0.0f);
    EXPECT_EQ(intro->duration, 20.0f);
    EXPECT_EQ(intro->loopStart, 0.0f);
    // An infinite loop length stops at the end of the cut, 20, and not at the last key time.
    EXPECT_EQ(intro->loopDuration, 20.0f);
    EXPECT_EQ(intro->nextCutName, std::optional<std::string>("loop"));
    const AfterEffectsResource::Cut* loop = resource.FindCut("loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->duration, 60.0f); // to the last key time, 80
    EXPECT_EQ(loop->loopStart, 30.0f);
    // The cut ends at 80 and its loop starts at 30, which leaves 50.
    EXPECT_EQ(loop->loopDuration, 50.0f);
    // With no cut accepted as an explicit default, the first one added serves. The rejected
    // duplicate changed neither the stored cut nor this choice.
    EXPECT_EQ(&resource.defaultCut(), intro);

    EXPECT_EQ(resource.FindCut("outro"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "FindCut : outro is not found."));
}

TEST(AfterEffectsResourceTest, AResourceWithoutCutsPlaysFromZeroToItsLastKey) {
    AfterEffectsResource resource(30.0f);
    resource.AddVisibility("a_visibility", 4, 40);
    const AfterEffectsResource::Cut& cut = resource.defaultCut();
    EXPECT_EQ(cut.name, "");
    EXPECT_EQ(cut.start, 0.0f);
    EXPECT_EQ(cut.duration, 44.0f);
    EXPECT_EQ(cut.loopCount, 0);
    EXPECT_FALSE(cut.nextCutName.has_value());
    EXPECT_EQ(&resource.defaultCut(), &cut);
}

} // namespace
