/*
 * Renders a sprite on a trapezoid into a 64 × 64 frame and compares single pixels with the
 * expected colours. The picture is red on its left half and blue on its right, so a pixel tells
 * both whether the shape covers it and which side of the picture was sampled there. Each case sets
 * an inset, renders once without ticking the clock, probes its points and removes its canvas.
 */
#include "SpriteFixture.h"

#include "src/Common/Sprite/TrapezoidImage.h"

#include "engine/core/GameObject.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace SpriteTests {
namespace {

using Engine::GameObject;
using Rgba = std::array<int, 4>;

// What the frame holds where the shape does not reach.
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// A pixel expected at column x, row y (from the top) of the 64 × 64 frame.
struct Expect {
    int x;
    int y;
    Rgba rgba;
};

struct TrapezoidCase {
    const char* name;
    // Part of the full width cut from each end of the top edge: 0 keeps the rectangle, and 0.5
    // makes both ends meet in a point.
    float inset;
    std::vector<Expect> expected;
};

// Rows are counted from the top and hold four bytes per pixel. The values are widened to int so
// that differences can go below zero and failures print as numbers.
Rgba At(const Engine::Framebuffer& frame, int x, int y) {
    const std::uint8_t* p = frame.Row(y) + static_cast<std::ptrdiff_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

class TrapezoidImageTest : public SpriteFixture {
protected:
    // The base fixture is constructed first, so the runtime already exists when the resolution is
    // set.
    TrapezoidImageTest() { Engine::Screen::SetResolution(64, 64, false); }
};

TEST_F(TrapezoidImageTest, TopEdgeIsNarrowedOnEachSideAndEachRowSpansThePicture) {
    // Eight texels across: the left four red, the right four blue.
    std::vector<std::uint8_t> rgba;
    // One row of opaque texels: the picture has no vertical detail, so a wrong colour can come
    // only from the horizontal mapping.
    for (int x = 0; x < 8; ++x) {
        rgba.insert(rgba.end(),
                    {static_cast<std::uint8_t>(x < 4 ? 255 : 0), 0, static_cast<std::uint8_t>(x < 4 ? 0 : 255), 255});
    }
    auto texture = std::make_shared<Engine::Texture2D>("halves", 8, 1, std::move(rgba));
    auto halves = std::make_shared<Engine::Sprite>("halves", texture, Engine::SpriteRect{0, 0, 8, 1});

    // A 40 × 40 trapezoid in the middle of the screen: x 12 to 52, rows 12 to
    // 52 from the top; with an inset of 0.25 its top edge runs from 22 to 42.
    const std::vector<TrapezoidCase> cases = {
        {"rectangle",
         0.0f,
         {{13, 14, kRed}, {50, 14, kBlue}, {13, 50, kRed}, {50, 50, kBlue}, {10, 32, kBlack}, {54, 32, kBlack}}},
        {"trapezoid",
         0.25f,
         {{18, 14, kBlack},
          {45, 14, kBlack},
          {24, 14, kRed},
          {28, 14, kRed},
          {36, 14, kBlue},
          {41, 14, kBlue},
          {15, 32, kBlack},
          {18, 32, kRed},
          {46, 32, kBlue},
          {49, 32, kBlack},
          {13, 50, kRed},
          {50, 50, kBlue}}},
        {"triangle", 0.5f, {{26, 20, kBlack}, {38, 20, kBlack}, {29, 20, kRed}, {35, 20, kBlue}, {13, 50, kRed}}},
    };
    // The side edges run straight from top to bottom. For the inset 0.25, row 32 lies halfway down
    // and spans 17 to 47, so x 15 is black and 18 is red. For the triangle, row 20 is 8 of 40 down
    // and spans 28 to 36. The colours still change at x 32 in every row, because each row is
    // stretched over the whole picture.
    for (const TrapezoidCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = GameObject::Create<Engine::RectTransform>("Canvas")->AddComponent<Engine::Canvas>();
        auto object = GameObject::Create<Engine::RectTransform>("Trapezoid", canvas->transform());
        Engine::HandleCast<Engine::RectTransform>(object->transform())->SetSizeDelta({40.0f, 40.0f});
        auto image = object->AddComponent<TrapezoidImage>();
        image->SetSprite(halves);
        image->SetTopInset(c.inset);
        const Engine::Framebuffer& frame = Engine::Renderer::RenderFrame();
        for (const Expect& e : c.expected) {
            const Rgba got = At(frame, e.x, e.y);
            bool near = true;
            for (int channel = 0; channel < 4; ++channel) {
                // Allows eight levels per channel for filtering and rounding. Red, blue and black
                // lie 255 apart in at least one channel, so they cannot be mistaken for each
                // other.
                near = near && std::abs(got[channel] - e.rgba[channel]) <= 8;
            }
            EXPECT_TRUE(near) << "at (" << e.x << ", " << e.y << "): got " << got[0] << " " << got[1] << " " << got[2]
                              << " " << got[3];
        }
        // No frame is ticked between cases, so the canvas has to go at once, or the next case
        // would be drawn together with this one.
        Engine::Object::DestroyImmediate(canvas->gameObject());
    }
}

} // namespace
} // namespace SpriteTests
