/*
 * Turns assets held in memory into the bytes of one bundle. The typed Add methods encode their
 * input as the stored payload of its kind and end in AddEntry, which enforces the name rule and
 * uniqueness and appends to m_entries. Serialize walks those entries twice in the same order, once
 * for the index and once for the data, so the recorded offsets match where the payloads land. It
 * changes no state, so more assets can be added afterwards and the bundle serialized again.
 */
#include "engine/assets/AssetBundleWriter.h"

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/detail/ByteWriter.h"
#include "engine/assets/detail/Png.h"
#include "engine/base/Exceptions.h"
#include "engine/crypto/Crc32.h"

#include <cmath>
#include <limits>

namespace Engine {

namespace {

void RequireName(std::string_view name, const char* what) {
    if (!BundleFormat::IsValidName(name)) {
        throw ArgumentException("'" + std::string(name) + "' is not a valid " + what +
                                " (non-empty \"/\"-separated parts, no NUL or \"\\\", at most 65535 bytes).");
    }
}

std::vector<std::uint8_t> TextBytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

} // namespace

AssetBundleWriter::AssetBundleWriter(std::string bundleName) : m_name(std::move(bundleName)) {
    // Checks the member, because the parameter has already been moved from.
    RequireName(m_name, "bundle name");
}

// Only the name rule is checked: a repeated name is stored again, and the order of calls is the
// order in the index.
void AssetBundleWriter::AddDependency(std::string bundleName) {
    RequireName(bundleName, "bundle name");
    m_dependencies.push_back(std::move(bundleName));
}

void AssetBundleWriter::AddText(std::string name, std::vector<std::uint8_t> bytes) {
    AddEntry(AssetKind::Text, std::move(name), std::move(bytes));
}

void AssetBundleWriter::AddSound(std::string name, std::vector<std::uint8_t> bytes) {
    AddEntry(AssetKind::Sound, std::move(name), std::move(bytes));
}

void AssetBundleWriter::AddTemplate(std::string name, std::string_view templatePath) {
    if (templatePath.empty()) {
        throw ArgumentException("The template asset '" + name + "' names no template path.");
    }
    AddEntry(AssetKind::Template, std::move(name), TextBytes(templatePath));
}

void AssetBundleWriter::AddScene(std::string name, std::string_view sceneName) {
    if (sceneName.empty()) {
        throw ArgumentException("The scene asset '" + name + "' names no scene.");
    }
    AddEntry(AssetKind::Scene, std::move(name), TextBytes(sceneName));
}

void AssetBundleWriter::AddPngImage(std::string name, std::vector<std::uint8_t> png,
                                    const std::vector<SpriteDefinition>& sprites) {
    std::string error;
    const auto size = Detail::ReadPngSize(png, error);
    // The decode only proves the file readable; its pixels are dropped and the PNG bytes are
    // stored. The test stops at a missing size, so size is dereferenced only when it holds a
    // value.
    if (!size || !Detail::DecodePngRgba(png, size->width, size->height, error)) {
        throw ArgumentException("The image '" + name + "' cannot be packed: " + error + ".");
    }
    AddImage(std::move(name), BundleFormat::ImageEncoding::Png, size->width, size->height, std::move(png), sprites);
}

void AssetBundleWriter::AddRgbaImage(std::string name, int width, int height, std::vector<std::uint8_t> rgba,
                                     const std::vector<SpriteDefinition>& sprites) {
    if (width <= 0 || height <= 0) {
        throw ArgumentException("The image '" + name + "' has no pixels.");
    }
    // Signs are checked first, since a negative side would turn into a huge unsigned one here. The
    // size must match exactly: a 2 x 3 image takes 24 bytes.
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw ArgumentException("The image '" + name + "' needs exactly width * height * 4 bytes of RGBA.");
    }
    AddImage(std::move(name), BundleFormat::ImageEncoding::Rgba, static_cast<std::uint32_t>(width),
             static_cast<std::uint32_t>(height), std::move(rgba), sprites);
}

// Builds the payload shared by both encodings: 16 fixed bytes, the sprite records, then the
// pixels. A record takes 46 bytes plus its name, so "item_icon_1" costs 57. The payload stays
// local until AddEntry, so a sprite refused halfway leaves the bundle unchanged.
void AssetBundleWriter::AddImage(std::string name, BundleFormat::ImageEncoding encoding, std::uint32_t width,
                                 std::uint32_t height, std::vector<std::uint8_t> pixels,
                                 const std::vector<SpriteDefinition>& sprites) {
    // Both limits are inclusive: 16384 x 4096 is exactly kMaxImagePixels and passes, while 16384 x
    // 4097 fails although each side is allowed.
    if (width > BundleFormat::kMaxImageSide || height > BundleFormat::kMaxImageSide ||
        std::uint64_t{width} * height > BundleFormat::kMaxImagePixels) {
        throw ArgumentException("The image '" + name + "' is larger than an image may be.");
    }
    if (sprites.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw ArgumentException("The image '" + name + "' has too many sprites.");
    }
    std::vector<std::uint8_t> payload;
    Detail::ByteWriter writer(payload);
    writer.U8(static_cast<std::uint8_t>(encoding));
    writer.U8(0);
    writer.U8(0);
    writer.U8(0);
    writer.U32(width);
    writer.U32(height);
    writer.U32(static_cast<std::uint32_t>(sprites.size()));
    for (const SpriteDefinition& sprite : sprites) {
        // The name rule also caps the length at 65535 bytes, the most that the u16 count of
        // String16 can hold.
        RequireName(sprite.name, "sprite name");
        const SpriteRect& r = sprite.rect;
        // The sums are taken in 64 bits so that a large x plus width cannot wrap past the check.
        // Touching the edge is allowed: in an image 128 wide, x 64 with width 64 passes and x 65
        // does not.
        if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || std::int64_t{r.x} + r.width > std::int64_t{width} ||
            std::int64_t{r.y} + r.height > std::int64_t{height}) {
            throw ArgumentException("The sprite '" + sprite.name + "' of image '" + name +
                                    "' is empty or reaches outside the image.");
        }
        writer.String16(sprite.name);
        writer.U32(static_cast<std::uint32_t>(r.x));
        writer.U32(static_cast<std::uint32_t>(r.y));
        writer.U32(static_cast<std::uint32_t>(r.width));
        writer.U32(static_cast<std::uint32_t>(r.height));
        // The pivot is relative to the sprite's own rectangle, so x and y play no part: a 64 x 32
        // sprite defaults to (32, 16). A given pivot may lie outside the rectangle.
        const Vector2 pivot =
            sprite.pivot.value_or(Vector2{static_cast<float>(r.width) * 0.5f, static_cast<float>(r.height) * 0.5f});
        const SpriteBorder& b = sprite.border;
        const auto edge = [](float width) { return std::isfinite(width) && width >= 0.0f; };
        // The finite test on pixelsPerUnit is what catches NaN, for which "<= 0" is false.
        if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y) || !std::isfinite(sprite.pixelsPerUnit) ||
            sprite.pixelsPerUnit <= 0.0f || !edge(b.left) || !edge(b.bottom) || !edge(b.right) || !edge(b.top)) {
            throw ArgumentException("The sprite '" + sprite.name + "' of image '" + name +
                                    "' needs a finite pivot, pixels per unit above zero and a border of finite, "
                                    "not negative widths.");
        }
        writer.F32(pivot.x);
        writer.F32(pivot.y);
        writer.F32(sprite.pixelsPerUnit);
        writer.F32(b.left);
        writer.F32(b.bottom);
        writer.F32(b.right);
        writer.F32(b.top);
    }
    // The pixels carry no length of their own and run to the end of the asset, so nothing may be
    // written after them.
    writer.Bytes(pixels);
    AddEntry(AssetKind::Image, std::move(name), std::move(payload));
}

void AssetBundleWriter::AddManifest(const AssetBundleManifest& manifest) {
    // The name is fixed, so a second manifest in the same bundle throws DuplicateKeyException.
    AddEntry(AssetKind::Manifest, std::string(AssetBundleManifest::kAssetName), manifest.Serialize());
}

void AssetBundleWriter::AddEntry(AssetKind kind, std::string name, std::vector<std::uint8_t> payload) {
    RequireName(name, "asset name");
    // One insert both tests and claims the name: after "Dialog", "dialog" is refused. The entry
    // itself keeps the spelling it was given.
    if (!m_lowerNames.insert(BundleFormat::ToLowerAscii(name)).second) {
        throw DuplicateKeyException("The bundle '" + m_name + "' already has an asset named '" + name +
                                    "' (letter case aside).");
    }
    m_entries.push_back({kind, std::move(name), std::move(payload)});
}

std::vector<std::uint8_t> AssetBundleWriter::Serialize() const {
    std::vector<std::uint8_t> index;
    Detail::ByteWriter indexWriter(index);
    indexWriter.String16(m_name);
    indexWriter.U32(static_cast<std::uint32_t>(m_dependencies.size()));
    for (const std::string& dependency : m_dependencies) {
        indexWriter.String16(dependency);
    }
    indexWriter.U32(static_cast<std::uint32_t>(m_entries.size()));
    // Counts from the start of the data section: payloads of 10, 0 and 5 bytes get offsets 0, 10
    // and 10, and the final 15 is the data size.
    std::uint64_t offset = 0;
    for (const Entry& entry : m_entries) {
        indexWriter.U8(static_cast<std::uint8_t>(entry.kind));
        indexWriter.String16(entry.name);
        indexWriter.U64(offset);
        indexWriter.U64(entry.payload.size());
        offset += entry.payload.size();
    }
    // Counts too large for the casts above are caught here, before the index is used.
    if (index.size() > std::numeric_limits<std::uint32_t>::max() ||
        m_dependencies.size() > std::numeric_limits<std::uint32_t>::max() ||
        m_entries.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw ArgumentException("The bundle '" + m_name + "' has more assets than its index can hold.");
    }

    std::vector<std::uint8_t> out;
    out.reserve(BundleFormat::kHeaderSize + index.size() + static_cast<std::size_t>(offset));
    Detail::ByteWriter writer(out);
    // These fields must add up to kHeaderSize (8 + 4 + 4 + 8 + 4 + 4 = 32), because the checksum
    // starts at that offset.
    writer.Bytes(BundleFormat::kMagic);
    writer.U32(BundleFormat::kVersion);
    writer.U32(static_cast<std::uint32_t>(index.size()));
    writer.U64(offset);
    writer.U32(0); // the checksum, filled in below
    writer.U32(0);
    writer.Bytes(index);
    for (const Entry& entry : m_entries) {
        writer.Bytes(entry.payload);
    }
    // The checksum field lies inside the header, outside the bytes summed, so patching it does not
    // alter the result.
    writer.PatchU32(BundleFormat::kCrcOffset,
                    Crypto::Crc32(std::span<const std::uint8_t>(out).subspan(BundleFormat::kHeaderSize)));
    return out;
}

} // namespace Engine
