#include "src/Common/Ae2Velde/CompositionAtlas.h"

#include "src/Common/Ae2Velde/CompositionTemplates.h"

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Ae2Velde {

namespace {

// Channels run from 0 to 1, with alpha separate from the colour: Streak fades by lowering a alone.
struct Rgba {
    float r, g, b, a;
};

// A 5 x 7 block font of the letters the texts use, one row a string.
const std::map<char, std::array<const char*, 7>>& Glyphs() {
    // Each glyph must have seven rows of five characters, because TextCovers indexes them without
    // checking their length. A character with no entry is drawn as a gap, so a text with a new
    // letter needs a glyph here.
    static const std::map<char, std::array<const char*, 7>> glyphs{
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {'C', {".####", "#....", "#....", "#....", "#....", "#....", ".####"}},
        {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'G', {".####", "#....", "#....", "#.###", "#...#", "#...#", ".###."}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    };
    return glyphs;
}

// Whether the text, fitted into a w x h box and centred, covers pixel (x, y).
bool TextCovers(const std::string& text, int w, int h, int x, int y) {
    // A letter takes five columns plus one of space, and the last space is dropped: START needs 5
    // * 6 - 1 = 29. In a 290 x 100 box the cell is min(261 / 29, 80 / 7) = 9 pixels, which puts
    // left at 14 and top at 18. The cell is at least 1, so in a very small box the text runs over
    // the edges and is cut off.
    const int columns = static_cast<int>(text.size()) * 6 - 1;
    const int cell = std::max(1, std::min(w * 9 / 10 / columns, h * 8 / 10 / 7));
    const int left = (w - columns * cell) / 2;
    const int top = (h - 7 * cell) / 2;
    const int gx = (x - left) / cell;
    const int gy = (y - top) / cell;
    // x and y are compared directly because integer division rounds towards zero: a pixel just
    // left of the text would also give gx 0. This check also handles coordinates outside the
    // picture, which the edge search in Text passes in.
    if (x < left || y < top || gx >= columns || gy >= 7) {
        return false;
    }
    // For gx 13 this is letter 2, column 1. Column 5 is the space between letters.
    const int letter = gx / 6;
    const int column = gx % 6;
    if (column == 5) {
        return false;
    }
    const auto found = Glyphs().find(text[static_cast<std::size_t>(letter)]);
    return found != Glyphs().end() && found->second[static_cast<std::size_t>(gy)][column] == '#';
}

using Painter = std::function<Rgba(int x, int y, int w, int h)>;

// A text in `fill` with a dark edge, on nothing.
Painter Text(std::string text, Rgba fill) {
    return [text = std::move(text), fill](int x, int y, int w, int h) -> Rgba {
        if (TextCovers(text, w, h, x, y)) {
            return fill;
        }
        // A pixel outside the letters that touches one, diagonally too, becomes the edge. The edge
        // is thus one pixel wide whatever the cell size.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (TextCovers(text, w, h, x + dx, y + dy)) {
                    return {0.08f, 0.06f, 0.15f, 1.0f};
                }
            }
        }
        return {0, 0, 0, 0};
    };
}

// u, v: the pixel's centre as fractions of the picture, from its centre (-1 to 1).
float U(int x, int w) { return (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2.0f - 1.0f; }
// The same for rows, growing downwards: with h = 4 the rows give -0.75, -0.25, 0.25 and 0.75, so
// -1 and 1 themselves are never reached.
float V(int y, int h) { return (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2.0f - 1.0f; }

// The distance is measured in fractions of the picture, so the shape stretches to its width and
// height. An inner above 0 leaves a hole: 0.82 gives a thin ring.
Painter Ellipse(Rgba fill, float inner = 0.0f) {
    return [fill, inner](int x, int y, int w, int h) -> Rgba {
        const float d = std::sqrt(U(x, w) * U(x, w) + V(y, h) * V(y, h));
        return d <= 1.0f && d >= inner ? fill : Rgba{0, 0, 0, 0};
    };
}

// The inset is a fraction of half the size, so 0.15 keeps pixels up to 0.85 from the centre on
// both axes. With inset 0 the whole picture is filled.
Painter Box(Rgba fill, float inset = 0.0f) {
    return [fill, inset](int x, int y, int w, int h) -> Rgba {
        return std::abs(U(x, w)) <= 1.0f - inset && std::abs(V(y, h)) <= 1.0f - inset ? fill : Rgba{0, 0, 0, 0};
    };
}

// The corners lie at the middles of the picture's four sides.
Painter Diamond(Rgba fill) {
    return [fill](int x, int y, int w, int h) -> Rgba {
        return std::abs(U(x, w)) + std::abs(V(y, h)) <= 1.0f ? fill : Rgba{0, 0, 0, 0};
    };
}

// A streak fading towards its tail on the left.
Painter Streak(Rgba fill) {
    return [fill](int x, int y, int w, int h) -> Rgba {
        // Runs from 0 on the left to 1 on the right and sets both height and alpha: at the middle
        // the streak covers three quarters of the height with half the fill's alpha.
        const float along = (U(x, w) + 1.0f) * 0.5f;
        if (std::abs(V(y, h)) > 0.5f + 0.5f * along) {
            return {0, 0, 0, 0};
        }
        return {fill.r, fill.g, fill.b, fill.a * along};
    };
}

// A lens: widest in the middle, pointed at both ends.
Painter Lens(Rgba fill) {
    return [fill](int x, int y, int w, int h) -> Rgba {
        const float u = U(x, w);
        // The half height falls off as a parabola: full at u = 0, 0.75 at u = 0.5, nothing at the
        // ends.
        return std::abs(V(y, h)) <= 1.0f - u * u ? fill : Rgba{0, 0, 0, 0};
    };
}

// A band slanted to the right.
Painter Band(Rgba fill) {
    return [fill](int x, int y, int w, int h) -> Rgba {
        // Each row is shifted a little by its height: near the top the band spans about -0.88 to
        // 1.08, near the bottom -1.08 to 0.88, and what passes the picture's side is cut off.
        const float slant = U(x, w) + 0.1f * V(y, h);
        return std::abs(slant) <= 0.98f ? fill : Rgba{0, 0, 0, 0};
    };
}

// Dark blue at the top to violet at the bottom.
Painter Backdrop() {
    return [](int, int y, int, int h) -> Rgba {
        const float t = static_cast<float>(y) / static_cast<float>(h);
        return {0.10f + 0.25f * t, 0.12f, 0.30f + 0.15f * t, 1.0f};
    };
}

// A figure: a round head over a rounded body, feet at the bottom.
Painter Figure(Rgba body, Rgba head) {
    return [body, head](int x, int y, int w, int h) -> Rgba {
        const float u = U(x, w);
        const float v = V(y, h);
        // The head is an ellipse centred at v = -0.62 with radii 0.45 and 0.28, so it ends at v =
        // -0.34, just above the body's start at -0.3.
        const float headV = (v + 0.62f) / 0.28f;
        const float headU = u / 0.45f;
        if (headU * headU + headV * headV <= 1.0f) {
            return head;
        }
        // The body is 0.75 wide to each side from the middle down and narrows above it, to 0.69 at
        // the shoulders.
        if (v >= -0.3f && std::abs(u) <= 0.75f - 0.2f * std::max(0.0f, -v)) {
            return body;
        }
        return {0, 0, 0, 0};
    };
}

// What each picture shows.
Painter PainterFor(const std::string& picture) {
    static const std::map<std::string, Painter> painters{
        {"battle_parts_text_7", Text("DEFEAT", {0.55f, 0.68f, 1.0f, 1.0f})},
        {"battle_parts_text_6", Text("VICTORY", {1.0f, 0.84f, 0.25f, 1.0f})},
        {"battle_parts_text_8", Ellipse({1.0f, 0.55f, 0.2f, 0.85f}, 0.82f)},
        {"battle_parts_text_2", Text("START", {1.0f, 0.9f, 0.3f, 1.0f})},
        {"battle_parts_text_1", Text("BATTLE", {1.0f, 1.0f, 1.0f, 1.0f})},
        {"battle_parts_text_5", Text("FINISH", {1.0f, 0.45f, 0.3f, 1.0f})},
        {"battle_parts_text_3", Text("BATTLE", {1.0f, 1.0f, 1.0f, 1.0f})},
        {"loading_text", Text("NOW LOADING", {1.0f, 1.0f, 1.0f, 1.0f})},
        {"title_logo", Text("QUARN", {0.35f, 0.9f, 1.0f, 1.0f})},
        {"loading_text_dot", Ellipse({1.0f, 1.0f, 1.0f, 1.0f})},
        {"loading_img_1", Box({0.9f, 0.92f, 1.0f, 1.0f}, 0.15f)},
        {"loading_img_2", Box({0.3f, 0.42f, 0.85f, 1.0f}, 0.15f)},
        {"progress_gauge_icon_01", Ellipse({0.3f, 0.85f, 0.95f, 1.0f})},
        {"battle_parts_4", Diamond({1.0f, 0.95f, 0.6f, 0.9f})},
        {"battle_parts_3", Diamond({0.7f, 0.9f, 1.0f, 0.9f})},
        {"battle_parts_2", Diamond({1.0f, 0.8f, 0.3f, 0.8f})},
        {"battle_parts_1", Diamond({1.0f, 1.0f, 1.0f, 0.8f})},
        {"move", Streak({1.0f, 1.0f, 1.0f, 0.9f})},
        {"battle_slash_3", Ellipse({1.0f, 1.0f, 0.85f, 0.9f})},
        {"battle_slash", Lens({1.0f, 1.0f, 1.0f, 1.0f})},
        {"common_talk_bg", Box({0.97f, 0.97f, 1.0f, 0.92f}, 0.04f)},
        {"home_chara", Figure({0.95f, 0.5f, 0.25f, 1.0f}, {1.0f, 0.85f, 0.7f, 1.0f})},
        {"home_bg_slash", Band({0.85f, 0.15f, 0.25f, 0.85f})},
        {"bg_prats", Backdrop()},
        {"title_chara_1", Figure({0.9f, 0.3f, 0.3f, 1.0f}, {1.0f, 0.85f, 0.7f, 1.0f})},
        {"title_chara_2", Figure({0.3f, 0.7f, 0.35f, 1.0f}, {1.0f, 0.85f, 0.7f, 1.0f})},
        {"title_chara_3", Figure({0.3f, 0.45f, 0.95f, 1.0f}, {1.0f, 0.85f, 0.7f, 1.0f})},
        {"title_chara_4", Figure({0.85f, 0.75f, 0.2f, 1.0f}, {1.0f, 0.85f, 0.7f, 1.0f})},
        {"title_chara_5", Figure({0.65f, 0.35f, 0.85f, 1.0f}, {1.0f, 0.85f, 0.7f, 1.0f})},
    };
    const auto found = painters.find(picture);
    // A picture the map doesn't know becomes a solid magenta box, so a name newly added to a table
    // still gets a visible sprite.
    return found != painters.end() ? found->second : Box({1.0f, 0.0f, 1.0f, 1.0f});
}

std::uint8_t ToByte(float value) {
    // Clamping comes first because a value outside 0 to 255 would wrap in the cast. The result is
    // rounded, not cut: 0.55 gives 140.25 and so 140.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The sprites are keyed by picture name; std::less<> lets GetSprite search with a string_view
// without building a string.
struct Atlas {
    std::shared_ptr<Engine::Texture2D> texture;
    std::map<std::string, std::shared_ptr<Engine::Sprite>, std::less<>> sprites;
};

const Atlas& TheAtlas() {
    // A function-local static: the lambda runs once, on the first call, and the reference returned
    // stays valid afterwards.
    static const Atlas atlas = [] {
        // Every picture the tables name, with its size in pixels.
        std::map<std::string, Engine::Vector2> pictures;
        for (const CompositionTable* table : CompositionTemplates::Tables()) {
            for (const LayerTable& layer : table->layers) {
                if (layer.kind == LayerKind::Image) {
                    // emplace keeps the first entry, so a picture used by several layers is
                    // painted once, at the size of the first layer that names it.
                    pictures.emplace(layer.source, layer.size);
                }
            }
        }
        struct Placed {
            std::string name;
            int x, y, w, h;
        };
        std::vector<Placed> placed;
        constexpr int kWidth = 1024;
        // Pictures fill a row from left to right; shelf is the height of the tallest in the
        // current row. The map is sorted by name, so the same tables give the same layout.
        int x = 0, y = 0, shelf = 0;
        for (const auto& [name, size] : pictures) {
            // A 1334 x 750 picture is over the limit and shrinks to 334 x 188; a 400 x 300 one is
            // halved to 200 x 150. Sizes are rounded up and kept to at least 2 pixels.
            const int divisor = size.x * size.y > 200000.0f ? 4 : 2;
            const int w = std::max(2, static_cast<int>(std::ceil(size.x / static_cast<float>(divisor))));
            const int h = std::max(2, static_cast<int>(std::ceil(size.y / static_cast<float>(divisor))));
            // With widths 500, 500 and 200 the first two land at x = 0 and 501, and the third
            // starts a new row, since 1002 + 200 is more than 1024. A scaled picture must itself
            // fit the width, as a new row is the only remedy here.
            if (x + w > kWidth) {
                x = 0;
                y += shelf + 1;
                shelf = 0;
            }
            placed.push_back({name, x, y, w, h});
            x += w + 1;
            shelf = std::max(shelf, h);
        }
        const int height = y + shelf;
        // Four bytes a pixel, zeroed, so the one-pixel gaps between pictures stay transparent.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(height) * 4, 0);
        for (const Placed& p : placed) {
            const Painter paint = PainterFor(p.name);
            for (int py = 0; py < p.h; ++py) {
                for (int px = 0; px < p.w; ++px) {
                    // The painter gets coordinates within the picture; the picture's offset is
                    // added only when finding the byte position below.
                    const Rgba c = paint(px, py, p.w, p.h);
                    std::uint8_t* out =
                        rgba.data() +
                        (static_cast<std::size_t>(p.y + py) * kWidth + static_cast<std::size_t>(p.x + px)) * 4;
                    out[0] = ToByte(c.r);
                    out[1] = ToByte(c.g);
                    out[2] = ToByte(c.b);
                    out[3] = ToByte(c.a);
                }
            }
        }
        Atlas made;
        // The pixels are moved into the texture, so all painting has to be done by now, and the
        // sprites come after because they are built on the texture.
        made.texture = std::make_shared<Engine::Texture2D>("ae2velde_sample_atlas", kWidth, height, std::move(rgba));
        for (const Placed& p : placed) {
            made.sprites.emplace(
                p.name, std::make_shared<Engine::Sprite>(p.name, made.texture, Engine::SpriteRect{p.x, p.y, p.w, p.h}));
        }
        return made;
    }();
    return atlas;
}

} // namespace

// The first call pays for painting the whole atlas, even when the name turns out to be unknown.
std::shared_ptr<Engine::Sprite> CompositionAtlas::GetSprite(std::string_view picture) {
    const auto& sprites = TheAtlas().sprites;
    const auto found = sprites.find(picture);
    return found != sprites.end() ? found->second : nullptr;
}

// Builds the atlas too if no sprite has been asked for yet, and returns the texture the sprites
// were made with.
std::shared_ptr<Engine::Texture2D> CompositionAtlas::Texture() { return TheAtlas().texture; }

} // namespace Ae2Velde
