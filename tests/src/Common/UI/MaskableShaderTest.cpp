// The stencil set-up of images drawn with their own material inside masks,
// and what the renderer makes of it.

#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LogCapture.h"

#include "src/Common/UI/MaskableShader.h"

#include "engine/core/GameObject.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Engine::GameObject;
using Engine::Handle;
using Quarn::Common::UI::MaskableShader;

class MaskableShaderTest : public UiTest::UiFixture {
protected:
    MaskableShaderTest() : canvas(MakeCanvas("Canvas")) {}

    // An image with a mask, under `parent`.
    Handle<Engine::RectTransform> MakeMask(const Handle<Engine::Transform>& parent, Engine::Vector2 size) {
        auto image = Make<Engine::Image>("Mask", parent, {}, size);
        image->gameObject()->AddComponent<Engine::Mask>();
        return image->rectTransform();
    }

    // An image drawn with `material` that sets itself up when it wakes.
    Handle<Engine::Image> MakeShaded(const Handle<Engine::Transform>& parent, Engine::Vector2 size,
                                     const std::shared_ptr<Engine::Material>& material, bool ownMask = false) {
        auto object = MakeRect("Shaded", parent, {}, size)->gameObject();
        object->SetActive(false);
        auto image = object->AddComponent<Engine::Image>();
        image->SetMaterial(material);
        if (ownMask) {
            object->AddComponent<Engine::Mask>();
        }
        object->AddComponent<MaskableShader>();
        object->SetActive(true);
        return image;
    }

    static void ExpectStencil(const Engine::Material& material, int stencil, int read, int write) {
        EXPECT_EQ(3, material.GetInt("_StencilComp"));
        EXPECT_EQ(stencil, material.GetInt("_Stencil"));
        EXPECT_EQ(read, material.GetInt("_StencilReadMask"));
        EXPECT_EQ(write, material.GetInt("_StencilWriteMask"));
    }

    Handle<Engine::Canvas> canvas;
    std::shared_ptr<Engine::Material> custom = std::make_shared<Engine::Material>("UI/Default");
};

TEST(MaskableShaderBits, GetBitFilledTakesTheCountModulo32) {
    EXPECT_EQ(0, MaskableShader::GetBitFilled(0));
    EXPECT_EQ(7, MaskableShader::GetBitFilled(3));
    EXPECT_EQ(0x7FFFFFFF, MaskableShader::GetBitFilled(31));
    EXPECT_EQ(0, MaskableShader::GetBitFilled(32));
    EXPECT_EQ(1, MaskableShader::GetBitFilled(33));
}

TEST_F(MaskableShaderTest, StencilValuesCountTheEnabledMasksAtAndAboveTheImage) {
    auto outer = MakeMask(canvas->transform(), {200.0f, 200.0f});
    auto inner = MakeMask(outer, {100.0f, 100.0f});

    // Under two masks, without one of its own.
    auto under = MakeShaded(inner, {50.0f, 50.0f}, custom);
    ASSERT_NE(custom, under->material());
    ExpectStencil(*under->material(), 3, 3, 0);
    EXPECT_FALSE(under->maskable());
    EXPECT_FALSE(custom->HasFloat("_Stencil")); // the template's material is left alone

    // Itself the second of two masks.
    auto second = MakeShaded(outer, {50.0f, 50.0f}, custom, true);
    ExpectStencil(*second->material(), 3, 1, 2);

    // A disabled mask above counts for nothing.
    inner->GetComponent<Engine::Mask>()->SetEnabled(false);
    auto underOne = MakeShaded(inner, {50.0f, 50.0f}, custom);
    ExpectStencil(*underOne->material(), 1, 1, 0);

    // No mask at all.
    auto free = MakeShaded(canvas->transform(), {50.0f, 50.0f}, custom);
    ExpectStencil(*free->material(), 0, 0, 0);
}

TEST_F(MaskableShaderTest, AnImageWithoutAMaterialIsLeftAsItIs) {
    TestSupport::LogCapture log;
    auto image = MakeShaded(MakeMask(canvas->transform(), {100.0f, 100.0f}), {50.0f, 50.0f}, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "マテリアルが設定されていません"));
    EXPECT_EQ(nullptr, image->material());
    EXPECT_TRUE(image->maskable());
}

struct Box {
    int count = 0;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
};

// Pixels that are clearly red, rows from the top.
Box RedPixels(const Engine::Framebuffer& frame) {
    Box box;
    for (int y = 0; y < frame.height(); ++y) {
        const std::uint8_t* row = frame.Row(y);
        for (int x = 0; x < frame.width(); ++x) {
            const std::uint8_t* p = row + x * 4;
            if (p[0] > 200 && p[1] < 60 && p[2] < 60) {
                ++box.count;
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
        }
    }
    return box;
}

// The shaded image is three times the size of the inner of two masks; with
// its stencil set up it shows only inside that mask, as a masked toolkit
// image would.
TEST_F(MaskableShaderTest, OnTheScreenTheShadedImageShowsOnlyInsideItsMasks) {
    Engine::Screen::SetResolution(400, 300, false);
    auto outer = MakeMask(canvas->transform(), {300.0f, 200.0f});
    outer->GetComponent<Engine::Image>()->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    auto inner = MakeMask(outer, {100.0f, 100.0f});
    inner->GetComponent<Engine::Image>()->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    auto shaded = MakeShaded(inner, {300.0f, 300.0f}, custom);
    shaded->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    Frame();
    const Engine::Framebuffer& frame = Engine::Renderer::RenderFrame();
    if (const char* folder = std::getenv("QUARN_SHOTS")) {
        Engine::ScreenCapture::WritePng(frame, std::string(folder) + "/maskable-shader.png");
    }
    const Box red = RedPixels(frame);
    EXPECT_EQ(100 * 100, red.count);
    EXPECT_EQ(150, red.minX);
    EXPECT_EQ(249, red.maxX);
    EXPECT_EQ(100, red.minY);
    EXPECT_EQ(199, red.maxY);
}

} // namespace
