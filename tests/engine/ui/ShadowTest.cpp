/*
 * Checks how Shadow and Outline change the mesh of the Text on the same object: the tinted, moved
 * copies come first in the vertex list and the text's own vertices last, so the text is drawn over
 * them. Each test keeps the plain mesh from a moment without an active effect and compares later
 * meshes with it. The last test adds, destroys and replaces the text while one shadow stays on the
 * object.
 */
#include "engine/ui/Shadow.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"
#include "tests/engine/ui/TextFixture.h"

#include <gtest/gtest.h>

namespace {

using Engine::Color;
using Engine::Vector3;

using ShadowTest = QuarnTest::TextLayoutFixture;

TEST_F(ShadowTest, DrawsAMovedTintedCopyBeneathTheMesh) {
    auto label = MakeRect("Label", {200.0f, 50.0f})->gameObject()->AddComponent<Engine::Text>();
    label->SetText("ab");
    label->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    // Held by value, so that it still describes the text alone after the shadow has changed the
    // mesh. Two characters of six vertices give 12.
    const std::vector<Engine::UIVertex> plain = label->GetMesh();
    ASSERT_EQ(plain.size(), 12u);

    auto shadow = label->gameObject()->AddComponent<Engine::Shadow>();
    shadow->SetEffectDistance({2.0f, -3.0f});
    shadow->SetEffectColor({0.0f, 0.0f, 1.0f, 0.8f});
    const auto& mesh = label->GetMesh();
    ASSERT_EQ(mesh.size(), 24u);
    for (std::size_t v = 0; v < plain.size(); ++v) {
        const Vector3 moved{plain[v].position.x + 2.0f, plain[v].position.y - 3.0f, 0.0f};
        EXPECT_EQ(mesh[v].position, moved) << v;
        // The tint replaces the text's colour, but the alphas multiply: 0.8 of the shadow times
        // 0.5 of the label is 0.4.
        EXPECT_EQ(mesh[v].color, (Color{0.0f, 0.0f, 1.0f, 0.4f})) << v;
        EXPECT_EQ(mesh[plain.size() + v], plain[v]) << v;
    }
    // Without the graphic's alpha the shadow keeps its own 0.8. The change must also mark the mesh
    // for a rebuild, or 0.4 would still be read here.
    shadow->SetUseGraphicAlpha(false);
    EXPECT_EQ(label->GetMesh()[0].color.a, 0.8f);

    shadow->SetEnabled(false);
    EXPECT_EQ(label->GetMesh(), plain);
}

TEST_F(ShadowTest, OutlineDrawsFourDiagonalCopies) {
    auto label = MakeRect("Label", {200.0f, 50.0f})->gameObject()->AddComponent<Engine::Text>();
    label->SetText("a");
    const std::vector<Engine::UIVertex> plain = label->GetMesh();
    auto outline = label->gameObject()->AddComponent<Engine::Outline>();
    outline->SetEffectDistance({1.0f, 2.0f});
    const auto& mesh = label->GetMesh();
    // Four copies and the original: 5 × 6 = 30 vertices for one character.
    ASSERT_EQ(mesh.size(), 5u * plain.size());
    const float offsets[4][2] = {{1.0f, 2.0f}, {1.0f, -2.0f}, {-1.0f, 2.0f}, {-1.0f, -2.0f}};
    for (std::size_t copy = 0; copy < 4; ++copy) {
        const auto& v = mesh[copy * plain.size()];
        EXPECT_EQ(v.position.x, plain[0].position.x + offsets[copy][0]) << copy;
        EXPECT_EQ(v.position.y, plain[0].position.y + offsets[copy][1]) << copy;
        EXPECT_EQ(v.color, (Color{0.0f, 0.0f, 0.0f, 0.5f})) << copy;
    }
    // The original follows the four copies, so its first vertex is at index 24.
    EXPECT_EQ(mesh[4 * plain.size()], plain[0]);
}

// Switching a shadow rebuilds the graphic its object has at that moment:
// none yet, one added after the shadow, and one put in place of a deleted one.
TEST_F(ShadowTest, SwitchingTheShadowRebuildsTheGraphicItsObjectHasNow) {
    const auto object = MakeRect("Label", {200.0f, 50.0f})->gameObject();
    const auto shadow = object->AddComponent<Engine::Shadow>();
    shadow->SetEnabled(false); // nothing to rebuild
    auto label = object->AddComponent<Engine::Text>();
    label->SetText("a");
    const std::vector<Engine::UIVertex> plain = label->GetMesh();
    // The label's mesh was already built without a shadow. Switching on has to find the label,
    // though it came after the shadow, and have it rebuilt from 6 to 12 vertices.
    shadow->SetEnabled(true);
    EXPECT_EQ(label->GetMesh().size(), 2u * plain.size());

    Engine::Object::DestroyImmediate(label);
    label = object->AddComponent<Engine::Text>();
    label->SetText("a");
    ASSERT_EQ(label->GetMesh().size(), 2u * plain.size());
    // A shadow that still held the destroyed label would leave the new one at 12 vertices.
    shadow->SetEnabled(false);
    EXPECT_EQ(label->GetMesh(), plain);
    shadow->SetEnabled(true);
    EXPECT_EQ(label->GetMesh().size(), 2u * plain.size());
}

} // namespace
