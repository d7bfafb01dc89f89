#include "engine/ui/Text.h"

#include "engine/ui/Font.h"
#include "engine/ui/VertexHelper.h"
#include "tests/engine/ui/TextFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using Engine::Color;
using Engine::Handle;
using Engine::Text;

class TextTest : public QuarnTest::TextLayoutFixture {
protected:
    Handle<Text> MakeText(const std::string& text, Engine::Vector2 size = {400.0f, 200.0f}) {
        auto label = MakeRect("Label", size)->gameObject()->AddComponent<Text>();
        label->SetFontSize(24);
        label->SetText(text);
        return label;
    }

    static std::size_t Warnings(const TestSupport::LogCapture& log) {
        std::size_t count = 0;
        for (const auto& entry : log.Entries()) {
            count += entry.type == Engine::LogType::Warning ? 1 : 0;
        }
        return count;
    }
};

TEST_F(TextTest, MeshHasOneQuadOfSixVerticesPerShownCharacter) {
    auto label = MakeText("<color=#00FF00>あ</color> b\nc");
    label->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    const auto& mesh = label->GetMesh();
    ASSERT_EQ(mesh.size(), 6u * 5u);
    for (std::size_t v = 0; v < 6; ++v) {
        EXPECT_EQ(mesh[v].color, (Color{0.0f, 1.0f, 0.0f, 1.0f}));
    }
    EXPECT_EQ(mesh[6 * 2].color, (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // The space (quad 1) and the line feed (quad 3) are empty quads.
    EXPECT_EQ(mesh[6].position, mesh[6 + 3].position);
    EXPECT_EQ(mesh[18].position, mesh[18 + 3].position);
    EXPECT_NE(mesh[0].position, mesh[3].position);
    // Inside the rectangle (its pivot at its upper-left corner).
    EXPECT_GE(mesh[0].position.x, 0.0f);
    EXPECT_LE(mesh[0].position.y, 0.0f);
    EXPECT_EQ(label->cachedTextGenerator().characters().size(), 5u);
}

TEST_F(TextTest, PreferredSizesFollowTheTextAndTheWidth) {
    auto label = MakeText("Quarnの世界へようこそ");
    const float width = label->preferredWidth();
    const float lineHeight = QuarnTest::TestFont()->lineHeight() * 24.0f;
    EXPECT_GT(width, 100.0f);
    label->rectTransform()->SetSizeDelta({width, 200.0f});
    EXPECT_FLOAT_EQ(label->preferredHeight(), lineHeight);
    label->rectTransform()->SetSizeDelta({width - 1.0f, 200.0f});
    EXPECT_FLOAT_EQ(label->preferredHeight(), 2.0f * lineHeight);
    label->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    EXPECT_FLOAT_EQ(label->preferredHeight(), lineHeight);

    label->SetText("<color=red>Quarnの世界へようこそ</color>");
    EXPECT_EQ(label->preferredWidth(), width);
    label->SetFontSize(48);
    EXPECT_GT(label->preferredWidth(), 1.9f * width);
}

// A number is shown as its decimal text; the text it already shows changes
// nothing, another number is laid out again.
TEST_F(TextTest, ANumberIsShownInDecimal) {
    auto label = MakeText("12");
    for (const long long value : {0LL, 7LL, -45LL, 2147483647LL, -2147483648LL, LLONG_MIN, LLONG_MAX}) {
        label->SetNumber(value);
        EXPECT_EQ(label->text(), std::to_string(value));
    }
    label->SetNumber(12);
    static_cast<void>(label->GetMesh());
    ASSERT_FALSE(label->verticesDirty());
    label->SetNumber(12);
    EXPECT_FALSE(label->verticesDirty()) << "the same text";
    label->SetNumber(-12);
    EXPECT_TRUE(label->verticesDirty());
    EXPECT_EQ(label->GetMesh().size(), 6u * 3u);
}

// A number written over the one shown, as long, shorter or longer, is laid
// out again each time.
TEST_F(TextTest, ANumberWrittenOverAnotherIsLaidOutAgain) {
    auto label = MakeText("");
    for (const long long value : {12LL, 34LL, 5LL, -678LL, 90LL}) {
        static_cast<void>(label->GetMesh());
        ASSERT_FALSE(label->verticesDirty());
        label->SetNumber(value);
        EXPECT_EQ(label->text(), std::to_string(value));
        EXPECT_TRUE(label->verticesDirty()) << value;
        EXPECT_EQ(label->GetMesh().size(), 6u * label->text().size()) << value;
    }
}

// A label shown again and again keeps its text's storage: a new text as long
// takes none, and none of the longer one before it stays.
TEST_F(TextTest, ANewTextIsCopiedIntoTheStorageOfTheOneBefore) {
    auto label = MakeText("a longer text than a short string holds");
    const char* const storage = label->text().data();
    static_cast<void>(label->GetMesh());
    label->SetText(std::string("sixteen letters!"));
    EXPECT_EQ(label->text(), "sixteen letters!");
    EXPECT_EQ(label->text().data(), storage);
    EXPECT_TRUE(label->verticesDirty());
    EXPECT_EQ(label->GetMesh().size(), 6u * 16u);
}

TEST_F(TextTest, BadTextShowsWhatItCanAndLogsOnce) {
    TestSupport::LogCapture log;
    auto label = MakeText("<b>x</b>");
    EXPECT_EQ(label->GetMesh().size(), 6u * 8u);
    label->SetVerticesDirty();
    static_cast<void>(label->GetMesh());
    EXPECT_EQ(Warnings(log), 1u);

    label->SetText("a\xff");
    EXPECT_EQ(label->GetMesh().size(), 6u * 2u);
    EXPECT_EQ(Warnings(log), 2u);

    // Without any font a text shows nothing, and says so once.
    Engine::Font::SetDefault(nullptr);
    label->SetText("abc");
    EXPECT_TRUE(label->GetMesh().empty());
    EXPECT_EQ(label->preferredWidth(), 0.0f);
    label->SetVerticesDirty();
    static_cast<void>(label->GetMesh());
    EXPECT_EQ(Warnings(log), 3u);
    EXPECT_NE(log.Entries().back().message.find("no font"), std::string::npos);

    // A font set later is measured anew.
    label->SetFont(QuarnTest::TestFont());
    EXPECT_GT(label->preferredWidth(), 0.0f);
}

} // namespace
