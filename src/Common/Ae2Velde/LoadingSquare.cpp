#include "src/Common/Ae2Velde/LoadingSquare.h"

namespace Ae2Velde {

// The composition fixes the layers, which curves each has and how many keys,
// the square of corners (489..507, 601..620) the squares step around, and
// that each switch of opacity takes one frame between frames 18 and 67.
// Chosen for this game: the frames of the steps and switches and the corner
// each square starts from. Eight squares step to the next corner clockwise,
// one every six frames from frame 18, each switching on as it leaves (the
// seventh switches off again after its step, the eighth stays lit until
// frame 64); four squares stand at the corners and switch off (or, the last,
// on) one after the other. Pictures: 16 x 16, light for the loading_img_1
// layers and dark for the loading_img_2 layers.
namespace {

constexpr Engine::Vector2 kSize{16, 16};

Pose At(float x, float y, float opacity) { return Pose{8, 8, x, y, 100, 100, 0, opacity}; }

} // namespace

const CompositionTable& LoadingSquare::Table() {
    static const CompositionTable table{
        "LoadingSquare",
        90,
        {
            ImageLayer("loading_img_1", "loading_img_1", kSize, At(489, 601, 0), At(507, 601, 100)),
            ImageLayer("loading_img_2", "loading_img_2", kSize, At(507, 601, 0), At(507, 620, 100)),
            ImageLayer("loading_img_2_2", "loading_img_2", kSize, At(507, 620, 0), At(489, 620, 100)),
            ImageLayer("loading_img_2_3", "loading_img_2", kSize, At(489, 620, 0), At(507, 601, 100)),
            ImageLayer("loading_img_1_2", "loading_img_1", kSize, At(489, 601, 0), At(507, 601, 100)),
            ImageLayer("loading_img_2_4", "loading_img_2", kSize, At(507, 601, 0), At(507, 620, 100)),
            ImageLayer("loading_img_1_3", "loading_img_1", kSize, At(507, 620, 0), At(489, 620, 0)),
            ImageLayer("loading_img_1_4", "loading_img_1", kSize, At(489, 620, 100), At(489, 601, 0)),
            ImageLayer("loading_img_1_5", "loading_img_1", kSize, At(489, 601, 100), At(489, 601, 0)),
            ImageLayer("loading_img_2_5", "loading_img_2", kSize, At(507, 601, 100), At(507, 601, 0)),
            ImageLayer("loading_img_2_6", "loading_img_2", kSize, At(507, 620, 100), At(507, 620, 0)),
            ImageLayer("loading_img_2_7", "loading_img_2", kSize, At(489, 620, 0), At(489, 620, 100)),
        },
        {
            Position(0, {18, 25}, {489, 507}, {601, 601}),
            Opacity(0, {18, 19, 25}, {0, 100, 100}),
            Position(1, {24, 32}, {507, 507}, {601, 620}),
            Opacity(1, {24, 25, 32}, {0, 100, 100}),
            Position(2, {30, 37}, {507, 489}, {620, 620}),
            Opacity(2, {30, 31, 37}, {0, 100, 100}),
            Position(3, {36, 43, 51}, {489, 489, 507}, {620, 601, 601}),
            Opacity(3, {36, 37, 43}, {0, 100, 100}),
            Position(4, {42, 49}, {489, 507}, {601, 601}),
            Opacity(4, {42, 43, 49}, {0, 100, 100}),
            Position(5, {48, 56}, {507, 507}, {601, 620}),
            Opacity(5, {48, 49, 56}, {0, 100, 100}),
            Position(6, {54, 61}, {507, 489}, {620, 620}),
            Opacity(6, {54, 55, 61, 62, 67}, {0, 100, 100, 0, 0}),
            Position(7, {60, 68}, {489, 489}, {620, 601}),
            Opacity(7, {64, 65}, {100, 0}),
            Opacity(8, {20, 21, 45}, {100, 0, 0}),
            Opacity(9, {30, 31, 50}, {100, 0, 0}),
            Opacity(10, {40, 41}, {100, 0}),
            Opacity(11, {50, 51}, {0, 100}),
        },
    };
    return table;
}

} // namespace Ae2Velde
