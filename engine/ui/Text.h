#pragma once
// A graphic that shows a line or block of text on its rectangle. The text is
// UTF-8, kept as it is set (no markup is read here). Main thread only.

#include "engine/ui/Graphic.h"

#include <string>
#include <utility>

namespace Engine {

class Text : public Graphic {
public:
    const std::string& text() const noexcept { return m_text; }
    void SetText(std::string value) { m_text = std::move(value); }

    // In canvas units; 14 by default.
    int fontSize() const noexcept { return m_fontSize; }
    void SetFontSize(int value) noexcept { m_fontSize = value; }

private:
    std::string m_text;
    int m_fontSize = 14;
};

} // namespace Engine
