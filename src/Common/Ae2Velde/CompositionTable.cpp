/*
 * Turns layer and curve data into the rows that a composition's static table is written in, and
 * answers two questions about a finished table: what a curve is called and how many keys its
 * curves hold. The builders move their strings and vectors into plain aggregates and check
 * nothing. A curve refers to its layer by index, so reordering a table's layers means renumbering
 * its curves.
 */
#include "src/Common/Ae2Velde/CompositionTable.h"

#include <utility>

namespace Ae2Velde {

std::string CompositionTable::CurveName(const CurveTable& curve) const {
    // A negative index becomes a huge unsigned value here, so at() throws for it just as for one
    // past the end.
    const std::string& layer = layers.at(static_cast<std::size_t>(curve.layer)).name;
    switch (curve.property) {
    case Property::Position:
        return layer + "_position";
    case Property::Scale:
    // Both kinds of scale share one suffix, so a layer with both would give two curves the same
    // name.
    case Property::UniformScale:
        return layer + "_scale";
    case Property::Rotation:
        return layer + "_rotation";
    case Property::Opacity:
        return layer + "_opacity";
    case Property::Visibility:
        return layer + "_visibility";
    }
    return layer;
}

int CompositionTable::KeyCount() const {
    int keys = 0;
    for (const CurveTable& curve : curves) {
        if (curve.property == Property::Visibility) {
            // Times holds a start and a duration here, not keys, so its size is not the count.
            // LoadingTextDot gives 4 + 3 + 4 + 3 + 4 = 18.
            keys += curve.times.at(0) == 0 ? 2 : 3;
        } else {
            keys += static_cast<int>(curve.times.size());
        }
    }
    return keys;
}

LayerTable ImageLayer(std::string name, std::string picture, Engine::Vector2 size, Pose first, Pose end) {
    return LayerTable{std::move(name), LayerKind::Image, std::move(picture), size, first, end};
}

LayerTable ImageLayer(std::string name, std::string picture, Engine::Vector2 size, Pose pose) {
    return ImageLayer(std::move(name), std::move(picture), size, pose, pose);
}

LayerTable NestedLayer(std::string name, std::string className, Pose first, Pose end) {
    return LayerTable{std::move(name), LayerKind::Nested, std::move(className), {1334.0f, 750.0f}, first, end};
}

LayerTable NestedLayer(std::string name, std::string className, Pose pose) {
    return NestedLayer(std::move(name), std::move(className), pose, pose);
}

Pose Centred(float positionX, float positionY, float scaleX, float scaleY, float rotation, float opacity) {
    // The anchor is half of 1334 x 750, so an unscaled, unrotated pose at (667, 375) covers the
    // frame exactly.
    return Pose{667.0f, 375.0f, positionX, positionY, scaleX, scaleY, rotation, opacity};
}

CurveTable Position(int layer, std::vector<int> times, std::vector<float> x, std::vector<float> y) {
    return CurveTable{layer, Property::Position, std::move(times), std::move(x), std::move(y)};
}

CurveTable Scale(int layer, std::vector<int> times, std::vector<float> x, std::vector<float> y) {
    return CurveTable{layer, Property::Scale, std::move(times), std::move(x), std::move(y)};
}

CurveTable UniformScale(int layer, std::vector<int> times, std::vector<float> values) {
    return CurveTable{layer, Property::UniformScale, std::move(times), std::move(values), {}};
}

CurveTable Rotation(int layer, std::vector<int> times, std::vector<float> values) {
    return CurveTable{layer, Property::Rotation, std::move(times), std::move(values), {}};
}

CurveTable Opacity(int layer, std::vector<int> times, std::vector<float> values) {
    return CurveTable{layer, Property::Opacity, std::move(times), std::move(values), {}};
}

CurveTable Visibility(int layer, int start, int duration) {
    // The second number is a length, not an end frame: start 6 and duration 60 cover frames 6 to
    // 65.
    return CurveTable{layer, Property::Visibility, {start, duration}, {}, {}};
}

} // namespace Ae2Velde
