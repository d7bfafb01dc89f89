#include "src/Common/Ae2Velde/LoadingImgComp.h"

namespace Ae2Velde {

// The visibilities and the text's position are the composition's own.
// Chosen for this game: the text's 260 x 40 picture, anchored at its centre.
const CompositionTable& LoadingImgComp::Table() {
    static const CompositionTable table{
        "LoadingImgComp",
        90,
        {
            NestedLayer("loading_square", "LoadingSquare", Centred(667, 375)),
            NestedLayer("loading_text_dot", "LoadingTextDot", Centred(667, 375)),
            ImageLayer("loading_text_2", "loading_text", {260, 40}, {130, 20, 672, 592, 100, 100, 0, 100}),
        },
        {
            Visibility(0, 0, 90),
            Visibility(1, 0, 90),
        },
    };
    return table;
}

} // namespace Ae2Velde
