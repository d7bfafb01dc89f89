#pragma once
// A graphic that shows a line or block of text on its rectangle, laid out by
// a TextGenerator (see TextGenerator.h for colour tags, line breaking and the
// one-quad-per-character mesh).
//
// The text is UTF-8. Its font is the one set, or the default font
// (Font::Default) when none is. Its mesh holds six vertices a shown character,
// in text order, in the rectangle's local space, each of its character's
// colour (the text's colour or a tag's); a renderer finds each quad's glyph in
// cachedTextGenerator(). A text that holds what cannot be shown as written
// (an unknown tag, invalid UTF-8) or that has no font shows what it can and
// logs one warning for that text.
//
// As a layout element it prefers the width of its longest line and the height
// of its lines wrapped at its current width; it states no minimum or flexible
// size. Main thread only.

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextGenerator.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Font;

class Text : public Graphic, public ILayoutElement {
public:
    Text();
    ~Text() override;

    const std::string& text() const noexcept { return m_text; }
    // Copied into the text's own storage, which it keeps: a label shown again
    // and again takes no new storage once it has held a text as long.
    void SetText(std::string_view value);
    // The text of `value` in decimal, as SetText(std::to_string(value)) sets
    // it, written in place.
    void SetNumber(long long value);

    // Null means the default font.
    const std::shared_ptr<Font>& font() const noexcept { return m_font; }
    void SetFont(std::shared_ptr<Font> value);

    // In canvas units; 14 by default.
    int fontSize() const noexcept { return m_settings.fontSize; }
    void SetFontSize(int value);
    // The distance of the following lines, as a multiple of the line height; 1.
    float lineSpacing() const noexcept { return m_settings.lineSpacing; }
    void SetLineSpacing(float value);
    // Upper left by default.
    TextAnchor alignment() const noexcept { return m_settings.alignment; }
    void SetAlignment(TextAnchor value);
    // Wrap and Truncate by default.
    HorizontalWrapMode horizontalOverflow() const noexcept { return m_settings.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode value);
    VerticalWrapMode verticalOverflow() const noexcept { return m_settings.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode value);
    // Whether colour tags are read; true by default.
    bool supportRichText() const noexcept { return m_settings.richText; }
    void SetSupportRichText(bool value);

    // ILayoutElement.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() override { return 0.0f; }
    float preferredWidth() override;
    float flexibleWidth() override { return -1.0f; }
    float minHeight() override { return 0.0f; }
    float preferredHeight() override;
    float flexibleHeight() override { return -1.0f; }
    int layoutPriority() override { return 0; }

    // The layout of the last mesh build.
    const TextGenerator& cachedTextGenerator() const noexcept { return m_generator; }

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;

private:
    TextGenerationSettings GenerationSettings(const Rect& rect) const;
    TextGenerationSettings MeasureSettings();
    // Marks the mesh and the sizes out of date after a change.
    void Changed();
    void ReportFaults(unsigned faults);

    std::string m_text;
    std::shared_ptr<Font> m_font;
    TextGenerationSettings m_settings;
    TextGenerator m_generator;
    TextGenerator m_measure;
    const Font* m_measuredFont = nullptr;
    bool m_preferredWidthKnown = false;
    float m_preferredWidth = 0.0f;
    bool m_preferredHeightKnown = false;
    float m_preferredHeightAt = 0.0f; // the width it was measured at
    float m_preferredHeight = 0.0f;
    bool m_faultsReported = false;
};

} // namespace Engine
