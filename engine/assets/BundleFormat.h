#pragma once
// The asset-bundle container: one file holding named assets, written by
// tools/bundle-pack (AssetBundleWriter) and read by AssetBundle.
//
// All integers are little-endian and unsigned. A "str16" is a u16 byte count
// followed by that many bytes of UTF-8, without terminator.
//
// File layout
//
//   offset  size  field
//   0       8     magic 89 'Q' 'B' 'N' 'D' 0D 0A 1A (a text-mode copy or a
//                 file of another kind fails here)
//   8       4     format version: 2 is written; 1 (sprites without pivot,
//                 pixels per unit and border) is still read
//   12      4     index size in bytes
//   16      8     data size in bytes
//   24      4     CRC-32 (zlib's) of every byte after the header: the index
//                 and the data, in file order
//   28      4     reserved, 0
//   32            the index (index size bytes), then the data (data size
//                 bytes); the file ends exactly there
//
// Index, read front to back; it must fill its size exactly:
//
//   str16  bundle name ("sprites/02_update/00_title/title")
//   u32    number of direct dependencies, then each as str16: names of the
//          bundles this one needs opened first
//   u32    number of assets, then each:
//            u8     kind (AssetKind)
//            str16  name: the asset's path inside the bundle, without
//                   extension ("icons/itemicon")
//            u64    offset of its bytes, from the start of the data section
//            u64    size of its bytes
//
// Every offset and size is checked against the data size before use (with no
// overflow: a size of 2^64-1 is refused, not wrapped), entries may not overlap,
// and asset names are unique regardless of ASCII letter case. Bytes of the data
// section that no entry covers are allowed (the writer leaves none).
//
// Names (bundle names, dependencies, asset names): 1 to 65535 bytes, "/"-separated
// parts that are not empty, no NUL and no "\".
//
// The bytes of an asset, by kind:
//
//   Text, Sound  the file's bytes unchanged.
//                A skeletal model is a text asset: see SkeletonFormat.md beside this file.
//   Template     UTF-8 text: the path under which the object template is
//                registered ("Templates/CharaMotion/chara_100101").
//   Scene        UTF-8 text: the name of a registered scene.
//   Image        u8  encoding: 1 = PNG, 2 = RGBA (8 bits per channel)
//                u8  reserved[3], 0
//                u32 width, u32 height in pixels (1 to kMaxImageSide each, and
//                    at most kMaxImagePixels together)
//                u32 number of sprites, then each: str16 name, u32 x, u32 y,
//                    u32 width, u32 height: a rectangle of the image in pixels,
//                    origin at the top-left corner, inside the image, not empty;
//                    from version 2 on followed by f32 pivot x, f32 pivot y (in
//                    pixels from the rectangle's lower-left corner, finite),
//                    f32 pixels per unit (finite, above 0) and the border as
//                    f32 left, bottom, right, top (finite, not negative; a
//                    border wider than the sprite is kept, see Sprite.h).
//                    f32 is an IEEE 754 single stored as its u32 bits.
//                    Version 1 sprites take the defaults: the pivot at the
//                    centre, 100 pixels per unit, no border
//                then the pixels to the end of the asset: a PNG file of exactly
//                that size, or width * height * 4 bytes of RGBA, rows from the
//                top. An image without sprites has one sprite covering it,
//                named after the asset.
//   Manifest     u32 number of bundles, then each: str16 name, 16 bytes of hash,
//                u32 number of direct dependencies, then each as u32: the
//                index of that bundle in this list. Names are unique (exactly,
//                letter case included); the bytes must be filled exactly.
//
// Bad bytes from outside never crash and never read out of bounds: the
// container is checked whole when it is opened; an asset's own bytes (image,
// manifest) are checked when it is loaded.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

enum class AssetKind : std::uint8_t {
    Text = 1,
    Sound = 2,
    Image = 3,
    Template = 4,
    Scene = 5,
    Manifest = 6,
};

// "Text", "Sound", ... ; "unknown" for other values.
const char* AssetKindName(AssetKind kind) noexcept;

namespace BundleFormat {

inline constexpr std::array<std::uint8_t, 8> kMagic = {0x89, 'Q', 'B', 'N', 'D', 0x0D, 0x0A, 0x1A};
// The version written, and the oldest one still read.
inline constexpr std::uint32_t kVersion = 2;
inline constexpr std::uint32_t kOldestVersion = 1;
// The version whose sprites carry pivot, pixels per unit and border.
inline constexpr std::uint32_t kSpriteShapeVersion = 2;
inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kCrcOffset = 24;

enum class ImageEncoding : std::uint8_t { Png = 1, Rgba = 2 };

// Larger images are refused before their pixels are allocated (at most 256 MiB
// of RGBA): well above any texture a phone screen needs, while a forged PNG
// header could otherwise claim gigabytes.
inline constexpr std::uint32_t kMaxImageSide = 16384;
inline constexpr std::uint64_t kMaxImagePixels = 8192ull * 8192ull;

inline constexpr std::size_t kMaxNameBytes = 0xFFFF;

// The name rule above.
bool IsValidName(std::string_view name) noexcept;

// The name with ASCII letters in lower case: the form in which asset names
// are compared.
std::string ToLowerAscii(std::string_view name);

// The part after the last "/" (the whole name when there is none).
std::string_view LastPart(std::string_view name) noexcept;

} // namespace BundleFormat
} // namespace Engine
