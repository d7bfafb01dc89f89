#include "src/Common/Ae2Velde/LoadingTextDot.h"

namespace Ae2Velde {

// The composition fixes the positions, the start frames, the fade of 4
// frames in and out around a hold of 20, and the visibilities. Chosen for
// this game: a 10 x 10 dot picture, and anchors that space the three dots
// 18 pixels apart to the right of their positions.
const CompositionTable& LoadingTextDot::Table() {
    static const CompositionTable table{
        "LoadingTextDot",
        51,
        {
            ImageLayer("loading_text_1", "loading_text_dot", {10, 10}, {-16, 5, 836.5f, 608.375f, 100, 100, 0, 0}),
            ImageLayer("loading_text_1_2", "loading_text_dot", {10, 10}, {-2, 5, 832.375f, 608.375f, 100, 100, 0, 0}),
            ImageLayer("loading_text_1_3", "loading_text_dot", {10, 10}, {12, 5, 828.5f, 608.375f, 100, 100, 0, 0}),
        },
        {
            Opacity(0, {22, 26, 46, 50}, {0, 100, 100, 0}),
            Visibility(0, 22, 29),
            Opacity(1, {11, 15, 35, 39}, {0, 100, 100, 0}),
            Visibility(1, 11, 40),
            Opacity(2, {0, 4, 24, 28}, {0, 100, 100, 0}),
        },
    };
    return table;
}

} // namespace Ae2Velde
