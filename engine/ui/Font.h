#pragma once
// A typeface read from a font file with FreeType and shaped with HarfBuzz.
//
// A font is loaded once and shared by every text that shows it; it is
// independent of size: shaping works in the face's design units and the text
// layout scales them to its font size. The metrics below are fractions of the
// font size (one em), so a size-14 text's line is lineHeight() × 14 units tall.
//
// The default font (SetDefault) is what a text shows when it names none; the
// client installs it at start-up from its settings, and tests install their
// own. Main thread only.

#include "engine/base/Exceptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct FT_FaceRec_;
struct hb_font_t;
struct hb_buffer_t;

namespace Engine {

// A font file that cannot be read as a typeface.
class FontException : public Exception {
public:
    explicit FontException(const std::string& message) : Exception(message) {}
};

// A glyph's box in em fractions, relative to its pen position on the baseline
// (y up): the ink extends from (xMin, yMin) to (xMax, yMax).
struct GlyphBox {
    float xMin = 0.0f;
    float yMin = 0.0f;
    float xMax = 0.0f;
    float yMax = 0.0f;
};

// One shaped glyph: which glyph, the index of the first code point of its
// cluster in the shaped text, and where it goes, in em fractions.
struct ShapedGlyph {
    std::uint32_t glyph = 0;
    std::uint32_t cluster = 0;
    float advance = 0.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
};

class Font {
public:
    // Opens face `faceIndex` of the file (a collection such as a .ttc holds
    // several). Throws FontException naming the path when the file is missing
    // or no font.
    static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const noexcept { return m_path; }
    // The family and style names the file gives ("Noto Sans CJK JP", "Regular").
    const std::string& familyName() const noexcept { return m_familyName; }
    const std::string& styleName() const noexcept { return m_styleName; }

    // Above and below the baseline (descender is negative) and from one
    // baseline to the next, in em fractions.
    float ascender() const noexcept { return m_ascender; }
    float descender() const noexcept { return m_descender; }
    float lineHeight() const noexcept { return m_lineHeight; }

    bool HasGlyph(char32_t codePoint) const;
    // The ink box of a glyph; cached, so asking again is cheap.
    GlyphBox GetGlyphBox(std::uint32_t glyph) const {
        if (glyph < m_boxSlots.size() && m_boxSlots[glyph] != 0) {
            return m_boxes[m_boxSlots[glyph] - 1];
        }
        return LoadGlyphBox(glyph);
    }

    // Shapes a run of code points left to right, as Japanese and Latin text
    // runs, without ligatures (so that every character keeps a glyph of its
    // own). `out` is replaced; clusters index `text`.
    void Shape(std::u32string_view text, std::vector<ShapedGlyph>& out) const;

    // The HarfBuzz font shaping uses (its scale is the face's design units),
    // for code that shapes on its own; owned by the font.
    hb_font_t* harfBuzzFont() const noexcept { return m_hbFont; }
    FT_FaceRec_* freeTypeFace() const noexcept { return m_face; }
    float unitsPerEm() const noexcept { return m_unitsPerEm; }

    // The font texts show when they name none; null until one is set.
    static void SetDefault(std::shared_ptr<Font> font);
    static const std::shared_ptr<Font>& Default();

private:
    Font() = default;
    GlyphBox LoadGlyphBox(std::uint32_t glyph) const;

    std::string m_path;
    std::string m_familyName;
    std::string m_styleName;
    FT_FaceRec_* m_face = nullptr;
    hb_font_t* m_hbFont = nullptr;
    hb_buffer_t* m_buffer = nullptr;
    float m_unitsPerEm = 1000.0f;
    float m_ascender = 0.0f;
    float m_descender = 0.0f;
    float m_lineHeight = 0.0f;
    // Boxes of the glyphs asked for so far, in the order first asked for, and
    // by glyph index the place of each in that list plus one (0: not yet; the
    // few glyphs past 65,535 boxes are looked up each time). A text uses few
    // of a CJK font's glyphs: the slots stay small and the boxes together.
    mutable std::vector<GlyphBox> m_boxes;
    mutable std::vector<std::uint16_t> m_boxSlots;
};

} // namespace Engine
