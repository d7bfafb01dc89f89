#pragma once
// The software rasterizer: triangles in framebuffer pixels, shaded by one of
// the engine's own shaders, tested against an 8-bit stencil and blended into
// a Framebuffer. It knows nothing of scenes, cameras or components: the
// renderer (Renderer.cpp) turns those into draws of this form.
//
// Coordinates: framebuffer pixels, origin at the top-left corner, y down,
// pixel centres at (x + 0.5, y + 0.5); a pixel is covered when its centre
// lies inside the triangle (top-left fill rule, so two triangles sharing an
// edge cover each pixel once). Either winding is drawn. Texture coordinates
// are fractions of the texture with (0, 0) at its lower-left corner, as the
// meshes carry them; attributes are interpolated linearly in screen space.
//
// A fragment, in order:
//   1. the clip rectangle, then the stencil test (when the stencil state's
//      compare is not Disabled): (ref & readMask) <compare> (stencil & readMask);
//      a failing fragment is dropped and changes nothing; with Disabled the
//      stencil is neither tested nor written;
//   2. the shader (ShaderKind) gives a straight-alpha colour; a fragment whose
//      alpha is below 0.5/255, or that the shader discards, changes nothing
//      (so a mask writes the stencil only where its picture shows);
//   3. the stencil write of the pass operation, through writeMask:
//      stencil = (stencil & ~writeMask) | (result & writeMask);
//   4. unless writeColor is off, "over" blending with straight alpha:
//      rgb = src.rgb × a + dst.rgb × (1 − a), alpha = a + dst.a × (1 − a).
//
// Sampling: bilinear, clamped at the edges (repeated for UvScroll); nearest
// when a triangle maps texels 1:1 onto pixels (no scale, no rotation, texel
// corners on pixel corners), so a picture drawn at its own size stays exact.
// A texture view without pixels (or of a channel count other than 4 and 1)
// samples as white. Main thread only.

#include "engine/core/Vector.h"
#include "engine/ui/Color.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Engine {
class Framebuffer;
} // namespace Engine

namespace Engine::Detail {

// Pixels as the rasterizer reads them, rows from the top: 4 bytes (RGBA) a
// pixel, or 1 byte (coverage: white with that alpha, the glyph cache's form).
struct TextureView {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int channels = 4;

    bool empty() const noexcept { return pixels == nullptr || width <= 0 || height <= 0; }
};

// A texture with the material's scale and offset: uv' = uv × scale + offset.
struct TextureSlot {
    TextureView view{};
    Vector2 scale{1.0f, 1.0f};
    Vector2 offset{0.0f, 0.0f};
};

enum class ShaderKind {
    // texel(main) × vertex colour.
    UIDefault,
    // As UIDefault with the main texture's coordinates moved by uvScroll,
    // repeating.
    UvScroll,
    // texel(main) × vertex colour where the red channel of texel(mask) is
    // above cutoff, discarded elsewhere; no mask texture counts as white.
    FadeCutoff,
    // As UIDefault (sprite renderers, meshes).
    SpritesDefault,
};

// The values of the stencil properties ("_StencilComp" and the operation).
enum class StencilCompare : std::uint8_t {
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

enum class StencilOp : std::uint8_t {
    Keep = 0,
    Zero = 1,
    Replace = 2,
    IncrementSaturate = 3,
    DecrementSaturate = 4,
    Invert = 5,
    IncrementWrap = 6,
    DecrementWrap = 7,
};

struct StencilState {
    StencilCompare compare = StencilCompare::Disabled;
    std::uint8_t ref = 0;
    std::uint8_t readMask = 0xFF;
    std::uint8_t writeMask = 0xFF;
    StencilOp pass = StencilOp::Keep;
};

// A rectangle of framebuffer pixels, [x0, x1) × [y0, y1).
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

struct DrawState {
    ShaderKind shader = ShaderKind::UIDefault;
    TextureSlot mainTexture{};
    TextureSlot maskTexture{};
    float cutoff = 0.0f;
    Vector2 uvScroll{};
    StencilState stencil{};
    bool writeColor = true;
    // Drawing is limited to this rectangle and the framebuffer; an empty one
    // (the default) means the whole framebuffer.
    PixelRect clip{};
};

struct RasterVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    Color color{};
};

class Rasterizer final {
public:
    // Both stay owned by the caller and outlive the rasterizer; the stencil
    // is sized to the framebuffer (and cleared) here.
    explicit Rasterizer(Framebuffer& target);

    Framebuffer& target() noexcept { return m_target; }
    void ClearStencil();
    std::uint8_t StencilAt(int x, int y) const noexcept;

    // Every three vertices one triangle; a trailing part of one is ignored.
    void DrawTriangles(std::span<const RasterVertex> vertices, const DrawState& state);

private:
    Framebuffer& m_target;
    std::vector<std::uint8_t> m_stencil;
    // Scratch rows of shaded fragments (RGBA, one 32-bit word a pixel).
    std::vector<std::uint32_t> m_span;
    std::vector<std::uint32_t> m_maskSpan;
    // The stencil test and write as tables over the stored value, for the
    // state they were made for.
    StencilState m_tableState{};
    bool m_tablesValid = false;
    std::array<std::uint8_t, 256> m_stencilPass{};
    std::array<std::uint8_t, 256> m_stencilNext{};
    // Where a fragment can change anything, for writeColor as it was then.
    std::array<std::uint8_t, 256> m_stencilUseful{};
    bool m_tablesWriteColor = false;
};

} // namespace Engine::Detail
