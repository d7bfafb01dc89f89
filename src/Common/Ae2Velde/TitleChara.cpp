#include "src/Common/Ae2Velde/TitleChara.h"

namespace Ae2Velde {

// The composition fixes the scale keys (x 0, 22.22, 61.11, 100 %; y 100, 121,
// 95.5, 100 %, two frames apart from frames 0, 3, 6, 9 and 12) and the
// visibilities. Chosen for this game: where the five characters stand (a row
// at y 640, 160 pixels apart) and their 160 x 260 pictures, anchored at
// their feet.
namespace {

Pose Standing(float x, float scaleX) { return Pose{80, 260, x, 640, scaleX, 100, 0, 100}; }

} // namespace

const CompositionTable& TitleChara::Table() {
    static const CompositionTable table{
        "TitleChara",
        32,
        {
            ImageLayer("title_chara_1", "title_chara_1", {160, 260}, Standing(347, 0), Standing(347, 100)),
            ImageLayer("title_chara_2", "title_chara_2", {160, 260}, Standing(507, 0), Standing(507, 100)),
            ImageLayer("title_chara_3", "title_chara_3", {160, 260}, Standing(667, 0), Standing(667, 100)),
            ImageLayer("title_chara_4", "title_chara_4", {160, 260}, Standing(827, 0), Standing(827, 100)),
            ImageLayer("title_chara_5", "title_chara_5", {160, 260}, Standing(987, 0), Standing(987, 100)),
        },
        {
            Scale(0, {0, 2, 4, 6}, {0, 22.22f, 61.11f, 100}, {100, 121, 95.5f, 100}),
            Scale(1, {3, 5, 7, 9}, {0, 22.22f, 61.11f, 100}, {100, 121, 95.5f, 100}),
            Visibility(1, 3, 29),
            Scale(2, {6, 8, 10, 12}, {0, 22.22f, 61.11f, 100}, {100, 121, 95.5f, 100}),
            Visibility(2, 6, 26),
            Scale(3, {9, 11, 13, 15}, {0, 22.22f, 61.11f, 100}, {100, 121, 95.5f, 100}),
            Visibility(3, 9, 23),
            Scale(4, {12, 14, 16, 18}, {0, 22.22f, 61.11f, 100}, {100, 121, 95.5f, 100}),
            Visibility(4, 12, 20),
        },
    };
    return table;
}

} // namespace Ae2Velde
