/*
 * Opens a bundle container, checks it, and turns its entries into text, image, sprite, template
 * and manifest objects on request. Open validates header, checksum and index in that order, and a
 * bundle object exists only once all of those checks have passed. A load then goes from the name
 * through Find to an entry index, and the slot at the same index in `loaded` keeps the result,
 * except for templates, which are looked up anew each time. Payload ranges are proved in Open, so
 * the load methods slice the bytes without testing again. Unload empties the tables, after which
 * Find turns loads away before they reach them.
 */
#include "engine/assets/AssetBundle.h"

#include "engine/assets/detail/ByteReader.h"
#include "engine/assets/detail/Png.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/crypto/Crc32.h"
#include "engine/storage/Files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <unordered_map>

namespace Engine {

namespace {

struct Entry {
    AssetKind kind = AssetKind::Text;
    std::string name;
    // Counted from the start of the data section, not of the file; State::Payload adds dataStart.
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// What has been loaded from one entry; `failed` remembers a bad payload so
// that it is reported once.
struct Loaded {
    bool failed = false;
    // Serves both text and sound entries; an entry has one kind, so the two never compete for the
    // slot.
    std::shared_ptr<TextAsset> text;
    std::shared_ptr<Texture2D> texture;
    // Filled together with `texture` by LoadImage and never empty once that has succeeded;
    // LoadSprite relies on this when it takes the front one.
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::shared_ptr<AssetBundleManifest> manifest;
};

// The smallest index entry: kind, an empty name count, offset and size.
constexpr std::size_t kMinimumEntryBytes = 1 + 2 + 8 + 8;

// A range test on the raw byte, made before the cast to AssetKind. A kind numbered above Manifest
// is refused until the upper bound here is moved.
bool IsKnownKind(std::uint8_t kind) {
    return kind >= static_cast<std::uint8_t>(AssetKind::Text) && kind <= static_cast<std::uint8_t>(AssetKind::Manifest);
}

std::string Hex32(std::uint32_t value) {
    // Eight hex digits and the terminating zero: 0x1a2b becomes "00001a2b".
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

} // namespace

// Everything an open bundle owns. `entries` and `loaded` run in parallel, and both name maps store
// positions in them, so none of the four may be reordered or resized alone.
struct AssetBundle::State {
    std::string source;
    std::string name;
    std::uint32_t version = BundleFormat::kVersion;
    std::vector<std::string> dependencies;
    // The container; emptied by Unload.
    std::vector<std::uint8_t> bytes;
    // Where the data section begins in `bytes`: the header size plus the index size.
    std::size_t dataStart = 0;
    std::vector<Entry> entries;
    std::vector<Loaded> loaded;
    // Lower-cased full name -> entry, and lower-cased last part -> entries in
    // index order.
    std::unordered_map<std::string, std::size_t> byName;
    std::unordered_map<std::string, std::vector<std::size_t>> byLastPart;
    bool unloaded = false;

    // A view into `bytes`, not a copy, so it must not be kept past Unload. With dataStart 100, an
    // entry at offset 20 of size 5 covers bytes 120 to 124. The range needs no test here because
    // Open refused entries reaching outside the data section.
    std::span<const std::uint8_t> Payload(const Entry& entry) const {
        return std::span<const std::uint8_t>(bytes).subspan(dataStart + static_cast<std::size_t>(entry.offset),
                                                            static_cast<std::size_t>(entry.size));
    }
    std::string PayloadText(const Entry& entry) const {
        const auto payload = Payload(entry);
        return std::string(reinterpret_cast<const char*>(payload.data()), payload.size());
    }
    // Marks the entry before logging; LoadImage looks at the mark first, so a bad image is neither
    // parsed nor reported a second time.
    void Fail(std::size_t index, const std::string& reason) {
        loaded[index].failed = true;
        Log::Error("AssetBundle '" + name + "': the " + AssetKindName(entries[index].kind) + " asset '" +
                   entries[index].name + "' cannot be loaded: " + reason + ".");
    }
};

AssetBundle::AssetBundle(std::unique_ptr<State> state) : m_state(std::move(state)) {}

// Defined here and not in the header because unique_ptr needs the complete State type to delete
// it.
AssetBundle::~AssetBundle() = default;

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes) {
    return Open(std::move(bytes), "the bundle in memory");
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::span<const std::uint8_t> bytes) {
    return Open(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "the bundle in memory");
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
    std::optional<std::vector<std::uint8_t>> bytes;
    // Two failures are told apart: an exception means the file could not be read, an empty
    // optional means there is none. Both end as a logged error and null.
    try {
        bytes = Files::ReadAllBytes(path);
    } catch (const Exception& error) {
        Log::Error("AssetBundle: the bundle file '" + path + "' cannot be read: " + error.what());
        return nullptr;
    }
    if (!bytes) {
        Log::Error("AssetBundle: there is no bundle file '" + path + "'.");
        return nullptr;
    }
    return Open(std::move(*bytes), "the bundle file '" + path + "'");
}

// Takes the buffer by value and keeps it only if nothing is wrong. The checks run from cheap to
// costly, and each relies on those before it, so their order matters.
std::shared_ptr<AssetBundle> AssetBundle::Open(std::vector<std::uint8_t> bytes, std::string_view source) {
    // Logs the reason and yields null, so a failed check can leave Open in one statement; a State
    // under construction is freed by its unique_ptr.
    const auto refuse = [&](const std::string& reason) -> std::shared_ptr<AssetBundle> {
        Log::Error("AssetBundle: " + std::string(source) + " is refused: " + reason + ".");
        return nullptr;
    };
    const std::span<const std::uint8_t> all(bytes);
    // Must come first: the mark comparison and the header reader below both assume a full header
    // is present.
    if (all.size() < BundleFormat::kHeaderSize) {
        return refuse("it is " + std::to_string(all.size()) + " bytes long, shorter than the " +
                      std::to_string(BundleFormat::kHeaderSize) + "-byte header");
    }
    if (!std::equal(BundleFormat::kMagic.begin(), BundleFormat::kMagic.end(), all.begin())) {
        return refuse("it does not begin with the bundle mark, so it is no asset bundle or it is damaged");
    }
    Detail::ByteReader header(
        all.subspan(BundleFormat::kMagic.size(), BundleFormat::kHeaderSize - BundleFormat::kMagic.size()));
    std::uint32_t version = 0, indexSize = 0, storedCrc = 0, reserved = 0;
    std::uint64_t dataSize = 0;
    // The read results are not tested because the size check above already guarantees the bytes.
    // The five fields take 4 + 4 + 8 + 4 + 4 = 24 bytes, which kHeaderSize must leave after the
    // mark.
    header.U32(version);
    header.U32(indexSize);
    header.U64(dataSize);
    header.U32(storedCrc);
    header.U32(reserved);
    if (version < BundleFormat::kOldestVersion || version > BundleFormat::kVersion) {
        return refuse("its format version is " + std::to_string(version) + ", this build reads versions " +
                      std::to_string(BundleFormat::kOldestVersion) + " to " + std::to_string(BundleFormat::kVersion));
    }
    if (reserved != 0) {
        return refuse("its reserved header field is not zero");
    }
    const std::size_t afterHeader = all.size() - BundleFormat::kHeaderSize;
    // Each size is compared with what is left, never added up first, so a huge value cannot wrap
    // and the subtraction that follows cannot go below zero.
    if (indexSize > afterHeader) {
        return refuse("its index of " + std::to_string(indexSize) + " bytes runs past the end of the file (" +
                      std::to_string(afterHeader) + " bytes follow the header)");
    }
    const std::size_t afterIndex = afterHeader - indexSize;
    // Index and data must fill the file exactly. With 1000 bytes after the header and an index of
    // 300, dataSize has to be 700: 701 is reported as cut short, 699 as one byte too many.
    if (dataSize > afterIndex) {
        return refuse("its data section of " + std::to_string(dataSize) + " bytes runs past the end of the file (" +
                      std::to_string(afterIndex) + " bytes follow the index): the file is cut short");
    }
    if (dataSize < afterIndex) {
        return refuse(std::to_string(afterIndex - dataSize) + " bytes follow the end of its data section");
    }
    // Covers the index and the data but not the header, whose fields are checked one by one above.
    // Running it after the size checks gives a truncated file the more exact message.
    const std::uint32_t crc = Crypto::Crc32(all.subspan(BundleFormat::kHeaderSize));
    if (crc != storedCrc) {
        return refuse("its checksum " + Hex32(crc) + " differs from the recorded " + Hex32(storedCrc) +
                      ", so the file is damaged");
    }

    auto state = std::make_unique<State>();
    state->source = std::string(source);
    state->version = version;
    state->dataStart = BundleFormat::kHeaderSize + indexSize;
    // Limited to the index section, so a wrong length inside the index reads as cut short instead
    // of running on into the asset data.
    Detail::ByteReader index(all.subspan(BundleFormat::kHeaderSize, indexSize));
    if (!index.String16(state->name)) {
        return refuse("its index is cut short in the bundle name");
    }
    if (!BundleFormat::IsValidName(state->name)) {
        return refuse("its bundle name is not a valid name");
    }
    std::uint32_t dependencyCount = 0;
    if (!index.U32(dependencyCount)) {
        return refuse("its index is cut short before the dependencies");
    }
    // Each dependency takes at least its two-byte name count, so 10 remaining bytes allow at most
    // 5. Testing this before the resize keeps a false count from forcing a huge allocation.
    if (dependencyCount > index.remaining() / 2) {
        return refuse("its index claims " + std::to_string(dependencyCount) +
                      " dependencies, more than it has room for");
    }
    state->dependencies.resize(dependencyCount);
    for (std::string& dependency : state->dependencies) {
        if (!index.String16(dependency)) {
            return refuse("its index is cut short in the dependencies");
        }
        if (!BundleFormat::IsValidName(dependency)) {
            return refuse("it names a dependency that is not a valid name");
        }
    }
    std::uint32_t count = 0;
    if (!index.U32(count)) {
        return refuse("its index is cut short before the asset count");
    }
    // The same bound for assets: an entry takes at least 19 bytes, so 100 remaining bytes leave
    // room for 5 entries and a claim of 6 is refused.
    if (count > index.remaining() / kMinimumEntryBytes) {
        return refuse("its index claims " + std::to_string(count) + " assets but has room for at most " +
                      std::to_string(index.remaining() / kMinimumEntryBytes));
    }
    state->entries.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Entry& entry = state->entries[i];
        std::uint8_t kind = 0;
        // The || chain reads the fields in file order and stops at the first one that is cut
        // short, so the order of the operands is the file format.
        if (!index.U8(kind) || !index.String16(entry.name) || !index.U64(entry.offset) || !index.U64(entry.size)) {
            return refuse("its index is cut short in asset entry " + std::to_string(i));
        }
        if (!IsKnownKind(kind)) {
            return refuse("asset entry " + std::to_string(i) + " has the unknown kind " + std::to_string(kind));
        }
        entry.kind = static_cast<AssetKind>(kind);
        if (!BundleFormat::IsValidName(entry.name)) {
            return refuse("asset entry " + std::to_string(i) + " has a name that is not a valid name");
        }
        // Subtraction, not addition: a forged size near 2^64 must not wrap.
        if (entry.offset > dataSize || entry.size > dataSize - entry.offset) {
            return refuse("the bytes of asset '" + entry.name + "' (offset " + std::to_string(entry.offset) +
                          ", size " + std::to_string(entry.size) + ") run past the end of the " +
                          std::to_string(dataSize) + "-byte data section");
        }
    }
    // The index has to be used up exactly; leftover bytes mean that its size and its contents
    // disagree.
    if (!index.AtEnd()) {
        return refuse(std::to_string(index.remaining()) + " bytes of its index follow the last asset entry");
    }

    // Sorts positions instead of the entries themselves, because index order decides which asset
    // wins a lookup by last part and must be kept.
    std::vector<std::size_t> byOffset(count);
    std::iota(byOffset.begin(), byOffset.end(), std::size_t{0});
    std::sort(byOffset.begin(), byOffset.end(),
              [&](std::size_t a, std::size_t b) { return state->entries[a].offset < state->entries[b].offset; });
    // After sorting, comparing neighbours is enough: an entry that ends by the start of the next
    // also ends by the start of all later ones. Sizes 10 and 5 at offsets 0 and 10 pass; a first
    // size of 11 is refused.
    for (std::size_t i = 1; i < byOffset.size(); ++i) {
        const Entry& before = state->entries[byOffset[i - 1]];
        const Entry& after = state->entries[byOffset[i]];
        if (before.offset + before.size > after.offset) { // both within the data section: no overflow
            return refuse("the bytes of assets '" + before.name + "' and '" + after.name + "' overlap");
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& name = state->entries[i].name;
        std::string lower = BundleFormat::ToLowerAscii(name);
        // Copied out before `lower` is moved into the map on the next line. "Icons/ItemIcon" is
        // filed under "icons/itemicon" and under the last part "itemicon".
        std::string lastPart(BundleFormat::LastPart(lower));
        auto [it, added] = state->byName.emplace(std::move(lower), i);
        // emplace leaves an existing key alone, so `it` points at the earlier entry and the
        // message can name both.
        if (!added) {
            return refuse("the asset name '" + name + "' is used twice (letter case aside), also by '" +
                          state->entries[it->second].name + "'");
        }
        // Shared last parts are allowed, unlike shared full names. Appending in index order is
        // what makes Find return the first match in that order.
        state->byLastPart[std::move(lastPart)].push_back(i);
    }
    // One empty slot per entry, so that any index from Find is also valid in `loaded`.
    state->loaded.resize(count);
    // Moved only after the last check; dataStart and the offsets are plain numbers and stay right
    // in the new owner.
    state->bytes = std::move(bytes);
    // The constructor is private, which std::make_shared could not call.
    return std::shared_ptr<AssetBundle>(new AssetBundle(std::move(state)));
}

const std::string& AssetBundle::name() const noexcept { return m_state->name; }

const std::vector<std::string>& AssetBundle::dependencies() const noexcept { return m_state->dependencies; }

bool AssetBundle::IsLoaded() const noexcept { return !m_state->unloaded; }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    names.reserve(m_state->entries.size());
    for (const Entry& entry : m_state->entries) {
        names.push_back(entry.name);
    }
    return names;
}

// Reads each scene name from its payload on every call. After Unload there are no entries left, so
// the loop never touches the released bytes.
std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> scenes;
    for (const Entry& entry : m_state->entries) {
        if (entry.kind == AssetKind::Scene) {
            scenes.push_back(m_state->PayloadText(entry));
        }
    }
    return scenes;
}

// Ignores the kind, so a true answer does not promise that a particular Load call will succeed. On
// an unloaded bundle it is quietly false, where Find logs an error.
bool AssetBundle::Contains(std::string_view name) const {
    if (m_state->unloaded) {
        return false;
    }
    const std::string lower = BundleFormat::ToLowerAscii(name);
    if (m_state->byName.count(lower)) {
        return true;
    }
    return lower.find('/') == std::string::npos && m_state->byLastPart.count(lower);
}

// Every load method starts here, and a result of 0 or more is valid in both `entries` and
// `loaded`.
std::int64_t AssetBundle::Find(std::string_view name, AssetKind kind) const {
    const State& state = *m_state;
    if (state.unloaded) {
        Log::Error("AssetBundle '" + state.name + "': '" + std::string(name) +
                   "' cannot be loaded, the bundle has been unloaded.");
        return -1;
    }
    const std::string lower = BundleFormat::ToLowerAscii(name);
    // A full-path match of the wrong kind does not end the search. With a text "icon" and an image
    // "ui/icon", asking for the image "icon" passes over the text and finds "ui/icon" by its last
    // part.
    if (auto it = state.byName.find(lower); it != state.byName.end() && state.entries[it->second].kind == kind) {
        return static_cast<std::int64_t>(it->second);
    }
    // A name with a slash is a full path, and no last part contains one, so there is nothing more
    // to try.
    if (lower.find('/') != std::string::npos) {
        return -1;
    }
    if (auto it = state.byLastPart.find(lower); it != state.byLastPart.end()) {
        for (const std::size_t index : it->second) {
            if (state.entries[index].kind == kind) {
                return static_cast<std::int64_t>(index);
            }
        }
    }
    return -1;
}

std::shared_ptr<TextAsset> AssetBundle::LoadText(std::string_view name) { return LoadBytes(name, AssetKind::Text); }

std::shared_ptr<TextAsset> AssetBundle::LoadSound(std::string_view name) { return LoadBytes(name, AssetKind::Sound); }

// Copies the payload into a TextAsset on the first call and hands out that same object afterwards.
// The copy is what lets a text or sound outlive Unload. The bytes are not inspected, so there is
// no failure to remember.
std::shared_ptr<TextAsset> AssetBundle::LoadBytes(std::string_view name, AssetKind kind) {
    const std::int64_t found = Find(name, kind);
    if (found < 0) {
        return nullptr;
    }
    Loaded& loaded = m_state->loaded[static_cast<std::size_t>(found)];
    if (!loaded.text) {
        const Entry& entry = m_state->entries[static_cast<std::size_t>(found)];
        const auto payload = m_state->Payload(entry);
        loaded.text = std::make_shared<TextAsset>(std::string(BundleFormat::LastPart(entry.name)),
                                                  std::vector<std::uint8_t>(payload.begin(), payload.end()));
    }
    return loaded.text;
}

// Decodes an image entry into one texture and its sprites, and returns whether they are available.
// It works at most once per entry: later calls are answered from `texture` or `failed`. The slot
// receives nothing until all checks have passed, so a failed image leaves no half-built result.
bool AssetBundle::LoadImage(std::size_t index) {
    State& state = *m_state;
    Loaded& loaded = state.loaded[index];
    if (loaded.texture) {
        return true;
    }
    if (loaded.failed) {
        return false;
    }
    const Entry& entry = state.entries[index];
    Detail::ByteReader reader(state.Payload(entry));
    std::uint8_t encoding = 0;
    std::span<const std::uint8_t> reserved;
    std::uint32_t width = 0, height = 0, spriteCount = 0;
    // The fixed part takes 1 + 3 + 4 + 4 + 4 = 16 bytes; sprite records follow, then the pixels up
    // to the end of the payload.
    if (!reader.U8(encoding) || !reader.Bytes(3, reserved) || !reader.U32(width) || !reader.U32(height) ||
        !reader.U32(spriteCount)) {
        state.Fail(index, "its image header is cut short");
        return false;
    }
    if (encoding != static_cast<std::uint8_t>(BundleFormat::ImageEncoding::Png) &&
        encoding != static_cast<std::uint8_t>(BundleFormat::ImageEncoding::Rgba)) {
        state.Fail(index, "its pixel encoding " + std::to_string(encoding) + " is unknown");
        return false;
    }
    if (std::any_of(reserved.begin(), reserved.end(), [](std::uint8_t b) { return b != 0; })) {
        state.Fail(index, "its reserved image bytes are not zero");
        return false;
    }
    // The product is taken in 64 bits, since 65536 x 65536 would be 0 in 32 bits and slip under
    // the pixel limit.
    if (width == 0 || height == 0 || width > BundleFormat::kMaxImageSide || height > BundleFormat::kMaxImageSide ||
        std::uint64_t{width} * height > BundleFormat::kMaxImagePixels) {
        state.Fail(index, "its size " + std::to_string(width) + "x" + std::to_string(height) +
                              " is empty or larger than an image may be");
        return false;
    }
    // Each stored sprite takes at least a name count and four numbers, and
    // from the shape version on seven more.
    const bool shaped = state.version >= BundleFormat::kSpriteShapeVersion;
    // A record needs 18 bytes, or 46 with the shape fields. With 100 bytes left, 5 plain or 2
    // shaped sprites are possible; testing this first bounds the vector allocated below.
    if (spriteCount > reader.remaining() / (shaped ? 2 + 16 + 28 : 2 + 16)) {
        state.Fail(index, "it claims " + std::to_string(spriteCount) + " sprites, more than it has room for");
        return false;
    }
    // Holds a sprite's values until the pixels are ready, because a Sprite is built with its
    // texture and that exists only at the end.
    struct StoredSprite {
        std::string name;
        SpriteRect rect;
        Vector2 pivot;
        float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit;
        SpriteBorder border;
    };
    std::vector<StoredSprite> stored(spriteCount);
    for (std::uint32_t i = 0; i < spriteCount; ++i) {
        std::uint32_t x = 0, y = 0, w = 0, h = 0;
        if (!reader.String16(stored[i].name) || !reader.U32(x) || !reader.U32(y) || !reader.U32(w) || !reader.U32(h)) {
            state.Fail(index, "its sprite " + std::to_string(i) + " is cut short");
            return false;
        }
        if (!BundleFormat::IsValidName(stored[i].name)) {
            state.Fail(index, "its sprite " + std::to_string(i) + " has a name that is not a valid name");
            return false;
        }
        // The order of the tests matters: x > width is ruled out before width - x is formed, so
        // the unsigned subtraction cannot wrap. In an image 64 wide, x = 60 allows w up to 4, and
        // x = 64 allows none, as w must not be zero.
        if (w == 0 || h == 0 || x > width || w > width - x || y > height || h > height - y) {
            state.Fail(index, "its sprite '" + stored[i].name + "' (" + std::to_string(x) + ", " + std::to_string(y) +
                                  ", " + std::to_string(w) + "x" + std::to_string(h) +
                                  ") is empty or reaches outside the image");
            return false;
        }
        stored[i].rect = SpriteRect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
        // The middle of the rectangle in pixels, (16, 10) for a 32x20 sprite. It stays for bundles
        // older than the shape version and is overwritten by the stored pivot otherwise.
        stored[i].pivot = {static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f};
        if (!shaped) {
            continue;
        }
        StoredSprite& sprite = stored[i];
        SpriteBorder& b = sprite.border;
        // Borders are stored as left, bottom, right, top; the reads must keep that order.
        if (!reader.F32(sprite.pivot.x) || !reader.F32(sprite.pivot.y) || !reader.F32(sprite.pixelsPerUnit) ||
            !reader.F32(b.left) || !reader.F32(b.bottom) || !reader.F32(b.right) || !reader.F32(b.top)) {
            state.Fail(index, "its sprite " + std::to_string(i) + " is cut short");
            return false;
        }
        if (!std::isfinite(sprite.pivot.x) || !std::isfinite(sprite.pivot.y)) {
            state.Fail(index, "its sprite '" + sprite.name + "' has a pivot that is not a number");
            return false;
        }
        // The isfinite test is needed as well, because a NaN compares false with <= 0 and would
        // pass.
        if (!std::isfinite(sprite.pixelsPerUnit) || sprite.pixelsPerUnit <= 0.0f) {
            state.Fail(index, "its sprite '" + sprite.name + "' has pixels per unit that are not above zero");
            return false;
        }
        // Zero is allowed and means no border on that side; NaN and infinity are refused with the
        // negatives.
        const auto edge = [](float width) { return std::isfinite(width) && width >= 0.0f; };
        if (!edge(b.left) || !edge(b.bottom) || !edge(b.right) || !edge(b.top)) {
            state.Fail(index, "its sprite '" + sprite.name + "' has a negative or non-numeric border");
            return false;
        }
    }
    std::span<const std::uint8_t> pixelBytes;
    // Whatever follows the last sprite record is pixel data. Asking for exactly what remains
    // cannot run short.
    reader.Bytes(reader.remaining(), pixelBytes);
    std::vector<std::uint8_t> rgba;
    // Four bytes per pixel, so a 64x32 image needs 8192. Raw pixels must match this exactly,
    // neither shorter nor longer.
    const std::size_t rgbaSize = static_cast<std::size_t>(width) * height * 4;
    if (encoding == static_cast<std::uint8_t>(BundleFormat::ImageEncoding::Rgba)) {
        if (pixelBytes.size() != rgbaSize) {
            state.Fail(index, "it holds " + std::to_string(pixelBytes.size()) + " bytes of RGBA pixels where " +
                                  std::to_string(width) + "x" + std::to_string(height) + " needs " +
                                  std::to_string(rgbaSize));
            return false;
        }
        rgba.assign(pixelBytes.begin(), pixelBytes.end());
    } else {
        std::string error;
        auto decoded = Detail::DecodePngRgba(pixelBytes, width, height, error);
        if (!decoded) {
            // The decoder's own message becomes the logged reason.
            state.Fail(index, error);
            return false;
        }
        rgba = std::move(*decoded);
    }
    const std::string lastPart(BundleFormat::LastPart(entry.name));
    // Setting the texture marks the entry as loaded, so this has to come after every check that
    // can still refuse it.
    loaded.texture =
        std::make_shared<Texture2D>(lastPart, static_cast<int>(width), static_cast<int>(height), std::move(rgba));
    // An image without sprite records gets one sprite over its whole area, named like the texture,
    // so the list is never empty.
    if (stored.empty()) {
        loaded.sprites.push_back(std::make_shared<Sprite>(
            lastPart, loaded.texture, SpriteRect{0, 0, static_cast<int>(width), static_cast<int>(height)}));
    }
    for (StoredSprite& sprite : stored) {
        loaded.sprites.push_back(std::make_shared<Sprite>(std::move(sprite.name), loaded.texture, sprite.rect,
                                                          sprite.pivot, sprite.pixelsPerUnit, sprite.border));
    }
    return true;
}

// Goes through the same LoadImage as the sprite loads, so the texture returned here is the one
// those sprites refer to, whichever is asked for first.
std::shared_ptr<Texture2D> AssetBundle::LoadTexture(std::string_view name) {
    const std::int64_t found = Find(name, AssetKind::Image);
    if (found < 0 || !LoadImage(static_cast<std::size_t>(found))) {
        return nullptr;
    }
    return m_state->loaded[static_cast<std::size_t>(found)].texture;
}

std::shared_ptr<Sprite> AssetBundle::LoadSprite(std::string_view name) {
    const std::int64_t found = Find(name, AssetKind::Image);
    if (found < 0 || !LoadImage(static_cast<std::size_t>(found))) {
        return nullptr;
    }
    // front() needs a non-empty list, which a successful LoadImage guarantees.
    return m_state->loaded[static_cast<std::size_t>(found)].sprites.front();
}

std::vector<std::shared_ptr<Sprite>> AssetBundle::LoadSpriteWithSubAssets(std::string_view name) {
    const std::int64_t found = Find(name, AssetKind::Image);
    if (found < 0 || !LoadImage(static_cast<std::size_t>(found))) {
        return {};
    }
    // The list is copied but the sprites are shared with the bundle, so callers may change their
    // list freely.
    return m_state->loaded[static_cast<std::size_t>(found)].sprites;
}

// The payload is not the object but the path of a registered template. Nothing is cached in
// `loaded`, so each call asks the registry again and each miss is logged again.
Template AssetBundle::LoadTemplate(std::string_view name) {
    const std::int64_t found = Find(name, AssetKind::Template);
    if (found < 0) {
        return {};
    }
    const Entry& entry = m_state->entries[static_cast<std::size_t>(found)];
    const std::string path = m_state->PayloadText(entry);
    Template result = Templates::Find(path);
    if (!result) {
        Log::Error("AssetBundle '" + m_state->name + "': the template asset '" + entry.name +
                   "' names the object template '" + path + "', which is not registered.");
    }
    return result;
}

// Parses on the first call and then returns the kept manifest, or null without parsing again if
// that failed.
std::shared_ptr<AssetBundleManifest> AssetBundle::LoadManifest(std::string_view name) {
    const std::int64_t found = Find(name, AssetKind::Manifest);
    if (found < 0) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(found);
    Loaded& loaded = m_state->loaded[index];
    if (!loaded.manifest && !loaded.failed) {
        const Entry& entry = m_state->entries[index];
        loaded.manifest = AssetBundleManifest::Parse(
            m_state->Payload(entry), "the manifest '" + entry.name + "' of bundle '" + m_state->name + "'");
        // Set directly and not through Fail, because Parse has already logged the reason and Fail
        // would report it twice.
        loaded.failed = !loaded.manifest;
    }
    return loaded.manifest;
}

// Destroys loaded objects on request, then releases the bundle's bytes and tables. The name and
// dependencies are left alone, so their accessors keep working.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    State& state = *m_state;
    if (state.unloaded) {
        return;
    }
    state.unloaded = true;
    if (unloadAllLoadedObjects) {
        // Reaches only what was actually loaded, since other slots hold null pointers and empty
        // lists. Callers still holding such an object keep a valid pointer to a destroyed asset.
        for (Loaded& loaded : state.loaded) {
            for (const auto& sprite : loaded.sprites) {
                sprite->Destroy();
            }
            if (loaded.texture) {
                loaded.texture->Destroy();
            }
            if (loaded.manifest) {
                loaded.manifest->Destroy();
            }
        }
    }
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(state.bytes);
    // Drops only the bundle's own references; objects that callers still hold live on.
    state.loaded.clear();
    state.entries.clear();
    state.byName.clear();
    state.byLastPart.clear();
}

} // namespace Engine
