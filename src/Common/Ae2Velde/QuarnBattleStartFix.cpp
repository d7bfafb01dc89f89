#include "src/Common/Ae2Velde/QuarnBattleStartFix.h"

namespace Ae2Velde {

// The visibilities and the line's pose are the composition's own; the text
// and the shards stand at the centre, unscaled (chosen for this game).
const CompositionTable& QuarnBattleStartFix::Table() {
    static const CompositionTable table{
        "QuarnBattleStartFix",
        78,
        {
            NestedLayer("quarn_battle_text_start", "QuarnBattleTextStart", Centred(667, 375)),
            NestedLayer("quarn_battle_effect_1", "QuarnBattleEffect1", Centred(667, 375)),
            NestedLayer("quarn_battle_effect_line", "QuarnBattleEffectLine", Centred(667, 375, 122.76968f, 100, 331)),
        },
        {
            Visibility(0, 18, 60),
            Visibility(1, 9, 69),
            Visibility(2, 1, 77),
        },
    };
    return table;
}

} // namespace Ae2Velde
