#include "src/Common/Ae2Velde/QuarnBattleEnd.h"

namespace Ae2Velde {

// The visibilities and the slash's scale are the composition's own; the
// other layers stand at the centre, unscaled (chosen for this game).
const CompositionTable& QuarnBattleEnd::Table() {
    static const CompositionTable table{
        "QuarnBattleEnd",
        66,
        {
            NestedLayer("quarn_battle_text_end", "QuarnBattleTextEnd", Centred(667, 375)),
            NestedLayer("quarn_battle_effect_slash", "QuarnBattleEffectSlash", Centred(667, 375, 131, 131)),
            NestedLayer("quarn_battle_effect_1", "QuarnBattleEffect1", Centred(667, 375)),
        },
        {
            Visibility(0, 6, 60),
            Visibility(1, 0, 66),
            Visibility(2, 0, 66),
        },
    };
    return table;
}

} // namespace Ae2Velde
