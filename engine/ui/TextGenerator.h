#pragma once
// Lays a text out in a rectangle: reads its colour tags, shapes it with its
// font, breaks it into lines and places one quad per character.
//
// The result holds one entry per character (code point) of the text as shown,
// in text order: colour tags make none, a line feed or a space makes an empty
// quad (all corners on its pen position), and so does a character on a line
// cut off below the rectangle. So the n-th quad of a text's mesh is always its
// n-th shown character, which mesh modifiers rely on.
//
// Colour tags: "<color=#RRGGBB>", "<color=#RRGGBBAA>" (hex digits in either
// case) or "<color=name>" with a name of NamedColors below, closed by
// "</color>"; they nest, and one left open colours the rest of the text. The
// tag's colour replaces the text's own. Anything else that looks like a tag
// ("<b>", "<color=nope>", a "</color>" with nothing open) is shown as it is
// written, and reported in faults(); so is invalid UTF-8, shown as U+FFFD.
//
// Lines break where Japanese text may break: between any two ideographs or
// kana, and between them and Latin text, but never before closing punctuation,
// the long-vowel mark, iteration marks or small kana, and never after opening
// brackets; Latin words break only at spaces, which hang at the end of a line
// (they take no width there). A word too long for a line alone is broken
// between its characters. Line feeds always break.
//
// Geometry is in the units of the rectangle (y up). A line is
// font.lineHeight() × fontSize tall and the following lines are spaced by
// that × lineSpacing. Main thread only (fonts are).

#include "engine/ui/Color.h"
#include "engine/ui/Rect.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Font;
struct ShapedGlyph;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Wrap: lines break to fit the width. Overflow: only line feeds break.
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate: lines that do not fit wholly in the height are not shown.
// Overflow: every line is shown, past the rectangle if need be.
enum class VerticalWrapMode { Truncate, Overflow };

struct TextGenerationSettings {
    const Font* font = nullptr;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool richText = true;
    Color color{};
    // The rectangle laid out in.
    Rect rect{};
};

// What the text held that could not be shown as written (bit flags).
enum TextFault : unsigned {
    TextFaultNone = 0,
    TextFaultInvalidUtf8 = 1u << 0,
    TextFaultUnknownTag = 1u << 1,
    TextFaultNoFont = 1u << 2,
};

struct TextCharacter {
    char32_t codePoint = 0;
    // The font's glyph shown (0 for an empty quad or a character the font lacks).
    std::uint32_t glyph = 0;
    // The quad; zero-sized on the pen position when nothing is drawn.
    Rect quad{};
    Color color{};
    // Whether it shows ink (not a space, line feed or cut-off character).
    bool visible = false;
    int line = 0;
};

struct TextLineInfo {
    // Index of its first character in characters().
    std::size_t startCharacter = 0;
    // Its baseline, the top of its box and its height.
    float baseline = 0.0f;
    float top = 0.0f;
    float height = 0.0f;
    // Its width without the spaces that hang at its end.
    float width = 0.0f;
    // False for a line cut off by VerticalWrapMode::Truncate.
    bool shown = true;
};

// Named colours of colour tags, by lower-case name; none for an unknown name.
std::optional<Color> NamedColor(std::string_view name);

class TextGenerator {
public:
    TextGenerator();
    ~TextGenerator();
    TextGenerator(const TextGenerator&) = delete;
    TextGenerator& operator=(const TextGenerator&) = delete;

    // Lays `text` out; the results below hold until the next call. Without a
    // font the result is empty and faults() has TextFaultNoFont.
    void Populate(std::string_view text, const TextGenerationSettings& settings);

    const std::vector<TextCharacter>& characters() const noexcept { return m_characters; }
    const std::vector<TextLineInfo>& lines() const noexcept { return m_lines; }
    unsigned faults() const noexcept { return m_faults; }
    // The widest line and the height of every line (shown or not).
    float width() const noexcept { return m_width; }
    float height() const noexcept { return m_height; }

    // The width the text needs on one line per line feed, and the height it
    // needs at the settings' rectangle width (wrapped when they wrap). They lay
    // the text out, replacing the results above.
    float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

private:
    struct Scratch;
    void Parse(std::string_view text, const TextGenerationSettings& settings);
    void BreakAndPlace(const TextGenerationSettings& settings);

    std::vector<TextCharacter> m_characters;
    std::vector<TextLineInfo> m_lines;
    unsigned m_faults = TextFaultNone;
    float m_width = 0.0f;
    float m_height = 0.0f;
    std::unique_ptr<Scratch> m_scratch;
};

} // namespace Engine
