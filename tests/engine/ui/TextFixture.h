#pragma once
// The font text tests lay out with: the Noto Sans CJK face the client ships
// with, loaded once per test process (a font is no engine object and holds no
// process state, so it outlives the tests' resets).

#include "engine/ui/Font.h"

#include <memory>

namespace QuarnTest {

inline constexpr const char* kTestFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

inline const std::shared_ptr<Engine::Font>& TestFont() {
    static const std::shared_ptr<Engine::Font> font = Engine::Font::Load(kTestFontPath);
    return font;
}

} // namespace QuarnTest
