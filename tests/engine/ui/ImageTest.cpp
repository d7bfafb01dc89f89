#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LogCapture.h"

#include "engine/ui/Image.h"
#include "engine/ui/LayoutUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class ImageTest : public UiTest::UiFixture {
protected:
    Handle<Image> MakeImage(Vector2 size) { return Make<Image>("Image", MakeCanvas("Canvas")->transform(), {}, size); }

    // The distinct x (or y) positions of the mesh, sorted.
    static std::vector<float> Edges(const std::vector<UIVertex>& mesh, bool vertical) {
        std::vector<float> edges;
        for (const UIVertex& vertex : mesh) {
            edges.push_back(vertical ? vertex.position.y : vertex.position.x);
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        return edges;
    }
};

TEST_F(ImageTest, SimpleShowsTheSpritesPartOfItsAtlas) {
    auto image = MakeImage({20.0f, 10.0f});
    // 16 × 8 pixels at (16, 8) from the top-left of a 64 × 32 texture.
    image->SetSprite(MakeSprite(16, 8, {}, 64, 32, 16, 8));
    const auto& mesh = image->GetMesh();
    ASSERT_EQ(mesh.size(), 6u);
    EXPECT_EQ(mesh[0].position, (Vector3{-10.0f, -5.0f}));
    EXPECT_EQ(mesh[0].uv0, (Vector2{0.25f, 0.5f}));
    EXPECT_EQ(mesh[2].position, (Vector3{10.0f, 5.0f}));
    EXPECT_EQ(mesh[2].uv0, (Vector2{0.5f, 0.75f}));
}

TEST_F(ImageTest, PreserveAspectShrinksOneAxisAboutThePivot) {
    struct Case {
        Vector2 size;
        Vector2 pivot;
        Rect drawn;
    };
    // A 20 × 10 sprite; `drawn` in the rectangle's local space.
    const Case cases[] = {
        {{100.0f, 10.0f}, {0.5f, 0.5f}, {-10.0f, -5.0f, 20.0f, 10.0f}},  // wide: narrowed in the middle
        {{100.0f, 10.0f}, {0.0f, 0.5f}, {0.0f, -5.0f, 20.0f, 10.0f}},    // kept at the left
        {{20.0f, 100.0f}, {0.5f, 1.0f}, {-10.0f, -10.0f, 20.0f, 10.0f}}, // tall: kept at the top
        {{40.0f, 20.0f}, {0.5f, 0.5f}, {-20.0f, -10.0f, 40.0f, 20.0f}},  // the sprite's own proportions
    };
    for (const Case& c : cases) {
        auto image = MakeImage(c.size);
        image->rectTransform()->SetPivot(c.pivot);
        image->SetSprite(MakeSprite(20, 10));
        image->SetPreserveAspect(true);
        const auto& mesh = image->GetMesh();
        ASSERT_EQ(mesh.size(), 6u);
        EXPECT_EQ(mesh[0].position, (Vector3{c.drawn.x, c.drawn.y})) << c.size.x << "x" << c.size.y;
        EXPECT_FLOAT_EQ(Area(mesh), c.drawn.width * c.drawn.height);
    }
}

TEST_F(ImageTest, SlicedKeepsTheBorderAndStretchesTheRest) {
    auto image = MakeImage({100.0f, 60.0f});
    image->SetType(Image::Type::Sliced);
    // 32 × 32 sprite, left 4, bottom 6, right 8, top 10 pixels.
    image->SetSprite(MakeSprite(32, 32, SpriteBorder{4.0f, 6.0f, 8.0f, 10.0f}, 64, 64));
    const auto& mesh = image->GetMesh();
    EXPECT_EQ(mesh.size(), 9u * 6u);
    EXPECT_EQ(Edges(mesh, false), (std::vector<float>{-50.0f, -46.0f, 42.0f, 50.0f}));
    EXPECT_EQ(Edges(mesh, true), (std::vector<float>{-30.0f, -24.0f, 20.0f, 30.0f}));
    EXPECT_FLOAT_EQ(Area(mesh), 100.0f * 60.0f);
    // The centre quad shows the sprite without its border.
    const auto centre = std::find_if(
        mesh.begin(), mesh.end(), [](const UIVertex& v) { return v.position.x == -46.0f && v.position.y == -24.0f; });
    ASSERT_NE(centre, mesh.end());
    EXPECT_FLOAT_EQ(centre->uv0.x, 4.0f / 64.0f);
    EXPECT_FLOAT_EQ(centre->uv0.y, 1.0f - 26.0f / 64.0f);

    // Smaller than its two borders: both shrink in proportion.
    image->rectTransform()->SetSizeDelta({6.0f, 60.0f});
    EXPECT_EQ(Edges(image->GetMesh(), false), (std::vector<float>{-3.0f, -1.0f, 3.0f}));

    // Pixels per unit count: 200 pixels a unit halves the border on the canvas.
    image->rectTransform()->SetSizeDelta({100.0f, 60.0f});
    image->SetSprite(MakeSprite(32, 32, SpriteBorder{4.0f, 6.0f, 8.0f, 10.0f}, 64, 64, 0, 0, 200.0f));
    EXPECT_EQ(Edges(image->GetMesh(), false), (std::vector<float>{-50.0f, -48.0f, 46.0f, 50.0f}));
}

TEST_F(ImageTest, ABorderLargerThanItsSpriteShowsShrunkAndLogsOnce) {
    TestSupport::LogCapture log;
    auto image = MakeImage({100.0f, 100.0f});
    image->SetType(Image::Type::Sliced);
    // 10 pixels wide with a 15 + 5 border: shrunk to 7.5 + 2.5.
    image->SetSprite(MakeSprite(10, 10, SpriteBorder{15.0f, 0.0f, 5.0f, 0.0f}));
    EXPECT_EQ(Edges(image->GetMesh(), false), (std::vector<float>{-50.0f, -42.5f, 47.5f, 50.0f}));
    image->SetVerticesDirty();
    static_cast<void>(image->GetMesh());
    image->SetType(Image::Type::Tiled);
    static_cast<void>(image->GetMesh());
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "larger than the sprite"));
}

TEST_F(ImageTest, TiledRepeatsTheCentreAtItsOwnSizeAndCutsTheLastTiles) {
    auto image = MakeImage({25.0f, 10.0f});
    image->SetType(Image::Type::Tiled);
    image->SetSprite(MakeSprite(10, 10, {}, 10, 10));
    const auto& mesh = image->GetMesh();
    EXPECT_EQ(mesh.size(), 3u * 6u);
    EXPECT_EQ(Edges(mesh, false), (std::vector<float>{-12.5f, -2.5f, 7.5f, 12.5f}));
    EXPECT_FLOAT_EQ(Area(mesh), 250.0f);
    // The last tile shows half of the sprite.
    const auto last = std::max_element(
        mesh.begin(), mesh.end(), [](const UIVertex& a, const UIVertex& b) { return a.position.x < b.position.x; });
    EXPECT_FLOAT_EQ(last->uv0.x, 0.5f);

    // With a border: the corners once, the edges and the centre repeated.
    image->rectTransform()->SetSizeDelta({44.0f, 24.0f});
    image->SetSprite(MakeSprite(12, 12, SpriteBorder{2.0f, 2.0f, 2.0f, 2.0f}, 12, 12));
    const auto& bordered = image->GetMesh();
    // Centre 40 × 20 in 8 × 8 tiles: 5 × 3; left and right edges 3 each; bottom and top 5 each; 4 corners.
    EXPECT_EQ(bordered.size(), (15u + 6u + 10u + 4u) * 6u);
    EXPECT_FLOAT_EQ(Area(bordered), 44.0f * 24.0f);

    // A tiny sprite over a huge rectangle, or over one far from its pivot (where a
    // tile is below the coordinates' precision), stays a bounded mesh.
    image->rectTransform()->SetSizeDelta({10.0f, 4.0f});
    image->rectTransform()->SetPivot({-1e7f, 0.5f});
    image->SetSprite(MakeSprite(1, 1, {}, 1, 1));
    EXPECT_LE(image->GetMesh().size(), 40u * 6u);
    image->rectTransform()->SetPivot({0.5f, 0.5f});
    image->rectTransform()->SetSizeDelta({100000.0f, 100000.0f});
    image->SetSprite(MakeSprite(1, 1, {}, 1, 1));
    EXPECT_LE(image->GetMesh().size(), 17000u * 6u);
    EXPECT_NEAR(Area(image->GetMesh()), 1e10f, 1e7f) << "covered whole (float sums drift)";
}

TEST_F(ImageTest, FilledShowsThePartItsMethodOriginAndAmountSay) {
    using M = Image::FillMethod;
    struct Case {
        M method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 inside;  // a point (fractions of the rectangle) that must be shown
        Vector2 outside; // and one that must not
        float area;      // the part of the rectangle shown
    };
    const Case cases[] = {
        {M::Horizontal, 0, true, 0.25f, {0.2f, 0.5f}, {0.3f, 0.5f}, 0.25f},
        {M::Horizontal, 1, true, 0.25f, {0.8f, 0.5f}, {0.7f, 0.5f}, 0.25f},
        {M::Vertical, 0, true, 0.5f, {0.5f, 0.4f}, {0.5f, 0.6f}, 0.5f},
        {M::Vertical, 1, true, 0.5f, {0.5f, 0.6f}, {0.5f, 0.4f}, 0.5f},
        // A quarter turn about the lower-left corner, clockwise from the left edge: half reaches the diagonal.
        {M::Radial90, 0, true, 0.5f, {0.2f, 0.6f}, {0.6f, 0.2f}, 0.5f},
        {M::Radial90, 0, false, 0.5f, {0.6f, 0.2f}, {0.2f, 0.6f}, 0.5f},
        {M::Radial90, 2, true, 0.5f, {0.8f, 0.4f}, {0.4f, 0.8f}, 0.5f},
        {M::Radial90, 1, true, 1.0f, {0.9f, 0.1f}, {2.0f, 2.0f}, 1.0f},
        // A half turn about the bottom's middle, clockwise from the left: half is the left half.
        {M::Radial180, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}, 0.5f},
        {M::Radial180, 0, false, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}, 0.5f},
        // About the right edge's middle, clockwise from pointing down: the lower half first.
        {M::Radial180, 3, true, 0.5f, {0.5f, 0.25f}, {0.5f, 0.75f}, 0.5f},
        // A whole turn about the centre, clockwise from pointing down: half is the left half.
        {M::Radial360, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}, 0.5f},
        {M::Radial360, 0, false, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}, 0.5f},
        {M::Radial360, 2, true, 0.25f, {0.75f, 0.9f}, {0.25f, 0.9f}, 0.25f},
        {M::Radial360, 1, true, 0.75f, {0.9f, 0.25f}, {0.9f, 0.75f}, 0.75f},
        {M::Radial360, 0, true, 1.0f, {0.99f, 0.01f}, {1.5f, 0.5f}, 1.0f},
    };
    for (const Case& c : cases) {
        auto image = MakeImage({100.0f, 60.0f});
        image->SetType(Image::Type::Filled);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        const auto& mesh = image->GetMesh();
        const auto at = [](Vector2 f) { return Vector2{-50.0f + 100.0f * f.x, -30.0f + 60.0f * f.y}; };
        const std::string label = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                                  std::to_string(c.origin) + (c.clockwise ? " cw " : " ccw ") +
                                  std::to_string(c.amount);
        EXPECT_TRUE(Covers(mesh, at(c.inside))) << label;
        EXPECT_FALSE(Covers(mesh, at(c.outside))) << label;
        EXPECT_NEAR(Area(mesh), c.area * 6000.0f, 1.0f) << label;
        // Texture coordinates follow the positions.
        for (const UIVertex& vertex : mesh) {
            EXPECT_NEAR(vertex.uv0.x, (vertex.position.x + 50.0f) / 100.0f, 1e-5f) << label;
            EXPECT_NEAR(vertex.uv0.y, (vertex.position.y + 30.0f) / 60.0f, 1e-5f) << label;
        }
    }
}

TEST_F(ImageTest, FillAmountIsClampedAndNothingShowsAtZero) {
    auto image = MakeImage({10.0f, 10.0f});
    image->SetType(Image::Type::Filled);
    image->SetFillAmount(0.0f);
    EXPECT_TRUE(image->GetMesh().empty());
    image->SetFillAmount(-3.0f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    image->SetFillAmount(7.0f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    EXPECT_NEAR(Area(image->GetMesh()), 100.0f, 1e-3f);
    image->SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(image->fillAmount(), 0.0f);
}

TEST_F(ImageTest, NativeSizeFollowsPixelsPerUnit) {
    auto image = MakeImage({10.0f, 10.0f});
    image->SetSprite(MakeSprite(40, 20, {}, 64, 64, 0, 0, 200.0f));
    EXPECT_FLOAT_EQ(image->pixelsPerUnit(), 2.0f);
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->sizeDelta(), (Vector2{20.0f, 10.0f}));
}

TEST_F(ImageTest, ALayoutSeesTheSpritesOwnSizeAsPreferred) {
    auto image = MakeImage({10.0f, 10.0f});
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(*image->rectTransform()), 0.0f);
    image->SetSprite(MakeSprite(40, 20, SpriteBorder{4.0f, 4.0f, 4.0f, 4.0f}, 64, 64, 0, 0, 200.0f));
    for (Image::Type type : {Image::Type::Simple, Image::Type::Sliced, Image::Type::Tiled, Image::Type::Filled}) {
        image->SetType(type);
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*image->rectTransform()), 20.0f);
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(*image->rectTransform()), 10.0f);
        EXPECT_EQ(LayoutUtility::GetMinWidth(*image->rectTransform()), 0.0f);
        EXPECT_EQ(LayoutUtility::GetFlexibleWidth(*image->rectTransform()), 0.0f);
    }
}

} // namespace
