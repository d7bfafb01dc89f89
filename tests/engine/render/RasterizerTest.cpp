#include "engine/render/detail/Rasterizer.h"

#include "engine/assets/Texture2D.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/detail/ShaderLibrary.h"
#include "engine/ui/Material.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Engine::Color;
using Engine::Framebuffer;
using Engine::Material;
using Engine::Texture2D;
using Engine::Detail::DrawState;
using Engine::Detail::PixelRect;
using Engine::Detail::Rasterizer;
using Engine::Detail::RasterVertex;
using Engine::Detail::ShaderKind;
using Engine::Detail::StencilCompare;
using Engine::Detail::StencilOp;
using Engine::Detail::StencilState;
using Engine::Detail::TextureView;

using Pixel = std::array<int, 4>;

Pixel At(const Framebuffer& framebuffer, int x, int y) {
    const std::uint8_t* p = framebuffer.Row(y) + static_cast<std::size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// An upright rectangle as a UI mesh makes it: corners from the lower left
// (in screen terms the bottom left, y down) round, triangles (0, 1, 2) and
// (2, 3, 0); texture coordinates (u0, v0) at the bottom left.
std::vector<RasterVertex> Quad(float x0, float y0, float x1, float y1, Color color, float u0 = 0.0f, float v0 = 0.0f,
                               float u1 = 1.0f, float v1 = 1.0f) {
    const RasterVertex bottomLeft{x0, y1, u0, v0, color};
    const RasterVertex topLeft{x0, y0, u0, v1, color};
    const RasterVertex topRight{x1, y0, u1, v1, color};
    const RasterVertex bottomRight{x1, y1, u1, v0, color};
    return {bottomLeft, topLeft, topRight, topRight, bottomRight, bottomLeft};
}

constexpr Color kHalfWhite{1.0f, 1.0f, 1.0f, 0.5f};

class RasterizerTest : public ::testing::Test {
protected:
    RasterizerTest() : m_framebuffer(16, 16), m_rasterizer(m_framebuffer) { m_framebuffer.Clear(Color::black()); }

    void Draw(const std::vector<RasterVertex>& vertices, const DrawState& state = {}) {
        m_rasterizer.DrawTriangles(vertices, state);
    }

    // Every pixel: whether its red channel is `value` inside `rect` and 0 outside.
    void ExpectRed(PixelRect rect, int value) const {
        for (int y = 0; y < m_framebuffer.height(); ++y) {
            for (int x = 0; x < m_framebuffer.width(); ++x) {
                const bool inside = x >= rect.x0 && x < rect.x1 && y >= rect.y0 && y < rect.y1;
                ASSERT_EQ(At(m_framebuffer, x, y)[0], inside ? value : 0) << "at " << x << ", " << y;
            }
        }
    }

    // Sets the stencil to `value` over the rectangle, colour untouched.
    void FillStencil(float x0, float y0, float x1, float y1, std::uint8_t value) {
        DrawState state;
        state.stencil = {StencilCompare::Always, value, 0xFF, 0xFF, StencilOp::Replace};
        state.writeColor = false;
        Draw(Quad(x0, y0, x1, y1, Color::white()), state);
    }

    Framebuffer m_framebuffer;
    Rasterizer m_rasterizer;
};

// Half-transparent white over black is 128 (0.5 is alpha byte 128 and
// round(255 × 128 / 255) = 128); a pixel covered twice would be 191.
TEST_F(RasterizerTest, EdgesAreCoveredOnceByTheTopLeftRule) {
    struct Case {
        const char* name;
        std::vector<std::vector<RasterVertex>> draws;
        PixelRect covered;
    };
    const auto v = [](float x, float y) { return RasterVertex{x, y, 0.0f, 0.0f, kHalfWhite}; };
    const std::vector<Case> cases = {
        // Centres on the left and top edges are in, on the right and bottom out.
        {"one quad", {Quad(2.5f, 2.5f, 6.5f, 6.5f, kHalfWhite)}, {2, 2, 6, 6}},
        {"two triangles drawn apart",
         {{v(2.5f, 2.5f), v(6.5f, 2.5f), v(6.5f, 6.5f)}, {v(2.5f, 2.5f), v(6.5f, 6.5f), v(2.5f, 6.5f)}},
         {2, 2, 6, 6}},
        {"the other diagonal, wound the other way",
         {{v(2.5f, 2.5f), v(2.5f, 6.5f), v(6.5f, 2.5f)}, {v(6.5f, 2.5f), v(2.5f, 6.5f), v(6.5f, 6.5f)}},
         {2, 2, 6, 6}},
        {"pixel corners", {Quad(3.0f, 1.0f, 9.0f, 4.0f, kHalfWhite)}, {3, 1, 9, 4}},
        // Left and right halves of one square, apart, then a fan of four
        // around its centre.
        {"side by side",
         {Quad(4.0f, 4.0f, 8.0f, 12.0f, kHalfWhite), Quad(8.0f, 4.0f, 12.0f, 12.0f, kHalfWhite)},
         {4, 4, 12, 12}},
        {"a fan",
         {{v(8, 8), v(4, 4), v(12, 4)},
          {v(8, 8), v(12, 4), v(12, 12)},
          {v(8, 8), v(12, 12), v(4, 12)},
          {v(8, 8), v(4, 12), v(4, 4)}},
         {4, 4, 12, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_framebuffer.Clear(Color::black());
        for (const auto& draw : c.draws) {
            Draw(draw);
        }
        ExpectRed(c.covered, 128);
    }
}

TEST_F(RasterizerTest, ClipRectangleLimitsDrawing) {
    DrawState state;
    state.clip = {4, 5, 9, 7};
    Draw(Quad(-3.0f, -3.0f, 40.0f, 40.0f, Color::white()), state);
    ExpectRed({4, 5, 9, 7}, 255);

    // Partly outside the framebuffer: what lies inside.
    m_framebuffer.Clear(Color::black());
    state.clip = {12, -4, 30, 2};
    Draw(Quad(0.0f, 0.0f, 16.0f, 16.0f, Color::white()), state);
    ExpectRed({12, 0, 16, 2}, 255);
}

// round((src × a + dst × (255 − a)) / 255) per channel, src alpha as 255.
TEST_F(RasterizerTest, BlendsStraightAlphaOverWithRounding) {
    struct Case {
        Color destination;
        Color source;
        Pixel expected;
    };
    const auto byte = [](int b) { return static_cast<float>(b) / 255.0f; };
    const Case cases[] = {
        {Color::black(), kHalfWhite, {128, 128, 128, 255}},
        {Color::clear(), kHalfWhite, {128, 128, 128, 128}},
        {{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.25f}, {64, 0, 191, 255}},
        {{byte(50), byte(50), byte(50), byte(100)}, {byte(200), 0.0f, 1.0f, byte(100)}, {109, 30, 130, 161}},
        {{0.2f, 0.4f, 0.6f, 0.8f}, {byte(230), byte(26), byte(77), 1.0f}, {230, 26, 77, 255}},
        // Below half a 255th the fragment is dropped.
        {{0.2f, 0.4f, 0.6f, 0.8f}, {1.0f, 1.0f, 1.0f, 0.001f}, {51, 102, 153, 204}},
    };
    // As a plain colour, and as a white picture tinted with it; seven pixels
    // wide, so runs of four pixels and single ones both come out the same.
    const std::uint8_t white[] = {255, 255, 255, 255};
    DrawState textured;
    textured.mainTexture.view = TextureView{white, 1, 1, 4};
    for (const DrawState& state : {DrawState{}, textured}) {
        for (const Case& c : cases) {
            m_framebuffer.Clear(c.destination);
            Draw(Quad(0.0f, 0.0f, 7.0f, 1.0f, c.source), state);
            for (int x = 0; x < 7; ++x) {
                EXPECT_EQ(At(m_framebuffer, x, 0), c.expected) << x;
            }
        }
    }
}

TEST_F(RasterizerTest, InterpolatesVertexColours) {
    // Black on the left edge, red on the right: the pixel centres at 1/8,
    // 3/8, 5/8 and 7/8 of the way.
    std::vector<RasterVertex> quad = Quad(0.0f, 0.0f, 4.0f, 1.0f, Color::black());
    for (RasterVertex& vertex : quad) {
        if (vertex.x > 0.0f) {
            vertex.color = {1.0f, 0.0f, 0.0f, 1.0f};
        }
    }
    Draw(quad);
    const int expected[] = {32, 96, 159, 223};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(At(m_framebuffer, x, 0)[0], expected[x]) << x;
    }
}

// The stencil test, then the write through the write mask, for one fragment.
TEST_F(RasterizerTest, StencilComparesAndWrites) {
    struct Case {
        std::uint8_t stored;
        StencilState state;
        bool drawn;
        std::uint8_t after;
    };
    using C = StencilCompare;
    using O = StencilOp;
    const Case cases[] = {
        {1, {C::Equal, 1, 0xFF, 0xFF, O::Keep}, true, 1},
        {2, {C::Equal, 1, 0xFF, 0xFF, O::Keep}, false, 2},
        // The read mask applies to both sides.
        {3, {C::Equal, 1, 0x01, 0xFF, O::Keep}, true, 3},
        {2, {C::Equal, 3, 0x01, 0xFF, O::Keep}, false, 2},
        {0, {C::Never, 0, 0xFF, 0xFF, O::Replace}, false, 0},
        {5, {C::Less, 4, 0xFF, 0xFF, O::Keep}, true, 5},
        {4, {C::Less, 4, 0xFF, 0xFF, O::Keep}, false, 4},
        {4, {C::LessEqual, 4, 0xFF, 0xFF, O::Keep}, true, 4},
        {3, {C::Greater, 4, 0xFF, 0xFF, O::Keep}, true, 3},
        {4, {C::Greater, 4, 0xFF, 0xFF, O::Keep}, false, 4},
        {4, {C::GreaterEqual, 4, 0xFF, 0xFF, O::Keep}, true, 4},
        {4, {C::NotEqual, 4, 0xFF, 0xFF, O::Keep}, false, 4},
        {9, {C::Always, 4, 0xFF, 0xFF, O::Zero}, true, 0},
        {9, {C::Always, 4, 0xFF, 0xFF, O::Replace}, true, 4},
        {255, {C::Always, 0, 0xFF, 0xFF, O::IncrementSaturate}, true, 255},
        {0, {C::Always, 0, 0xFF, 0xFF, O::DecrementSaturate}, true, 0},
        {255, {C::Always, 0, 0xFF, 0xFF, O::IncrementWrap}, true, 0},
        {0, {C::Always, 0, 0xFF, 0xFF, O::DecrementWrap}, true, 255},
        {0x0F, {C::Always, 0, 0xFF, 0xFF, O::Invert}, true, 0xF0},
        // Only the write mask's bits change: (0xF0 & ~0x3C) | (0x0F & 0x3C).
        {0xF0, {C::Always, 0x0F, 0xFF, 0x3C, O::Replace}, true, 0xCC},
        // Disabled neither tests nor writes.
        {7, {C::Disabled, 1, 0xFF, 0xFF, O::Replace}, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << int(c.stored) << ", compare " << int(c.state.compare) << ", op "
                                        << int(c.state.pass));
        // A row of sixteen pixels and one of five: runs of sixteen, of four
        // and single pixels all come out the same.
        m_framebuffer.Clear(Color::black());
        m_rasterizer.ClearStencil();
        FillStencil(0.0f, 0.0f, 16.0f, 1.0f, c.stored);
        FillStencil(0.0f, 1.0f, 5.0f, 2.0f, c.stored);
        DrawState state;
        state.stencil = c.state;
        Draw(Quad(0.0f, 0.0f, 16.0f, 1.0f, Color::white()), state);
        Draw(Quad(0.0f, 1.0f, 5.0f, 2.0f, Color::white()), state);
        for (const auto& [y, width] : {std::pair{0, 16}, std::pair{1, 5}}) {
            for (int x = 0; x < width; ++x) {
                EXPECT_EQ(At(m_framebuffer, x, y)[0], c.drawn ? 255 : 0) << x << ", " << y;
                EXPECT_EQ(m_rasterizer.StencilAt(x, y), c.after) << x << ", " << y;
            }
        }
    }
}

// The masks' scheme: a mask at depth d draws where the stencil's lower d bits
// are set (ref (1 << (d + 1)) − 1, read mask (1 << d) − 1) and sets bit d
// (write mask 1 << d); what lies under n masks draws where it is (1 << n) − 1.
TEST_F(RasterizerTest, NestedMasksClipToTheirIntersection) {
    const auto mask = [](int depth) {
        DrawState state;
        state.stencil = {StencilCompare::Equal, static_cast<std::uint8_t>((1 << (depth + 1)) - 1),
                         static_cast<std::uint8_t>((1 << depth) - 1), static_cast<std::uint8_t>(1 << depth),
                         StencilOp::Replace};
        state.writeColor = false;
        return state;
    };
    Draw(Quad(2.0f, 2.0f, 10.0f, 10.0f, Color::white()), mask(0));
    Draw(Quad(6.0f, 6.0f, 14.0f, 14.0f, Color::white()), mask(1));
    EXPECT_EQ(m_rasterizer.StencilAt(3, 3), 1);
    EXPECT_EQ(m_rasterizer.StencilAt(7, 7), 3);
    EXPECT_EQ(m_rasterizer.StencilAt(12, 12), 0);

    DrawState child;
    child.stencil = {StencilCompare::Equal, 3, 3, 0, StencilOp::Keep};
    Draw(Quad(0.0f, 0.0f, 16.0f, 16.0f, Color::white()), child);
    ExpectRed({6, 6, 10, 10}, 255);

    m_rasterizer.ClearStencil();
    EXPECT_EQ(m_rasterizer.StencilAt(7, 7), 0);
}

// A mask writes the stencil only where its picture shows.
TEST_F(RasterizerTest, DiscardedFragmentsLeaveTheStencil) {
    // Left texel transparent, right one opaque.
    const std::uint8_t texels[] = {255, 255, 255, 0, 255, 255, 255, 255};
    DrawState state;
    state.mainTexture.view = TextureView{texels, 2, 1, 4};
    state.stencil = {StencilCompare::Always, 1, 0xFF, 0xFF, StencilOp::Replace};
    Draw(Quad(0.0f, 0.0f, 2.0f, 1.0f, Color::white()), state);
    EXPECT_EQ(m_rasterizer.StencilAt(0, 0), 0);
    EXPECT_EQ(m_rasterizer.StencilAt(1, 0), 1);

    // A transparent colour discards everything.
    state.mainTexture = {};
    Draw(Quad(4.0f, 0.0f, 6.0f, 1.0f, Color::clear()), state);
    EXPECT_EQ(m_rasterizer.StencilAt(4, 0), 0);

    // A whole row, every other texel transparent, half transparent or opaque.
    std::vector<std::uint8_t> stripes;
    for (int x = 0; x < 16; ++x) {
        stripes.insert(stripes.end(),
                       {0, 0, 255, static_cast<std::uint8_t>(x % 2 == 0 ? 0 : (x % 4 == 1 ? 255 : 128))});
    }
    state.mainTexture.view = TextureView{stripes.data(), 16, 1, 4};
    Draw(Quad(0.0f, 2.0f, 16.0f, 3.0f, Color::white()), state);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(m_rasterizer.StencilAt(x, 2), x % 2) << x;
        EXPECT_EQ(At(m_framebuffer, x, 2)[2], x % 2 == 0 ? 0 : (x % 4 == 1 ? 255 : 128)) << x;
    }
}

TEST_F(RasterizerTest, SamplesNearestAtOneToOneAndBilinearOtherwise) {
    // A black and a white texel.
    const std::uint8_t texels[] = {0, 0, 0, 255, 255, 255, 255, 255};
    DrawState state;
    state.mainTexture.view = TextureView{texels, 2, 1, 4};
    struct Case {
        const char* name;
        std::vector<RasterVertex> quad;
        int y;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"at its own size", Quad(4.0f, 0.0f, 6.0f, 1.0f, Color::white()), 0, {0, 0, 0, 0, 0, 255, 0}},
        {"mirrored", Quad(4.0f, 2.0f, 6.0f, 3.0f, Color::white(), 1.0f, 0.0f, 0.0f, 1.0f), 2, {0, 0, 0, 0, 255, 0, 0}},
        // Centres at texel 0.25, 0.75, 1.25, 1.75: edges clamped, between
        // them a quarter and three quarters of the way.
        {"twice its size", Quad(0.0f, 4.0f, 4.0f, 5.0f, Color::white()), 4, {0, 64, 191, 255, 0, 0, 0}},
        // Tinted: round(texel × 128 / 255).
        {"twice its size, tinted",
         Quad(0.0f, 8.0f, 4.0f, 9.0f, {0.5f, 1.0f, 1.0f, 1.0f}),
         8,
         {0, 32, 96, 128, 0, 0, 0}},
        // Its own size half a pixel off: centres at texel 0 and 1.
        {"half a pixel off", Quad(4.5f, 6.0f, 6.5f, 7.0f, Color::white()), 6, {0, 0, 0, 0, 0, 128, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Draw(c.quad, state);
        for (int x = 0; x < static_cast<int>(c.expected.size()); ++x) {
            EXPECT_EQ(At(m_framebuffer, x, c.y)[0], c.expected[static_cast<std::size_t>(x)]) << x;
        }
    }
}

TEST_F(RasterizerTest, FadeCutoffDrawsWhereTheMaskIsAboveTheCutoff) {
    // A red gradient 0, 85, 170, 255.
    const std::uint8_t mask[] = {0, 0, 0, 255, 85, 0, 0, 255, 170, 0, 0, 255, 255, 0, 0, 255};
    struct Case {
        float cutoff;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {1.0f, {0, 0, 0, 0}},
        {0.0f, {0, 255, 255, 255}},
        {-1.0f, {255, 255, 255, 255}},
        {0.5f, {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutoff);
        m_framebuffer.Clear(Color::black());
        DrawState state;
        state.shader = ShaderKind::FadeCutoff;
        state.maskTexture.view = TextureView{mask, 4, 1, 4};
        state.cutoff = c.cutoff;
        Draw(Quad(0.0f, 0.0f, 4.0f, 1.0f, Color::white()), state);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(At(m_framebuffer, x, 0)[1], c.expected[static_cast<std::size_t>(x)]) << x;
        }
    }

    // No mask texture is white: drawn below a cutoff of 1, not at it.
    DrawState state;
    state.shader = ShaderKind::FadeCutoff;
    state.cutoff = 0.99f;
    m_framebuffer.Clear(Color::black());
    Draw(Quad(0.0f, 0.0f, 1.0f, 1.0f, Color::white()), state);
    EXPECT_EQ(At(m_framebuffer, 0, 0)[1], 255);
    state.cutoff = 1.0f;
    m_framebuffer.Clear(Color::black());
    Draw(Quad(0.0f, 0.0f, 1.0f, 1.0f, Color::white()), state);
    EXPECT_EQ(At(m_framebuffer, 0, 0)[1], 0);
}

TEST_F(RasterizerTest, UvScrollRepeatsTheTexture) {
    // Red 10, 20, 30, 40.
    const std::uint8_t texels[] = {10, 0, 0, 255, 20, 0, 0, 255, 30, 0, 0, 255, 40, 0, 0, 255};
    DrawState state;
    state.shader = ShaderKind::UvScroll;
    state.mainTexture.view = TextureView{texels, 4, 1, 4};
    state.uvScroll = {0.5f, 0.0f};
    Draw(Quad(0.0f, 0.0f, 4.0f, 1.0f, Color::white()), state);
    const int expected[] = {30, 40, 10, 20};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(At(m_framebuffer, x, 0)[0], expected[x]) << x;
    }

    // The default shader clamps instead.
    state.shader = ShaderKind::UIDefault;
    Draw(Quad(0.0f, 2.0f, 4.0f, 3.0f, Color::white(), 0.5f, 0.0f, 1.5f, 1.0f), state);
    const int clamped[] = {30, 40, 40, 40};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(At(m_framebuffer, x, 2)[0], clamped[x]) << x;
    }
}

TEST_F(RasterizerTest, TexturesWithoutPixelsAndCoverageTextures) {
    // No pixels: white, so the vertex colour alone.
    DrawState state;
    state.mainTexture.view = TextureView{nullptr, 4, 4, 4};
    Draw(Quad(0.0f, 0.0f, 1.0f, 1.0f, {1.0f, 0.0f, 0.0f, 1.0f}), state);
    EXPECT_EQ(At(m_framebuffer, 0, 0), (Pixel{255, 0, 0, 255}));

    // One channel: white with that alpha, times the colour.
    const std::uint8_t coverage[] = {0, 128, 255};
    state.mainTexture.view = TextureView{coverage, 3, 1, 1};
    Draw(Quad(0.0f, 2.0f, 3.0f, 3.0f, {0.0f, 1.0f, 0.0f, 1.0f}), state);
    EXPECT_EQ(At(m_framebuffer, 0, 2), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(At(m_framebuffer, 1, 2), (Pixel{0, 128, 0, 255}));
    EXPECT_EQ(At(m_framebuffer, 2, 2), (Pixel{0, 255, 0, 255}));

    // Half a pixel off, so blended: coverage 0, 64 and 192 at the centres.
    Draw(Quad(0.5f, 4.0f, 3.5f, 5.0f, {0.0f, 1.0f, 0.0f, 1.0f}), state);
    EXPECT_EQ(At(m_framebuffer, 0, 4), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(At(m_framebuffer, 1, 4), (Pixel{0, 64, 0, 255}));
    EXPECT_EQ(At(m_framebuffer, 2, 4), (Pixel{0, 192, 0, 255}));

    // Three channels is no form a texture is read in: white.
    state.mainTexture.view = TextureView{coverage, 1, 1, 3};
    Draw(Quad(0.0f, 6.0f, 1.0f, 7.0f, {0.0f, 0.0f, 1.0f, 1.0f}), state);
    EXPECT_EQ(At(m_framebuffer, 0, 6), (Pixel{0, 0, 255, 255}));
}

TEST_F(RasterizerTest, TurnedQuadsAndBadVertices) {
    // A square turned 45° round (8, 8): its centre and axes drawn, its
    // bounding box's corners not.
    const auto v = [](float x, float y) { return RasterVertex{x, y, 0.0f, 0.0f, Color::white()}; };
    Draw({v(8, 2), v(14, 8), v(8, 14), v(8, 14), v(2, 8), v(8, 2)});
    EXPECT_EQ(At(m_framebuffer, 8, 8)[0], 255);
    EXPECT_EQ(At(m_framebuffer, 3, 8)[0], 255);
    EXPECT_EQ(At(m_framebuffer, 8, 12)[0], 255);
    EXPECT_EQ(At(m_framebuffer, 3, 3)[0], 0);
    EXPECT_EQ(At(m_framebuffer, 12, 12)[0], 0);

    // Non-finite and huge positions, a trailing part of a triangle: nothing
    // drawn from the bad, the huge clamped and drawn.
    m_framebuffer.Clear(Color::black());
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Draw({v(nan, 0), v(4, 0), v(0, 4), v(0, 0), v(inf, 0), v(0, 4), v(0, 0), v(4, 0)});
    ExpectRed({0, 0, 0, 0}, 255);
    Draw(Quad(-1e30f, -1e30f, 1e30f, 1e30f, Color::white()));
    ExpectRed({0, 0, 16, 16}, 255);
}

TEST_F(RasterizerTest, FollowsAResizedFramebuffer) {
    FillStencil(0.0f, 0.0f, 16.0f, 16.0f, 5);
    m_framebuffer.Resize(24, 8);
    Draw(Quad(0.0f, 0.0f, 24.0f, 8.0f, Color::white()));
    EXPECT_EQ(At(m_framebuffer, 23, 7)[0], 255);
    EXPECT_EQ(m_rasterizer.StencilAt(20, 4), 0);
}

// ---- Materials as the shaders read them ----

TEST(ShaderLibraryTest, ResolvesShaderNamesAndWarnsOnceForAnUnknownOne) {
    TestSupport::LogCapture log;
    using Engine::Detail::ResolveShaderName;
    EXPECT_EQ(ResolveShaderName("UI/Default"), ShaderKind::UIDefault);
    EXPECT_EQ(ResolveShaderName("UI/UvScroll"), ShaderKind::UvScroll);
    EXPECT_EQ(ResolveShaderName("Fade/Cutoff"), ShaderKind::FadeCutoff);
    EXPECT_EQ(ResolveShaderName("Sprites/Default"), ShaderKind::SpritesDefault);
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_EQ(ResolveShaderName("Custom/Glow"), ShaderKind::UIDefault);
    EXPECT_EQ(ResolveShaderName("Custom/Glow"), ShaderKind::UIDefault);
    EXPECT_EQ(ResolveShaderName("Custom/Other"), ShaderKind::UIDefault);
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, Engine::LogType::Warning);
    EXPECT_NE(entries[0].message.find("Custom/Glow"), std::string::npos);
    EXPECT_NE(entries[1].message.find("Custom/Other"), std::string::npos);
}

TEST(ShaderLibraryTest, ReadsTheMaterialsProperties) {
    using Engine::Detail::ResolveMaterial;
    // No material: the fallback, nothing else.
    DrawState state = ResolveMaterial(nullptr, ShaderKind::SpritesDefault);
    EXPECT_EQ(state.shader, ShaderKind::SpritesDefault);
    EXPECT_EQ(state.stencil.compare, StencilCompare::Disabled);
    EXPECT_TRUE(state.mainTexture.view.empty());

    auto texture = std::make_shared<Texture2D>("mask", 1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
    Material material("Fade/Cutoff");
    material.SetTexture("_MaskTex", texture);
    material.SetTextureScale("_MaskTex", {2.0f, 3.0f});
    material.SetTextureOffset("_MaskTex", {0.25f, 0.5f});
    material.SetFloat("_Cutoff", 0.4f);
    material.SetFloat("_UvPositionX", 0.1f);
    material.SetFloat("_UvPositionY", 0.2f);
    state = ResolveMaterial(&material, ShaderKind::UIDefault);
    EXPECT_EQ(state.shader, ShaderKind::FadeCutoff);
    EXPECT_TRUE(state.mainTexture.view.empty());
    EXPECT_EQ(state.maskTexture.view.pixels, texture->pixels().data());
    EXPECT_EQ(state.maskTexture.scale.y, 3.0f);
    EXPECT_EQ(state.maskTexture.offset.x, 0.25f);
    EXPECT_EQ(state.cutoff, 0.4f);
    EXPECT_EQ(state.uvScroll.x, 0.1f);
    EXPECT_EQ(state.uvScroll.y, 0.2f);
    // Absent stencil properties: disabled, masks 255.
    EXPECT_EQ(state.stencil.compare, StencilCompare::Disabled);
    EXPECT_EQ(state.stencil.readMask, 255);
    EXPECT_EQ(state.stencil.writeMask, 255);

    // A maskable material's stencil; out-of-range values clamped.
    Material maskable("UI/Default");
    maskable.SetInt("_StencilComp", 3);
    maskable.SetInt("_Stencil", 3);
    maskable.SetInt("_StencilReadMask", 3);
    maskable.SetInt("_StencilWriteMask", 0);
    maskable.SetInt("_StencilOp", 2);
    state = ResolveMaterial(&maskable, ShaderKind::UIDefault);
    EXPECT_EQ(state.stencil.compare, StencilCompare::Equal);
    EXPECT_EQ(state.stencil.ref, 3);
    EXPECT_EQ(state.stencil.readMask, 3);
    EXPECT_EQ(state.stencil.writeMask, 0);
    EXPECT_EQ(state.stencil.pass, StencilOp::Replace);
    maskable.SetInt("_StencilComp", 12);
    maskable.SetInt("_Stencil", 300);
    maskable.SetInt("_StencilOp", 9);
    state = ResolveMaterial(&maskable, ShaderKind::UIDefault);
    EXPECT_EQ(state.stencil.compare, StencilCompare::Always);
    EXPECT_EQ(state.stencil.ref, 255);
    EXPECT_EQ(state.stencil.pass, StencilOp::Keep);

    // A destroyed texture is a missing one, and draws white.
    texture->Destroy();
    state = ResolveMaterial(&material, ShaderKind::UIDefault);
    EXPECT_TRUE(state.maskTexture.view.empty());
    material.SetMainTexture(texture);
    state = ResolveMaterial(&material, ShaderKind::UIDefault);
    EXPECT_TRUE(state.mainTexture.view.empty());
}

} // namespace
