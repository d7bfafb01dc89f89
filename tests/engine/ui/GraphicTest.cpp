/*
 * Checks UI graphics from component to vertices: how adding one changes its object's transform,
 * when the mesh is rebuilt, which dirty flags a setter raises and which canvas is found.
 * GraphicTest works on loose objects under a Runtime of its own, while GraphicMeshTest takes
 * canvases and sized graphics from UiFixture. GetMesh hands out the vertices and also brings them
 * up to date, so the mesh tests call it to settle a graphic before changing something and looking
 * again. The last test uses VertexHelper alone, with no fixture.
 */
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

class GraphicTest : public ::testing::Test {
public:
    GraphicTest() : m_runtime(std::make_unique<ManualClock>()) {}

    // Cuts a sprite from an opaque white 64 × 64 texture with four bytes a pixel. The corner at
    // (4, 8) leaves room for at most 60 × 56 pixels. As neither the corner nor the texture size
    // equals the size asked for, a native size taken from the wrong one would show.
    static std::shared_ptr<Sprite> MakeSprite(int width, int height) {
        auto texture = std::make_shared<Texture2D>(
            "sheet", 64, 64, std::vector<std::uint8_t>(static_cast<std::size_t>(64 * 64 * 4), 0xff));
        return std::make_shared<Sprite>("picture", texture, SpriteRect{4, 8, width, height});
    }

private:
    // gtest builds a new fixture for each test, so each starts with its own Runtime; handles local
    // to a test body are gone before this member is destroyed.
    Runtime m_runtime;
};

TEST_F(GraphicTest, AGraphicMakesItsObjectAUiObject) {
    auto object = GameObject::Create("Icon");
    // Shows that a new object starts with another kind of transform; without this the check after
    // AddComponent would prove nothing.
    ASSERT_FALSE(HandleCast<RectTransform>(object->transform()));
    auto image = object->AddComponent<Image>();
    EXPECT_TRUE(HandleCast<RectTransform>(object->transform()));
    EXPECT_EQ(image->rectTransform(), HandleCast<RectTransform>(object->transform()));

    // Before waking (an inactive object), asking for the rectangle makes it.
    auto hidden = GameObject::Create("Hidden");
    // Has to come before AddComponent: an active object gets its rectangle while the component is
    // added, as above, and the ASSERT below would fail.
    hidden->SetActive(false);
    auto label = hidden->AddComponent<Text>();
    ASSERT_FALSE(HandleCast<RectTransform>(hidden->transform()));
    EXPECT_TRUE(label->rectTransform());
    EXPECT_TRUE(HandleCast<RectTransform>(hidden->transform()));
}

TEST_F(GraphicTest, DefaultsShowUntintedAndCatchPointers) {
    auto image = GameObject::Create("Icon")->AddComponent<Image>();
    EXPECT_EQ(image->color(), Color::white());
    EXPECT_TRUE(image->raycastTarget());
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->sprite(), nullptr);

    auto text = GameObject::Create("Label")->AddComponent<Text>();
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(text->fontSize(), 14);
    // The multiplication sign lies outside ASCII, so this also checks that such text comes back
    // unaltered.
    text->SetText("×5");
    text->SetColor(Color{1.0f, 0.0f, 0.0f, 0.5f});
    text->SetRaycastTarget(false);
    EXPECT_EQ(text->text(), "×5");
    EXPECT_EQ(text->color(), (Color{1.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_FALSE(text->raycastTarget());
}

TEST_F(GraphicTest, NativeSizeIsTheSpritesPixelSize) {
    auto image = GameObject::Create("Icon")->AddComponent<Image>();
    auto rect = image->rectTransform();
    // Stretched over the parent: the native size must close the anchors first,
    // or the size delta would be added to the anchor box.
    rect->SetAnchorMin({0.25f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    // Set beforehand so that the last check can tell that resizing leaves the position alone.
    rect->SetAnchoredPosition({3.0f, -2.0f});

    image->SetNativeSize(); // no sprite: nothing changes
    EXPECT_EQ(rect->anchorMax(), (Vector2{1.0f, 1.0f}));

    image->SetSprite(MakeSprite(30, 20));
    image->SetNativeSize();
    // The maximum anchor comes down to the minimum, which keeps its (0.25, 0). The anchor box then
    // has no extent, and the size delta alone makes the rectangle 30 × 20.
    EXPECT_EQ(rect->anchorMax(), (Vector2{0.25f, 0.0f}));
    EXPECT_EQ(rect->sizeDelta(), (Vector2{30.0f, 20.0f}));
    EXPECT_EQ(rect->rect().size(), (Vector2{30.0f, 20.0f}));
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{3.0f, -2.0f}));
}

} // namespace

namespace {

using UiTest::UiFixture;

// Moves every vertex right by its offset, and counts its calls.
class Shift final : public Component, public IMeshModifier {
public:
    // Takes the triangles out as a flat list, moves them and puts them back. Clear comes in
    // between so that the helper ends up with the moved triangles only. With several modifiers
    // each works on what the one before left, so their offsets add up.
    void ModifyMesh(VertexHelper& mesh) override {
        ++calls;
        std::vector<UIVertex> stream;
        mesh.GetUIVertexStream(stream);
        for (UIVertex& vertex : stream) {
            vertex.position.x += offset;
        }
        mesh.Clear();
        mesh.AddUIVertexTriangleStream(stream);
    }
    // A plain field that tells the graphic nothing: set it before the mesh is first built, or call
    // SetVerticesDirty afterwards.
    float offset = 0.0f;
    int calls = 0;
};

class GraphicMeshTest : public UiFixture {};

TEST_F(GraphicMeshTest, AGraphicIsOneQuadOfSixVerticesOverItsRectangleInItsColour) {
    auto canvas = MakeCanvas("Canvas");
    // The position of 10 must not show in the mesh. Vertices are in the rectangle's own space
    // about its centred pivot, so 40 × 20 runs from (-20, -10) to (20, 10).
    auto image = Make<Image>("Panel", canvas->transform(), {10.0f, 0.0f}, {40.0f, 20.0f});
    image->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    EXPECT_TRUE(image->GetComponent<CanvasRenderer>()) << "every graphic has its renderer data";
    const auto& mesh = image->GetMesh();
    // Stops the test on a wrong count, since the checks below index up to 5.
    ASSERT_EQ(mesh.size(), 6u);
    // Two triangles sharing the diagonal from the lower-left to the upper-right corner.
    EXPECT_EQ(mesh[0].position, (Vector3{-20.0f, -10.0f}));
    EXPECT_EQ(mesh[1].position, (Vector3{-20.0f, 10.0f}));
    EXPECT_EQ(mesh[2].position, (Vector3{20.0f, 10.0f}));
    EXPECT_EQ(mesh[3], mesh[2]);
    EXPECT_EQ(mesh[4].position, (Vector3{20.0f, -10.0f}));
    EXPECT_EQ(mesh[5], mesh[0]);
    // With no sprite set, the texture coordinates span the full 0 to 1.
    EXPECT_EQ(mesh[0].uv0, (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(mesh[2].uv0, (Vector2{1.0f, 1.0f}));
    for (const UIVertex& vertex : mesh) {
        EXPECT_EQ(vertex.color, (Color{1.0f, 0.5f, 0.0f, 1.0f}));
    }
}

TEST_F(GraphicMeshTest, TheMeshIsKeptUntilItsInputsChangeAndModifiersRewriteItInOrder) {
    auto canvas = MakeCanvas("Canvas");
    auto image = Make<Image>("Panel", canvas->transform(), {}, {10.0f, 10.0f});
    auto first = image->gameObject()->AddComponent<Shift>();
    auto second = image->gameObject()->AddComponent<Shift>();
    first->offset = 1.0f;
    second->offset = 100.0f;
    // A width of 10 puts the left edge at -5. The unequal offsets make the sum tell which
    // modifiers ran: 1, 100, or 101 for both.
    EXPECT_EQ(image->GetMesh()[0].position.x, -5.0f + 101.0f);
    EXPECT_EQ(first->calls, 1);
    static_cast<void>(image->GetMesh());
    EXPECT_EQ(first->calls, 1) << "nothing changed: the mesh is kept";

    // A disabled modifier is passed over; the modifier says when its settings change.
    second->SetEnabled(false);
    // Shift has no code that tells the graphic of a change, so the test does it in its place.
    image->SetVerticesDirty();
    EXPECT_EQ(image->GetMesh()[0].position.x, -5.0f + 1.0f);
    EXPECT_EQ(second->calls, 1);

    // A new size, a new colour: built anew.
    image->rectTransform()->SetSizeDelta({20.0f, 10.0f});
    EXPECT_EQ(image->GetMesh()[0].position.x, -10.0f + 1.0f);
    image->SetColor(Color::black());
    EXPECT_EQ(image->GetMesh()[0].color, Color::black());
    // One call each for the first build, SetVerticesDirty, the new size and the new colour; the
    // repeated GetMesh added none.
    EXPECT_EQ(first->calls, 4);
}

TEST_F(GraphicMeshTest, DirtyFlagsAndMaterialSlot) {
    auto image = Make<Image>("Panel", MakeCanvas("Canvas")->transform(), {}, {10.0f, 10.0f});
    // All three flags go down first, so that any seen later comes from the setter under test.
    // Material and layout have clear methods; the vertices' flag goes down when GetMesh builds.
    image->ClearMaterialDirty();
    image->ClearLayoutDirty();
    static_cast<void>(image->GetMesh());
    EXPECT_FALSE(image->verticesDirty() || image->materialDirty() || image->layoutDirty());

    EXPECT_EQ(image->material(), nullptr) << "drawn with the default material";
    auto material = std::make_shared<Material>("UI/Custom");
    image->SetMaterial(material);
    EXPECT_EQ(image->material(), material);
    EXPECT_TRUE(image->materialDirty());
    // The material does not enter into the vertices, so the mesh stays valid.
    EXPECT_FALSE(image->verticesDirty());

    EXPECT_TRUE(image->maskable());
    // Still up from SetMaterial; left so, it would say nothing about SetMaskable.
    image->ClearMaterialDirty();
    image->SetMaskable(false);
    EXPECT_FALSE(image->maskable());
    EXPECT_TRUE(image->materialDirty());

    image->ClearMaterialDirty();
    image->SetAllDirty();
    EXPECT_TRUE(image->verticesDirty() && image->materialDirty() && image->layoutDirty());
}

// Setting the alpha alone leaves a graphic as SetColor of its colour with
// that alpha does: the same bits, and the mesh out of date exactly then (a
// channel that is not a number never compares equal; -0 and 0 do).
TEST_F(GraphicMeshTest, SettingTheAlphaAloneIsSettingTheColourWithThatAlpha) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Color from;
        float alpha;
    };
    // Covers alpha kept and changed, the two zeros each way round, NaN in another channel, and NaN
    // as the alpha. The fifth case is the telling one: alpha goes from 1 to 1, so comparing alpha
    // alone finds no change, while comparing the whole colour does because its red is NaN.
    const Case cases[] = {
        {{1.0f, 0.5f, 0.25f, 1.0f}, 1.0f},  {{1.0f, 0.5f, 0.25f, 1.0f}, 0.5f}, {{1.0f, 0.5f, 0.25f, -0.0f}, 0.0f},
        {{1.0f, 0.5f, 0.25f, 0.0f}, -0.0f}, {{nan, 0.5f, 0.25f, 1.0f}, 1.0f},  {{1.0f, 0.5f, nan, 1.0f}, 0.5f},
        {{1.0f, 0.5f, 0.25f, nan}, nan},    {{1.0f, 0.5f, 0.25f, 0.3f}, nan},
    };
    auto canvas = MakeCanvas("Canvas");
    auto alone = Make<Image>("Alone", canvas->transform(), {}, {10.0f, 10.0f});
    auto whole = Make<Image>("Whole", canvas->transform(), {}, {10.0f, 10.0f});
    for (const Case& c : cases) {
        // Both images take the same calls in every case, so what an earlier case left is alike in
        // both. GetMesh lowers the vertices' flag, which then reports the alpha step alone.
        for (const auto& image : {alone, whole}) {
            image->SetColor(c.from);
            static_cast<void>(image->GetMesh());
        }
        alone->SetColorAlpha(c.alpha);
        Color color = whole->color();
        color.a = c.alpha;
        whole->SetColor(color);
        const Color shown = alone->color();
        const Color expected = whole->color();
        // Bytes are compared because == takes -0 for 0 and never finds NaN equal to itself.
        EXPECT_EQ(std::memcmp(&shown, &expected, sizeof shown), 0) << c.from.r << " " << c.from.a << " to " << c.alpha;
        EXPECT_EQ(alone->verticesDirty(), whole->verticesDirty()) << c.from.r << " " << c.from.a << " to " << c.alpha;
    }
}

TEST_F(GraphicMeshTest, TheNearestEnabledCanvasAbove) {
    auto root = MakeCanvas("Root");
    auto panel = MakeRect("Panel", root->transform(), {}, {50.0f, 50.0f});
    auto inner = panel->gameObject()->AddComponent<Canvas>();
    auto image = Make<Image>("Icon", panel, {}, {10.0f, 10.0f});
    EXPECT_EQ(image->canvas(), inner);
    // The image itself is not touched: canvas() has to pass over the disabled canvas and go on up
    // to Root.
    inner->SetEnabled(false);
    EXPECT_EQ(image->canvas(), root);
    auto loose = GameObject::Create("Loose")->AddComponent<Image>();
    EXPECT_FALSE(loose->canvas());
}

TEST(VertexHelperTest, AStreamIsWholeTriangles) {
    VertexHelper mesh;
    mesh.AddRect({0.0f, 0.0f}, {1.0f, 2.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, Color::white());
    // Each triangle brings its own three vertices, so the corners on the diagonal are stored
    // twice.
    EXPECT_EQ(mesh.currentVertCount(), 6u);
    EXPECT_EQ(mesh.currentTriangleCount(), 2u);
    std::vector<UIVertex> stream;
    mesh.GetUIVertexStream(stream);
    stream.pop_back(); // a broken last triangle is dropped
    mesh.Clear();
    mesh.AddUIVertexTriangleStream(stream);
    // Five vertices hold one whole triangle; the two left over are not added.
    EXPECT_EQ(mesh.currentVertCount(), 3u);
}

} // namespace
