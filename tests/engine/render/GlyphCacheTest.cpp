#include "engine/render/detail/GlyphCache.h"

#include "engine/ui/Font.h"
#include "tests/engine/ui/TextFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Engine::Detail::GlyphBitmap;
using Engine::Detail::GlyphCache;

std::uint32_t GlyphOf(char32_t codePoint) {
    std::vector<Engine::ShapedGlyph> shaped;
    QuarnTest::TestFont()->Shape(std::u32string(1, codePoint), shaped);
    EXPECT_EQ(shaped.size(), 1u);
    return shaped.empty() ? 0 : shaped[0].glyph;
}

TEST(GlyphCacheTest, RendersCoverageWhereTheGlyphsInkIs) {
    const auto& font = QuarnTest::TestFont();
    GlyphCache& cache = GlyphCache::Instance();
    EXPECT_EQ(&cache, &GlyphCache::Instance());

    for (char32_t codePoint : {U'A', U'永'}) {
        const std::uint32_t glyph = GlyphOf(codePoint);
        const auto bitmap = cache.Get(font, glyph, 32);
        ASSERT_FALSE(bitmap->empty());
        EXPECT_EQ(bitmap->pixelSize, 32);
        EXPECT_EQ(bitmap->coverage.size(), static_cast<std::size_t>(bitmap->width * bitmap->height));
        EXPECT_EQ(*std::max_element(bitmap->coverage.begin(), bitmap->coverage.end()), 255);
        const auto view = bitmap->view();
        EXPECT_EQ(view.channels, 1);
        EXPECT_EQ(view.width, bitmap->width);

        // The bitmap covers the ink box at that size, to the pixel.
        const Engine::GlyphBox box = font->GetGlyphBox(glyph);
        EXPECT_NEAR(bitmap->left, box.xMin * 32.0f, 1.0f);
        EXPECT_NEAR(bitmap->left + bitmap->width, box.xMax * 32.0f, 1.0f);
        EXPECT_NEAR(bitmap->top, box.yMax * 32.0f, 1.0f);
        EXPECT_NEAR(bitmap->top - bitmap->height, box.yMin * 32.0f, 1.0f);

        // Kept: asked again, the same bitmap.
        EXPECT_EQ(cache.Get(font, glyph, 32), bitmap);
        EXPECT_NE(cache.Get(font, glyph, 16), bitmap);
    }
}

TEST(GlyphCacheTest, GlyphsWithoutInkAndBadRequestsAreEmpty) {
    const auto& font = QuarnTest::TestFont();
    GlyphCache& cache = GlyphCache::Instance();
    EXPECT_TRUE(cache.Get(font, GlyphOf(U' '), 24)->empty());
    EXPECT_TRUE(cache.Get(font, GlyphOf(U' '), 24)->view().empty());
    EXPECT_TRUE(cache.Get(nullptr, 5, 24)->empty());
    EXPECT_TRUE(cache.Get(font, GlyphOf(U'A'), 0)->empty());
    EXPECT_TRUE(cache.Get(font, 0x7FFFFFFF, 24)->empty());
    // A huge size is drawn at the largest one kept.
    EXPECT_EQ(cache.Get(font, GlyphOf(U'A'), 100000)->pixelSize, GlyphCache::kMaxPixelSize);
}

TEST(GlyphCacheTest, EvictsTheLeastRecentlyUsedPastItsBudget) {
    const auto& font = QuarnTest::TestFont();
    GlyphCache cache;
    const std::uint32_t a = GlyphOf(U'A');
    const std::uint32_t b = GlyphOf(U'B');
    const auto first = cache.Get(font, a, 40);
    const std::vector<std::uint8_t> pixels = first->coverage;
    cache.Get(font, b, 40);
    cache.Get(font, a, 40); // now the most recent
    EXPECT_EQ(cache.size(), 2u);

    // Room for about one: B, the older, goes; A stays.
    cache.SetBudget(cache.bytes() - 1);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.Get(font, a, 40), first);

    // Many sizes through a small budget: bounded, and what is handed out
    // stays whole after it is evicted.
    cache.SetBudget(16 * 1024);
    for (int size = 8; size < 120; ++size) {
        const auto bitmap = cache.Get(font, b, size);
        ASSERT_FALSE(bitmap->empty());
        EXPECT_LE(cache.bytes(), std::max<std::size_t>(16 * 1024, bitmap->coverage.size() + 1024));
    }
    EXPECT_EQ(first->coverage, pixels);
    const auto again = cache.Get(font, a, 40);
    EXPECT_NE(again, first);
    EXPECT_EQ(again->coverage, pixels);

    cache.Clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST(GlyphCacheTest, ANewFontAtAnOldAddressGetsNoStaleEntries) {
    GlyphCache cache;
    auto font = Engine::Font::Load(QuarnTest::kTestFontPath);
    const std::uint32_t glyph = GlyphOf(U'A');
    const auto before = cache.Get(font, glyph, 20);
    ASSERT_FALSE(before->empty());
    const Engine::Font* address = font.get();
    font.reset();
    // Whether or not the allocator hands out the same address, the entry of
    // the destroyed font is never returned for the new one.
    auto other = Engine::Font::Load(QuarnTest::kTestFontPath, 1);
    const auto after = cache.Get(other, glyph, 20);
    if (other.get() == address) {
        EXPECT_NE(after, before);
    }
    EXPECT_FALSE(after->empty());
}

TEST(GlyphCacheTest, DroppingWhatNobodyHoldsKeepsTheHeldEntriesAndForgetsGoneFonts) {
    GlyphCache cache;
    auto font = Engine::Font::Load(QuarnTest::kTestFontPath);
    const auto held = cache.Get(font, GlyphOf(U'A'), 30);
    cache.Get(font, GlyphOf(U'B'), 30);
    cache.Get(font, GlyphOf(U'C'), 30);
    ASSERT_EQ(cache.size(), 3u);
    const std::size_t heldCost = cache.bytes();

    EXPECT_EQ(cache.DropUnheld(), 2u);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_LT(cache.bytes(), heldCost);
    EXPECT_EQ(cache.Get(font, GlyphOf(U'A'), 30), held) << "a held picture is still the cached one";

    // A font that is gone takes even its held entries along.
    font.reset();
    EXPECT_EQ(cache.DropUnheld(), 0u);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_FALSE(held->empty()) << "what a caller holds stays usable";
}

} // namespace
