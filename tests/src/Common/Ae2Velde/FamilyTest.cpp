/*
 * Checks the composition tables as plain data, and the resources built from them, without a clock
 * or a canvas. The first test holds each table to a fixed list of cut lengths, curve counts and
 * key counts, the second walks the curves for order, shape and agreement with their layers' poses,
 * and the third samples one built resource at chosen frames. Tables come from CompositionTemplates
 * or from a class's own Table(), and Composition::BuildResource turns one into the typed curves
 * that the index lookups read.
 */
#include "src/Common/Ae2Velde/Composition.h"
#include "src/Common/Ae2Velde/CompositionTemplates.h"
#include "src/Common/Ae2Velde/QuarnBattleEndLose.h"

#include "src/Common/AfterEffectsToVelde/AfterEffectsResource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

using Ae2Velde::CompositionTable;
using Ae2Velde::CurveTable;
using Ae2Velde::LayerKind;
using Ae2Velde::Property;

// Throws instead of returning null, so a name without a table stops the test with that name in the
// message and callers can use the reference unchecked.
const CompositionTable& Find(const std::string& className) {
    for (const CompositionTable* table : Ae2Velde::CompositionTemplates::Tables()) {
        if (table->className == className) {
            return *table;
        }
    }
    throw std::runtime_error("no composition " + className);
}

TEST(CompositionFamilyTest, EveryCompositionHasItsCutLengthCurvesAndKeys) {
    const struct {
        const char* name;
        int frames, curves, keys;
    } family[] = {
        {"Connect", 30, 2, 8},
        {"LoadingImgComp", 90, 2, 4},
        {"LoadingSquare", 90, 20, 52},
        {"LoadingTextDot", 51, 5, 18},
        {"QuarnBattleEffect1", 301, 5, 19},
        {"QuarnBattleEffectLine", 78, 4, 14},
        {"QuarnBattleEffectSlash", 16, 5, 12},
        {"QuarnBattleEnd", 66, 3, 7},
        {"QuarnBattleEndLose", 78, 10, 29},
        {"QuarnBattleEndWin", 93, 21, 57},
        {"WinFix", 93, 22, 57},
        {"QuarnBattleStartFix", 78, 3, 9},
        {"QuarnBattleTextEnd", 301, 6, 21},
        {"QuarnBattleTextStart", 301, 6, 21},
        {"TitleChara", 32, 9, 32},
        {"TitleFix", 32, 2, 4},
        {"TitleLogo", 32, 2, 7},
    };
    // The loop below visits only the listed names, so a table registered without a row here would
    // go unnoticed but for this size check.
    EXPECT_EQ(Ae2Velde::CompositionTemplates::Tables().size(), std::size(family));
    for (const auto& member : family) {
        const CompositionTable& table = Find(member.name);
        EXPECT_EQ(table.cutLength, member.frames) << member.name;
        EXPECT_EQ(static_cast<int>(table.curves.size()), member.curves) << member.name;
        EXPECT_EQ(table.KeyCount(), member.keys) << member.name;
        const auto resource = Ae2Velde::Composition::BuildResource(table);
        // The resource counts its curves by value type. The three counts have to add up to the
        // table's number, so a curve lost or doubled while building shows here.
        EXPECT_EQ(resource->boolCurveCount() + resource->floatCurveCount() + resource->vector2CurveCount(),
                  member.curves)
            << member.name;
        const auto& cut = resource->defaultCut();
        EXPECT_EQ(cut.duration, static_cast<float>(member.frames)) << member.name;
        EXPECT_EQ(cut.loopCount, 0);
        EXPECT_FALSE(cut.nextCutName.has_value());
        // Durations are in frames and become seconds through the rate: 30 frames last 30 /
        // 29.970001, about 1.001 s.
        EXPECT_NEAR(cut.duration / resource->frameRate(), member.frames / 29.970001, 1e-4) << member.name;
    }
}

// The tables' curves come in layer and property order, fit their layers'
// kinds, and agree with the layers' first-frame and end poses.
TEST(CompositionFamilyTest, CurvesFollowLayerOrderAndAgreeWithThePoses) {
    for (const CompositionTable* table : Ae2Velde::CompositionTemplates::Tables()) {
        SCOPED_TRACE(table->className);
        std::set<std::string> names;
        int lastLayer = -1;
        int lastProperty = -1;
        for (const CurveTable& curve : table->curves) {
            EXPECT_TRUE(names.insert(table->CurveName(curve)).second) << table->CurveName(curve);
            // A uniform scale takes the same place in the order as a two-axis scale. Because the
            // comparison below is strict, a layer that had both would fail.
            const int property = curve.property == Property::UniformScale ? static_cast<int>(Property::Scale)
                                                                          : static_cast<int>(curve.property);
            // Layer and property are compared as a pair: the property has to rise only within one
            // layer and may start low again on the next.
            EXPECT_TRUE(curve.layer > lastLayer || (curve.layer == lastLayer && property > lastProperty))
                << table->CurveName(curve);
            lastLayer = curve.layer;
            lastProperty = property;
            const auto& layer = table->layers.at(static_cast<std::size_t>(curve.layer));
            if (layer.kind == LayerKind::Nested) {
                EXPECT_TRUE(curve.property == Property::Scale || curve.property == Property::Visibility)
                    << table->CurveName(curve);
            }
            if (curve.property == Property::Visibility) {
                // A visibility curve holds a start and a length instead of key times, so their sum
                // is the frame where it ends. It has no pose value to compare, hence the early
                // continue.
                EXPECT_LE(curve.times[0] + curve.times[1], table->cutLength) << table->CurveName(curve);
                continue;
            }
            EXPECT_EQ(curve.times.size(), curve.x.size());
            const bool vector = curve.property == Property::Position || curve.property == Property::Scale;
            // Only the two-axis properties carry y values. A uniform scale keeps its single value
            // in x and leaves y empty.
            EXPECT_EQ(curve.y.size(), vector ? curve.times.size() : 0u);
            for (std::size_t i = 1; i < curve.times.size(); ++i) {
                // Equal neighbouring times are allowed; only a step backwards fails.
                EXPECT_LE(curve.times[i - 1], curve.times[i]);
            }
            // Before the first key the first value holds, after the last the last.
            const auto check = [&](const Ae2Velde::Pose& pose, std::size_t key, const char* which) {
                const float x = curve.x[key];
                switch (curve.property) {
                case Property::Position:
                    EXPECT_FLOAT_EQ(pose.positionX, x) << table->CurveName(curve) << " " << which;
                    EXPECT_FLOAT_EQ(pose.positionY, curve.y[key]) << table->CurveName(curve) << " " << which;
                    break;
                case Property::Scale:
                    EXPECT_FLOAT_EQ(pose.scaleX, x) << table->CurveName(curve) << " " << which;
                    EXPECT_FLOAT_EQ(pose.scaleY, curve.y[key]) << table->CurveName(curve) << " " << which;
                    break;
                case Property::UniformScale:
                    // The one stored value has to appear on both axes of the pose.
                    EXPECT_FLOAT_EQ(pose.scaleX, x) << table->CurveName(curve) << " " << which;
                    EXPECT_FLOAT_EQ(pose.scaleY, x) << table->CurveName(curve) << " " << which;
                    break;
                case Property::Rotation:
                    EXPECT_FLOAT_EQ(pose.rotation, x) << table->CurveName(curve) << " " << which;
                    break;
                case Property::Opacity:
                    EXPECT_FLOAT_EQ(pose.opacity, x) << table->CurveName(curve) << " " << which;
                    break;
                case Property::Visibility:
                    break;
                }
            };
            check(layer.first, 0, "first frame");
            check(layer.end, curve.times.size() - 1, "end");
        }
    }
}

TEST(CompositionFamilyTest, TheDefeatAnimationIsBuiltAsItsTableSays) {
    const auto resource = Ae2Velde::Composition::BuildResource(Ae2Velde::QuarnBattleEndLose::Table());
    using ValueType = AfterEffectsToVelde::AfterEffectsCurveSet::ValueType;
    // The suffix does not tell the type: this scale is a Vector2 curve, while the scale of
    // battle_parts_text_8 below is looked up as a Float.
    const int scale = resource->FindIndex(ValueType::Vector2, "battle_parts_text_7_scale");
    ASSERT_NE(scale, AfterEffectsToVelde::AfterEffectsCurveSet::INVALID_INDEX);
    Engine::Vector2 v;
    resource->GetVector2(v, scale, 14);
    EXPECT_FLOAT_EQ(v.x, 0.75f);
    const int rotation = resource->FindIndex(ValueType::Float, "battle_parts_text_8_rotation");
    // The resource keeps the angle as the table has it, 365. The playback test finds -365 on the
    // rectangle, so the sign turns when the value is written to the layer.
    EXPECT_FLOAT_EQ(resource->GetFloat(rotation, 16), 365.0f);
    // Halfway between the keys at frames 8 and 16: 0.42 + 0.58 * 4 / 8 = 0.71.
    EXPECT_FLOAT_EQ(resource->GetFloat(resource->FindIndex(ValueType::Float, "battle_parts_text_8_scale"), 12), 0.71f);
    const int visibility = resource->FindIndex(ValueType::Bool, "battle_parts_text_7_visibility");
    // The start frame is inclusive: 7.9 is still hidden and 8 is shown.
    EXPECT_FALSE(resource->GetBool(visibility, 7.9f));
    EXPECT_TRUE(resource->GetBool(visibility, 8));
    EXPECT_TRUE(resource->GetBool(visibility, 77.9f));
    EXPECT_EQ(resource->FindIndex(ValueType::Vector2, "quarn_battle_effect_line_scale"), 3);
    EXPECT_EQ(resource->lastKeyTime(), 78);
}

} // namespace
