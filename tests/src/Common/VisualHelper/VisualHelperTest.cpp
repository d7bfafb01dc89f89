/*
 * Exercises four visual helpers on a live engine runtime: tinting a button with its labels,
 * keeping a rendered frame as a texture, passing a renderer's alpha on to shadows, and taking a
 * rect's pivot from a sprite. The button and pivot helpers act at once when called. The capture
 * and the shadow sync are components, so their effect appears only after a frame has been rendered
 * or ticked. Time comes from a manual clock and moves when a test calls Frame, which makes the
 * results independent of the machine's speed.
 */
#include "src/Common/VisualHelper/ButtonExtension.h"
#include "src/Common/VisualHelper/CaptureReadPixels.h"
#include "src/Common/VisualHelper/ShadowSyncAlpha.h"
#include "src/Common/VisualHelper/TextureAtlasPivotAttach.h"

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Handle;

class VisualHelperTest : public ::testing::Test {
protected:
    // One frame is run before the test body, so a test's objects are added to a runtime that has
    // already ticked.
    VisualHelperTest() : m_runtime(m_clock) { Frame(); }

    // The clock moves first, so that the tick sees a step of 1/60 s; the other way round it would
    // work with the time of the frame before.
    void Frame() {
        m_clock.Advance(1.0 / 60.0);
        m_runtime.Tick();
    }

    // An empty parent handle makes a root object.
    static Handle<GameObject> MakeUiObject(const char* name, const Handle<Engine::Transform>& parent = {}) {
        return parent ? GameObject::Create<Engine::RectTransform>(name, parent)
                      : GameObject::Create<Engine::RectTransform>(name);
    }

    // Cuts the sprite from the corner of a 64 × 64 opaque white texture, so width and height must
    // not exceed 64. The pivot is in pixels: (10, 5) on a 40 × 20 sprite is (0.25, 0.25) as a
    // share of its size.
    static std::shared_ptr<Engine::Sprite> MakeSprite(int width, int height, Engine::Vector2 pivot) {
        auto texture = std::make_shared<Engine::Texture2D>(
            "atlas", 64, 64, std::vector<std::uint8_t>(static_cast<std::size_t>(64 * 64 * 4), 255));
        return std::make_shared<Engine::Sprite>("part", texture, Engine::SpriteRect{0, 0, width, height}, pivot);
    }

    // Declared before the runtime because members are built in that order and the runtime's
    // constructor takes the clock.
    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
};

// Switching off multiplies each text channel by the disabled colour and switching on divides by it
// again, so a label of any colour gets its own colour back without it being stored.
TEST_F(VisualHelperTest, SwitchingAButtonOffDimsItsImagesAndTextsAndOnUndoesIt) {
    auto object = MakeUiObject("button");
    auto image = object->AddComponent<Engine::Image>();
    auto button = object->AddComponent<Engine::Button>();
    Engine::ColorBlock colors = button->colors();
    colors.normalColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    // Four different situations in one colour: two factors that can be undone, a blue of 0 that
    // cannot, and a changed alpha.
    colors.disabledColor = Color{0.5f, 0.25f, 0.0f, 0.5f};
    button->SetColors(colors);
    auto text = MakeUiObject("label", object->transform())->AddComponent<Engine::Text>();
    text->SetColor(Color{0.8f, 0.8f, 0.8f, 1.0f});
    auto hidden = MakeUiObject("hidden", object->transform());
    auto hiddenText = hidden->AddComponent<Engine::Text>();
    hiddenText->SetColor(Color{0.8f, 0.8f, 0.8f, 1.0f});
    hidden->SetActive(false);

    ButtonExtension::SetInteractiveWithColor(*button, false);
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ((Color{0.5f, 0.25f, 0.0f, 0.5f}), image->color());
    // 0.8 × 0.5 = 0.4 for red, 0.8 × 0.25 = 0.2 for green and 0.8 × 0 = 0 for blue, while alpha
    // goes from 1 to 0.5.
    EXPECT_FLOAT_EQ(0.4f, text->color().r);
    EXPECT_FLOAT_EQ(0.2f, text->color().g);
    EXPECT_FLOAT_EQ(0.0f, text->color().b);
    EXPECT_FLOAT_EQ(0.5f, text->color().a);
    EXPECT_EQ((Color{0.8f, 0.8f, 0.8f, 1.0f}), hiddenText->color()); // inactive children are left

    // Divides back: 0.4 / 0.5 = 0.8 and 0.2 / 0.25 = 0.8. A channel whose disabled value is 0 is
    // lost once the button has been switched off.
    ButtonExtension::SetInteractiveWithColor(*button, true);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ((Color{1.0f, 1.0f, 1.0f, 1.0f}), image->color());
    EXPECT_FLOAT_EQ(0.8f, text->color().r);
    EXPECT_FLOAT_EQ(0.8f, text->color().g);
    // The disabled blue is 0: the channel stays as it is instead of going infinite.
    EXPECT_FLOAT_EQ(0.0f, text->color().b);
    EXPECT_TRUE(std::isfinite(text->color().b));
    EXPECT_FLOAT_EQ(1.0f, text->color().a);

    // The current state is not looked at, so a second off multiplies again: 0.8 × 0.5 × 0.5 = 0.2.
    // Calls have to alternate between off and on for the texts to keep their colours.
    ButtonExtension::SetInteractiveWithColor(*button, false);
    ButtonExtension::SetInteractiveWithColor(*button, false); // dims twice
    EXPECT_FLOAT_EQ(0.2f, text->color().r);
    EXPECT_FLOAT_EQ(0.25f, text->color().a);
}

TEST_F(VisualHelperTest, CaptureHoldsTheFirstFrameAfterItBecameActive) {
    Engine::Screen::SetResolution(32, 16, false);
    auto cameraObject = GameObject::Create("Camera");
    auto camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetBackgroundColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
    auto capture = cameraObject->AddComponent<CaptureReadPixels>();
    // Adding the component captures nothing; the texture appears with the next rendered frame.
    EXPECT_EQ(nullptr, capture->g_Texture);

    const Engine::Framebuffer& first = Engine::Renderer::RenderFrame();
    // Copied, because `first` only refers to the renderer's frame and the pixels are compared
    // again after another frame has been drawn.
    const std::vector<std::uint8_t> firstPixels(first.pixels().begin(), first.pixels().end());
    ASSERT_NE(nullptr, capture->g_Texture);
    const auto texture = capture->g_Texture;
    EXPECT_EQ(32, texture->width());
    EXPECT_EQ(16, texture->height());
    EXPECT_EQ(Engine::TextureFormat::ARGB32, texture->format());
    EXPECT_EQ(firstPixels, texture->pixels());
    EXPECT_EQ(255, texture->pixels()[0]);

    // A blue background makes the second frame differ from the first, so a repeated capture would
    // show up as changed pixels or as a new texture.
    camera->SetBackgroundColor(Color{0.0f, 0.0f, 1.0f, 1.0f});
    Engine::Renderer::RenderFrame();
    EXPECT_EQ(texture, capture->g_Texture);
    EXPECT_EQ(firstPixels, texture->pixels());
}

TEST_F(VisualHelperTest, ShadowsTakeTheSquareOfTheRendererAlphaOnceItChanges) {
    auto object = MakeUiObject("label");
    object->AddComponent<Engine::Image>();
    auto renderer = object->GetComponent<Engine::CanvasRenderer>();
    ASSERT_TRUE(renderer);
    auto shadow = object->AddComponent<Engine::Shadow>();
    // A second shadow on the same object, to show that the sync writes to both and not just to the
    // first it finds.
    auto outline = object->AddComponent<Engine::Shadow>();
    shadow->SetEffectColor(Color{0.2f, 0.3f, 0.4f, 0.9f});
    object->AddComponent<ShadowSyncAlpha>();
    Frame(); // Start
    Frame();
    // Neither the starting frame nor the one after it writes to the shadow, since the renderer's
    // alpha has not changed; the shadow keeps its own 0.9.
    EXPECT_FLOAT_EQ(0.9f, shadow->effectColor().a);

    renderer->SetColor(Color{1.0f, 1.0f, 1.0f, 0.5f});
    Frame();
    // 0.5 × 0.5 = 0.25 replaces the shadow's alpha; it is not multiplied into the old 0.9, which
    // would give 0.225. The colour channels are kept.
    EXPECT_EQ((Color{0.2f, 0.3f, 0.4f, 0.25f}), shadow->effectColor());
    EXPECT_FLOAT_EQ(0.25f, outline->effectColor().a);
    // Set by hand so that a write on the next frame would be seen. Such a value lasts until the
    // renderer's alpha changes again.
    shadow->SetEffectColor(Color{0.2f, 0.3f, 0.4f, 0.9f});
    Frame(); // unchanged alpha: nothing written
    EXPECT_FLOAT_EQ(0.9f, shadow->effectColor().a);
}

TEST_F(VisualHelperTest, PivotsFollowTheSpritePivot) {
    auto object = MakeUiObject("part");
    auto image = object->AddComponent<Engine::Image>();
    image->SetSprite(MakeSprite(40, 20, Engine::Vector2{10.0f, 5.0f}));
    auto rect = Engine::HandleCast<Engine::RectTransform>(object->transform());
    // Unlike the sprite's 0.25 on both axes, so an axis that was left alone can be told from one
    // that was set.
    rect->SetPivot(Engine::Vector2{0.9f, 0.8f});

    auto attach = object->AddComponent<TextureAtlasPivotAttach>();
    attach->AttachPivot(); // no image set yet
    EXPECT_EQ((Engine::Vector2{0.9f, 0.8f}), rect->pivot());
    EXPECT_EQ((Engine::Vector2{0.0f, 0.0f}), attach->GetTrimmedTextureSize());
    attach->image_ = image;
    // The flag stops AttachPivot on both axes, whereas ignore_y_pivot_ below holds back y alone: x
    // becomes 10 / 40 = 0.25 and y stays 0.8.
    attach->SetIgnoreFlag(true);
    attach->AttachPivot();
    EXPECT_EQ((Engine::Vector2{0.9f, 0.8f}), rect->pivot());
    attach->SetIgnoreFlag(false);
    attach->ignore_y_pivot_ = true;
    attach->AttachPivot();
    EXPECT_FLOAT_EQ(0.25f, rect->pivot().x);
    EXPECT_FLOAT_EQ(0.8f, rect->pivot().y);
    EXPECT_EQ(rect, attach->SelfRectTransform());

    // (40 + |0.5 × 10|, 20 + |1 × 5|) for the default base (0.5, 0).
    EXPECT_EQ((Engine::Vector2{45.0f, 25.0f}), attach->GetTrimmedTextureSize());
    // With a base of (1, 1) both pivot factors are 0, so nothing is added to the sprite's own 40 ×
    // 20.
    EXPECT_EQ((Engine::Vector2{40.0f, 20.0f}),
              TextureAtlasPivotAttach::GetTrimmedTextureSize(image->sprite(), Engine::Vector2{1.0f, 1.0f}));
    EXPECT_EQ((Engine::Vector2{0.0f, 0.0f}), TextureAtlasPivotAttach::GetTrimmedTextureSize(nullptr));

    auto rebinding = MakeUiObject("rebound")->AddComponent<TextureAtlasPivotAttachRebindPivot>();
    rebinding->image_ = image;
    rebinding->SetIgnoreFlag(true); // not consulted
    // Has to come before AttachPivot, which then works the offset into the pivot. The offset
    // equals the given (0.5, 0.5) less the default base (0.5, 0).
    rebinding->RebindPivot(Engine::Vector2{0.5f, 0.5f});
    rebinding->AttachPivot();
    // offset (0, 0.5): x = 0.25 + 0, y = 0.5 + 0.25 × 0.5.
    EXPECT_FLOAT_EQ(0.25f, rebinding->SelfRectTransform()->pivot().x);
    EXPECT_FLOAT_EQ(0.625f, rebinding->SelfRectTransform()->pivot().y);
}

} // namespace
