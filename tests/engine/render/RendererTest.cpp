/*
 * Builds small scenes on a 64 × 64 screen, draws them with Renderer and compares chosen pixels
 * with expected colours. The fixture holds a manual clock and the runtime, and its helpers set up
 * canvases and cameras so that one unit is one pixel and expected columns and rows can be worked
 * out by hand. Scene y runs up while frame rows run down, so a point at y lands on row 32 − y. The
 * usual path is build, Renderer::RenderFrame, Check; the last test also goes through RequestFrame
 * and a runtime tick. A frame shows whatever is alive, so scenes that share a test must be
 * destroyed or accounted for before the next check.
 */
#include "engine/render/Renderer.h"

#include "engine/assets/ScreenPixels.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/IPostRenderHandler.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/TextFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

using Rgba = std::array<int, 4>;

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// A pixel expected at column x, row y (from the top) of the 64 × 64 frame.
struct Expect {
    int x;
    int y;
    // Held as ints, not bytes, so that a failed Check streams the channels as numbers; a
    // std::uint8_t would print as a character.
    Rgba rgba;
};

// Calls texel row by row and packs the results as four bytes a texel, so an 8 × 1 texture takes 32
// bytes. Channels must lie in 0..255, since the cast to a byte wraps anything else. The patterns
// made here look the same with their rows reversed, so no test depends on which end row 0 is.
std::shared_ptr<Texture2D> MakeTexture(int width, int height, const std::function<Rgba(int x, int y)>& texel) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (const int channel : texel(x, y)) {
                rgba.push_back(static_cast<std::uint8_t>(channel));
            }
        }
    }
    return std::make_shared<Texture2D>("texture", width, height, std::move(rgba));
}

// A single texel gives a flat colour at whatever size it is stretched to, which keeps filtering
// out of the expected values.
std::shared_ptr<Texture2D> Plain(Rgba colour) {
    return MakeTexture(1, 1, [colour](int, int) { return colour; });
}

// The whole texture as one sprite, pivot at its centre, 100 pixels a unit.
std::shared_ptr<Sprite> SpriteOf(const std::shared_ptr<Texture2D>& texture, SpriteBorder border = {},
                                 float pixelsPerUnit = 100.0f) {
    // The rectangle and pivot are in texels, and pixelsPerUnit turns them into units: one texel at
    // 1/16 pixel a unit becomes a sprite 1 / (1/16) = 16 units wide. The texture must not be null,
    // as its size is read here.
    return std::make_shared<Sprite>(
        "sprite", texture, SpriteRect{0, 0, texture->width(), texture->height()},
        Vector2{static_cast<float>(texture->width()) * 0.5f, static_cast<float>(texture->height()) * 0.5f},
        pixelsPerUnit, border);
}

// Eight texels across: the left four red, the right four blue.
std::shared_ptr<Texture2D> Halves() {
    return MakeTexture(8, 1, [](int x, int) { return x < 4 ? kRed : kBlue; });
}

class RendererTest : public ::testing::Test {
protected:
    // Canvases and cameras take their size from the screen, so the resolution is set before a test
    // builds anything. The 64 × 64 size is what the expected coordinates below rest on.
    RendererTest() : m_runtime(m_clock) { Screen::SetResolution(64, 64, false); }

    // Moves the clock by a sixtieth of a second before the tick, so the runtime sees time pass.
    // Tests that call Renderer::RenderFrame directly need no tick.
    void Frame() {
        m_clock.Advance(1.0 / 60.0);
        m_runtime.Tick();
    }

    static Handle<Canvas> MakeCanvas(int sortingOrder = 0) {
        auto canvas = GameObject::Create<RectTransform>("Canvas")->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }

    // A rectangle of `size` whose centre sits `centre` from its parent's centre.
    static Handle<RectTransform> MakeRect(const Handle<Transform>& parent, Vector2 centre, Vector2 size) {
        // The size is an offset from the anchors, so it equals the rectangle's real size only
        // while the anchors meet in one point. The tests rely on a new RectTransform having
        // centred anchors and pivot.
        auto object = GameObject::Create<RectTransform>("Rect", parent);
        auto rect = HandleCast<RectTransform>(object->transform());
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(centre);
        return rect;
    }

    // Adds the component only once the rectangle has its size and place. The result is the
    // component's handle; its object is reached through gameObject().
    template <class T>
    static Handle<T> Make(const Handle<Transform>& parent, Vector2 centre, Vector2 size) {
        return MakeRect(parent, centre, size)->gameObject()->template AddComponent<T>();
    }

    static Handle<Image> MakeImage(const Handle<Transform>& parent, Vector2 centre, Vector2 size,
                                   std::shared_ptr<Sprite> sprite = nullptr) {
        auto image = Make<Image>(parent, centre, size);
        // With the default null sprite the image is a plain rectangle in its own colour, white
        // until SetColor is called.
        image->SetSprite(std::move(sprite));
        return image;
    }

    // An orthographic camera at z −10 looking along +z that shows one world
    // unit a pixel, the origin at the screen's centre.
    static Handle<Camera> MakeCamera(Color background = Color::black()) {
        auto object = GameObject::Create("Camera");
        object->transform()->SetPosition({0.0f, 0.0f, -10.0f});
        auto camera = object->AddComponent<Camera>();
        // The orthographic size is half the visible height: 2 × 32 units over 64 rows is one unit
        // a pixel. The projection itself is not set, so this relies on a new Camera being
        // orthographic.
        camera->SetOrthographicSize(32.0f);
        camera->SetBackgroundColor(background);
        return camera;
    }

    static Rgba At(const Framebuffer& frame, int x, int y) {
        // Four bytes a pixel, so column x starts x × 4 bytes into its row. Nothing checks the
        // range here: x and y must stay within 0..63.
        const std::uint8_t* p = frame.Row(y) + static_cast<std::ptrdiff_t>(x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    static void Check(const Framebuffer& frame, const std::vector<Expect>& expected, const std::string& label) {
        for (const Expect& e : expected) {
            const Rgba got = At(frame, e.x, e.y);
            bool near = true;
            for (int c = 0; c < 4; ++c) {
                // One step of difference is allowed because a half value can round either way: 0.5
                // × 255 = 127.5 may come out as 127 or 128.
                near = near && std::abs(got[c] - e.rgba[c]) <= 1;
            }
            // EXPECT rather than ASSERT, so one run lists all the wrong pixels of a scene, each
            // with its label and position.
            EXPECT_TRUE(near) << label << " at (" << e.x << ", " << e.y << "): got " << got[0] << " " << got[1] << " "
                              << got[2] << " " << got[3] << ", expected " << e.rgba[0] << " " << e.rgba[1] << " "
                              << e.rgba[2] << " " << e.rgba[3];
        }
    }

    // Declared before m_runtime because members are built in this order and the runtime is
    // constructed from the clock. Destruction runs the other way, so the clock outlives the
    // runtime.
    ManualClock m_clock;
    Runtime m_runtime;
};

// Each case builds under a fresh overlay canvas covering the 64 × 64 screen
// (one unit a pixel, its centre at (32, 32)); rows count from the top.
struct SceneCase {
    const char* name;
    // Receives the canvas's transform as the parent for the scene. The lambdas may capture a
    // test's locals by reference because they run inside that same test.
    std::function<void(const Handle<Transform>& canvas)> build;
    std::vector<Expect> expected;
};

TEST_F(RendererTest, ImagesDrawTheirTypesTintsAndMaterials) {
    // 8 × 8: 2-pixel red corners, blue edges, a green centre.
    const auto framed = MakeTexture(8, 8, [](int x, int y) {
        // Texels 0, 1, 6 and 7 count as edge on either axis. Both at once makes a red corner, one
        // alone a blue edge, neither the green centre.
        const bool edgeX = x < 2 || x > 5, edgeY = y < 2 || y > 5;
        return edgeX && edgeY ? kRed : (edgeX || edgeY ? kBlue : kGreen);
    });
    // Made outside the table and still owned here after Destroy, so the image meets a destroyed
    // object that is still in memory, not a freed one.
    const auto destroyedTexture = Plain(kRed);
    const auto destroyedSprite = SpriteOf(Plain(kRed));
    const SceneCase cases[] = {
        {"sliced keeps its corners",
         [&](const Handle<Transform>& canvas) {
             // Stretched whole, 8 texels over 32 pixels would make each red corner 8 pixels wide.
             // The border of 2 on each side is what keeps it at 2.
             auto image = MakeImage(canvas, {}, {32.0f, 32.0f}, SpriteOf(framed, {2.0f, 2.0f, 2.0f, 2.0f}));
             image->SetType(Image::Type::Sliced);
         },
         // The 32 × 32 image spans 16..47; each 2 × 2 corner stays red,
         // the edges and centre stretch; (19, 19) would be red if the
         // picture were stretched whole.
         {{16, 16, kRed},
          {17, 17, kRed},
          {46, 16, kRed},
          {47, 17, kRed},
          {16, 47, kRed},
          {47, 47, kRed},
          {32, 16, kBlue},
          {16, 32, kBlue},
          {32, 32, kGreen},
          {15, 32, kBlack}}},
        {"radial fill of a quarter",
         [](const Handle<Transform>& canvas) {
             auto image = MakeImage(canvas, {}, {32.0f, 32.0f});
             image->SetType(Image::Type::Filled);
             image->SetFillMethod(Image::FillMethod::Radial360);
             image->SetFillOrigin(0);
             image->SetFillAmount(0.25f);
         },
         // Clockwise from pointing down: the lower-left quarter.
         {{20, 44, kWhite}, {28, 36, kWhite}, {44, 44, kBlack}, {20, 20, kBlack}, {44, 20, kBlack}}},
        {"colour, canvas-renderer alpha and group alpha multiply",
         [](const Handle<Transform>& canvas) {
             // The group sits on a parent rectangle, so its alpha has to reach the image through
             // the hierarchy and not from the image's own object.
             auto group = MakeRect(canvas, {}, {64.0f, 64.0f})->gameObject()->AddComponent<CanvasGroup>();
             group->SetAlpha(0.5f);
             auto image = MakeImage(group->transform(), {}, {32.0f, 32.0f});
             image->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
             // 0.5 × 0.5 leaves an alpha of 0.25. Over black, red is 255 × 0.25 ≈ 64 and green
             // 127.5 × 0.25 ≈ 32, while the frame's own alpha stays 255.
             image->canvasRenderer()->SetAlpha(0.5f);
         },
         // Alpha 0.25 over opaque black.
         {{32, 32, {64, 32, 0, 255}}, {8, 8, kBlack}}},
        {"turned a quarter",
         [&](const Handle<Transform>& canvas) {
             auto image = MakeImage(canvas, {}, {32.0f, 8.0f}, SpriteOf(Halves()));
             // A positive z angle turns counterclockwise, which takes the +x end to +y, the low
             // rows. The image then covers columns 28..35, so column 27 is the first one outside.
             image->transform()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
         },
         // Now 8 wide and 32 tall; its right (blue) end points up.
         {{32, 20, kBlue}, {32, 44, kRed}, {20, 32, kBlack}, {44, 32, kBlack}, {27, 32, kBlack}}},
        {"uv scroll of a half",
         [&](const Handle<Transform>& canvas) {
             auto image = MakeImage(canvas, {}, {32.0f, 32.0f}, SpriteOf(Halves()));
             auto material = std::make_shared<Material>("UI/UvScroll");
             // Column 20 lies at u = 4.5 / 32 ≈ 0.14 and reads 0.64, in the blue half. Column 44
             // lies at 0.89 and reads 1.39, which must wrap to 0.39, in the red half.
             material->SetFloat("_UvPositionX", 0.5f);
             image->SetMaterial(material);
         },
         // The halves swap places.
         {{20, 32, kBlue}, {44, 32, kRed}}},
        {"destroyed texture draws the colour",
         [&](const Handle<Transform>& canvas) {
             auto image = MakeImage(canvas, {}, {32.0f, 32.0f}, SpriteOf(destroyedTexture));
             image->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
             // Destroyed after the image has taken the sprite, so the loss has to be noticed when
             // drawing, not when the sprite is assigned. A red or black centre would mean the dead
             // texture was still sampled or the image skipped.
             destroyedTexture->Destroy();
         },
         {{32, 32, kGreen}}},
        {"destroyed sprite draws the colour",
         [&](const Handle<Transform>& canvas) {
             auto image = MakeImage(canvas, {}, {32.0f, 32.0f}, destroyedSprite);
             image->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
             destroyedSprite->Destroy();
         },
         {{32, 32, kGreen}}},
        {"missing texture draws white",
         [](const Handle<Transform>& canvas) {
             auto image = MakeImage(canvas, {}, {32.0f, 32.0f});
             auto material = std::make_shared<Material>("UI/Default");
             auto gone = Plain(kRed);
             material->SetMainTexture(gone);
             // Here the dead texture hangs on the material and the image has no sprite, so neither
             // supplies a picture and the image's white colour is what remains.
             gone->Destroy();
             image->SetMaterial(material);
         },
         {{32, 32, kWhite}}},
        {"unknown shader draws as the default",
         [](const Handle<Transform>& canvas) {
             auto image = MakeImage(canvas, {}, {32.0f, 32.0f}, SpriteOf(Plain(kRed)));
             image->SetMaterial(std::make_shared<Material>("Legacy/NoSuchShader"));
         },
         {{32, 32, kRed}, {8, 8, kBlack}}},
    };
    // Starts capturing before the first scene, so the count below covers the whole table and not
    // just the unknown shader.
    TestSupport::LogCapture log;
    for (const SceneCase& c : cases) {
        auto canvas = MakeCanvas();
        c.build(canvas->transform());
        Check(Renderer::RenderFrame(), c.expected, c.name);
        // Destroyed at once because no tick runs between cases. A canvas left alive would be drawn
        // again in the next case and could cover its pixels.
        Object::DestroyImmediate(canvas->gameObject());
    }
    RendererTest::Check(Renderer::RenderFrame(), {{32, 32, kBlack}}, "nothing left");
    // Exactly one warning over all the frames: the unknown shader is reported, while destroyed
    // sprites and textures fall back without one.
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Legacy/NoSuchShader"));
}

TEST_F(RendererTest, MasksClipWhatLiesBelowThemToTheirShape) {
    // 4 × 4, the left half opaque white, the right half transparent.
    const auto halfShown = MakeTexture(4, 4, [](int x, int) { return x < 2 ? kWhite : Rgba{255, 255, 255, 0}; });
    // Two masks: the outer spans 16..47 × 16..47, the inner 32..63 × 0..31
    // (rows); what lies under both shows in 32..47 × 16..31.
    const auto nested = [](const Handle<Transform>& canvas, bool show) {
        auto outer = MakeImage(canvas, {}, {32.0f, 32.0f});
        outer->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(show);
        // An offset of (16, 16) from the outer centre puts the inner centre at column 48, row 16,
        // which gives the 32..63 × 0..31 span. Being a child of the outer mask, it is clipped by
        // that one too.
        auto inner = MakeImage(outer->transform(), {16.0f, 16.0f}, {32.0f, 32.0f});
        inner->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
        return inner->transform();
    };
    // One point or more for each way to fail: (20, 24) and (40, 40) lie under the outer mask only,
    // (56, 8) under the inner only and (8, 56) under neither.
    const std::vector<Expect> intersection = {{40, 24, kRed},  {33, 17, kRed},   {20, 24, kBlack},
                                              {56, 8, kBlack}, {40, 40, kBlack}, {8, 56, kBlack}};
    const SceneCase cases[] = {
        {"a mask's transparent part clips",
         [&](const Handle<Transform>& canvas) {
             auto mask = MakeImage(canvas, {}, {32.0f, 32.0f}, SpriteOf(halfShown));
             mask->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
             // The child covers the whole screen, so what shows is decided by the mask alone:
             // columns 16..31, the opaque half. (44, 32) is inside the mask's rectangle but in its
             // transparent part.
             MakeImage(mask->transform(), {}, {64.0f, 64.0f})->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
             // A second mask after the first: its child is clipped to it
             // alone, the first mask's bits being cleared after its subtree.
             auto second = MakeImage(canvas, {24.0f, -24.0f}, {8.0f, 8.0f});
             second->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
             // The offset undoes the mask's own, so this child again covers the whole screen. If
             // the first mask's bits were still set, green would also paint over the red at (20,
             // 40).
             MakeImage(second->transform(), {-24.0f, 24.0f}, {64.0f, 64.0f})->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
         },
         {{20, 32, kRed},
          {17, 17, kRed},
          {44, 32, kBlack},
          {8, 32, kBlack},
          {20, 8, kBlack},
          {56, 56, kGreen},
          {20, 40, kRed},
          {50, 50, kBlack}}},
        {"a shown mask graphic draws under its child",
         [&](const Handle<Transform>& canvas) {
             auto mask = MakeImage(canvas, {}, {32.0f, 32.0f}, SpriteOf(halfShown));
             // SetShowMaskGraphic is not called, so this depends on a new Mask showing its
             // graphic.
             mask->gameObject()->AddComponent<Mask>();
             // The child covers rows 0..31 only. At (20, 20) it lies over the mask's white, at
             // (20, 44) the white shows alone, and (44, 44) is in the mask's transparent half.
             MakeImage(mask->transform(), {0.0f, 16.0f}, {64.0f, 32.0f})->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
         },
         {{20, 20, kRed}, {20, 44, kWhite}, {44, 44, kBlack}}},
        {"two nested masks clip to their intersection",
         [&](const Handle<Transform>& canvas) {
             // (−16, −16) undoes the inner mask's offset, so the image covers the whole screen and
             // any red outside the intersection is a clipping error.
             MakeImage(nested(canvas, false), {-16.0f, -16.0f}, {64.0f, 64.0f})->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
         },
         intersection},
        {"an image with its own stencil material is clipped like the others",
         [&](const Handle<Transform>& canvas) {
             auto image = MakeImage(nested(canvas, false), {-16.0f, -16.0f}, {64.0f, 64.0f});
             image->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
             auto material = std::make_shared<Material>("UI/Default");
             material->SetInt("_StencilComp", 3);
             material->SetInt("_Stencil", 3);
             material->SetInt("_StencilReadMask", 3);
             material->SetInt("_StencilWriteMask", 0);
             image->SetMaterial(material);
             // With masking turned off on the image, the stencil values set above are what must
             // clip it, to the same pixels as in the case before.
             image->SetMaskable(false);
         },
         intersection},
    };
    for (const SceneCase& c : cases) {
        auto canvas = MakeCanvas();
        c.build(canvas->transform());
        Check(Renderer::RenderFrame(), c.expected, c.name);
        Object::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(RendererTest, CanvasesAndSpriteRenderersDrawBySortingOrder) {
    // The higher order is created first, so creation order alone would give the wrong picture. Red
    // covers columns 24..39 and blue 16..47, which leaves (20, 32) to blue.
    auto front = MakeCanvas(5);
    MakeImage(front->transform(), {}, {16.0f, 16.0f})->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    auto back = MakeCanvas(1);
    MakeImage(back->transform(), {}, {32.0f, 32.0f})->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    Check(Renderer::RenderFrame(), {{32, 32, kRed}, {20, 32, kBlue}}, "canvas order 5 over 1");
    front->SetSortingOrder(0);
    Check(Renderer::RenderFrame(), {{32, 32, kBlue}}, "canvas order 0 under 1");
    // A nested canvas with its own sorting leaves its root's place.
    auto nested = MakeRect(front->transform(), {}, {64.0f, 64.0f})->gameObject()->AddComponent<Canvas>();
    // A green square on columns 30..33. While it follows its root at order 0, blue at order 1
    // hides it; sorted on its own at order 2 it comes out on top, with blue still at (36, 32).
    MakeImage(nested->transform(), {}, {4.0f, 4.0f})->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    Check(Renderer::RenderFrame(), {{32, 32, kBlue}}, "a nested canvas follows its root");
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(2);
    Check(Renderer::RenderFrame(), {{32, 32, kGreen}, {36, 32, kBlue}}, "a nested canvas sorted on its own");
    // Overlay canvases are drawn over the cameras' pictures, so these two would hide the sprites
    // tested next.
    Object::DestroyImmediate(front->gameObject());
    Object::DestroyImmediate(back->gameObject());

    // Sprites of 16 × 16 pixels at one pixel a unit: red at the origin
    // (screen 24..39), blue 4 units right and nearer the camera (28..43).
    MakeCamera({0.0f, 0.5f, 0.0f, 1.0f});
    auto red = GameObject::Create("Red")->AddComponent<SpriteRenderer>();
    red->SetSprite(SpriteOf(Plain(kWhite), {}, 1.0f / 16.0f));
    red->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    red->SetSortingOrder(2);
    auto blue = GameObject::Create("Blue")->AddComponent<SpriteRenderer>();
    blue->SetSprite(SpriteOf(Plain(kWhite), {}, 1.0f / 16.0f));
    blue->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    blue->SetSortingOrder(1);
    // At z −5 blue is 5 units from the camera and red 10. Sorting order is compared before
    // distance: red at 2 covers the nearer blue at 1 where they overlap, columns 28..39.
    blue->transform()->SetPosition({4.0f, 0.0f, -5.0f});
    const Rgba background{0, 128, 0, 255};
    Check(Renderer::RenderFrame(), {{34, 32, kRed}, {42, 32, kBlue}, {25, 32, kRed}, {4, 4, background}},
          "sprite order 2 over 1");
    blue->SetSortingOrder(2);
    Check(Renderer::RenderFrame(), {{34, 32, kBlue}, {25, 32, kRed}}, "equal orders: the nearer on top");
    // Column 34 falls back to the red behind and column 42, which only blue covered, to the
    // background. The half green background is 127.5, so 128 is within Check's tolerance.
    blue->SetEnabled(false);
    Check(Renderer::RenderFrame(), {{34, 32, kRed}, {42, 32, background}}, "a disabled renderer draws nothing");
}

TEST_F(RendererTest, ACameraSortsItsCanvasesRenderersAndDrawSourceItemsTogether) {
    auto camera = MakeCamera();
    // Red, 16 × 16 at the origin, 10 units from the camera (columns 24..39).
    auto sprite = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    sprite->SetSprite(SpriteOf(Plain(kRed), {}, 1.0f / 16.0f));
    // A canvas 5 units in front of the camera, filling its view one unit a
    // pixel, with a blue 8 × 8 image (28..35).
    auto canvas = MakeCanvas();
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->SetPlaneDistance(5.0f);
    canvas->SetWorldCamera(camera);
    MakeImage(canvas->transform(), {}, {8.0f, 8.0f})->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    // A green 4 × 4 quad 2 units from the camera (30..33), from a draw source.
    auto source = Renderer::AddDrawSource([](const Camera&, DrawList& list) {
        DrawItem item;
        const Color green{0.0f, 1.0f, 0.0f, 1.0f};
        const Vector3 corners[4] = {
            {-2.0f, -2.0f, -8.0f}, {-2.0f, 2.0f, -8.0f}, {2.0f, 2.0f, -8.0f}, {2.0f, -2.0f, -8.0f}};
        // Two triangles, 0-1-2 and 2-3-0, share the diagonal and so fill the square without a gap.
        for (const int i : {0, 1, 2, 2, 3, 0}) {
            item.triangles.push_back({corners[i], green, {}});
        }
        // Sorting goes by this point, not by the corners. At z −8 it is 2 units from the camera,
        // nearer than the canvas at 5 and the sprite at 10.
        item.sortPoint = {0.0f, 0.0f, -8.0f};
        list.Add(std::move(item));
    });
    Check(Renderer::RenderFrame(), {{32, 32, kGreen}, {35, 32, kBlue}, {38, 32, kRed}, {41, 32, kBlack}}, "far first");
    sprite->SetSortingOrder(1);
    Check(Renderer::RenderFrame(), {{32, 32, kRed}, {38, 32, kRed}}, "a higher sorting order on top");
    // After this the callback must no longer run, and blue, the next nearest, shows at the centre.
    source.Dispose();
    sprite->SetSortingOrder(0);
    Check(Renderer::RenderFrame(), {{32, 32, kBlue}}, "a disposed source");
    // Without its camera the canvas is drawn over the screen, after the camera.
    canvas->SetWorldCamera(nullptr);
    // Order 1 would put the sprite above the canvas if the camera still sorted both, as it did
    // earlier. Blue at the centre therefore shows that the canvas has left the camera's list.
    sprite->SetSortingOrder(1);
    Check(Renderer::RenderFrame(), {{32, 32, kBlue}, {38, 32, kRed}}, "no camera");
}

TEST_F(RendererTest, SpriteRenderersArePlacedByTheirPivotAndFlipAboutIt) {
    MakeCamera();
    // Halves at half a pixel a unit: 16 × 2 units, the pivot on its left edge.
    const auto halves = Halves();
    // At half a pixel a unit the 8 × 1 texels become 16 × 2 units, and the y scale of 4 below
    // makes that 8 tall. The pivot (0, 0.5) is in texels: the left edge, halfway up.
    auto sprite = std::make_shared<Sprite>("halves", halves, SpriteRect{0, 0, 8, 1}, Vector2{0.0f, 0.5f}, 0.5f);
    auto renderer = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->transform()->SetLocalScale({1.0f, 4.0f, 1.0f});
    // Columns 32..47, rows 28..35: red then blue.
    Check(Renderer::RenderFrame(),
          {{33, 32, kRed}, {46, 32, kBlue}, {30, 32, kBlack}, {34, 27, kBlack}, {34, 28, kRed}}, "placed by the pivot");
    // Mirroring about the pivot at column 32 moves the picture to columns 16..31. Red stays next
    // to the pivot, so it is now on the right.
    renderer->SetFlipX(true);
    Check(Renderer::RenderFrame(), {{30, 32, kRed}, {17, 32, kBlue}, {33, 32, kBlack}}, "flipped");
}

TEST_F(RendererTest, APerspectiveCameraShrinksWhatIsFar) {
    // 90 degrees of view from 32 units away: one unit a pixel at z 0, half
    // that at z 32.
    auto camera = MakeCamera();
    camera->SetOrthographic(false);
    camera->SetFieldOfView(90.0f);
    // Half of 90 degrees has a tangent of 1, so at 32 units the view reaches 32 units up and 32
    // down: 64 units over 64 rows.
    camera->transform()->SetPosition({0.0f, 0.0f, -32.0f});
    auto near = GameObject::Create("Near")->AddComponent<SpriteRenderer>();
    near->SetSprite(SpriteOf(Plain(kWhite), {}, 1.0f / 16.0f));
    near->transform()->SetPosition({-16.0f, 0.0f, 0.0f});
    auto far = GameObject::Create("Far")->AddComponent<SpriteRenderer>();
    far->SetSprite(SpriteOf(Plain(kRed), {}, 1.0f / 16.0f));
    // 64 units from the camera, so lengths halve: x 32 lands 16 pixels right of the centre, at
    // column 48, and 16 units become 8 pixels.
    far->transform()->SetPosition({32.0f, 0.0f, 32.0f});
    // Near: 16 pixels wide at 8..23; far: 8 pixels wide at 44..51.
    Check(Renderer::RenderFrame(),
          {{9, 32, kWhite},
           {22, 32, kWhite},
           {25, 32, kBlack},
           {45, 32, kRed},
           {50, 32, kRed},
           {53, 32, kBlack},
           {48, 27, kBlack},
           {48, 29, kRed}},
          "perspective");
    // Behind the camera nothing shows.
    far->transform()->SetPosition({0.0f, 0.0f, -40.0f});
    Check(Renderer::RenderFrame(), {{32, 32, kBlack}}, "behind the camera");
}

TEST_F(RendererTest, FadeCutoffDrawsWhereTheMaskIsAboveTheCutoff) {
    MakeCamera();
    // A cover filling the screen: the unit quad scaled to 64 × 64.
    auto cover = GameObject::Create("Cover")->AddComponent<MeshRenderer>();
    cover->transform()->SetLocalScale({64.0f, 64.0f, 1.0f});
    const auto shared = std::make_shared<Material>("Fade/Cutoff");
    cover->SetSharedMaterial(shared);
    // The renderer's own copy, made once; the shared material stays as it was.
    const std::shared_ptr<Material> material = cover->material();
    EXPECT_NE(material.get(), shared.get());
    EXPECT_EQ(cover->material().get(), material.get());
    EXPECT_EQ(material->shaderName(), "Fade/Cutoff");
    material->SetTexture("_MainTex", Plain(kRed));
    // The mask's red rises from 0 (columns 0..11 read 0 exactly) to 255 at
    // the right edge.
    const int ramp[8] = {0, 0, 64, 96, 128, 160, 192, 255};
    auto mask = MakeTexture(8, 1, [&ramp](int x, int) { return Rgba{ramp[x], 0, 0, 255}; });
    struct Case {
        float cutoff;
        bool withMask;
        std::vector<Expect> expected;
    };
    // The comparison is strict. At cutoff 1 even the full 255 at the right edge is not above it,
    // at 0 the zero texels stay hidden, and at −1 even they are drawn.
    const Case cases[] = {
        {1.0f, true, {{0, 32, kBlack}, {32, 32, kBlack}, {63, 32, kBlack}}},
        {0.0f, true, {{0, 32, kBlack}, {11, 32, kBlack}, {32, 32, kRed}, {63, 32, kRed}}},
        {-1.0f, true, {{0, 32, kRed}, {32, 32, kRed}, {63, 32, kRed}}},
        // No mask texture reads as white: above any cutoff below 1.
        {0.0f, false, {{0, 32, kRed}, {63, 63, kRed}}},
    };
    for (const Case& c : cases) {
        material->SetFloat("_Cutoff", c.cutoff);
        // Both values are set for each case, so nothing carries over; a null texture takes the
        // previous mask away again.
        material->SetTexture("_MaskTex", c.withMask ? mask : nullptr);
        Check(Renderer::RenderFrame(), c.expected, "cutoff " + std::to_string(c.cutoff));
    }
    EXPECT_FALSE(shared->HasFloat("_Cutoff"));
}

TEST_F(RendererTest, TextsDrawTheirGlyphsInTheirRectangleInTheirRunsColours) {
    auto canvas = MakeCanvas();
    // 56 × 24 at the centre: columns 4..59, rows 20..43.
    auto text = Make<Text>(canvas->transform(), {}, {56.0f, 24.0f});
    text->SetFont(QuarnTest::TestFont());
    text->SetFontSize(14);
    // The component's colour serves characters outside a tag, here the last two; the tagged run
    // takes its own red in its place.
    text->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    text->SetText("<color=#FF0000>HH</color>HH");
    const Framebuffer& frame = Renderer::RenderFrame();

    int inside = 0, outside = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const Rgba p = At(frame, x, y);
            // The background is black, so any channel above 0 counts as ink, faint glyph edges
            // included. That makes the zero expected outside the rectangle a strict test.
            const bool ink = p[0] > 0 || p[1] > 0 || p[2] > 0;
            const bool inRect = x >= 4 && x < 60 && y >= 20 && y < 44;
            (inRect ? inside : outside) += ink ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);

    // Each character's quad, on the screen: the red run's ink is red only,
    // the rest green only.
    const auto& characters = text->cachedTextGenerator().characters();
    // The tags produce no characters, so the four entries are the four letters. ASSERT stops the
    // test here because the loop below splits them at index 2.
    ASSERT_EQ(characters.size(), 4u);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const Rect q = characters[i].quad;
        int red = 0, green = 0;
        // Quads are measured from the rectangle's centre, which is the screen's centre, with y up.
        // The top edge yMax therefore gives the first row: a yMax of 5 starts at row 27.
        for (int y = static_cast<int>(32.0f - q.yMax()); y < static_cast<int>(32.0f - q.yMin()); ++y) {
            for (int x = static_cast<int>(32.0f + q.xMin()); x < static_cast<int>(32.0f + q.xMax()); ++x) {
                const Rgba p = At(frame, x, y);
                red += p[0] > 0 ? 1 : 0;
                green += p[1] > 0 ? 1 : 0;
            }
        }
        if (i < 2) {
            EXPECT_GT(red, 10) << i;
            EXPECT_EQ(green, 0) << i;
        } else {
            EXPECT_GT(green, 10) << i;
            EXPECT_EQ(red, 0) << i;
        }
    }
}

// Reads the centre pixel of the screen as drawn so far.
class CentreReader final : public Component, public IPostRenderHandler {
public:
    void OnPostRender() override {
        const ScreenPixelView view = ScreenPixels::Current();
        // Row height / 2 and column width / 2 at four bytes a pixel: on the 64 × 64 screen (32 ×
        // 64 + 32) × 4 = 8320 bytes in. The colour is copied out, as more is drawn after this
        // call.
        const std::uint8_t* p =
            view.pixels + (static_cast<std::size_t>(view.height / 2) * view.width + view.width / 2) * 4;
        seen = {p[0], p[1], p[2], p[3]};
        ++calls;
    }
    Rgba seen{};
    int calls = 0;
};

TEST_F(RendererTest, FramesAreDrawnOnRequestWithCamerasBeforeOverlays) {
    auto camera = MakeCamera({0.0f, 0.0f, 1.0f, 1.0f});
    // Sits on the camera's own object, so its handler is called for this camera, once its picture
    // is finished.
    auto reader = camera->gameObject()->AddComponent<CentreReader>();
    auto canvas = MakeCanvas();
    MakeImage(canvas->transform(), {}, {8.0f, 8.0f})->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    int drawn = 0;
    auto hook = Renderer::AddFrameDrawnHook([&drawn](const Framebuffer&) { ++drawn; });
    // Nothing has been drawn under this runtime yet, so there must be no last frame, even if other
    // tests drew some earlier.
    EXPECT_EQ(Renderer::LastFrame(), nullptr);

    // Two asks in one frame draw one frame, after that frame's late update.
    Renderer::RequestFrame();
    Renderer::RequestFrame();
    Frame();
    EXPECT_EQ(drawn, 1);
    ASSERT_NE(Renderer::LastFrame(), nullptr);
    // The camera's handler saw its own picture; the overlay came after it.
    EXPECT_EQ(reader->calls, 1);
    // Blue, the camera's background, at the very pixel where the finished frame is red: the
    // overlay image was not there yet when the handler ran.
    EXPECT_EQ(reader->seen, kBlue);
    Check(*Renderer::LastFrame(), {{32, 32, kRed}, {8, 8, kBlue}}, "after the frame");
    // A tick with no request draws nothing, so the first request was used up by the frame it asked
    // for.
    Frame();
    EXPECT_EQ(drawn, 1);

    // A second camera of a higher depth, showing the left half only, clears
    // that half and nothing else.
    auto left = MakeCamera({0.0f, 1.0f, 0.0f, 1.0f});
    left->SetDepth(1.0f);
    // The rectangle is in fractions of the screen: a width of 0.5 is columns 0..31. Its depth of 1
    // makes this camera draw after the first one, so its green clear wins there.
    left->SetRect({0.0f, 0.0f, 0.5f, 1.0f});
    // The count stays at 1 although the next tick draws a frame; the new picture read through
    // LastFrame shows that it did.
    hook.Dispose();
    Renderer::RequestFrame();
    Frame();
    EXPECT_EQ(drawn, 1);
    Check(*Renderer::LastFrame(), {{8, 8, kGreen}, {56, 8, kBlue}, {32, 32, kRed}}, "two cameras");
    // With no clear of its own, this camera leaves the blue that the first one painted on the left
    // half.
    left->SetClearFlags(Camera::ClearFlags::Nothing);
    Check(Renderer::RenderFrame(), {{8, 8, kBlue}}, "a camera that clears nothing");
}

} // namespace
