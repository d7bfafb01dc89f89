/*
 * Checks how TextGenerator turns a string and its settings into characters with quads, lines and
 * fault flags: colour tags, line breaking, alignment, truncation and bad input. The tests call
 * Populate and then read characters(), lines() and faults() from the same generator. Widths for
 * wrapping are measured with GetPreferredWidth on the same font instead of being written as
 * numbers, so the cases do not depend on the advances of single glyphs. No runtime is needed, only
 * the shared test font.
 */
#include "engine/ui/TextGenerator.h"

#include "engine/base/Text.h"
#include "engine/ui/Font.h"
#include "tests/engine/ui/TextFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Color;
using Engine::HorizontalWrapMode;
using Engine::Rect;
using Engine::TextAnchor;
using Engine::TextGenerationSettings;
using Engine::TextGenerator;
using Engine::VerticalWrapMode;

// Gives the settings the tests share. The default height of 1000 leaves room for far more lines of
// size 20 than the tests lay out, so lines are cut off only where a test asks for a low rectangle.
TextGenerationSettings Settings(float width, float height = 1000.0f) {
    TextGenerationSettings settings;
    // A plain pointer without ownership: the font stays alive because TestFont keeps it in a
    // static shared pointer.
    settings.font = QuarnTest::TestFont().get();
    settings.fontSize = 20;
    settings.rect = Rect{0.0f, 0.0f, width, height};
    return settings;
}

// The lines as laid out, their line feeds left out.
std::vector<std::string> Lines(const TextGenerator& generator) {
    std::vector<std::string> lines;
    const auto& chars = generator.characters();
    for (std::size_t l = 0; l < generator.lines().size(); ++l) {
        const std::size_t start = generator.lines()[l].startCharacter;
        // A line ends where the next one starts, and the last one ends with the text. For "hello
        // world" broken after the space, the starts 0 and 6 give "hello " and "world".
        const std::size_t end =
            l + 1 < generator.lines().size() ? generator.lines()[l + 1].startCharacter : chars.size();
        std::string line;
        for (std::size_t k = start; k < end; ++k) {
            if (chars[k].codePoint != U'\n') {
                // Back to UTF-8, so that the lines can be compared with the string literals of the
                // cases.
                Engine::Utf8::Append(line, chars[k].codePoint);
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// Measures with a rectangle of zero width, so it relies on the preferred width ignoring the
// rectangle; line feeds aside, the text is measured as one line.
float PreferredWidth(const std::string& text) {
    TextGenerator generator;
    return generator.GetPreferredWidth(text, Settings(0.0f));
}

TEST(TextGeneratorTest, OneQuadPerCharacterInTextOrderTagsNone) {
    TextGenerator generator;
    generator.Populate("a b\n<color=#FF0000>あ</color>い", Settings(1000.0f));
    const auto& chars = generator.characters();
    // Three characters, the line feed and two kana make 6; the tags get no entry of their own.
    ASSERT_EQ(chars.size(), 6u);
    const std::u32string expected = U"a b\nあい";
    for (std::size_t k = 0; k < chars.size(); ++k) {
        EXPECT_EQ(chars[k].codePoint, expected[k]) << k;
    }
    // The space and the line feed are empty quads on their pen positions.
    for (std::size_t k : {1u, 3u}) {
        EXPECT_FALSE(chars[k].visible);
        EXPECT_EQ(chars[k].quad.width, 0.0f);
        EXPECT_EQ(chars[k].quad.height, 0.0f);
    }
    // The empty quad of the space still carries a position between its neighbours, so a caret or
    // an index into the text can rely on it.
    EXPECT_GT(chars[1].quad.x, chars[0].quad.x);
    EXPECT_LT(chars[1].quad.x, chars[2].quad.x);
    EXPECT_TRUE(chars[4].visible);
    EXPECT_EQ(chars[4].color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(chars[5].color, Color::white());
    // Lines count from 0, and character 4 is the first after the line feed at index 3.
    EXPECT_EQ(chars[4].line, 1);
    EXPECT_EQ(generator.faults(), Engine::TextFaultNone);
    // The second line lies below the first.
    EXPECT_LT(chars[4].quad.yMax(), chars[0].quad.yMax());
}

TEST(TextGeneratorTest, ColorTags) {
    // One text with the characters that remain after its tags are read, the colour of the first of
    // them, and whether an unknown tag is reported.
    struct Case {
        const char* text;
        std::u32string shown;
        Color first;
        bool fault;
    };
    // Settings sets no colour, so text outside the tags has the default white.
    const Color white = Color::white();
    // Names and hex digits are read in either case, with six digits or eight including alpha; 0x80
    // gives 128/255. An unclosed colour runs to the end without a fault. A tag that cannot be
    // read, or a closing one with nothing open, stays visible as typed and raises the fault, while
    // a bare "<" is ordinary text. In the last case the first character stands before the tag and
    // so stays white.
    const Case cases[] = {
        {"<color=#ff8000>x</color>", U"x", {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}, false},
        {"<color=#FF800080>x</color>", U"x", {1.0f, 128.0f / 255.0f, 0.0f, 128.0f / 255.0f}, false},
        {"<color=orange>x</color>", U"x", {1.0f, 165.0f / 255.0f, 0.0f, 1.0f}, false},
        {"<COLOR=Orange>x</COLOR>", U"x", {1.0f, 165.0f / 255.0f, 0.0f, 1.0f}, false},
        {"<color=red>x", U"x", {1.0f, 0.0f, 0.0f, 1.0f}, false},
        {"<b>x</b>", U"<b>x</b>", white, true},
        {"<color=nope>x", U"<color=nope>x", white, true},
        {"<color=#12345>x", U"<color=#12345>x", white, true},
        {"x</color>", U"x</color>", white, true},
        {"a < b > c", U"a < b > c", white, false},
        {"<<color=red>x", U"<x", white, false},
    };
    for (const Case& c : cases) {
        TextGenerator generator;
        generator.Populate(c.text, Settings(1000.0f));
        std::u32string shown;
        for (const auto& ch : generator.characters()) {
            shown.push_back(ch.codePoint);
        }
        EXPECT_EQ(shown, c.shown) << c.text;
        // Stops here on an empty result, since the next check reads the first character.
        ASSERT_FALSE(generator.characters().empty()) << c.text;
        EXPECT_EQ(generator.characters()[0].color, c.first) << c.text;
        // Only this flag is masked out, so another fault would not be mistaken for an unknown tag.
        EXPECT_EQ((generator.faults() & Engine::TextFaultUnknownTag) != 0, c.fault) << c.text;
    }
    // Nested tags return to the colour outside them.
    TextGenerator generator;
    // Each closing tag undoes just the innermost colour: c is red again after the blue b, and d is
    // white once red is closed as well.
    generator.Populate("<color=red>a<color=blue>b</color>c</color>d", Settings(1000.0f));
    const auto& chars = generator.characters();
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_EQ(chars[0].color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(chars[1].color, (Color{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(chars[2].color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(chars[3].color, Color::white());
}

TEST(TextGeneratorTest, ColorTagsAddNoWidth) {
    // Compared exactly: a tag between c and d may not shift the sum even by a rounding error.
    EXPECT_EQ(PreferredWidth("abc<color=#ff0000>def</color>"), PreferredWidth("abcdef"));
    EXPECT_EQ(PreferredWidth("<color=orange>日本語</color>です"), PreferredWidth("日本語です"));
}

TEST(TextGeneratorTest, FitsAtItsPreferredWidthAndWrapsOneUnitNarrower) {
    for (const char* text : {"Latin words stay whole", "日本語のテキストです。", "Quarnの世界へようこそ!"}) {
        TextGenerator generator;
        const float width = generator.GetPreferredWidth(text, Settings(0.0f));
        ASSERT_GT(width, 0.0f) << text;
        // At exactly the measured width the text must stay on one line, so measuring and line
        // breaking have to add up the advances alike. A difference in rounding would wrap labels
        // sized to their preferred width.
        generator.Populate(text, Settings(width));
        EXPECT_EQ(generator.lines().size(), 1u) << text;
        generator.Populate(text, Settings(width - 1.0f));
        EXPECT_GE(generator.lines().size(), 2u) << text;
        for (const auto& line : generator.lines()) {
            EXPECT_LE(line.width, width - 1.0f) << text;
        }
    }
}

TEST(TextGeneratorTest, JapaneseLineBreaking) {
    struct Case {
        const char* text;
        // The width as the width of this prefix of the text.
        const char* fits;
        std::vector<std::string> lines;
    };
    // In "あい「うえ」" three characters fit. The bracket would end the first line, so it moves down;
    // "「うえ" would then fill the second, but "」" may not start the third, so "え" goes down with it.
    const Case cases[] = {
        // Anywhere between ideographs and kana.
        {"あいうえお", "あいう", {"あいう", "えお"}},
        // Never before closing punctuation or small kana: the character
        // before them goes down with them.
        {"あいう。えお", "あいう", {"あい", "う。え", "お"}},
        {"あいきゃく", "あいき", {"あい", "きゃく"}},
        {"あいうー", "あいう", {"あい", "うー"}},
        {"あい」うえ", "あい", {"あ", "い」", "うえ"}},
        // Never after an opening bracket.
        {"あい「うえ」", "あい「", {"あい", "「う", "え」"}},
        // Latin words stay whole; the space hangs at the end of the line.
        {"hello world", "hello wor", {"hello ", "world"}},
        {"日本語hello", "日本語hel", {"日本語", "hello"}},
        {"hello日本", "hello日", {"hello日", "本"}},
        // A word longer than a line is broken inside.
        {"abcdefgh", "abcd", {"abcd", "efgh"}},
    };
    for (const Case& c : cases) {
        // The limit is exactly as wide as the prefix, so a line has room for those characters and
        // the next one has to wrap.
        const float width = PreferredWidth(c.fits);
        TextGenerator generator;
        generator.Populate(c.text, Settings(width));
        EXPECT_EQ(Lines(generator), c.lines) << c.text;
    }
}

TEST(TextGeneratorTest, InvalidUtf8ShowsReplacementCharacters) {
    TextGenerator generator;
    // The literal is split because a hex escape takes in all hex digits after it, and "b" is one:
    // "\xffb" would be a single escape.
    generator.Populate("a\xff"
                       "b\xe3\x81",
                       Settings(1000.0f));
    const auto& chars = generator.characters();
    // The stray 0xff becomes one replacement character. The last two bytes begin a three-byte
    // sequence that is cut off and together become one more, so with a and b there are 4.
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_EQ(chars[0].codePoint, U'a');
    EXPECT_EQ(chars[1].codePoint, Engine::Utf8::ReplacementCharacter);
    EXPECT_EQ(chars[2].codePoint, U'b');
    EXPECT_EQ(chars[3].codePoint, Engine::Utf8::ReplacementCharacter);
    EXPECT_NE(generator.faults() & Engine::TextFaultInvalidUtf8, 0u);
}

TEST(TextGeneratorTest, NoFontLaysOutNothing) {
    TextGenerator generator;
    TextGenerationSettings settings = Settings(100.0f);
    settings.font = nullptr;
    generator.Populate("abc", settings);
    EXPECT_TRUE(generator.characters().empty());
    // Compared as a whole, so no other fault may be set beside the missing font.
    EXPECT_EQ(generator.faults(), Engine::TextFaultNoFont);
}

TEST(TextGeneratorTest, AlignmentAndLineSpacing) {
    // The font gives its line height for size 1; 20 is the size that Settings uses.
    const float lineHeight = QuarnTest::TestFont()->lineHeight() * 20.0f;
    TextGenerator generator;
    TextGenerationSettings settings = Settings(300.0f, 200.0f);
    settings.lineSpacing = 1.5f;
    // The first line takes its plain height and the spacing scales each further one: 1 + 2 × 1.5 =
    // 4 line heights.
    EXPECT_FLOAT_EQ(generator.GetPreferredHeight("a\nb\nc", settings), lineHeight * (1.0f + 2.0f * 1.5f));
    // An empty text is still one line high.
    EXPECT_FLOAT_EQ(generator.GetPreferredHeight("", settings), lineHeight);

    const float width = PreferredWidth("abc");
    struct Case {
        TextAnchor anchor;
        float left;
        float top;
    };
    // The y axis points up from the rectangle's bottom edge, so the upper line has its top at 200,
    // the middle one half a line above 100, and the lower one a full line above 0. The spacing of
    // 1.5 does not move a single line.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0.0f, 200.0f},
        {TextAnchor::MiddleCenter, (300.0f - width) / 2.0f, 100.0f + lineHeight / 2.0f},
        {TextAnchor::LowerRight, 300.0f - width, lineHeight},
    };
    for (const Case& c : cases) {
        settings.alignment = c.anchor;
        generator.Populate("abc", settings);
        ASSERT_EQ(generator.lines().size(), 1u);
        EXPECT_FLOAT_EQ(generator.lines()[0].top, c.top) << static_cast<int>(c.anchor);
        // The pen starts at the line's left edge; the glyph's ink a little right of it.
        EXPECT_NEAR(generator.characters()[0].quad.x, c.left, 3.0f) << static_cast<int>(c.anchor);
        EXPECT_GE(generator.characters()[0].quad.x, c.left) << static_cast<int>(c.anchor);
    }
}

TEST(TextGeneratorTest, TruncatedLinesKeepEmptyQuads) {
    const float lineHeight = QuarnTest::TestFont()->lineHeight() * 20.0f;
    TextGenerator generator;
    // Room for one and a half lines: the first is shown, the second does not fit.
    TextGenerationSettings settings = Settings(300.0f, lineHeight * 1.5f);
    generator.Populate("a\nb", settings);
    // The cut-off character keeps its entry, so indices into the text still match the quads.
    ASSERT_EQ(generator.characters().size(), 3u);
    EXPECT_TRUE(generator.characters()[0].visible);
    EXPECT_FALSE(generator.characters()[2].visible);
    EXPECT_FALSE(generator.lines()[1].shown);
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    generator.Populate("a\nb", settings);
    EXPECT_TRUE(generator.characters()[2].visible);
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    // One unit is too narrow for even a single letter, so a single line shows that horizontal
    // overflow switches wrapping off.
    settings.rect.width = 1.0f;
    generator.Populate("hello world", settings);
    EXPECT_EQ(generator.lines().size(), 1u);
}

TEST(TextGeneratorTest, MissingFontFileNamesThePath) {
    try {
        static_cast<void>(Engine::Font::Load("/nonexistent/font.ttc"));
        FAIL() << "no exception";
    } catch (const Engine::FontException& error) {
        // The message has to name the file, so that a failed load can be traced to its path.
        EXPECT_NE(std::string(error.what()).find("/nonexistent/font.ttc"), std::string::npos);
    }
    // A JSON file is no font, and is refused with the same exception type as a missing file.
    EXPECT_THROW(static_cast<void>(Engine::Font::Load(QUARN_RESOURCES_DIR "/settings/settings.json")),
                 Engine::FontException);
    // A .ttc collection can hold several faces; this pins down that Load picks the Japanese one.
    EXPECT_EQ(QuarnTest::TestFont()->familyName(), "Noto Sans CJK JP");
}

} // namespace
