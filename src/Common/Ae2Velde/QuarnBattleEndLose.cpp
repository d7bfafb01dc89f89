#include "src/Common/Ae2Velde/QuarnBattleEndLose.h"

namespace Ae2Velde {

// Every key, pose and visibility here is the composition's own; the picture
// sizes (twice the anchors) follow from the anchors of the two texts.
//
// The slash and line effects start at frame 1; the second text spins in (84
// to 365 degrees) while growing from 42 % in frames 8 to 16; the first text
// pops in with an overshoot (137, 75, 126, 100 %) in frames 9 to 16; both
// hold, and both leave to the right in frames 70 to 75.
const CompositionTable& QuarnBattleEndLose::Table() {
    static const CompositionTable table{
        "QuarnBattleEndLose",
        78,
        {
            NestedLayer("quarn_battle_effect_slash", "QuarnBattleEffectSlash", Centred(667, 375, 131, 131, -28)),
            ImageLayer("battle_parts_text_7", "battle_parts_text_7", {597, 246},
                       {298.5f, 123, 683, 357, 137, 137, 0, 100}, {298.5f, 123, 1713, 357, 100, 100, 0, 100}),
            ImageLayer("battle_parts_text_8", "battle_parts_text_8", {589, 434},
                       {294.5f, 217, 683, 357, 42, 42, 84, 100}, {294.5f, 217, 1633, 359, 100, 100, 365, 100}),
            NestedLayer("quarn_battle_effect_line", "QuarnBattleEffectLine", Centred(667, 375, 100, 30)),
        },
        {
            Visibility(0, 1, 77),
            Position(1, {72, 75}, {683, 1713}, {357, 357}),
            Scale(1, {9, 14, 15, 16, 70, 71, 72}, {137, 75, 126, 100, 100, 126, 100},
                  {137, 75, 126, 100, 100, 126, 100}),
            Visibility(1, 8, 70),
            Position(2, {8, 71, 75}, {683, 661, 1633}, {357, 359, 359}),
            UniformScale(2, {8, 16}, {42, 100}),
            Rotation(2, {8, 16}, {84, 365}),
            Visibility(2, 7, 71),
            Scale(3, {2}, {100}, {30}),
            Visibility(3, 1, 77),
        },
    };
    return table;
}

} // namespace Ae2Velde
