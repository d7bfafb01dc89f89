#pragma once
// Glyph pictures for drawing texts: coverage bitmaps rendered by FreeType
// from a font's outlines at a size in whole pixels, kept for reuse.
//
// An entry is keyed by (font, glyph index, pixel size). Its bitmap is one
// byte of coverage a pixel (0 none, 255 full), rows from the top, as the
// rasterizer reads a 1-channel texture (white with that alpha). It sits
// relative to the pen position on the baseline, in pixels at that size, y up:
// its columns span x = left .. left + width, its rows y = top (the first
// row's upper edge) down to top − height. A text drawn at a size that is not
// the bitmap's scales that box by size / pixelSize.
//
// A glyph with no ink (a space), a null font, a size below 1 or a FreeType
// error gives an empty entry, never an exception. Sizes above kMaxPixelSize
// are rendered at kMaxPixelSize.
//
// The cache is bounded: past its byte budget (kDefaultBudgetBytes unless set)
// the least recently used entries go. An entry handed out stays valid while
// it is held, evicted or not. A font that is destroyed has its entries
// dropped the next time its address is seen, so a new font at the same
// address never gets them. Process-wide (a ProcessGlobal, reset between
// tests), main thread only.

#include "engine/render/detail/Rasterizer.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {
class Font;
} // namespace Engine

namespace Engine::Detail {

struct GlyphBitmap {
    std::vector<std::uint8_t> coverage;
    int width = 0;
    int height = 0;
    // From the pen to the first column, and from the baseline up to the top
    // of the first row, in pixels (y up).
    int left = 0;
    int top = 0;
    // The size the bitmap was rendered at.
    int pixelSize = 0;

    bool empty() const noexcept { return width <= 0 || height <= 0 || coverage.empty(); }
    // The bitmap as a 1-channel texture (empty for an empty entry).
    TextureView view() const noexcept {
        return empty() ? TextureView{} : TextureView{coverage.data(), width, height, 1};
    }
};

class GlyphCache final {
public:
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t{8} << 20;
    static constexpr int kMaxPixelSize = 512;

    // The process-wide cache.
    static GlyphCache& Instance();

    GlyphCache() = default;
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // The bitmap of `glyph` of `font` at `pixelSize` pixels an em, rendered
    // on first use; never null.
    std::shared_ptr<const GlyphBitmap> Get(const std::shared_ptr<Font>& font, std::uint32_t glyph, int pixelSize);

    // The byte budget of the kept bitmaps; a smaller one evicts at once.
    std::size_t budget() const noexcept { return m_budget; }
    void SetBudget(std::size_t bytes);
    // The bytes kept now (coverage plus a small fixed cost an entry, so empty
    // entries count too), and the entries kept.
    std::size_t bytes() const noexcept { return m_bytes; }
    std::size_t size() const noexcept { return m_entries.size(); }
    void Clear();
    // Drops the entries that nobody holds but the cache (and the records of
    // fonts that are gone); returns how many entries went.
    std::size_t DropUnheld();

private:
    struct Key {
        const Font* font = nullptr;
        std::uint32_t glyph = 0;
        int pixelSize = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    struct Entry {
        Key key;
        std::shared_ptr<const GlyphBitmap> bitmap;
    };
    struct FontRecord {
        std::weak_ptr<Font> owner;
    };

    void CheckFont(const std::shared_ptr<Font>& font);
    void DropFont(const Font* font);
    void Evict();
    static std::size_t CostOf(const GlyphBitmap& bitmap) noexcept;

    std::size_t m_budget = kDefaultBudgetBytes;
    std::size_t m_bytes = 0;
    // Most recently used first.
    std::list<Entry> m_order;
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> m_entries;
    std::unordered_map<const Font*, FontRecord> m_fonts;
};

} // namespace Engine::Detail
