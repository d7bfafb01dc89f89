/*
 * Lays a string out and turns it into mesh vertices and preferred sizes. Two generators keep these
 * apart: m_generator holds the layout of the last mesh build, and m_measure is overwritten by size
 * queries, so measuring does not disturb what a renderer reads. A change that can alter the size
 * goes through Changed, which drops the cached sizes and marks mesh and layout dirty. The sizes
 * are measured again on the next query, and OnPopulateMesh appends the new vertices and reports
 * faults.
 */
#include "engine/ui/Text.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

namespace Engine {

Text::Text() = default;
Text::~Text() = default;

void Text::SetText(std::string_view value) {
    if (value == m_text) {
        return;
    }
    m_text.assign(value);
    m_faultsReported = false;
    Changed();
}

void Text::SetNumber(long long value) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so std::to_chars cannot
    // run out of room here. It writes no terminator; the length comes from the end pointer it
    // returns.
    char digits[24];
    const std::string_view shown(
        digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
    if (shown == m_text) {
        return;
    }
    // Written over the text in place, its length set first: cheaper than an
    // assignment, which allows for a source inside the string itself.
    if (shown.size() != m_text.size()) {
        m_text.resize(shown.size());
    }
    std::memcpy(m_text.data(), shown.data(), shown.size());
    m_faultsReported = false;
    Changed();
}

void Text::SetFont(std::shared_ptr<Font> value) {
    if (value == m_font) {
        return;
    }
    m_font = std::move(value);
    m_faultsReported = false;
    Changed();
}

void Text::SetFontSize(int value) {
    if (value != m_settings.fontSize) {
        m_settings.fontSize = value;
        Changed();
    }
}

void Text::SetLineSpacing(float value) {
    if (value != m_settings.lineSpacing) {
        m_settings.lineSpacing = value;
        Changed();
    }
}

void Text::SetAlignment(TextAnchor value) {
    if (value != m_settings.alignment) {
        m_settings.alignment = value;
        // Alignment moves lines inside the rectangle but changes no preferred size, so the cached
        // sizes stay valid and no layout pass is asked for.
        SetVerticesDirty();
    }
}

void Text::SetHorizontalOverflow(HorizontalWrapMode value) {
    if (value != m_settings.horizontalOverflow) {
        m_settings.horizontalOverflow = value;
        Changed();
    }
}

void Text::SetVerticalOverflow(VerticalWrapMode value) {
    if (value != m_settings.verticalOverflow) {
        m_settings.verticalOverflow = value;
        // The measured height counts cut-off lines too, so this setting leaves the cached sizes
        // valid.
        SetVerticesDirty();
    }
}

void Text::SetSupportRichText(bool value) {
    if (value != m_settings.richText) {
        m_settings.richText = value;
        // Whether tags are read decides which faults the same text has, so it may warn once more.
        m_faultsReported = false;
        Changed();
    }
}

void Text::Changed() {
    m_preferredWidthKnown = false;
    m_preferredHeightKnown = false;
    SetVerticesDirty();
    SetLayoutDirty();
}

TextGenerationSettings Text::GenerationSettings(const Rect& rect) const {
    TextGenerationSettings settings = m_settings;
    // Null when there is neither font; the generator then gives an empty result with
    // TextFaultNoFont.
    settings.font = m_font ? m_font.get() : Font::Default().get();
    settings.color = color();
    settings.rect = rect;
    return settings;
}

float Text::preferredWidth() {
    // Called before the flag is tested, because it clears the flag when the font has changed.
    const TextGenerationSettings settings = MeasureSettings();
    if (!m_preferredWidthKnown) {
        m_preferredWidth = m_measure.GetPreferredWidth(m_text, settings);
        m_preferredWidthKnown = true;
    }
    return m_preferredWidth;
}

float Text::preferredHeight() {
    const TextGenerationSettings settings = MeasureSettings();
    // The height depends on the width only when lines wrap. Measured at 200 and then resized to
    // 150, a wrapped text is measured again; with Overflow both count as 0 and the cached height
    // is kept.
    const float width = m_settings.horizontalOverflow == HorizontalWrapMode::Wrap ? settings.rect.width : 0.0f;
    if (!m_preferredHeightKnown || m_preferredHeightAt != width) {
        m_preferredHeight = m_measure.GetPreferredHeight(m_text, settings);
        m_preferredHeightAt = width;
        m_preferredHeightKnown = true;
    }
    return m_preferredHeight;
}

TextGenerationSettings Text::MeasureSettings() {
    TextGenerationSettings settings = GenerationSettings(rectTransform()->rect());
    // The default font may change under a text that names none: sizes
    // measured with another font are out of date.
    if (settings.font != m_measuredFont) {
        m_measuredFont = settings.font;
        m_preferredWidthKnown = false;
        m_preferredHeightKnown = false;
    }
    return settings;
}

void Text::OnPopulateMesh(VertexHelper& mesh) {
    const TextGenerationSettings settings = GenerationSettings(GetPixelAdjustedRect());
    m_generator.Populate(m_text, settings);
    ReportFaults(m_generator.faults());
    // Six vertices a character, written in place: the two triangles of
    // VertexHelper::AddRect, lower left, upper left, upper right, then upper
    // right, lower right, lower left.
    const auto& characters = m_generator.characters();
    std::vector<UIVertex>& stream = mesh.stream();
    // Empty quads get their six vertices too, so character n starts 6 × n past the stream's old
    // end: character 2 at vertex 12.
    stream.reserve(stream.size() + 6 * characters.size());
    for (const TextCharacter& c : characters) {
        const Vector3 lowerLeft{c.quad.xMin(), c.quad.yMin(), 0.0f};
        const Vector3 upperLeft{c.quad.xMin(), c.quad.yMax(), 0.0f};
        const Vector3 upperRight{c.quad.xMax(), c.quad.yMax(), 0.0f};
        const Vector3 lowerRight{c.quad.xMax(), c.quad.yMin(), 0.0f};
        stream.push_back({lowerLeft, c.color, {}});
        stream.push_back({upperLeft, c.color, {}});
        stream.push_back({upperRight, c.color, {}});
        stream.push_back({upperRight, c.color, {}});
        stream.push_back({lowerRight, c.color, {}});
        stream.push_back({lowerLeft, c.color, {}});
    }
}

void Text::ReportFaults(unsigned faults) {
    // A build without faults leaves the flag unset, so a fault that first shows in a later build
    // of the same text is still logged.
    if (faults == TextFaultNone || m_faultsReported) {
        return;
    }
    m_faultsReported = true;
    std::string what;
    auto add = [&what](const char* part) {
        what += what.empty() ? "" : ", ";
        what += part;
    };
    if (faults & TextFaultNoFont) {
        add("no font (none set and no default font)");
    }
    if (faults & TextFaultInvalidUtf8) {
        add("invalid UTF-8 (shown as U+FFFD)");
    }
    if (faults & TextFaultUnknownTag) {
        add("a tag it does not know (shown as written)");
    }
    Log::Warning("Text on \"" + gameObject()->name() + "\": " + what);
}

} // namespace Engine
