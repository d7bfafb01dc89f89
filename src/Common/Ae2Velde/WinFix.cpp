#include "src/Common/Ae2Velde/WinFix.h"

namespace Ae2Velde {

// The composition fixes: the texts, balloons and effects as in
// QuarnBattleEndWin; the character sliding from (-282, 357) to (368, 325)
// over frames 49 to 54; the slash's one position (-159, 415) and its widening
// from 1 to 128 %; the backdrop widening from 1 to 111 % over frames 56 to
// 60 and turning from -3 to 3 degrees over 55 to 67. Chosen for this game:
// the frames of the slash's position and widening (49 to 54), the
// visibilities of the character, slash and backdrop (from the frame each
// starts moving, to the end), both anchored at their left or centre, and
// the pictures.
const CompositionTable& WinFix::Table() {
    static const CompositionTable table{
        "WinFix",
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
            ImageLayer("home_chara", "home_chara", {360, 600}, {180, 300, -282, 357, 100, 100, 0, 100},
                       {180, 300, 368, 325, 100, 100, 0, 100}),
            ImageLayer("home_bg_slash_1", "home_bg_slash", {1334, 180}, {0, 90, -159, 415, 1, 100, 0, 100},
                       {0, 90, -159, 415, 128, 100, 0, 100}),
            ImageLayer("common_bg_prats", "bg_prats", {1500, 850}, {750, 425, 667, 375, 1, 100, -3, 100},
                       {750, 425, 667, 375, 111, 100, 3, 100}),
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
            Position(5, {49, 54}, {-282, 368}, {357, 325}),
            Visibility(5, 49, 44),
            Position(6, {49}, {-159}, {415}),
            Scale(6, {49, 54}, {1, 128}, {100, 100}),
            Visibility(6, 49, 44),
            Scale(7, {56, 60}, {1, 111}, {100, 100}),
            Rotation(7, {55, 67}, {-3, 3}),
            Visibility(7, 55, 38),
            Scale(8, {2}, {100}, {30}),
            Visibility(8, 1, 77),
        },
    };
    return table;
}

} // namespace Ae2Velde
