#include "src/Common/Ae2Velde/Connect.h"

namespace Ae2Velde {

// The key frames, the position keys and the scale keys are the
// composition's own. Chosen for this game: the icon's 64 x 64 picture,
// anchored at its bottom centre so that it squashes on the ground.
const CompositionTable& Connect::Table() {
    static const CompositionTable table{
        "Connect",
        30,
        {
            ImageLayer("progress_gauge_icon_01", "progress_gauge_icon_01", {64, 64},
                       {32, 64, 1129, 695, 100, 100, 0, 100}),
        },
        {
            Position(0, {0, 5, 10, 14}, {1129, 1129, 1129, 1129}, {695, 646, 708, 695}),
            Scale(0, {0, 5, 10, 14}, {100, 100, 100, 100}, {100, 161, 52, 100}),
        },
    };
    return table;
}

} // namespace Ae2Velde
