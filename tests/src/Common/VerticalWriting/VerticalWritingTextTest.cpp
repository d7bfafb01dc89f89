// The vertical-writing modifier against the same text laid out without it:
// each quad's corners must be the toolkit's corners turned a quarter turn
// counter-clockwise about the quad's centre (or not turned), then moved.

#include "tests/engine/ui/TextFixture.h"

#include "src/Common/VerticalWriting/VerticalWritingText.h"

#include "engine/core/GameObject.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Engine::UIVertex;
using Engine::Vector2;

// How one character's quad must come out.
struct Expected {
    bool turned;
    Vector2 move; // of the centre, in the text's own coordinates
};

struct Case {
    const char* name;
    const char* text;
    std::vector<Expected> quads;
};

class VerticalWritingTextTest : public QuarnTest::TextLayoutFixture {
protected:
    Engine::Handle<Engine::Text> MakeText(const std::string& content, bool vertical) {
        auto rect = MakeRect(vertical ? "Vertical" : "Plain", {400.0f, 200.0f});
        auto text = rect->gameObject()->AddComponent<Engine::Text>();
        text->SetFontSize(24);
        text->SetText(content);
        if (vertical) {
            modifier = rect->gameObject()->AddComponent<VerticalWritingText>();
        }
        return text;
    }

    Engine::Handle<VerticalWritingText> modifier;
};

const Case kCases[] = {
    {"TwoKana", "あい", {{true, {5, 0}}, {true, {10, 0}}}},
    {"SecondLine", "あ\nい", {{true, {5, 0}}, {false, {0, 0}}, {true, {5, 0}}}},
    {"LongVowelMarks", "ーー", {{false, {0, 0}}, {false, {10, 0}}}},
    {"SmallKana", "ゃ", {{true, {5 - 8, 8}}}},
    {"FullStop", "。", {{true, {5, 12}}}},
    {"EllipsesOnTheSecondLine", "あ\n……", {{true, {5, 0}}, {false, {0, 0}}, {false, {5, 1}}, {false, {10, 2}}}},
    {"ColourTagsMakeNoQuads", "<color=red>あ</color>い", {{true, {5, 0}}, {true, {10, 0}}}},
};

TEST_F(VerticalWritingTextTest, EachQuadIsTurnedBackAndMovedAsItsCharacterWants) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto plain = MakeText(c.text, false);
        auto vertical = MakeText(c.text, true);
        Frame(); // Start: the modifier takes its text and asks for a rebuild
        const std::vector<UIVertex> before = plain->GetMesh();
        const std::vector<UIVertex> after = vertical->GetMesh();
        ASSERT_EQ(before.size(), after.size());
        ASSERT_EQ(before.size(), 6 * c.quads.size());
        for (std::size_t q = 0; q < c.quads.size(); ++q) {
            SCOPED_TRACE("quad " + std::to_string(q));
            const Expected& want = c.quads[q];
            const Vector2 centre{(before[6 * q].position.x + before[6 * q + 3].position.x) * 0.5f,
                                 (before[6 * q].position.y + before[6 * q + 3].position.y) * 0.5f};
            for (std::size_t i = 6 * q; i < 6 * q + 6; ++i) {
                const Vector2 r{before[i].position.x - centre.x, before[i].position.y - centre.y};
                const Vector2 turned = want.turned ? Vector2{-r.y, r.x} : r;
                EXPECT_NEAR(centre.x + turned.x + want.move.x, after[i].position.x, 1e-3f);
                EXPECT_NEAR(centre.y + turned.y + want.move.y, after[i].position.y, 1e-3f);
                EXPECT_EQ(0.0f, after[i].position.z);
                EXPECT_EQ(before[i].color, after[i].color);
                EXPECT_EQ(before[i].uv0, after[i].uv0);
            }
        }
        EXPECT_EQ(c.quads.size(), modifier->_characters.size());
        Engine::Object::DestroyImmediate(plain->gameObject());
        Engine::Object::DestroyImmediate(vertical->gameObject());
    }
}

TEST_F(VerticalWritingTextTest, AnEmptyTextOrADisabledModifierLeavesTheMesh) {
    auto vertical = MakeText("", true);
    Frame();
    EXPECT_TRUE(vertical->GetMesh().empty());

    auto plain = MakeText("あい", false);
    vertical->SetText("あい");
    modifier->SetEnabled(false);
    vertical->SetVerticesDirty();
    EXPECT_EQ(plain->GetMesh(), vertical->GetMesh());
}

// The ink of one colour channel on the screen, rows from the top.
struct Ink {
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    int Width() const { return maxX - minX + 1; }
    int Height() const { return maxY - minY + 1; }
};

Ink InkOf(const Engine::Framebuffer& frame, int channel, int x0, int x1) {
    Ink ink;
    for (int y = 0; y < frame.height(); ++y) {
        const std::uint8_t* row = frame.Row(y);
        for (int x = x0; x < x1; ++x) {
            if (row[x * 4 + channel] > 128) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
        }
    }
    return ink;
}

// On a text object turned a quarter turn clockwise (lines running down the
// screen, the next line to the left), an upright character stands as written
// while the long-vowel mark follows the line: the ideograph 一 stays a wide
// stroke and ー becomes a tall one.
TEST_F(VerticalWritingTextTest, OnTheScreenUprightCharactersStandAndTheLongVowelMarkRunsDown) {
    Engine::Screen::SetResolution(480, 360, false);
    auto canvasObject = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
    canvasObject->AddComponent<Engine::Canvas>();
    auto place = [&](const char* content, Vector2 centre, Vector2 size) {
        auto object = Engine::GameObject::Create<Engine::RectTransform>("Vertical", canvasObject->transform());
        auto rect = Engine::HandleCast<Engine::RectTransform>(object->transform());
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(centre);
        rect->SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
        auto text = object->AddComponent<Engine::Text>();
        text->SetFontSize(48);
        text->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
        text->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
        text->SetText(content);
        object->AddComponent<VerticalWritingText>();
    };
    place("一", {-180.0f, 0.0f}, {100.0f, 60.0f}); // screen columns 30 to 90
    place("ー", {-110.0f, 0.0f}, {100.0f, 60.0f}); // 100 to 160
    place("あいうえお\nきゃー…。、", {90.0f, 0.0f}, {320.0f, 160.0f});
    Frame();
    const Engine::Framebuffer& frame = Engine::Renderer::RenderFrame();
    if (const char* folder = std::getenv("QUARN_SHOTS")) {
        Engine::ScreenCapture::WritePng(frame, std::string(folder) + "/vertical-writing.png");
    }
    const Ink one = InkOf(frame, 0, 0, 95);
    const Ink mark = InkOf(frame, 0, 95, 170);
    ASSERT_GT(one.maxX, 0);
    ASSERT_GT(mark.maxX, 0);
    EXPECT_GT(one.Width(), 3 * one.Height());
    EXPECT_GT(mark.Height(), 3 * mark.Width());
}

} // namespace
