#pragma once
// What the text and layout tests build on: the Noto Sans CJK face the client
// ships with, loaded once per test process (a font is no engine object and
// holds no process state, so it outlives the tests' resets), and a fixture
// with a runtime on a manual clock, that font as the default, and rectangles
// placed by their upper-left corner.

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace QuarnTest {

inline constexpr const char* kTestFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

inline const std::shared_ptr<Engine::Font>& TestFont() {
    static const std::shared_ptr<Engine::Font> font = Engine::Font::Load(kTestFontPath);
    return font;
}

class TextLayoutFixture : public ::testing::Test {
protected:
    TextLayoutFixture() : m_runtime(m_clock) { Engine::Font::SetDefault(TestFont()); }

    void Frame() {
        m_clock.Advance(1.0 / 60.0);
        m_runtime.Tick();
    }

    // A rectangle of `size` anchored at its parent's upper-left corner (or at
    // the origin without a parent), its own upper-left corner there.
    static Engine::Handle<Engine::RectTransform> MakeRect(std::string name, Engine::Vector2 size,
                                                          const Engine::Handle<Engine::Transform>& parent = nullptr) {
        auto object = Engine::GameObject::Create<Engine::RectTransform>(std::move(name), parent);
        auto rect = Engine::HandleCast<Engine::RectTransform>(object->transform());
        rect->SetAnchorMin({0.0f, 1.0f});
        rect->SetAnchorMax({0.0f, 1.0f});
        rect->SetPivot({0.0f, 1.0f});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition({0.0f, 0.0f});
        return rect;
    }

    // A child's box in its parent's rectangle: x from the parent's left edge,
    // y from its top edge downwards, and its size.
    struct Box {
        float x;
        float y;
        float width;
        float height;
    };
    static Box InParent(const Engine::RectTransform& child) {
        auto parent = Engine::HandleCast<Engine::RectTransform>(child.parent());
        const Engine::Rect p = parent->rect();
        const Engine::Rect r = child.rect();
        const Engine::Vector3 at = child.localPosition();
        return {at.x + r.x - p.x, p.yMax() - (at.y + r.yMax()), r.width, r.height};
    }

    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
};

} // namespace QuarnTest
