#include "src/Common/Ae2Velde/QuarnBattleEffect1.h"

namespace Ae2Velde {

// The composition fixes the key frames, where each shard starts and ends,
// the fades and the visibility. Chosen for this game: the two middle
// positions (a quick entry, a slow drift, a quick exit along one line) and
// the shard pictures (240 x 60 and 200 x 50, anchored at their centres).
const CompositionTable& QuarnBattleEffect1::Table() {
    static const CompositionTable table{
        "QuarnBattleEffect1",
        301,
        {
            ImageLayer("battle_parts_4", "battle_parts_4", {240, 60}, {120, 30, 1062, 340, 100, 100, 0, 0},
                       {120, 30, 550, 482, 100, 100, 0, 0}),
            ImageLayer("battle_parts_3", "battle_parts_3", {200, 50}, {100, 25, 440, 460, 100, 100, 0, 0},
                       {100, 25, 824, 298, 100, 100, 0, 0}),
        },
        {
            Position(0, {10, 15, 60, 65}, {1062, 870, 742, 550}, {340, 393, 429, 482}),
            Opacity(0, {10, 15, 60, 65}, {0, 100, 100, 0}),
            Visibility(0, 10, 291),
            Position(1, {0, 5, 60, 65}, {440, 584, 680, 824}, {460, 399, 359, 298}),
            Opacity(1, {0, 5, 60, 65}, {0, 100, 100, 0}),
        },
    };
    return table;
}

} // namespace Ae2Velde
