#include "src/Common/Ae2Velde/TitleLogo.h"

namespace Ae2Velde {

// The scale keys and the visibility are the composition's own. Chosen for
// this game: the logo's place (667, 240) and its 700 x 220 picture, anchored
// at its centre.
const CompositionTable& TitleLogo::Table() {
    static const CompositionTable table{
        "TitleLogo",
        32,
        {
            ImageLayer("title_logo", "title_logo", {700, 220}, {350, 110, 667, 240, 0, 100, 0, 100},
                       {350, 110, 667, 240, 100, 100, 0, 100}),
        },
        {
            Scale(0, {23, 25, 27, 29}, {0, 4.22f, 61.11f, 100}, {100, 180, 37.5f, 100}),
            Visibility(0, 23, 9),
        },
    };
    return table;
}

} // namespace Ae2Velde
