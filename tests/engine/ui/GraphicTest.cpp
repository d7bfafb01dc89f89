#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

class GraphicTest : public ::testing::Test {
public:
    GraphicTest() : m_runtime(std::make_unique<ManualClock>()) {}

    static std::shared_ptr<Sprite> MakeSprite(int width, int height) {
        auto texture = std::make_shared<Texture2D>(
            "sheet", 64, 64, std::vector<std::uint8_t>(static_cast<std::size_t>(64 * 64 * 4), 0xff));
        return std::make_shared<Sprite>("picture", texture, SpriteRect{4, 8, width, height});
    }

private:
    Runtime m_runtime;
};

TEST_F(GraphicTest, AGraphicMakesItsObjectAUiObject) {
    auto object = GameObject::Create("Icon");
    ASSERT_FALSE(HandleCast<RectTransform>(object->transform()));
    auto image = object->AddComponent<Image>();
    EXPECT_TRUE(HandleCast<RectTransform>(object->transform()));
    EXPECT_EQ(image->rectTransform(), HandleCast<RectTransform>(object->transform()));

    // Before waking (an inactive object), asking for the rectangle makes it.
    auto hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    auto label = hidden->AddComponent<Text>();
    ASSERT_FALSE(HandleCast<RectTransform>(hidden->transform()));
    EXPECT_TRUE(label->rectTransform());
    EXPECT_TRUE(HandleCast<RectTransform>(hidden->transform()));
}

TEST_F(GraphicTest, DefaultsShowUntintedAndCatchPointers) {
    auto image = GameObject::Create("Icon")->AddComponent<Image>();
    EXPECT_EQ(image->color(), Color::white());
    EXPECT_TRUE(image->raycastTarget());
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->sprite(), nullptr);

    auto text = GameObject::Create("Label")->AddComponent<Text>();
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(text->fontSize(), 14);
    text->SetText("×5");
    text->SetColor(Color{1.0f, 0.0f, 0.0f, 0.5f});
    text->SetRaycastTarget(false);
    EXPECT_EQ(text->text(), "×5");
    EXPECT_EQ(text->color(), (Color{1.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_FALSE(text->raycastTarget());
}

TEST_F(GraphicTest, NativeSizeIsTheSpritesPixelSize) {
    auto image = GameObject::Create("Icon")->AddComponent<Image>();
    auto rect = image->rectTransform();
    // Stretched over the parent: the native size must close the anchors first,
    // or the size delta would be added to the anchor box.
    rect->SetAnchorMin({0.25f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetAnchoredPosition({3.0f, -2.0f});

    image->SetNativeSize(); // no sprite: nothing changes
    EXPECT_EQ(rect->anchorMax(), (Vector2{1.0f, 1.0f}));

    image->SetSprite(MakeSprite(30, 20));
    image->SetNativeSize();
    EXPECT_EQ(rect->anchorMax(), (Vector2{0.25f, 0.0f}));
    EXPECT_EQ(rect->sizeDelta(), (Vector2{30.0f, 20.0f}));
    EXPECT_EQ(rect->rect().size(), (Vector2{30.0f, 20.0f}));
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{3.0f, -2.0f}));
}

} // namespace
