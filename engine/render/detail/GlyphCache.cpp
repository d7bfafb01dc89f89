/*
 * Renders glyphs with FreeType and keeps the pictures in a least-recently-used list, with a hash
 * map pointing into it. A lookup first checks that the font's address still belongs to the same
 * font, then either moves the hit to the front or renders, records the cost and evicts from the
 * back. The list, the map and the byte total describe the same entries, so whatever removes an
 * entry must update all three.
 */
#include "engine/render/detail/GlyphCache.h"

#include "engine/base/ProcessState.h"
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <functional>

namespace Engine::Detail {

namespace {

ProcessGlobal<GlyphCache> s_GlyphCache{"Render.GlyphCache"};

// What an entry costs besides its coverage (the entry, its list and map
// nodes), so that a cache of empty entries is bounded too.
constexpr std::size_t kEntryOverhead = 128;

const std::shared_ptr<const GlyphBitmap>& EmptyBitmap() {
    static const std::shared_ptr<const GlyphBitmap> empty = std::make_shared<const GlyphBitmap>();
    return empty;
}

// Renders the glyph with FreeType, unhinted, so that the bitmap keeps the
// outline's shape and place that text layout works with.
std::shared_ptr<const GlyphBitmap> Render(FT_Face face, std::uint32_t glyph, int pixelSize) {
    // An index past the face's last glyph draws nothing, as does a missing face.
    if (face == nullptr || glyph >= static_cast<std::uint32_t>(face->num_glyphs)) {
        return EmptyBitmap();
    }
    // A width of 0 tells FreeType to use the height for both. The size stays set on the face after
    // this call.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        return EmptyBitmap();
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        return EmptyBitmap();
    }
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return EmptyBitmap();
    }
    const FT_Bitmap& source = slot->bitmap;
    if (source.pixel_mode != FT_PIXEL_MODE_GRAY || source.width == 0 || source.rows == 0 || source.buffer == nullptr) {
        return EmptyBitmap();
    }
    auto bitmap = std::make_shared<GlyphBitmap>();
    bitmap->width = static_cast<int>(source.width);
    bitmap->height = static_cast<int>(source.rows);
    bitmap->left = slot->bitmap_left;
    bitmap->top = slot->bitmap_top;
    bitmap->pixelSize = pixelSize;
    bitmap->coverage.resize(static_cast<std::size_t>(source.width) * source.rows);
    const int pitch = source.pitch;
    for (unsigned row = 0; row < source.rows; ++row) {
        // A negative pitch means the buffer holds the rows from the bottom up.
        const unsigned from = pitch >= 0 ? row : source.rows - 1 - row;
        // Rows in the source lie |pitch| bytes apart, which can exceed the width, while the copy
        // is packed. With width 5 and pitch 8, row 2 is read from byte 16 and written at byte 10.
        const unsigned char* line =
            source.buffer + static_cast<std::ptrdiff_t>(from) * static_cast<std::ptrdiff_t>(pitch < 0 ? -pitch : pitch);
        std::memcpy(bitmap->coverage.data() + static_cast<std::size_t>(row) * source.width, line, source.width);
    }
    // A picture without ink gives up its storage for the shared empty one.
    if (std::all_of(bitmap->coverage.begin(), bitmap->coverage.end(), [](std::uint8_t c) { return c == 0; })) {
        return EmptyBitmap();
    }
    return bitmap;
}

} // namespace

GlyphCache& GlyphCache::Instance() { return s_GlyphCache.Get(); }

GlyphCache::~GlyphCache() = default;

std::size_t GlyphCache::KeyHash::operator()(const Key& key) const noexcept {
    std::size_t hash = std::hash<const void*>{}(key.font);
    hash ^= (static_cast<std::size_t>(key.glyph) * 0x9E3779B97F4A7C15ull) + (hash << 6) + (hash >> 2);
    hash ^= (static_cast<std::size_t>(key.pixelSize) * 0xC2B2AE3D27D4EB4Full) + (hash << 6) + (hash >> 2);
    return hash;
}

// A 10 × 12 glyph costs 120 + 128 = 248 bytes, an empty one 128, so the default budget of 8388608
// bytes holds at most 65536 entries.
std::size_t GlyphCache::CostOf(const GlyphBitmap& bitmap) noexcept { return bitmap.coverage.size() + kEntryOverhead; }

std::shared_ptr<const GlyphBitmap> GlyphCache::Get(const std::shared_ptr<Font>& font, std::uint32_t glyph,
                                                   int pixelSize) {
    if (!font || pixelSize < 1) {
        return EmptyBitmap();
    }
    // Clamped before the key is built, so sizes 600 and 900 share the entry for 512.
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    // Must come before the lookup: the key holds only the font's address, which a new font may
    // have taken over.
    CheckFont(font);
    const Key key{font.get(), glyph, pixelSize};
    if (auto found = m_entries.find(key); found != m_entries.end()) {
        // Splicing relinks the node without copying it, so the iterator kept in the map stays
        // valid.
        m_order.splice(m_order.begin(), m_order, found->second);
        return found->second->bitmap;
    }
    std::shared_ptr<const GlyphBitmap> bitmap = Render(font->freeTypeFace(), glyph, pixelSize);
    m_order.push_front(Entry{key, bitmap});
    m_entries.emplace(key, m_order.begin());
    m_bytes += CostOf(*bitmap);
    Evict();
    return bitmap;
}

void GlyphCache::SetBudget(std::size_t bytes) {
    m_budget = bytes;
    Evict();
}

void GlyphCache::Clear() {
    m_entries.clear();
    m_order.clear();
    m_fonts.clear();
    m_bytes = 0;
}

std::size_t GlyphCache::DropUnheld() {
    std::size_t dropped = 0;
    for (auto it = m_order.begin(); it != m_order.end();) {
        // A count of 1 is the list's own reference, so no caller holds the bitmap.
        if (it->bitmap.use_count() > 1) {
            ++it;
            continue;
        }
        m_bytes -= CostOf(*it->bitmap);
        m_entries.erase(it->key);
        it = m_order.erase(it);
        ++dropped;
    }
    // A font that is gone takes its held entries too, so that a new font at its
    // address starts empty.
    for (auto it = m_fonts.begin(); it != m_fonts.end();) {
        if (it->second.owner.expired()) {
            // Only the list and the map of entries change here, so the iterator over the fonts
            // stays valid for the erase that follows.
            DropFont(it->first);
            it = m_fonts.erase(it);
        } else {
            ++it;
        }
    }
    return dropped;
}

void GlyphCache::CheckFont(const std::shared_ptr<Font>& font) {
    const Font* address = font.get();
    auto found = m_fonts.find(address);
    if (found == m_fonts.end()) {
        // Only a weak reference is kept, so the cache does not prolong the font's life.
        m_fonts.emplace(address, FontRecord{font});
        return;
    }
    const std::weak_ptr<Font>& owner = found->second.owner;
    // Neither pointer ordering before the other means both share one control block, which tells
    // the same font from another at an equal address.
    const bool same = !owner.expired() && !owner.owner_before(font) && !font.owner_before(owner);
    if (!same) {
        // Another font now lives where a destroyed one did.
        DropFont(address);
        m_fonts[address] = FontRecord{font};
    }
}

// Walks the whole list comparing addresses, never dereferencing the font, which may already be
// destroyed. Cost and key are read before the node that holds them is erased.
void GlyphCache::DropFont(const Font* font) {
    for (auto it = m_order.begin(); it != m_order.end();) {
        if (it->key.font == font) {
            m_bytes -= CostOf(*it->bitmap);
            m_entries.erase(it->key);
            it = m_order.erase(it);
        } else {
            ++it;
        }
    }
}

// With a budget of 300 and three entries of 200 bytes, the total goes 600, 400, 200 and the newest
// remains. A budget of 0 still leaves one entry.
void GlyphCache::Evict() {
    // The newest entry stays, even alone over the budget: it was just asked for.
    while (m_bytes > m_budget && m_order.size() > 1) {
        const Entry& last = m_order.back();
        m_bytes -= CostOf(*last.bitmap);
        m_entries.erase(last.key);
        m_order.pop_back();
    }
}

} // namespace Engine::Detail
