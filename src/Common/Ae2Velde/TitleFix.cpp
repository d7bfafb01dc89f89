#include "src/Common/Ae2Velde/TitleFix.h"

namespace Ae2Velde {

// The visibilities are the composition's own; both parts stand at the
// centre, unscaled (chosen for this game).
const CompositionTable& TitleFix::Table() {
    static const CompositionTable table{
        "TitleFix",
        32,
        {
            NestedLayer("title_logo", "TitleLogo", Centred(667, 375)),
            NestedLayer("title_chara", "TitleChara", Centred(667, 375)),
        },
        {
            Visibility(0, 0, 32),
            Visibility(1, 0, 32),
        },
    };
    return table;
}

} // namespace Ae2Velde
