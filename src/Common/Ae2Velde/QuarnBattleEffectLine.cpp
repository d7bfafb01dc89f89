#include "src/Common/Ae2Velde/QuarnBattleEffectLine.h"

namespace Ae2Velde {

// The composition fixes the lines' keys and visibilities and the shards'
// scales. Chosen for this game: the pictures (a 600 x 24 streak, shards of
// 160 and 120 pixels) and where the four shards stand.
const CompositionTable& QuarnBattleEffectLine::Table() {
    static const CompositionTable table{
        "QuarnBattleEffectLine",
        78,
        {
            ImageLayer("move_2", "move", {600, 24}, {300, 12, -307, 375, 100, 100, 0, 100},
                       {300, 12, 2934.87f, 375, 100, 100, 0, 100}),
            ImageLayer("battle_parts_2", "battle_parts_2", {160, 160}, {80, 80, 300, 220, 200, 200, 0, 100}),
            ImageLayer("battle_parts_2_2", "battle_parts_2", {160, 160}, {80, 80, 1034, 530, -200, -200, 0, 100}),
            ImageLayer("move_2_2", "move", {600, 24}, {300, 12, -307, 375, 100, 100, 0, 100},
                       {300, 12, 2934.87f, 375, 100, 100, 0, 100}),
            ImageLayer("battle_parts_1", "battle_parts_1", {120, 120}, {60, 60, 180, 560, 200, 200, 0, 100}),
            ImageLayer("battle_parts_1_2", "battle_parts_1", {120, 120}, {60, 60, 1154, 190, -200, -200, 0, 100}),
        },
        {
            Position(0, {3, 8, 71, 77}, {-307, 1234.87f, 1234.87f, 2934.87f}, {375, 375, 375, 375}),
            Visibility(0, 3, 75),
            Position(3, {3, 8, 71, 77}, {-307, 1234.87f, 1380.87f, 2934.87f}, {375, 375, 375, 375}),
            Visibility(3, 3, 75),
        },
    };
    return table;
}

} // namespace Ae2Velde
