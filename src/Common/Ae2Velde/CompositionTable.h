#pragma once
// The data of a compiled composition: its layers in the composition's layer
// order with their first-frame and end poses, its animated properties as
// curves in layer and property order, and the length of its one cut. One
// static table per composition class; the shared builder (Composition) reads
// it to build the resource, bind the layers and pose them.
//
// Values are composition values: pixels from the top-left corner of the
// 1334 x 750 frame with y downwards, the anchor in pixels of the layer's own
// picture, scale and opacity in percent, rotation in degrees clockwise.

#include "engine/core/Vector.h"

#include <string>
#include <string_view>
#include <vector>

namespace Ae2Velde {

struct Pose {
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    float positionX = 0.0f;
    float positionY = 0.0f;
    float scaleX = 100.0f;
    float scaleY = 100.0f;
    float rotation = 0.0f;
    float opacity = 100.0f;
};

enum class LayerKind { Image, Nested };

struct LayerTable {
    std::string name;
    LayerKind kind = LayerKind::Image;
    // Image layers: the picture it shows and the picture's size in pixels.
    // Nested layers: the class of the nested composition.
    std::string source;
    Engine::Vector2 size{};
    Pose first;
    Pose end;
};

// Properties in the order a layer's curves come in.
enum class Property { Position, Scale, UniformScale, Rotation, Opacity, Visibility };

struct CurveTable {
    int layer = 0;
    Property property = Property::Position;
    // Key frames; for a visibility curve, the first visible frame and the
    // number of visible frames.
    std::vector<int> times;
    // The values (x values of a 2-D vector).
    std::vector<float> x;
    // The y values of a 2-D vector; empty for one-value curves.
    std::vector<float> y;
};

struct CompositionTable {
    std::string className;
    // Frames of the one cut, from frame 0.
    int cutLength = 0;
    std::vector<LayerTable> layers;
    std::vector<CurveTable> curves;

    // The curve's name: its layer's name and the property's suffix.
    std::string CurveName(const CurveTable& curve) const;
    // The number of keys of all curves (a visibility curve has three, two when
    // it starts at frame 0).
    int KeyCount() const;
};

// A layer whose pose does not change: the same first-frame and end pose.
LayerTable ImageLayer(std::string name, std::string picture, Engine::Vector2 size, Pose first, Pose end);
LayerTable ImageLayer(std::string name, std::string picture, Engine::Vector2 size, Pose pose);
LayerTable NestedLayer(std::string name, std::string className, Pose first, Pose end);
LayerTable NestedLayer(std::string name, std::string className, Pose pose);

// A nested composition's pose: anchored at the frame's centre.
Pose Centred(float positionX, float positionY, float scaleX = 100.0f, float scaleY = 100.0f, float rotation = 0.0f,
             float opacity = 100.0f);

CurveTable Position(int layer, std::vector<int> times, std::vector<float> x, std::vector<float> y);
CurveTable Scale(int layer, std::vector<int> times, std::vector<float> x, std::vector<float> y);
CurveTable UniformScale(int layer, std::vector<int> times, std::vector<float> values);
CurveTable Rotation(int layer, std::vector<int> times, std::vector<float> values);
CurveTable Opacity(int layer, std::vector<int> times, std::vector<float> values);
CurveTable Visibility(int layer, int start, int duration);

} // namespace Ae2Velde
