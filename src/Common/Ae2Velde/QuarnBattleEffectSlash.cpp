#include "src/Common/Ae2Velde/QuarnBattleEffectSlash.h"

namespace Ae2Velde {

// The composition fixes the slash's keys, the flash's scale and rotation
// keys and the key frames of the flash's position. Chosen for this game: the
// flash's two positions and the pictures (a 200 x 200 flash, a 400 x 40
// slash, anchored at their centres).
const CompositionTable& QuarnBattleEffectSlash::Table() {
    static const CompositionTable table{
        "QuarnBattleEffectSlash",
        16,
        {
            ImageLayer("battle_slash_3", "battle_slash_3", {200, 200}, {100, 100, 720, 380, 0, 0, 0, 100},
                       {100, 100, 600, 400, 0, 0, 20, 100}),
            ImageLayer("battle_slash", "battle_slash", {400, 40}, {200, 20, 3116, 388, 372, 100, 0, 100},
                       {200, 20, -1795, 388, 372, 100, 0, 100}),
        },
        {
            Position(0, {2, 5}, {720, 600}, {380, 400}),
            UniformScale(0, {1, 4, 7}, {0, 392, 0}),
            Rotation(0, {1, 4}, {0, 20}),
            Position(1, {0, 13}, {3116, -1795}, {388, 388}),
            Scale(1, {0, 2, 5}, {372, 372, 372}, {100, 240, 100}),
        },
    };
    return table;
}

} // namespace Ae2Velde
