/*
 * Loads a typeface, shapes text with it and gives glyph boxes, all in fractions of an em. Load
 * opens the face with FreeType, builds a HarfBuzz font and one reusable buffer on top of it, and
 * leaves their release to the destructor. Shape and LoadGlyphBox then divide HarfBuzz's
 * design-unit results by the units per em. The process-wide default font is held separately.
 */
#include "engine/ui/Font.h"

#include "engine/base/ProcessState.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <filesystem>
#include <system_error>

namespace Engine {

namespace {

ProcessGlobal<std::shared_ptr<Font>> s_defaultFont{"Engine::Font default"};

// Ligatures off: a text keeps one glyph (and one quad) per character.
const hb_feature_t kShapeFeatures[] = {
    {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
};

// FreeType may leave a name null, and a std::string must not be built from null.
std::string FaceText(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

} // namespace

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    std::error_code error;
    // The error_code overload reports failure as false, so an unreadable path also ends in
    // FontException.
    if (!std::filesystem::is_regular_file(path, error)) {
        throw FontException("font file not found: \"" + path + "\"");
    }
    std::shared_ptr<Font> font(new Font());
    font->m_path = path;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        throw FontException("FreeType could not start for \"" + path + "\"");
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), faceIndex, &face) != 0 || face == nullptr) {
        FT_Done_FreeType(library);
        throw FontException("not a font file (or no face " + std::to_string(faceIndex) + " in it): \"" + path + "\"");
    }
    // Bitmap-only faces are refused here, and a zero em size would break the divisions below.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        throw FontException("not a scalable font: \"" + path + "\"");
    }
    // Each font has a FreeType library of its own (kept with its face), so
    // fonts share no state and can be dropped in any order.
    face->generic.data = library;
    face->generic.finalizer = nullptr;
    // From here the destructor releases the face and library, so a later throw needs no cleanup by
    // hand.
    font->m_face = face;
    font->m_familyName = FaceText(face->family_name);
    font->m_styleName = FaceText(face->style_name);
    font->m_unitsPerEm = static_cast<float>(face->units_per_EM);
    // With 1000 units per em, an ascender of 880 becomes 0.88 and a descender of -120 becomes
    // -0.12.
    font->m_ascender = static_cast<float>(face->ascender) / font->m_unitsPerEm;
    font->m_descender = static_cast<float>(face->descender) / font->m_unitsPerEm;
    font->m_lineHeight = static_cast<float>(face->height) / font->m_unitsPerEm;
    // For a face that gives no line height, the example above yields 0.88 + 0.12 = 1.0.
    if (font->m_lineHeight <= 0.0f) {
        font->m_lineHeight = font->m_ascender - font->m_descender;
    }

    // HarfBuzz reads the face's tables through FreeType, and uses its own
    // OpenType functions for advances and boxes at the design-unit scale.
    hb_face_t* hbFace = hb_ft_face_create_referenced(face);
    font->m_hbFont = hb_font_create(hbFace);
    // The HarfBuzz font holds its own reference to the face, so this drops just the local one.
    hb_face_destroy(hbFace);
    const int upem = static_cast<int>(face->units_per_EM);
    hb_font_set_scale(font->m_hbFont, upem, upem);
    font->m_buffer = hb_buffer_create();
    // HarfBuzz returns an inert buffer rather than null when memory runs out, so a null check
    // would miss it.
    if (!hb_buffer_allocation_successful(font->m_buffer)) {
        throw FontException("out of memory shaping with \"" + path + "\"");
    }
    const auto glyphs = static_cast<std::size_t>(face->num_glyphs > 0 ? face->num_glyphs : 0);
    font->m_boxSlots.assign(glyphs, 0);
    return font;
}

// The order matters: the HarfBuzz font holds a reference to the FreeType face, and the library
// must outlive both. The null checks let a partly loaded font be destroyed.
Font::~Font() {
    if (m_buffer != nullptr) {
        hb_buffer_destroy(m_buffer);
    }
    if (m_hbFont != nullptr) {
        hb_font_destroy(m_hbFont);
    }
    if (m_face != nullptr) {
        auto library = static_cast<FT_Library>(m_face->generic.data);
        FT_Done_Face(m_face);
        FT_Done_FreeType(library);
    }
}

bool Font::HasGlyph(char32_t codePoint) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(m_hbFont, codePoint, &glyph) != 0;
}

GlyphBox Font::LoadGlyphBox(std::uint32_t glyph) const {
    static const GlyphBox none{};
    // An index past the face's glyphs has no slot, so it gets an empty box and is not cached.
    if (glyph >= m_boxSlots.size()) {
        return none;
    }
    hb_glyph_extents_t extents{};
    GlyphBox box;
    if (hb_font_get_glyph_extents(m_hbFont, glyph, &extents) != 0) {
        // HarfBuzz gives the top-left corner and a downward height.
        box.xMin = static_cast<float>(extents.x_bearing) / m_unitsPerEm;
        box.xMax = static_cast<float>(extents.x_bearing + extents.width) / m_unitsPerEm;
        box.yMax = static_cast<float>(extents.y_bearing) / m_unitsPerEm;
        // The height is normally negative: a bearing of 700 and a height of -710 at 1000 units per
        // em give yMax 0.7 and yMin -0.01.
        box.yMin = static_cast<float>(extents.y_bearing + extents.height) / m_unitsPerEm;
    }
    // Slots are 16 bits wide, so the highest place they can hold is 65,535. A glyph without
    // extents is stored too, as an empty box.
    if (m_boxes.size() < 0xFFFF) {
        m_boxes.push_back(box);
        // The size after the push is the place plus one: the first box gets slot 1 and is read
        // back from index 0.
        m_boxSlots[glyph] = static_cast<std::uint16_t>(m_boxes.size());
    }
    return box;
}

void Font::Shape(std::u32string_view text, std::vector<ShapedGlyph>& out) const {
    out.clear();
    if (text.empty()) {
        return;
    }
    // Clearing also resets direction, script and language, so they are set again on every call.
    hb_buffer_clear_contents(m_buffer);
    hb_buffer_add_utf32(m_buffer, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()), 0,
                        static_cast<int>(text.size()));
    hb_buffer_set_direction(m_buffer, HB_DIRECTION_LTR);
    static const hb_language_t japanese = hb_language_from_string("ja", 2);
    hb_buffer_set_language(m_buffer, japanese);
    // Fills in what is still unset, here the script, and keeps the direction and language set
    // above.
    hb_buffer_guess_segment_properties(m_buffer);
    hb_shape(m_hbFont, m_buffer, kShapeFeatures, sizeof kShapeFeatures / sizeof kShapeFeatures[0]);
    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(m_buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(m_buffer, &count);
    // The glyph count can differ from the number of code points, so clusters tie glyphs back to
    // the text.
    out.resize(count);
    const float scale = 1.0f / m_unitsPerEm;
    for (unsigned int i = 0; i < count; ++i) {
        ShapedGlyph& g = out[i];
        // After shaping, this field holds a glyph index, no longer a character.
        g.glyph = infos[i].codepoint;
        g.cluster = infos[i].cluster;
        g.advance = static_cast<float>(positions[i].x_advance) * scale;
        g.xOffset = static_cast<float>(positions[i].x_offset) * scale;
        g.yOffset = static_cast<float>(positions[i].y_offset) * scale;
    }
}

void Font::SetDefault(std::shared_ptr<Font> font) { s_defaultFont.Get() = std::move(font); }

// Returns a reference to the stored pointer, so a caller that must keep the font across a
// SetDefault has to copy it.
const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> none;
    auto* font = s_defaultFont.TryGet();
    return font != nullptr ? *font : none;
}

} // namespace Engine
