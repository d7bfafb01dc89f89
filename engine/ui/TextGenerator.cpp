/*
 * Lays out UTF-8 text as positioned characters and lines. Populate resets the results, Parse
 * decodes the text into code points and colour runs, and BreakAndPlace shapes them, breaks them
 * into lines and places each character in the rectangle. The steps share a Scratch whose arrays
 * use the same character index, which is also the index into the finished characters. The two
 * measuring methods run the same layout with changed overflow settings, so they replace the
 * results of the previous run.
 */
#include "engine/ui/TextGenerator.h"

#include "engine/base/Text.h"
#include "engine/ui/Font.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace Engine {

namespace {

// NamedColor searches the table below by bisection, so a new entry must go in at its sorted place.
// The number holds red in its highest byte and alpha in its lowest.
struct NamedColorEntry {
    std::string_view name;
    std::uint32_t rgba;
};

// The colour names tags may use, sorted by name.
constexpr std::array<NamedColorEntry, 22> kNamedColors{{
    {"aqua", 0x00ffffff},   {"black", 0x000000ff},     {"blue", 0x0000ffff},    {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},   {"darkblue", 0x0000a0ff},  {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff},   {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},    {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff}, {"navy", 0x000080ff},      {"olive", 0x808000ff},   {"orange", 0xffa500ff},
    {"purple", 0x800080ff}, {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},  {"teal", 0x008080ff},
    {"white", 0xffffffff},  {"yellow", 0xffff00ff},
}};

Color FromRgba(std::uint32_t rgba) {
    // For orange, 0xffa500ff, the channels are 255, 165, 0 and 255, which gives about (1, 0.647,
    // 0, 1).
    auto channel = [rgba](int shift) { return static_cast<float>((rgba >> shift) & 0xffu) / 255.0f; };
    return {channel(24), channel(16), channel(8), channel(0)};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<Color> ParseColorValue(std::string_view value) {
    // A value that starts with "#" is never looked up as a name: it is six or eight hex digits or
    // it is refused.
    if (!value.empty() && value[0] == '#') {
        const std::string_view digits = value.substr(1);
        if (digits.size() != 6 && digits.size() != 8) {
            return std::nullopt;
        }
        std::uint32_t rgba = 0;
        for (char c : digits) {
            const int digit = HexDigit(c);
            if (digit < 0) {
                return std::nullopt;
            }
            // Each digit shifts the earlier ones up by four bits; eight digits fill the 32 bits
            // exactly.
            rgba = (rgba << 4) | static_cast<std::uint32_t>(digit);
        }
        // Six digits leave out alpha, so full alpha is appended: "#ff8000" becomes 0xff8000ff.
        if (digits.size() == 6) {
            rgba = (rgba << 8) | 0xffu;
        }
        return FromRgba(rgba);
    }
    // The table is in lower case and the search is case-sensitive, so "Red" is lowered before it
    // is looked up.
    return NamedColor(Ascii::ToLower(value));
}

// How a character takes part in line breaking.
enum class BreakClass : std::uint8_t {
    Alpha,       // Latin and everything else: breaks only at spaces
    Space,       // breaks after it; hangs at the end of a line
    Ideographic, // ideographs, kana, full-width forms: breaks on either side
    Closing,     // never starts a line
    Opening,     // never ends a line
};

constexpr std::u32string_view kClosing =
    U"、。，．・：；？！ゝゞヽヾ々〻ー゛゜）］｝〕〉》」』】〙〗〟’”｠»‐‼⁇⁈⁉…‥〜～"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
    U"ｧｨｩｪｫｬｭｮｯｰ｡｣､･ﾞﾟ";
constexpr std::u32string_view kOpening = U"（［｛〔〈《「『【〘〖〝‘“｟«";

constexpr bool In(std::u32string_view list, char32_t c) { return list.find(c) != std::u32string_view::npos; }

// The class of a character outside the two blocks looked up in a table.
constexpr BreakClass ClassifySlow(char32_t c) {
    if (c == U' ' || c == U'\t') {
        return BreakClass::Space;
    }
    // Punctuation is tested before the ranges below, which contain much of it: the full stop
    // U+3002 would otherwise count as Ideographic and could start a line.
    if (In(U")]},.:;!?%", c) || In(kClosing, c)) {
        return BreakClass::Closing;
    }
    if (In(U"([{", c) || In(kOpening, c)) {
        return BreakClass::Opening;
    }
    // The ranges also take in the Hangul syllables from U+AC00, so Korean text may break between
    // syllables.
    if ((c >= 0x2E80 && c <= 0x30FF) || (c >= 0x31C0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
        (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0xFF01 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF)) {
        return BreakClass::Ideographic;
    }
    return BreakClass::Alpha;
}

// Tables of the blocks most text is made of: ASCII, CJK symbols and kana
// (U+3000 to U+30FF) and the full- and half-width forms (U+FF00 to U+FFFF).
template <char32_t First, std::size_t Count>
constexpr std::array<BreakClass, Count> MakeBreakTable() {
    std::array<BreakClass, Count> table{};
    // Filled at compile time from ClassifySlow, so table and function cannot disagree and the list
    // searches are not repeated for these characters at run time.
    for (std::size_t i = 0; i < Count; ++i) {
        table[i] = ClassifySlow(First + static_cast<char32_t>(i));
    }
    return table;
}
constexpr auto kAsciiClasses = MakeBreakTable<0, 0x80>();
constexpr auto kKanaClasses = MakeBreakTable<0x3000, 0x100>();
constexpr auto kFullWidthClasses = MakeBreakTable<0xFF00, 0x100>();

BreakClass Classify(char32_t c) {
    if (c < 0x80) {
        return kAsciiClasses[c];
    }
    // The unified ideographs hold no punctuation.
    if (c >= 0x4E00 && c <= 0x9FFF) {
        return BreakClass::Ideographic;
    }
    if (c >= 0x3000 && c <= 0x30FF) {
        return kKanaClasses[c - 0x3000];
    }
    if (c >= 0xFF00 && c <= 0xFFFF) {
        return kFullWidthClasses[c - 0xFF00];
    }
    return ClassifySlow(c);
}

// Whether a line may break between `before` and `after`.
bool CanBreakBetween(BreakClass before, BreakClass after) {
    // These bans come first and win over everything below: a closing mark stays with the text
    // before it even after a space, and an opening bracket stays with what follows.
    if (after == BreakClass::Space || after == BreakClass::Closing || before == BreakClass::Opening) {
        return false;
    }
    if (before == BreakClass::Space) {
        return true;
    }
    // Two Alpha characters never part, and a closing mark followed by Alpha does not either, which
    // keeps "3.5" whole. Between ")" and "(" a break is allowed.
    return before == BreakClass::Ideographic || after == BreakClass::Ideographic ||
           (before == BreakClass::Closing && after != BreakClass::Alpha) ||
           (after == BreakClass::Opening && before != BreakClass::Alpha);
}

// Names the same characters as BreakClass::Space, but works from the code point, because break
// classes are filled in only for paragraphs that need breaking.
bool Hangs(char32_t c) { return c == U' ' || c == U'\t'; }

} // namespace

std::optional<Color> NamedColor(std::string_view name) {
    const auto* it = std::lower_bound(kNamedColors.begin(), kNamedColors.end(), name,
                                      [](const NamedColorEntry& e, std::string_view n) { return e.name < n; });
    // The search yields the first name not below the one asked for, which may be another: "gold"
    // lands on "green", so the names are compared.
    if (it == kNamedColors.end() || it->name != name) {
        return std::nullopt;
    }
    return FromRgba(it->rgba);
}

// Working storage kept from one Populate to the next, so the arrays can reuse their capacity. Its
// contents mean nothing between calls.
struct TextGenerator::Scratch {
    std::u32string codePoints;
    // Where each colour starts, in character order; the first at 0.
    std::vector<std::pair<std::size_t, Color>> colorRuns;
    // The colours that opening tags replaced, innermost last; a closing tag returns to the last
    // one.
    std::vector<Color> colorStack;
    // Per character: its advance, its glyph (the first of its cluster) and
    // that glyph's offset, the pen before it from its paragraph's start, and
    // its line-break class.
    struct Glyph {
        float advance;
        float xOffset;
        float yOffset;
        float pen;
        std::uint32_t glyph;
        BreakClass breakClass;
        bool hasGlyph;
    };
    std::vector<Glyph> glyphs;
    std::vector<ShapedGlyph> shaped;
    // Lines as [start, end) of characters, `end` past a closing line feed.
    struct Line {
        std::size_t start;
        std::size_t end;
        float width;
    };
    std::vector<Line> lines;
};

TextGenerator::TextGenerator() : m_scratch(std::make_unique<Scratch>()) {}
TextGenerator::~TextGenerator() = default;

void TextGenerator::Parse(std::string_view text, const TextGenerationSettings& settings) {
    // Tags that are accepted leave no character behind, so indices count shown code points, not
    // bytes. In "<color=red>A</color>B" the run at 0 turns red in place, A becomes character 0,
    // and the closing tag adds a run at 1 with the base colour for B.
    Scratch& s = *m_scratch;
    s.codePoints.clear();
    s.colorRuns.clear();
    s.colorRuns.emplace_back(0, settings.color);
    s.colorStack.clear();
    Color current = settings.color;
    std::size_t position = 0;
    while (position < text.size()) {
        if (settings.richText && text[position] == '<') {
            const std::size_t close = text.find('>', position + 1);
            const std::size_t nextOpen = text.find('<', position + 1);
            // A "<" counts as the start of a tag only if its ">" comes before the next "<". In "a
            // < b <color=red>" the first one is therefore plain text and the second still opens a
            // tag.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
                const std::string_view tag = text.substr(position + 1, close - position - 1);
                // Only something shaped like a tag is one: a name of letters,
                // an optional leading "/" and an "=value" without spaces.
                const bool closing = !tag.empty() && tag[0] == '/';
                const std::string_view body = closing ? tag.substr(1) : tag;
                const std::size_t equals = body.find('=');
                const std::string_view name = body.substr(0, equals);
                const std::string_view value =
                    equals == std::string_view::npos ? std::string_view() : body.substr(equals + 1);
                const bool shaped =
                    !name.empty() &&
                    std::all_of(name.begin(), name.end(),
                                [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }) &&
                    value.find(' ') == std::string_view::npos && (!closing || equals == std::string_view::npos);
                if (shaped) {
                    bool taken = false;
                    if (Ascii::EqualsIgnoreCase(name, "color")) {
                        // A closing tag with nothing open is not taken, and neither is an opening
                        // one whose value does not parse; both are shown as written and set the
                        // fault.
                        if (closing && !s.colorStack.empty()) {
                            current = s.colorStack.back();
                            s.colorStack.pop_back();
                            taken = true;
                        } else if (!closing && equals != std::string_view::npos) {
                            if (auto color = ParseColorValue(value)) {
                                s.colorStack.push_back(current);
                                current = *color;
                                taken = true;
                            }
                        }
                    }
                    if (taken) {
                        // The colour from here on; a run that holds no
                        // character yet takes it in place.
                        if (s.colorRuns.back().first == s.codePoints.size()) {
                            s.colorRuns.back().second = current;
                        } else {
                            s.colorRuns.emplace_back(s.codePoints.size(), current);
                        }
                        position = close + 1;
                        continue;
                    }
                    // Falls through to the plain path, which adds only the "<"; the rest of the
                    // tag is then read as ordinary text. Something not shaped like a tag, such as
                    // "<3>", is shown the same way but sets no fault.
                    m_faults |= TextFaultUnknownTag;
                }
            }
        }
        const auto byte = static_cast<unsigned char>(text[position]);
        char32_t codePoint = byte;
        if (byte < 0x80) {
            ++position;
        } else {
            // Decoding moves position past the bytes it used, so the start is kept to compare
            // those bytes with a written U+FFFD.
            const std::size_t start = position;
            codePoint = Utf8::DecodeAt(text, position);
            // U+FFFD stands for invalid bytes, unless it was written as itself.
            if (codePoint == Utf8::ReplacementCharacter && text.substr(start, position - start) != "\xEF\xBF\xBD") {
                m_faults |= TextFaultInvalidUtf8;
            }
        }
        s.codePoints.push_back(codePoint);
    }
}

void TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
    // Sized anew by the layout, which writes every entry.
    m_lines.clear();
    m_faults = TextFaultNone;
    m_width = 0.0f;
    m_height = 0.0f;
    // Nothing can be measured without a font: the characters of an earlier run are dropped and
    // both sizes stay 0.
    if (settings.font == nullptr) {
        m_characters.clear();
        m_faults |= TextFaultNoFont;
        return;
    }
    Parse(text, settings);
    BreakAndPlace(settings);
}

void TextGenerator::BreakAndPlace(const TextGenerationSettings& settings) {
    Scratch& s = *m_scratch;
    const Font& font = *settings.font;
    // A negative font size is treated as 0, which keeps advances and line heights from turning
    // negative with it.
    const auto size = static_cast<float>(std::max(settings.fontSize, 0));
    const std::size_t count = s.codePoints.size();

    // One entry more than there are characters: the last holds the pen at the end of the text, so
    // any width is a difference of two pens. Clearing matters too, as shaping adds to the advances
    // and tests hasGlyph.
    s.glyphs.assign(count + 1, Scratch::Glyph{});
    auto& g = s.glyphs;

    // Shape paragraph by paragraph; a line feed has no glyph and no width.
    for (std::size_t start = 0; start <= count;) {
        std::size_t end = start;
        while (end < count && s.codePoints[end] != U'\n') {
            ++end;
        }
        font.Shape(std::u32string_view(s.codePoints).substr(start, end - start), s.shaped);
        float clusterAdvance = 0.0f;
        std::size_t lastCluster = std::numeric_limits<std::size_t>::max();
        for (const ShapedGlyph& shaped : s.shaped) {
            // Clusters are counted from the start of the paragraph handed to the font, so its
            // offset is added back.
            const std::size_t k = start + shaped.cluster;
            if (k != lastCluster) {
                clusterAdvance = 0.0f;
                lastCluster = k;
            }
            Scratch::Glyph& glyph = g[k];
            // Only the first glyph of a cluster is kept for drawing, while the advances of all its
            // glyphs add up on the cluster's first character. The other characters of a ligature
            // keep no glyph and zero advance, so they take no extra width.
            if (!glyph.hasGlyph) {
                glyph.hasGlyph = true;
                glyph.glyph = shaped.glyph;
                glyph.xOffset = (clusterAdvance + shaped.xOffset) * size;
                glyph.yOffset = shaped.yOffset * size;
            }
            // The font's measures are fractions of the font size: an advance of 0.5 at size 14 is
            // 7 units.
            glyph.advance += shaped.advance * size;
            clusterAdvance += shaped.advance;
        }
        float pen = 0.0f;
        for (std::size_t k = start; k < end; ++k) {
            g[k].pen = pen;
            pen += g[k].advance;
        }
        // This entry belongs to the line feed or is the extra one at the end; either way it holds
        // the paragraph's full width.
        g[end].pen = pen;
        start = end + 1;
    }

    // Break into lines.
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    // Without wrapping the limit is infinite, so each paragraph passes the fit test below and
    // stays one line.
    const float maxWidth = wrap ? settings.rect.width : std::numeric_limits<float>::infinity();
    s.lines.clear();
    auto visibleEnd = [&s](std::size_t start, std::size_t end) {
        while (end > start && Hangs(s.codePoints[end - 1])) {
            --end;
        }
        return end;
    };
    auto addLine = [&s, &g, &visibleEnd](std::size_t start, std::size_t contentEnd, std::size_t end) {
        // Trailing spaces and tabs belong to the line but not to its width, so they do not shift
        // centred or right-aligned text.
        const std::size_t inkEnd = visibleEnd(start, contentEnd);
        s.lines.push_back({start, end, g[inkEnd].pen - g[start].pen});
    };
    // Running up to and including count gives empty text one empty line, and text that ends in a
    // line feed an empty line after it. The shaping loop above runs over the same paragraphs.
    for (std::size_t start = 0; start <= count;) {
        std::size_t end = start;
        while (end < count && s.codePoints[end] != U'\n') {
            ++end;
        }
        std::size_t lineStart = start;
        std::size_t lastBreak = start; // a break before this index, if > lineStart
        // The common case skips both the classes and the search. Trailing spaces count in this
        // test, but a paragraph that only they push over the limit still comes out as one line,
        // because hanging characters never overflow.
        const bool fits = g[end].pen - g[start].pen <= maxWidth;
        if (!fits) {
            for (std::size_t i = start; i < end; ++i) {
                g[i].breakClass = Classify(s.codePoints[i]);
            }
        }
        for (std::size_t i = fits ? end : start; i < end;) {
            // Recorded before the overflow test, so a break directly before the character that
            // overflows can be used.
            if (i > lineStart && CanBreakBetween(g[i - 1].breakClass, g[i].breakClass)) {
                lastBreak = i;
            }
            // Requiring i > lineStart leaves at least one character on each line, even in a
            // rectangle of zero width; without it the loop would not advance.
            const bool overflows =
                !Hangs(s.codePoints[i]) && i > lineStart && g[i + 1].pen - g[lineStart].pen > maxWidth;
            if (!overflows) {
                ++i;
                continue;
            }
            // With advances of 7 and a limit of 30, "aa bb" overflows at its last b, where the pen
            // would reach 35. The last break is at 3, so the first line is [0, 3) with width 14,
            // its space not counted, and "bb" starts the next.
            std::size_t at = lastBreak > lineStart ? lastBreak : i;
            if (at == i && lastBreak <= lineStart) {
                // A run too long for a line: break inside it, but not before a
                // character that never starts a line, while one is left before.
                while (at > lineStart + 1 && g[at].breakClass == BreakClass::Closing) {
                    --at;
                }
            }
            addLine(lineStart, at, at);
            lineStart = at;
            lastBreak = at;
            // Goes back to the break, since the characters after it must be measured again from
            // the new line start.
            i = at;
        }
        // The paragraph's last line keeps its line feed.
        addLine(lineStart, end, end < count ? end + 1 : end);
        start = end + 1;
    }

    // Place the lines.
    const float lineHeight = font.lineHeight() * size;
    // Line spacing scales the distance between lines, not the height of the first: at a line
    // height of 20 and a spacing of 1.5, three lines take 20 + 2 * 30 = 80.
    const float step = lineHeight * settings.lineSpacing;
    // The part of the line height that ascender and descender do not use is split evenly above and
    // below. With line height 1.2, ascender 0.9 and descender -0.2 the gap is 0.1, so the baseline
    // lies 0.95 below the top, or 19 units at size 20.
    const float gap = std::max(0.0f, font.lineHeight() - (font.ascender() - font.descender())) * size;
    const float firstBaselineDrop = gap * 0.5f + font.ascender() * size;
    const std::size_t lineCount = s.lines.size();
    m_height = lineCount == 0 ? 0.0f : lineHeight + step * static_cast<float>(lineCount - 1);
    std::size_t shownLines = lineCount;
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        shownLines = 0;
        // Counts lines that fit whole: with height and step 20, a rectangle 50 high shows two, and
        // one lower than a line shows none. The small tolerance keeps rounding from dropping the
        // last line of a rectangle exactly as high as the text.
        while (shownLines < lineCount &&
               lineHeight + step * static_cast<float>(shownLines) <= settings.rect.height + 0.001f) {
            ++shownLines;
        }
    }
    // Covers only the shown lines, so truncated text is aligned by what remains of it.
    const float blockHeight = shownLines == 0 ? 0.0f : lineHeight + step * static_cast<float>(shownLines - 1);
    // The alignment's number is read as row * 3 + column: 5 is row 1, column 2, the middle row at
    // the right. Reordering the enumeration would break this.
    const int anchor = static_cast<int>(settings.alignment);
    const int column = anchor % 3;
    const int row = anchor / 3;
    const Rect& r = settings.rect;
    float top = r.yMax();
    if (row == 1) {
        // A block higher than the rectangle makes the difference negative, so it sticks out
        // equally above and below.
        top = r.yMax() - (r.height - blockHeight) * 0.5f;
    } else if (row == 2) {
        top = r.yMin() + blockHeight;
    }

    // Resizing keeps entries of an earlier run. They are all visited below, because the lines
    // cover 0 .. count without gaps, line feeds included.
    m_characters.resize(count);
    m_lines.resize(lineCount);
    m_width = 0.0f;
    std::size_t run = 0;
    for (std::size_t l = 0; l < lineCount; ++l) {
        const Scratch::Line& line = s.lines[l];
        // Lines cut off by truncation count towards the width too, as they do towards m_height.
        m_width = std::max(m_width, line.width);
        TextLineInfo& info = m_lines[l];
        info.startCharacter = line.start;
        info.top = top - step * static_cast<float>(l);
        info.baseline = info.top - firstBaselineDrop;
        info.height = lineHeight;
        info.width = line.width;
        info.shown = l < shownLines;
        float x = r.xMin();
        if (column == 1) {
            x = r.xMin() + (r.width - line.width) * 0.5f;
        } else if (column == 2) {
            x = r.xMax() - line.width;
        }
        // Pens run from the start of the paragraph, so a wrapped line subtracts the pen of its
        // first character to begin at x.
        const float origin = g[line.start].pen;
        for (std::size_t k = line.start; k < line.end; ++k) {
            TextCharacter& c = m_characters[k];
            c.codePoint = s.codePoints[k];
            // Characters are visited in rising order across all lines, so the run only moves
            // forward. A run that starts at the end of the text is never reached.
            while (run + 1 < s.colorRuns.size() && s.colorRuns[run + 1].first <= k) {
                ++run;
            }
            c.color = s.colorRuns[run].second;
            c.line = static_cast<int>(l);
            const float penX = x + g[k].pen - origin;
            const Scratch::Glyph& glyph = g[k];
            const GlyphBox box = glyph.hasGlyph ? font.GetGlyphBox(glyph.glyph) : GlyphBox{};
            // A space may have a glyph but an empty box, so it leaves no ink; the characters of
            // hidden lines are marked invisible as well.
            const bool ink = info.shown && glyph.hasGlyph && box.xMax > box.xMin && box.yMax > box.yMin;
            c.glyph = glyph.hasGlyph ? glyph.glyph : 0;
            c.visible = ink;
            if (ink) {
                const float left = penX + glyph.xOffset + box.xMin * size;
                // The box is relative to the baseline with y upwards, so a descending glyph has a
                // negative yMin and reaches below it.
                const float bottom = info.baseline + glyph.yOffset + box.yMin * size;
                c.quad = {left, bottom, (box.xMax - box.xMin) * size, (box.yMax - box.yMin) * size};
            } else {
                // Keeps the pen position with an empty quad, so the character still has its place
                // in the line.
                c.quad = {penX, info.baseline, 0.0f, 0.0f};
            }
        }
    }
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings oneLine = settings;
    oneLine.horizontalOverflow = HorizontalWrapMode::Overflow;
    // Without wrapping the rectangle's width has no say, and the result is the longest line as
    // written, or 0 without a font.
    oneLine.verticalOverflow = VerticalWrapMode::Overflow;
    Populate(text, oneLine);
    return m_width;
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings tall = settings;
    // The horizontal setting is kept, so under Wrap the height depends on the width of
    // settings.rect.
    tall.verticalOverflow = VerticalWrapMode::Overflow;
    Populate(text, tall);
    return m_height;
}

} // namespace Engine
