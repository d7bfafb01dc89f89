#include "engine/render/detail/Rasterizer.h"

#include "engine/render/Framebuffer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// How it works. Vertices are snapped to 1/256 of a pixel and each triangle is
// walked row by row: its three edge functions give the row's span exactly in
// integers (top-left rule), so two triangles sharing an edge never both cover
// a pixel. The two triangles of an upright rectangle with one set of
// interpolants (a UI quad) are drawn as one rectangle, whose spans need no
// edge arithmetic. A span is first trimmed to the pixels its stencil test
// lets change, then shaded into a scratch row of 32-bit RGBA words (texture
// sampling in 16.16 fixed point, colours in 8-bit integers), then composited:
// the stencil test and write and the "over" blend in 16-bit integer lanes,
// four or sixteen pixels at a time with SSE2, the pixels left over one by one
// (the stencil through two 256-entry tables, the blend with four lanes in one
// 64-bit word); both give the same bytes. Solid colours skip the scratch row,
// opaque fragments without stencil are stored as they are, a texture drawn
// 1:1 without tint is composited straight from its rows, and a magnified
// picture's flat stretches are filled, not blended texel by texel.
//
// Positions beyond ±2^21 pixels are clamped to that (far beyond any screen);
// non-finite positions drop their triangle, non-finite colours and texture
// coordinates read as 0.

namespace Engine::Detail {

namespace {

static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian 32-bit words");

constexpr int kSubpixelBits = 8;
constexpr std::int64_t kSubpixel = std::int64_t{1} << kSubpixelBits;
constexpr std::int64_t kHalfSubpixel = kSubpixel / 2;
constexpr double kMaxCoordinate = 2097152.0;
constexpr int kFixedBits = 16;
constexpr std::int64_t kFixedOne = std::int64_t{1} << kFixedBits;
constexpr std::int64_t kFixedHalf = kFixedOne / 2;
// Texture coordinates and their per-pixel steps, in texels, are held to
// these so the 16.16 arithmetic over a whole row cannot overflow.
constexpr double kMaxTexel = 1073741824.0;
constexpr double kMaxTexelStep = 16777216.0;

constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFull;
constexpr std::uint64_t kLaneHalf = 0x0080008000800080ull;
constexpr std::uint64_t kAlphaLane = 0x00FF000000000000ull;
constexpr std::uint32_t kAlphaMask = 0xFF000000u;

inline std::uint32_t Load32(const std::uint8_t* p) noexcept {
    std::uint32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

inline void Store32(std::uint8_t* p, std::uint32_t value) noexcept { std::memcpy(p, &value, 4); }

// R, G, B, A bytes into four 16-bit lanes, and back.
inline std::uint64_t Expand(std::uint32_t pixel) noexcept {
    std::uint64_t x = pixel;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    return (x | (x << 8)) & kLanes;
}

inline std::uint32_t Compact(std::uint64_t lanes) noexcept {
    const std::uint64_t x = (lanes | (lanes >> 8)) & 0x0000FFFF0000FFFFull;
    return static_cast<std::uint32_t>(x | (x >> 16));
}

// round(x / 255) in each lane, for lanes up to 255 × 255.
inline std::uint64_t Div255Lanes(std::uint64_t x) noexcept {
    x += kLaneHalf;
    return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

// round(a × b / 255) for bytes.
inline std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) noexcept {
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

#if defined(__SSE2__)
// (t + (t >> 8)) >> 8 in each 16-bit lane, as (t × 257) >> 16: round(x / 255)
// for t = x + 128.
inline __m128i Div255Rounded(__m128i t) noexcept { return _mm_mulhi_epu16(t, _mm_set1_epi16(257)); }
#endif

// Straight-alpha "over" for a source alpha a in 1..254: every channel
// round((src × a + dst × (255 − a)) / 255), the source's alpha lane taken as 255.
inline std::uint32_t BlendOver(std::uint32_t src, std::uint32_t dst) noexcept {
    const std::uint64_t a = src >> 24;
    const std::uint64_t s = (Expand(src) & ~kAlphaLane) | kAlphaLane;
    return Compact(Div255Lanes(s * a + Expand(dst) * (255 - a)));
}

inline std::uint32_t PackColor(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) noexcept {
    return r | (g << 8) | (b << 16) | (a << 24);
}

inline std::int64_t FloorDiv(std::int64_t n, std::int64_t d) noexcept {
    // d > 0
    const std::int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

inline std::int64_t CeilDiv(std::int64_t n, std::int64_t d) noexcept {
    // d > 0
    const std::int64_t q = n / d;
    return (n % d != 0 && n > 0) ? q + 1 : q;
}

inline double Finite(double value) noexcept { return std::isfinite(value) ? value : 0.0; }

inline std::int64_t ToFixed(double value, double limit) noexcept {
    if (!(value == value)) {
        return 0;
    }
    return std::llround(std::clamp(value, -limit, limit) * static_cast<double>(kFixedOne));
}

inline std::int64_t Snap(float coordinate) noexcept {
    const double clamped = std::clamp(static_cast<double>(coordinate), -kMaxCoordinate, kMaxCoordinate);
    return std::llround(clamped * static_cast<double>(kSubpixel));
}

// An attribute over the screen: value = c + dx × x + dy × y.
struct Plane {
    double c = 0.0;
    double dx = 0.0;
    double dy = 0.0;

    double At(double x, double y) const noexcept { return c + dx * x + dy * y; }
};

// The attributes of a primitive (a triangle, or a rectangle of two).
struct Planes {
    Plane u, v, r, g, b, a;
};

struct Attributes {
    double u, v, r, g, b, a;
};

Attributes AttributesOf(const RasterVertex& vertex) noexcept {
    const auto channel = [](float value) { return std::clamp(Finite(value), 0.0, 1.0); };
    return {Finite(vertex.u),        Finite(vertex.v),        channel(vertex.color.r),
            channel(vertex.color.g), channel(vertex.color.b), channel(vertex.color.a)};
}

// A texture slot as it samples over a primitive: texel coordinates (x to the
// right, y down from the top row) as planes over the screen.
struct TextureMap {
    TextureView view{};
    bool repeat = false;
    bool nearest = false;
    Plane tx, ty;
};

// Whether a map puts texels 1:1 on pixels: unit steps (either sign) along
// the axes, no shear, and texel centres on pixel centres.
bool MapsOneToOne(const Plane& tx, const Plane& ty) noexcept {
    constexpr double kScaleTolerance = 1.0 / 4096.0;
    constexpr double kPhaseTolerance = 1.0 / 64.0;
    const auto unit = [](double step) { return std::abs(std::abs(step) - 1.0) <= kScaleTolerance; };
    const auto zero = [](double step) { return std::abs(step) <= kScaleTolerance; };
    if (!unit(tx.dx) || !zero(tx.dy) || !unit(ty.dy) || !zero(ty.dx)) {
        return false;
    }
    const auto centred = [](double value) {
        const double fraction = value - std::floor(value);
        return std::abs(fraction - 0.5) <= kPhaseTolerance;
    };
    return centred(tx.At(0.5, 0.5)) && centred(ty.At(0.5, 0.5));
}

TextureMap MapTexture(const TextureSlot& slot, const Planes& planes, Vector2 scroll, bool repeat) {
    TextureMap map;
    map.view = slot.view;
    if (map.view.channels != 1 && map.view.channels != 4) {
        // No form the rasterizer reads: missing, so white.
        map.view = {};
    }
    if (map.view.empty()) {
        return map;
    }
    map.repeat = repeat;
    const double width = map.view.width;
    const double height = map.view.height;
    const double su = Finite(slot.scale.x);
    const double sv = Finite(slot.scale.y);
    const double ou = Finite(slot.offset.x) + Finite(scroll.x);
    const double ov = Finite(slot.offset.y) + Finite(scroll.y);
    // u' = u × su + ou, x = u' × width; v' = v × sv + ov, y = (1 − v') × height.
    map.tx = {(planes.u.c * su + ou) * width, planes.u.dx * su * width, planes.u.dy * su * width};
    map.ty = {(1.0 - (planes.v.c * sv + ov)) * height, -planes.v.dx * sv * height, -planes.v.dy * sv * height};
    if (repeat) {
        // Whole turns of the texture change nothing: keep the numbers small.
        map.tx.c = std::fmod(Finite(map.tx.c), width);
        map.ty.c = std::fmod(Finite(map.ty.c), height);
    }
    map.nearest = MapsOneToOne(map.tx, map.ty);
    return map;
}

// ---- Texture sampling into a row of 32-bit RGBA words ----

struct SpanCursor {
    std::int64_t x;
    std::int64_t y;
    std::int64_t dx;
    std::int64_t dy;
};

SpanCursor CursorAt(const TextureMap& map, double px, double py) noexcept {
    return {ToFixed(map.tx.At(px, py), kMaxTexel), ToFixed(map.ty.At(px, py), kMaxTexel),
            ToFixed(map.tx.dx, kMaxTexelStep), ToFixed(map.ty.dx, kMaxTexelStep)};
}

template <bool Repeat>
inline std::int64_t Wrap(std::int64_t index, std::int64_t size) noexcept {
    if constexpr (Repeat) {
        std::int64_t wrapped = index % size;
        return wrapped < 0 ? wrapped + size : wrapped;
    } else {
        return std::clamp<std::int64_t>(index, 0, size - 1);
    }
}

template <int Channels>
inline std::uint32_t Texel(const std::uint8_t* row, std::int64_t x) noexcept {
    if constexpr (Channels == 4) {
        return Load32(row + x * 4);
    } else {
        return 0x00FFFFFFu | (static_cast<std::uint32_t>(row[x]) << 24);
    }
}

// `count` copies of one 32-bit word.
inline void Fill32(std::uint32_t* out, std::int64_t count, std::uint32_t value) noexcept {
    std::int64_t i = 0;
#if defined(__SSE2__)
    const __m128i word = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 4 <= count; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), word);
    }
#endif
    for (; i < count; ++i) {
        out[i] = value;
    }
}

// A texel × a constant colour, every channel round(a × b / 255).
inline std::uint32_t Tint(std::uint32_t texel, std::uint32_t tint) noexcept {
    return PackColor(Mul255(texel & 0xFF, tint & 0xFF), Mul255((texel >> 8) & 0xFF, (tint >> 8) & 0xFF),
                     Mul255((texel >> 16) & 0xFF, (tint >> 16) & 0xFF), Mul255(texel >> 24, tint >> 24));
}

constexpr std::uint32_t kNoTint = 0xFFFFFFFFu;

// Bilinear along a span that stays on one texel row (an upright quad): the
// two rows and their weight are the span's, each texel column is blended
// vertically once, and a pixel only blends two columns.
template <bool Repeat, int Channels>
// The texels come out tinted (kNoTint: as they are), a flat stretch tinted once.
void SampleRowBilinear(const TextureView& view, SpanCursor cursor, int count, std::uint32_t tint,
                       std::uint32_t* out) noexcept {
    const bool tinted = tint != kNoTint;
    const std::int64_t width = view.width;
    const std::size_t stride = static_cast<std::size_t>(view.width) * Channels;
    const std::int64_t sy = cursor.y - kFixedHalf;
    const std::int64_t iy = sy >> kFixedBits;
    const std::uint64_t fy = static_cast<std::uint64_t>(((sy & (kFixedOne - 1)) + 128) >> 8);
    const std::uint8_t* row0 = view.pixels + static_cast<std::size_t>(Wrap<Repeat>(iy, view.height)) * stride;
    const std::uint8_t* row1 = view.pixels + static_cast<std::size_t>(Wrap<Repeat>(iy + 1, view.height)) * stride;
    const auto column = [&](std::int64_t x) -> std::uint64_t {
        if constexpr (Channels == 4) {
            const std::uint64_t top = Expand(Load32(row0 + x * 4));
            if (fy == 0) {
                return top;
            }
            return ((top * (256 - fy) + Expand(Load32(row1 + x * 4)) * fy + kLaneHalf) >> 8) & kLanes;
        } else {
            const std::uint64_t top = row0[x];
            if (fy == 0) {
                return top;
            }
            return (top * (256 - fy) + row1[x] * fy + 128) >> 8;
        }
    };
    std::int64_t held = std::numeric_limits<std::int64_t>::min();
    std::uint64_t left = 0;
    std::uint64_t right = 0;
    // Between two equal columns (a flat stretch of picture) every weight
    // gives the same texel.
    bool flat = false;
    std::uint32_t flatTexel = 0;
    const bool longRuns = cursor.dx > -kFixedOne / 16 && cursor.dx < kFixedOne / 16;
    for (int i = 0; i < count; ++i) {
        const std::int64_t sx = cursor.x - kFixedHalf;
        const std::int64_t ix = sx >> kFixedBits;
        if (ix != held) {
            left = ix == held + 1 ? right : column(Wrap<Repeat>(ix, width));
            right = column(Wrap<Repeat>(ix + 1, width));
            held = ix;
            flat = left == right;
            if constexpr (Channels == 4) {
                flatTexel = Compact(left);
            } else {
                flatTexel = 0x00FFFFFFu | (static_cast<std::uint32_t>(left) << 24);
            }
            if (tinted) {
                flatTexel = Tint(flatTexel, tint);
            }
        }
        if (flat) {
            // Every pixel until the sample point leaves this texel: counted
            // out when a texel spans many pixels, else stepped through.
            if (longRuns) {
                std::int64_t run = count - i;
                if (cursor.dx > 0) {
                    const std::int64_t next = ((held + 1) << kFixedBits) + kFixedHalf;
                    run = std::min(run, (next - cursor.x + cursor.dx - 1) / cursor.dx);
                } else if (cursor.dx < 0) {
                    const std::int64_t low = (held << kFixedBits) + kFixedHalf;
                    run = std::min(run, (cursor.x - low) / -cursor.dx + 1);
                }
                run = std::max<std::int64_t>(run, 1);
                Fill32(out + i, run, flatTexel);
                i += static_cast<int>(run) - 1;
                cursor.x += cursor.dx * run;
            } else {
                out[i] = flatTexel;
                cursor.x += cursor.dx;
            }
            continue;
        }
        const std::uint64_t fx = static_cast<std::uint64_t>(((sx & (kFixedOne - 1)) + 128) >> 8);
        if constexpr (Channels == 4) {
            const std::uint32_t texel = Compact(((left * (256 - fx) + right * fx + kLaneHalf) >> 8) & kLanes);
            out[i] = tinted ? Tint(texel, tint) : texel;
        } else {
            // White with that coverage: tinted, the tint's colour with its
            // alpha times the coverage.
            const auto coverage = static_cast<std::uint32_t>((left * (256 - fx) + right * fx + 128) >> 8);
            out[i] =
                tinted ? (tint & 0x00FFFFFFu) | (Mul255(coverage, tint >> 24) << 24) : 0x00FFFFFFu | (coverage << 24);
        }
        cursor.x += cursor.dx;
    }
}

template <bool Bilinear, bool Repeat, int Channels>
// Returns whether the texels came out tinted (else they are as they are).
bool SampleSpan(const TextureView& view, SpanCursor cursor, int count, std::uint32_t tint,
                std::uint32_t* out) noexcept {
    if constexpr (Bilinear) {
        if (cursor.dy == 0) {
            SampleRowBilinear<Repeat, Channels>(view, cursor, count, tint, out);
            return true;
        }
    }
    const std::int64_t width = view.width;
    const std::int64_t height = view.height;
    const std::size_t stride = static_cast<std::size_t>(view.width) * Channels;
    for (int i = 0; i < count; ++i) {
        if constexpr (!Bilinear) {
            const std::int64_t x = Wrap<Repeat>(cursor.x >> kFixedBits, width);
            const std::int64_t y = Wrap<Repeat>(cursor.y >> kFixedBits, height);
            out[i] = Texel<Channels>(view.pixels + static_cast<std::size_t>(y) * stride, x);
        } else {
            const std::int64_t sx = cursor.x - kFixedHalf;
            const std::int64_t sy = cursor.y - kFixedHalf;
            const std::int64_t ix = sx >> kFixedBits;
            const std::int64_t iy = sy >> kFixedBits;
            const std::uint32_t fx = static_cast<std::uint32_t>(((sx & (kFixedOne - 1)) + 128) >> 8);
            const std::uint32_t fy = static_cast<std::uint32_t>(((sy & (kFixedOne - 1)) + 128) >> 8);
            const std::int64_t x0 = Wrap<Repeat>(ix, width);
            const std::int64_t x1 = Wrap<Repeat>(ix + 1, width);
            const std::uint8_t* row0 = view.pixels + static_cast<std::size_t>(Wrap<Repeat>(iy, height)) * stride;
            const std::uint8_t* row1 = view.pixels + static_cast<std::size_t>(Wrap<Repeat>(iy + 1, height)) * stride;
            if constexpr (Channels == 4) {
                const std::uint64_t top =
                    ((Expand(Load32(row0 + x0 * 4)) * (256 - fx) + Expand(Load32(row0 + x1 * 4)) * fx + kLaneHalf) >>
                     8) &
                    kLanes;
                const std::uint64_t bottom =
                    ((Expand(Load32(row1 + x0 * 4)) * (256 - fx) + Expand(Load32(row1 + x1 * 4)) * fx + kLaneHalf) >>
                     8) &
                    kLanes;
                out[i] = Compact(((top * (256 - fy) + bottom * fy + kLaneHalf) >> 8) & kLanes);
            } else {
                const std::uint32_t top = row0[x0] * (256 - fx) + row0[x1] * fx;
                const std::uint32_t bottom = row1[x0] * (256 - fx) + row1[x1] * fx;
                const std::uint32_t coverage = (top * (256 - fy) + bottom * fy + 32768) >> 16;
                out[i] = 0x00FFFFFFu | (coverage << 24);
            }
        }
        cursor.x += cursor.dx;
        cursor.y += cursor.dy;
    }
    return false;
}

using SampleFunction = bool (*)(const TextureView&, SpanCursor, int, std::uint32_t, std::uint32_t*) noexcept;

SampleFunction SamplerFor(const TextureMap& map) noexcept {
    const bool bilinear = !map.nearest;
    const bool coverage = map.view.channels == 1;
    if (bilinear) {
        if (map.repeat) {
            return coverage ? &SampleSpan<true, true, 1> : &SampleSpan<true, true, 4>;
        }
        return coverage ? &SampleSpan<true, false, 1> : &SampleSpan<true, false, 4>;
    }
    if (map.repeat) {
        return coverage ? &SampleSpan<false, true, 1> : &SampleSpan<false, true, 4>;
    }
    return coverage ? &SampleSpan<false, false, 1> : &SampleSpan<false, false, 4>;
}

// ---- A primitive ready to shade ----

struct Shading {
    ShaderKind shader = ShaderKind::UIDefault;
    TextureMap main;
    TextureMap mask;
    SampleFunction sampleMain = nullptr;
    SampleFunction sampleMask = nullptr;
    // FadeCutoff: a fragment is kept where the mask's red byte is above this.
    int cutoffByte = -1;
    bool useMask = false;
    bool constantColor = true;
    std::uint32_t color = 0xFFFFFFFFu;
    // Colours in 255ths, for the varying case.
    Plane r, g, b, a;
};

// The cutoff as the red byte must exceed it: r / 255 > cutoff ⇔ r > floor(cutoff × 255).
int CutoffByte(float cutoff) noexcept {
    const double scaled = std::floor(static_cast<double>(Finite(cutoff)) * 255.0);
    return static_cast<int>(std::clamp(scaled, -1.0, 255.0));
}

// `channel` is already finite and in 0..1.
std::uint32_t ColorByteOf(double channel) noexcept { return Framebuffer::ToByte(static_cast<float>(channel)); }

bool PrepareShading(const DrawState& state, const Planes& planes, const Attributes* corners, int cornerCount,
                    Shading& shading) {
    shading.shader = state.shader;
    const bool scroll = state.shader == ShaderKind::UvScroll;
    shading.main = MapTexture(state.mainTexture, planes, scroll ? state.uvScroll : Vector2{}, scroll);
    shading.sampleMain = shading.main.view.empty() ? nullptr : SamplerFor(shading.main);
    if (state.shader == ShaderKind::FadeCutoff) {
        shading.cutoffByte = CutoffByte(state.cutoff);
        shading.mask = MapTexture(state.maskTexture, planes, Vector2{}, false);
        if (shading.mask.view.empty()) {
            // White: every fragment passes, or none does.
            if (255 <= shading.cutoffByte) {
                return false;
            }
        } else {
            shading.useMask = true;
            shading.sampleMask = SamplerFor(shading.mask);
        }
    }
    std::uint32_t first = 0;
    shading.constantColor = true;
    for (int i = 0; i < cornerCount; ++i) {
        const std::uint32_t packed = PackColor(ColorByteOf(corners[i].r), ColorByteOf(corners[i].g),
                                               ColorByteOf(corners[i].b), ColorByteOf(corners[i].a));
        if (i == 0) {
            first = packed;
        } else if (packed != first) {
            shading.constantColor = false;
        }
    }
    shading.color = first;
    if (shading.constantColor && (first >> 24) == 0) {
        // Transparent everywhere: every fragment is discarded.
        return false;
    }
    const auto scaled = [](const Plane& plane) { return Plane{plane.c * 255.0, plane.dx * 255.0, plane.dy * 255.0}; };
    shading.r = scaled(planes.r);
    shading.g = scaled(planes.g);
    shading.b = scaled(planes.b);
    shading.a = scaled(planes.a);
    return true;
}

// Varying colours over a span: the interpolated colour × what `out` holds
// (or the colour alone when `textured` is false).
void ModulateVarying(const Shading& shading, double px, double py, int count, bool textured, std::uint32_t* out) {
    constexpr double kOne = static_cast<double>(kFixedOne);
    const auto start = [&](const Plane& plane) { return ToFixed(plane.At(px, py), 512.0) + kFixedHalf; };
    const auto step = [&](const Plane& plane) { return std::llround(std::clamp(plane.dx, -512.0, 512.0) * kOne); };
    std::int64_t r = start(shading.r), g = start(shading.g), b = start(shading.b), a = start(shading.a);
    const std::int64_t dr = step(shading.r), dg = step(shading.g), db = step(shading.b), da = step(shading.a);
    const auto byte = [](std::int64_t value) {
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value >> kFixedBits, 0, 255));
    };
    for (int i = 0; i < count; ++i) {
        const std::uint32_t cr = byte(r), cg = byte(g), cb = byte(b), ca = byte(a);
        if (textured) {
            const std::uint32_t t = out[i];
            out[i] = PackColor(Mul255(t & 0xFF, cr), Mul255((t >> 8) & 0xFF, cg), Mul255((t >> 16) & 0xFF, cb),
                               Mul255(t >> 24, ca));
        } else {
            out[i] = PackColor(cr, cg, cb, ca);
        }
        r += dr;
        g += dg;
        b += db;
        a += da;
    }
}

void ModulateConstant(std::uint32_t color, bool coverage, int count, std::uint32_t* out) noexcept {
    const std::uint32_t ca = color >> 24;
    if (coverage) {
        // White texels: only the alpha changes.
        const std::uint32_t rgb = color & 0x00FFFFFFu;
        for (int i = 0; i < count; ++i) {
            out[i] = rgb | (Mul255(out[i] >> 24, ca) << 24);
        }
        return;
    }
    const std::uint32_t cr = color & 0xFF, cg = (color >> 8) & 0xFF, cb = (color >> 16) & 0xFF;
    int i = 0;
#if defined(__SSE2__)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i half = _mm_set1_epi16(128);
        const __m128i tint = _mm_set1_epi64x(static_cast<long long>(Expand(color)));
        const auto multiply = [&](__m128i lanes) {
            const __m128i t = _mm_add_epi16(_mm_mullo_epi16(lanes, tint), half);
            return Div255Rounded(t);
        };
        for (; i + 4 <= count; i += 4) {
            const __m128i texels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            const __m128i low = multiply(_mm_unpacklo_epi8(texels, zero));
            const __m128i high = multiply(_mm_unpackhi_epi8(texels, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
        }
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t t = out[i];
        out[i] = PackColor(Mul255(t & 0xFF, cr), Mul255((t >> 8) & 0xFF, cg), Mul255((t >> 16) & 0xFF, cb),
                           Mul255(t >> 24, ca));
    }
}

// ---- Compositing a span into the framebuffer ----

struct StencilTables {
    const std::uint8_t* pass = nullptr;
    const std::uint8_t* next = nullptr;
    // Where a fragment can change something: it passes, and it writes colour
    // or a different stencil value.
    const std::uint8_t* useful = nullptr;
#if defined(__SSE2__)
    const class StencilLanes* lanes = nullptr;
#endif
};

#if defined(__SSE2__)
// "Over" for two pixels in eight 16-bit lanes, as BlendOver: each lane
// round((src × a + dst × (255 − a)) / 255), the source's alpha lane as 255.
inline __m128i BlendOverLanes(__m128i source, __m128i destination) noexcept {
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
    const __m128i opaque =
        _mm_or_si128(_mm_andnot_si128(alphaLanes, source), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(opaque, alpha), _mm_mullo_epi16(destination, keep));
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return Div255Rounded(x);
}
#endif

void CompositeSpan(std::uint8_t* dst, const std::uint8_t* src, int count) noexcept {
    int i = 0;
#if defined(__SSE2__)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i ones = _mm_set1_epi8(-1);
        for (; i + 4 <= count; i += 4) {
            const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
            const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(source, ones)) & 0x8888;
            if (opaque == 0x8888) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), source);
                continue;
            }
            const int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(source, zero)) & 0x8888;
            if (clear == 0x8888) {
                continue;
            }
            // Opaque and transparent pixels come out as they should here too:
            // a = 255 gives the source, a = 0 the destination.
            const __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
            const __m128i low = BlendOverLanes(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(destination, zero));
            const __m128i high = BlendOverLanes(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(destination, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), _mm_packus_epi16(low, high));
        }
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t pixel = Load32(src + i * 4);
        const std::uint32_t alpha = pixel >> 24;
        if (alpha == 255) {
            Store32(dst + i * 4, pixel);
        } else if (alpha != 0) {
            Store32(dst + i * 4, BlendOver(pixel, Load32(dst + i * 4)));
        }
    }
}

#if defined(__SSE2__)
// The stencil test and write of up to 16 stored values at once, as the
// tables give them one by one.
class StencilLanes {
public:
    explicit StencilLanes(const StencilState& state) noexcept
        : m_op(state.pass), m_writes(state.pass != StencilOp::Keep && state.writeMask != 0),
          m_readMask(Splat(state.readMask)), m_ref(Splat(static_cast<std::uint8_t>(state.ref & state.readMask))),
          m_replace(Splat(state.ref)), m_writeMask(Splat(state.writeMask)) {
        bool below = true, equal = true, above = true;
        switch (state.compare) {
        case StencilCompare::Never:
            below = equal = above = false;
            break;
        case StencilCompare::Less:
            equal = above = false;
            break;
        case StencilCompare::Equal:
            below = above = false;
            break;
        case StencilCompare::LessEqual:
            above = false;
            break;
        case StencilCompare::Greater:
            below = equal = false;
            break;
        case StencilCompare::NotEqual:
            equal = false;
            break;
        case StencilCompare::GreaterEqual:
            below = false;
            break;
        case StencilCompare::Disabled:
        case StencilCompare::Always:
            break;
        }
        m_passBelow = Splat(below ? 0xFF : 0);
        m_passEqual = Splat(equal ? 0xFF : 0);
        m_passAbove = Splat(above ? 0xFF : 0);
    }

    // 0xFF where (ref & readMask) <compare> (stored & readMask): the compare
    // as which of "ref below", "equal" and "ref above" pass.
    __m128i Pass(__m128i stored) const noexcept {
        const __m128i value = _mm_and_si128(stored, m_readMask);
        const __m128i equal = _mm_cmpeq_epi8(m_ref, value);
        const __m128i atMost = _mm_cmpeq_epi8(_mm_min_epu8(m_ref, value), m_ref);
        const __m128i below = _mm_andnot_si128(equal, atMost);
        const __m128i above = _mm_xor_si128(atMost, _mm_set1_epi8(-1));
        return _mm_or_si128(_mm_or_si128(_mm_and_si128(below, m_passBelow), _mm_and_si128(equal, m_passEqual)),
                            _mm_and_si128(above, m_passAbove));
    }

    // Whether a passing fragment can change the stored value.
    bool writes() const noexcept { return m_writes; }

    // (stored & ~writeMask) | (op(stored) & writeMask).
    __m128i Next(__m128i stored) const noexcept {
        const __m128i one = _mm_set1_epi8(1);
        __m128i result = stored;
        switch (m_op) {
        case StencilOp::Keep:
            return stored;
        case StencilOp::Zero:
            result = _mm_setzero_si128();
            break;
        case StencilOp::Replace:
            result = m_replace;
            break;
        case StencilOp::IncrementSaturate:
            result = _mm_adds_epu8(stored, one);
            break;
        case StencilOp::DecrementSaturate:
            result = _mm_subs_epu8(stored, one);
            break;
        case StencilOp::Invert:
            result = _mm_xor_si128(stored, _mm_set1_epi8(-1));
            break;
        case StencilOp::IncrementWrap:
            result = _mm_add_epi8(stored, one);
            break;
        case StencilOp::DecrementWrap:
            result = _mm_sub_epi8(stored, one);
            break;
        }
        return _mm_or_si128(_mm_andnot_si128(m_writeMask, stored), _mm_and_si128(m_writeMask, result));
    }

private:
    static __m128i Splat(std::uint8_t value) noexcept { return _mm_set1_epi8(static_cast<char>(value)); }

    StencilOp m_op;
    bool m_writes;
    __m128i m_passBelow;
    __m128i m_passEqual;
    __m128i m_passAbove;
    __m128i m_readMask;
    __m128i m_ref;
    __m128i m_replace;
    __m128i m_writeMask;
};
#endif

#if defined(__SSE2__)
// Runs of four pixels of CompositeSpanStencil; returns where the single ones
// start. `Writes`: whether a passing fragment can change the stencil.
template <bool Writes>
int CompositeStencilQuads(std::uint8_t* dst, std::uint8_t* stencil, const std::uint8_t* src, int count,
                          const StencilLanes& lanes, bool writeColor) noexcept {
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi8(-1);
    int i = 0;
    // Sixteen pixels that all pass and are all opaque or all drop (the inside
    // and outside of a mask) are settled at once.
    int blockEnd = 0;
    for (; i + 4 <= count; i += 4) {
        if (i >= blockEnd && i + 16 <= count) {
            const __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stencil + i));
            __m128i sources[4];
            for (int k = 0; k < 4; ++k) {
                sources[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + (i + k * 4) * 4));
            }
            const __m128i alpha =
                _mm_packus_epi16(_mm_packs_epi32(_mm_srli_epi32(sources[0], 24), _mm_srli_epi32(sources[1], 24)),
                                 _mm_packs_epi32(_mm_srli_epi32(sources[2], 24), _mm_srli_epi32(sources[3], 24)));
            const __m128i shown = _mm_andnot_si128(_mm_cmpeq_epi8(alpha, zero), lanes.Pass(stored));
            const int shownBits = _mm_movemask_epi8(shown);
            if (shownBits == 0) {
                i += 12;
                continue;
            }
            if (shownBits == 0xFFFF && _mm_movemask_epi8(_mm_cmpeq_epi8(alpha, ones)) == 0xFFFF) {
                if constexpr (Writes) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(stencil + i), lanes.Next(stored));
                }
                if (writeColor) {
                    for (int k = 0; k < 4; ++k) {
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + (i + k * 4) * 4), sources[k]);
                    }
                }
                i += 12;
                continue;
            }
            // Mixed: four at a time.
            blockEnd = i + 16;
        }
        std::int32_t word;
        std::memcpy(&word, stencil + i, 4);
        const __m128i stored = _mm_cvtsi32_si128(word);
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        // The four alphas as bytes 0..3.
        __m128i alpha = _mm_srli_epi32(source, 24);
        alpha = _mm_packs_epi32(alpha, alpha);
        alpha = _mm_packus_epi16(alpha, alpha);
        const __m128i shown = _mm_andnot_si128(_mm_cmpeq_epi8(alpha, zero), lanes.Pass(stored));
        const int shownBits = _mm_movemask_epi8(shown) & 0xF;
        if (shownBits == 0) {
            continue;
        }
        if constexpr (Writes) {
            const __m128i next =
                _mm_or_si128(_mm_and_si128(shown, lanes.Next(stored)), _mm_andnot_si128(shown, stored));
            word = _mm_cvtsi128_si32(next);
            std::memcpy(stencil + i, &word, 4);
        }
        if (!writeColor) {
            continue;
        }
        if (shownBits == 0xF && (_mm_movemask_epi8(_mm_cmpeq_epi8(alpha, ones)) & 0xF) == 0xF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), source);
            continue;
        }
        const __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
        const __m128i low = BlendOverLanes(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(destination, zero));
        const __m128i high = BlendOverLanes(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(destination, zero));
        const __m128i blended = _mm_packus_epi16(low, high);
        __m128i select = _mm_unpacklo_epi8(shown, shown);
        select = _mm_unpacklo_epi16(select, select);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4),
                         _mm_or_si128(_mm_and_si128(select, blended), _mm_andnot_si128(select, destination)));
    }
    return i;
}
#endif

void CompositeSpanStencil(std::uint8_t* dst, std::uint8_t* stencil, const std::uint8_t* src, int count,
                          const StencilTables& tables, bool writeColor) noexcept {
    int i = 0;
#if defined(__SSE2__)
    {
        const StencilLanes& lanes = *tables.lanes;
        i = lanes.writes() ? CompositeStencilQuads<true>(dst, stencil, src, count, lanes, writeColor)
                           : CompositeStencilQuads<false>(dst, stencil, src, count, lanes, writeColor);
    }
#endif
    for (; i < count; ++i) {
        const std::uint8_t stored = stencil[i];
        if (tables.pass[stored] == 0) {
            continue;
        }
        const std::uint32_t pixel = Load32(src + i * 4);
        const std::uint32_t alpha = pixel >> 24;
        if (alpha == 0) {
            continue;
        }
        stencil[i] = tables.next[stored];
        if (!writeColor) {
            continue;
        }
        if (alpha == 255) {
            Store32(dst + i * 4, pixel);
        } else {
            Store32(dst + i * 4, BlendOver(pixel, Load32(dst + i * 4)));
        }
    }
}

// One colour over a span: the source's share of each lane once, then only
// the destination's per pixel.
void BlendConstant(std::uint8_t* dst, std::uint32_t color, int count) noexcept {
    const std::uint64_t a = color >> 24;
    const std::uint64_t source = ((Expand(color) & ~kAlphaLane) | kAlphaLane) * a + kLaneHalf;
    const std::uint64_t keep = 255 - a;
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, eight 16-bit lanes a register: the same sums.
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i source16 = _mm_set1_epi64x(static_cast<long long>(source));
        const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
        for (; i + 4 <= count; i += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
            __m128i low = _mm_add_epi16(source16, _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep16));
            __m128i high = _mm_add_epi16(source16, _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep16));
            low = Div255Rounded(low);
            high = Div255Rounded(high);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), _mm_packus_epi16(low, high));
        }
    }
#endif
    for (; i < count; ++i) {
        const std::uint64_t x = source + Expand(Load32(dst + i * 4)) * keep;
        Store32(dst + i * 4, Compact(((x + ((x >> 8) & kLanes)) >> 8) & kLanes));
    }
}

void FillConstant(std::uint8_t* dst, std::uint32_t color, int count) noexcept {
    int i = 0;
#if defined(__SSE2__)
    const __m128i words = _mm_set1_epi32(static_cast<int>(color));
    for (; i + 4 <= count; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), words);
    }
#endif
    for (; i < count; ++i) {
        Store32(dst + i * 4, color);
    }
}

// ---- Drawing spans ----

struct Target {
    Framebuffer* framebuffer = nullptr;
    std::uint8_t* stencil = nullptr;
    int width = 0;
    PixelRect clip{};
    bool stencilOn = false;
    bool writeColor = true;
    StencilTables tables{};
    std::uint32_t* span = nullptr;
    std::uint32_t* maskSpan = nullptr;
#if defined(__SSE2__)
    const StencilLanes* lanes = nullptr;
#endif
};

void DrawSpan(const Target& target, const Shading& shading, int y, int x0, int x1) {
    std::uint8_t* stencil = nullptr;
    if (target.stencilOn) {
        // Only the part between the first and the last pixel the stencil lets
        // change is shaded (all of it, when none is, none).
        const std::uint8_t* row = target.stencil + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width);
#if defined(__SSE2__)
        // Sixteen at a time, then one by one.
        const StencilLanes& lanes = *target.lanes;
        const bool writeColor = target.writeColor;
        const auto useful = [&](const std::uint8_t* at) {
            const __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            __m128i pass = lanes.Pass(stored);
            if (!writeColor) {
                pass = _mm_andnot_si128(_mm_cmpeq_epi8(lanes.Next(stored), stored), pass);
            }
            return _mm_movemask_epi8(pass);
        };
        while (x0 + 16 <= x1) {
            const int bits = useful(row + x0);
            if (bits != 0) {
                x0 += std::countr_zero(static_cast<unsigned>(bits));
                break;
            }
            x0 += 16;
        }
        while (x1 - 16 >= x0) {
            const int bits = useful(row + x1 - 16);
            if (bits != 0) {
                x1 -= std::countl_zero(static_cast<std::uint16_t>(bits));
                break;
            }
            x1 -= 16;
        }
#endif
        while (x0 < x1 && target.tables.useful[row[x0]] == 0) {
            ++x0;
        }
        while (x1 > x0 && target.tables.useful[row[x1 - 1]] == 0) {
            --x1;
        }
        stencil = target.stencil + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width) +
                  static_cast<std::size_t>(x0);
    }
    const int count = x1 - x0;
    if (count <= 0) {
        return;
    }
    std::uint8_t* dst = target.framebuffer->Row(y) + static_cast<std::size_t>(x0) * 4;
    const double px = x0 + 0.5;
    const double py = y + 0.5;

    if (shading.sampleMain == nullptr && shading.constantColor && !shading.useMask) {
        if (stencil != nullptr) {
            std::fill_n(target.span, count, shading.color);
            CompositeSpanStencil(dst, stencil, reinterpret_cast<const std::uint8_t*>(target.span), count, target.tables,
                                 target.writeColor);
        } else if ((shading.color >> 24) == 255) {
            FillConstant(dst, shading.color, count);
        } else {
            BlendConstant(dst, shading.color, count);
        }
        return;
    }

    // The shaded fragments, 4 bytes (RGBA) each: the scratch row, or a
    // texture's own row.
    const std::uint8_t* source = reinterpret_cast<const std::uint8_t*>(target.span);
    if (shading.sampleMain != nullptr) {
        const SpanCursor cursor = CursorAt(shading.main, px, py);
        const TextureView& view = shading.main.view;
        const bool white = shading.constantColor && shading.color == 0xFFFFFFFFu;
        const std::int64_t firstX = cursor.x >> kFixedBits;
        const std::int64_t row = cursor.y >> kFixedBits;
        if (white && !shading.useMask && shading.main.nearest && view.channels == 4 && cursor.dx == kFixedOne &&
            cursor.dy == 0 && firstX >= 0 && firstX + count <= view.width && row >= 0 && row < view.height) {
            // A picture at its own size, untinted: its row as it stands.
            source = view.pixels + (static_cast<std::size_t>(row) * static_cast<std::size_t>(view.width) +
                                    static_cast<std::size_t>(firstX)) *
                                       4;
        } else {
            // Without colour writes only the alpha matters, which an opaque
            // tint leaves.
            const bool tint = shading.constantColor && !white && (target.writeColor || (shading.color >> 24) != 255);
            const bool tinted = shading.sampleMain(view, cursor, count, tint ? shading.color : kNoTint, target.span);
            if (!shading.constantColor) {
                ModulateVarying(shading, px, py, count, true, target.span);
            } else if (tint && !tinted) {
                ModulateConstant(shading.color, view.channels == 1, count, target.span);
            }
        }
    } else if (shading.constantColor) {
        std::fill_n(target.span, count, shading.color);
    } else {
        ModulateVarying(shading, px, py, count, false, target.span);
    }

    if (shading.useMask) {
        std::uint32_t* span = target.span;
        shading.sampleMask(shading.mask.view, CursorAt(shading.mask, px, py), count, kNoTint, target.maskSpan);
        const std::uint32_t threshold = static_cast<std::uint32_t>(shading.cutoffByte + 1);
        for (int i = 0; i < count; ++i) {
            if ((target.maskSpan[i] & 0xFFu) < threshold) {
                span[i] &= ~kAlphaMask;
            }
        }
    }

    if (stencil != nullptr) {
        CompositeSpanStencil(dst, stencil, source, count, target.tables, target.writeColor);
    } else {
        CompositeSpan(dst, source, count);
    }
}

struct FixedPoint {
    std::int64_t x;
    std::int64_t y;
};

// Pixel rows/columns whose centres lie in [low, high) of snapped coordinates.
inline std::int64_t FirstCentreAtOrAfter(std::int64_t low) noexcept { return CeilDiv(low - kHalfSubpixel, kSubpixel); }

Planes PlanesOfTriangle(const RasterVertex* v, const Attributes* at) {
    const double x0 = v[0].x, y0 = v[0].y;
    const double ex1 = static_cast<double>(v[1].x) - x0, ey1 = static_cast<double>(v[1].y) - y0;
    const double ex2 = static_cast<double>(v[2].x) - x0, ey2 = static_cast<double>(v[2].y) - y0;
    const double area = ex1 * ey2 - ey1 * ex2;
    const auto plane = [&](double f0, double f1, double f2) {
        Plane p;
        if (area != 0.0) {
            p.dx = ((f1 - f0) * ey2 - (f2 - f0) * ey1) / area;
            p.dy = ((f2 - f0) * ex1 - (f1 - f0) * ex2) / area;
        }
        p.c = f0 - p.dx * x0 - p.dy * y0;
        return p;
    };
    return {plane(at[0].u, at[1].u, at[2].u), plane(at[0].v, at[1].v, at[2].v), plane(at[0].r, at[1].r, at[2].r),
            plane(at[0].g, at[1].g, at[2].g), plane(at[0].b, at[1].b, at[2].b), plane(at[0].a, at[1].a, at[2].a)};
}

bool FinitePosition(const RasterVertex& vertex) noexcept { return std::isfinite(vertex.x) && std::isfinite(vertex.y); }

void DrawTriangle(const Target& target, const DrawState& state, const RasterVertex* vertices) {
    if (!FinitePosition(vertices[0]) || !FinitePosition(vertices[1]) || !FinitePosition(vertices[2])) {
        return;
    }
    FixedPoint p[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = {Snap(vertices[i].x), Snap(vertices[i].y)};
    }
    const std::int64_t cross = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    if (cross == 0) {
        return;
    }
    if (cross < 0) {
        std::swap(p[1], p[2]);
    }
    const std::int64_t minY = std::min({p[0].y, p[1].y, p[2].y});
    const std::int64_t maxY = std::max({p[0].y, p[1].y, p[2].y});
    const std::int64_t minX = std::min({p[0].x, p[1].x, p[2].x});
    const std::int64_t maxX = std::max({p[0].x, p[1].x, p[2].x});
    const std::int64_t rowBegin = std::max<std::int64_t>(FirstCentreAtOrAfter(minY), target.clip.y0);
    const std::int64_t rowEnd = std::min<std::int64_t>(FirstCentreAtOrAfter(maxY + 1), target.clip.y1);
    const std::int64_t columnBegin = std::max<std::int64_t>(FirstCentreAtOrAfter(minX), target.clip.x0);
    const std::int64_t columnEnd = std::min<std::int64_t>(FirstCentreAtOrAfter(maxX + 1), target.clip.x1);
    if (rowBegin >= rowEnd || columnBegin >= columnEnd) {
        return;
    }

    Attributes corners[3];
    for (int i = 0; i < 3; ++i) {
        corners[i] = AttributesOf(vertices[i]);
    }
    Shading shading;
    if (!PrepareShading(state, PlanesOfTriangle(vertices, corners), corners, 3, shading)) {
        return;
    }

    // Edge a→b: E(P) = (b.x − a.x)(P.y − a.y) − (b.y − a.y)(P.x − a.x), positive
    // inside. A pixel is covered when E > 0 for every edge, or E = 0 on a top
    // edge (horizontal, interior below) or a left edge (going up).
    struct Edge {
        std::int64_t ax, ay, dx, dy;
        std::int64_t bias;
    };
    Edge edges[3];
    for (int i = 0; i < 3; ++i) {
        const FixedPoint& a = p[i];
        const FixedPoint& b = p[(i + 1) % 3];
        Edge& edge = edges[i];
        edge.ax = a.x;
        edge.ay = a.y;
        edge.dx = b.x - a.x;
        edge.dy = b.y - a.y;
        const bool topLeft = edge.dy < 0 || (edge.dy == 0 && edge.dx > 0);
        edge.bias = topLeft ? 0 : 1;
    }

    for (std::int64_t y = rowBegin; y < rowEnd; ++y) {
        const std::int64_t centreY = y * kSubpixel + kHalfSubpixel;
        std::int64_t left = columnBegin;
        std::int64_t right = columnEnd;
        for (const Edge& edge : edges) {
            // E at column x's centre = slope × x + base; covered where E ≥ bias.
            const std::int64_t slope = -edge.dy * kSubpixel;
            const std::int64_t base = edge.dx * (centreY - edge.ay) - edge.dy * (kHalfSubpixel - edge.ax);
            const std::int64_t need = edge.bias - base;
            if (slope > 0) {
                left = std::max(left, CeilDiv(need, slope));
            } else if (slope < 0) {
                right = std::min(right, FloorDiv(-need, -slope) + 1);
            } else if (base < edge.bias) {
                right = left;
            }
        }
        if (left < right) {
            DrawSpan(target, shading, static_cast<int>(y), static_cast<int>(left), static_cast<int>(right));
        }
    }
}

// The two triangles of an upright rectangle whose interpolants form one
// plane, as one rectangle; false when the six vertices are not that.
bool DrawQuad(const Target& target, const DrawState& state, const RasterVertex* vertices) {
    float xs[2] = {vertices[0].x, vertices[0].x};
    float ys[2] = {vertices[0].y, vertices[0].y};
    for (int i = 0; i < 6; ++i) {
        const RasterVertex& v = vertices[i];
        if (!FinitePosition(v)) {
            return false;
        }
        xs[0] = std::min(xs[0], v.x);
        xs[1] = std::max(xs[1], v.x);
        ys[0] = std::min(ys[0], v.y);
        ys[1] = std::max(ys[1], v.y);
    }
    if (!(xs[0] < xs[1]) || !(ys[0] < ys[1])) {
        return false;
    }
    // Each vertex on a corner; each triangle three distinct corners; the
    // corners missing from the two are opposite (so they share a diagonal).
    const RasterVertex* cornerVertex[4] = {nullptr, nullptr, nullptr, nullptr};
    int missing[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        int seen = 0;
        for (int k = 0; k < 3; ++k) {
            const RasterVertex& v = vertices[t * 3 + k];
            const int cx = v.x == xs[0] ? 0 : (v.x == xs[1] ? 1 : -1);
            const int cy = v.y == ys[0] ? 0 : (v.y == ys[1] ? 1 : -1);
            if (cx < 0 || cy < 0) {
                return false;
            }
            const int corner = cy * 2 + cx;
            if ((seen & (1 << corner)) != 0) {
                return false;
            }
            seen |= 1 << corner;
            const RasterVertex*& held = cornerVertex[corner];
            if (held == nullptr) {
                held = &v;
            } else if (held->u != v.u || held->v != v.v || !(held->color == v.color)) {
                return false;
            }
        }
        missing[t] = std::countr_zero(static_cast<unsigned>(~seen & 0xF));
    }
    if ((missing[0] ^ missing[1]) != 3) {
        return false;
    }
    Attributes corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = AttributesOf(*cornerVertex[i]);
    }
    // One plane: the attribute steps along x agree on both rows.
    constexpr double kTolerance = 1e-6;
    const auto planar = [&](double Attributes::*field) {
        const double top = corners[1].*field - corners[0].*field;
        const double bottom = corners[3].*field - corners[2].*field;
        return std::abs(top - bottom) <= kTolerance * std::max({1.0, std::abs(top), std::abs(bottom)});
    };
    if (!planar(&Attributes::u) || !planar(&Attributes::v) || !planar(&Attributes::r) || !planar(&Attributes::g) ||
        !planar(&Attributes::b) || !planar(&Attributes::a)) {
        return false;
    }

    const std::int64_t left = std::max<std::int64_t>(FirstCentreAtOrAfter(Snap(xs[0])), target.clip.x0);
    const std::int64_t right = std::min<std::int64_t>(FirstCentreAtOrAfter(Snap(xs[1])), target.clip.x1);
    const std::int64_t top = std::max<std::int64_t>(FirstCentreAtOrAfter(Snap(ys[0])), target.clip.y0);
    const std::int64_t bottom = std::min<std::int64_t>(FirstCentreAtOrAfter(Snap(ys[1])), target.clip.y1);
    if (left >= right || top >= bottom) {
        return true;
    }

    const double width = static_cast<double>(xs[1]) - xs[0];
    const double height = static_cast<double>(ys[1]) - ys[0];
    const auto plane = [&](double Attributes::*field) {
        Plane p;
        p.dx = (corners[1].*field - corners[0].*field) / width;
        p.dy = (corners[2].*field - corners[0].*field) / height;
        p.c = corners[0].*field - p.dx * xs[0] - p.dy * ys[0];
        return p;
    };
    const Planes planes{plane(&Attributes::u), plane(&Attributes::v), plane(&Attributes::r),
                        plane(&Attributes::g), plane(&Attributes::b), plane(&Attributes::a)};
    Shading shading;
    if (!PrepareShading(state, planes, corners, 4, shading)) {
        return true;
    }
    for (std::int64_t y = top; y < bottom; ++y) {
        DrawSpan(target, shading, static_cast<int>(y), static_cast<int>(left), static_cast<int>(right));
    }
    return true;
}

bool Compare(StencilCompare compare, std::uint8_t ref, std::uint8_t stored) noexcept {
    switch (compare) {
    case StencilCompare::Disabled:
    case StencilCompare::Always:
        return true;
    case StencilCompare::Never:
        return false;
    case StencilCompare::Less:
        return ref < stored;
    case StencilCompare::Equal:
        return ref == stored;
    case StencilCompare::LessEqual:
        return ref <= stored;
    case StencilCompare::Greater:
        return ref > stored;
    case StencilCompare::NotEqual:
        return ref != stored;
    case StencilCompare::GreaterEqual:
        return ref >= stored;
    }
    return true;
}

std::uint8_t Operate(StencilOp op, std::uint8_t ref, std::uint8_t stored) noexcept {
    switch (op) {
    case StencilOp::Keep:
        return stored;
    case StencilOp::Zero:
        return 0;
    case StencilOp::Replace:
        return ref;
    case StencilOp::IncrementSaturate:
        return stored == 255 ? stored : static_cast<std::uint8_t>(stored + 1);
    case StencilOp::DecrementSaturate:
        return stored == 0 ? stored : static_cast<std::uint8_t>(stored - 1);
    case StencilOp::Invert:
        return static_cast<std::uint8_t>(~stored);
    case StencilOp::IncrementWrap:
        return static_cast<std::uint8_t>(stored + 1);
    case StencilOp::DecrementWrap:
        return static_cast<std::uint8_t>(stored - 1);
    }
    return stored;
}

bool SameStencil(const StencilState& a, const StencilState& b) noexcept {
    return a.compare == b.compare && a.ref == b.ref && a.readMask == b.readMask && a.writeMask == b.writeMask &&
           a.pass == b.pass;
}

} // namespace

Rasterizer::Rasterizer(Framebuffer& target) : m_target(target) { ClearStencil(); }

void Rasterizer::ClearStencil() {
    m_stencil.assign(static_cast<std::size_t>(m_target.width()) * static_cast<std::size_t>(m_target.height()), 0);
}

std::uint8_t Rasterizer::StencilAt(int x, int y) const noexcept {
    if (x < 0 || y < 0 || x >= m_target.width() || y >= m_target.height()) {
        return 0;
    }
    const std::size_t index =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(m_target.width()) + static_cast<std::size_t>(x);
    return index < m_stencil.size() ? m_stencil[index] : 0;
}

void Rasterizer::DrawTriangles(std::span<const RasterVertex> vertices, const DrawState& state) {
    const int width = m_target.width();
    const int height = m_target.height();
    if (width <= 0 || height <= 0 || vertices.size() < 3) {
        return;
    }
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (m_stencil.size() != pixels) {
        // The framebuffer was resized since: a fresh stencil of its size.
        m_stencil.assign(pixels, 0);
    }
    const bool stencilOn = state.stencil.compare != StencilCompare::Disabled;
    if (!stencilOn && !state.writeColor) {
        return;
    }
    if (m_span.size() < static_cast<std::size_t>(width)) {
        m_span.resize(static_cast<std::size_t>(width));
        m_maskSpan.resize(static_cast<std::size_t>(width));
    }

    Target target;
    target.framebuffer = &m_target;
    target.stencil = m_stencil.data();
    target.width = width;
    target.clip = PixelRect{0, 0, width, height};
    const PixelRect& clip = state.clip;
    if (clip.x1 > clip.x0 && clip.y1 > clip.y0) {
        target.clip = {std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, width), std::min(clip.y1, height)};
        if (target.clip.x0 >= target.clip.x1 || target.clip.y0 >= target.clip.y1) {
            return;
        }
    }
    target.stencilOn = stencilOn;
    target.writeColor = state.writeColor;
    target.span = m_span.data();
    target.maskSpan = m_maskSpan.data();
    if (stencilOn) {
        if (!m_tablesValid || !SameStencil(m_tableState, state.stencil)) {
            const StencilState& s = state.stencil;
            const std::uint8_t ref = s.ref;
            for (int stored = 0; stored < 256; ++stored) {
                const auto value = static_cast<std::uint8_t>(stored);
                m_stencilPass[static_cast<std::size_t>(stored)] =
                    Compare(s.compare, static_cast<std::uint8_t>(ref & s.readMask),
                            static_cast<std::uint8_t>(value & s.readMask))
                        ? 1
                        : 0;
                const std::uint8_t result = Operate(s.pass, ref, value);
                m_stencilNext[static_cast<std::size_t>(stored)] =
                    static_cast<std::uint8_t>((value & ~s.writeMask) | (result & s.writeMask));
            }
            m_tableState = s;
            m_tablesValid = true;
            m_tablesWriteColor = !state.writeColor;
        }
        if (m_tablesWriteColor != state.writeColor) {
            for (std::size_t stored = 0; stored < 256; ++stored) {
                m_stencilUseful[stored] =
                    m_stencilPass[stored] != 0 && (state.writeColor || m_stencilNext[stored] != stored) ? 1 : 0;
            }
            m_tablesWriteColor = state.writeColor;
        }
        target.tables = {m_stencilPass.data(), m_stencilNext.data(), m_stencilUseful.data()};
    }
#if defined(__SSE2__)
    const StencilLanes lanes(state.stencil);
    target.lanes = &lanes;
    target.tables.lanes = &lanes;
#endif

    const std::size_t count = vertices.size() - vertices.size() % 3;
    std::size_t i = 0;
    while (i < count) {
        if (i + 6 <= count && DrawQuad(target, state, vertices.data() + i)) {
            i += 6;
            continue;
        }
        DrawTriangle(target, state, vertices.data() + i);
        i += 3;
    }
}

} // namespace Engine::Detail
