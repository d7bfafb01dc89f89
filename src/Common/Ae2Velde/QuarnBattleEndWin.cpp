#include "src/Common/Ae2Velde/QuarnBattleEndWin.h"

namespace Ae2Velde {

// The composition fixes: the texts' entry as in the defeat animation and
// their ends at (975, 237) and (939, 237) by frame 54; the balloons opening
// over frames 54 to 58 and showing from 53; the character showing from 49;
// the two slashes sliding from x -707 to 667 over frames 49 to 54; the
// backdrop turning from -3 to 2 degrees over 51 to 78; the effects'
// visibilities and the line's scale. Chosen for this game: where the
// balloons, the character, the slashes and the backdrop stand, the first
// text's small pop (frames 47 to 49) before it leaves, the second text's
// hold at (661, 359) at frame 48, the slashes', backdrop's and texts'
// visibilities to the end, the slash effect's pose as in the defeat
// animation, and the pictures.
const CompositionTable& QuarnBattleEndWin::Table() {
    static const CompositionTable table{
        "QuarnBattleEndWin",
        93,
        {
            NestedLayer("quarn_battle_effect_slash", "QuarnBattleEffectSlash", Centred(667, 375, 131, 131, -28)),
            ImageLayer("common_talk_bg_1", "common_talk_bg", {520, 110}, {0, 55, 700, 440, 0, 100, 0, 100},
                       {0, 55, 700, 440, 100, 100, 0, 100}),
            ImageLayer("common_talk_bg_2", "common_talk_bg", {520, 110}, {0, 55, 700, 580, 0, 100, 0, 100},
                       {0, 55, 700, 580, 100, 100, 0, 100}),
            ImageLayer("battle_parts_text_6", "battle_parts_text_6", {597, 246},
                       {298.5f, 123, 683, 357, 137, 137, 0, 100}, {298.5f, 123, 975, 237, 100, 100, 0, 100}),
            ImageLayer("battle_parts_text_8", "battle_parts_text_8", {589, 434},
                       {294.5f, 217, 683, 357, 42, 42, 84, 100}, {294.5f, 217, 939, 237, 100, 100, 365, 100}),
            ImageLayer("home_chara", "home_chara", {360, 600}, {180, 300, 360, 420, 100, 100, 0, 100}),
            ImageLayer("home_bg_slash_1", "home_bg_slash", {1334, 180}, {667, 90, -707, 300, 100, 100, 0, 100},
                       {667, 90, 667, 300, 100, 100, 0, 100}),
            ImageLayer("home_bg_slash_1_2", "home_bg_slash", {1334, 180}, {667, 90, -707, 560, 100, 100, 0, 100},
                       {667, 90, 667, 560, 100, 100, 0, 100}),
            ImageLayer("bg_prats", "bg_prats", {1500, 850}, {750, 425, 667, 375, 100, 100, -3, 100},
                       {750, 425, 667, 375, 100, 100, 2, 100}),
            NestedLayer("quarn_battle_effect_line", "QuarnBattleEffectLine", Centred(667, 375, 100, 30)),
        },
        {
            Visibility(0, 1, 16),
            Scale(1, {54, 58}, {0, 100}, {100, 100}),
            Visibility(1, 53, 40),
            Scale(2, {54, 58}, {0, 100}, {100, 100}),
            Visibility(2, 53, 40),
            Position(3, {49, 54}, {683, 975}, {357, 237}),
            UniformScale(3, {9, 14, 15, 16, 47, 48, 49}, {137, 75, 126, 100, 100, 126, 100}),
            Visibility(3, 8, 85),
            Position(4, {8, 48, 54}, {683, 661, 939}, {357, 359, 237}),
            UniformScale(4, {8, 16}, {42, 100}),
            Rotation(4, {8, 16}, {84, 365}),
            Visibility(4, 7, 86),
            Visibility(5, 49, 44),
            Position(6, {49, 54}, {-707, 667}, {300, 300}),
            Visibility(6, 49, 44),
            Position(7, {49, 54}, {-707, 667}, {560, 560}),
            Visibility(7, 49, 44),
            Rotation(8, {51, 78}, {-3, 2}),
            Visibility(8, 49, 44),
            Scale(9, {2}, {100}, {30}),
            Visibility(9, 1, 77),
        },
    };
    return table;
}

} // namespace Ae2Velde
