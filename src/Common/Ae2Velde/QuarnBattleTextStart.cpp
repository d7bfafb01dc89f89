#include "src/Common/Ae2Velde/QuarnBattleTextStart.h"

namespace Ae2Velde {

// The composition fixes the main text's visibility from frame 14, its pop
// (137, 75, 126, 100 % over frames 25 to 32), its fades and its place
// (806, 452), and the sub text's four positions at frames 0, 5, 52 and 57 and
// its fades. Chosen for this game: the pop's middle key frames (28 and 30),
// the sub text's visibility over the whole cut, and the pictures (640 x 200
// and 360 x 90, anchored at their centres). The battle start text shares this
// motion with its counterpart on other pictures.
const CompositionTable& QuarnBattleTextStart::Table() {
    static const CompositionTable table{
        "QuarnBattleTextStart",
        301,
        {
            ImageLayer("battle_parts_text_2", "battle_parts_text_2", {640, 200}, {320, 100, 806, 452, 137, 137, 0, 0},
                       {320, 100, 806, 452, 100, 100, 0, 0}),
            ImageLayer("battle_parts_text_1", "battle_parts_text_1", {360, 90}, {180, 45, 424, 294, 100, 100, 0, 0},
                       {180, 45, 808, 132, 100, 100, 0, 0}),
        },
        {
            UniformScale(0, {25, 28, 30, 32}, {137, 75, 126, 100}),
            Opacity(0, {25, 30, 52, 57}, {0, 100, 100, 0}),
            Visibility(0, 14, 287),
            Position(1, {0, 5, 52, 57}, {424, 524, 524, 808}, {294, 252, 252, 132}),
            Opacity(1, {0, 5, 52, 57}, {0, 100, 100, 0}),
            Visibility(1, 0, 301),
        },
    };
    return table;
}

} // namespace Ae2Velde
