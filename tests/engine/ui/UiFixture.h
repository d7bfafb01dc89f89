#pragma once
// Building UI trees in tests: a runtime on a manual clock, canvases, rectangles
// placed by their centre, and sprites cut from a plain texture.

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace UiTest {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : m_runtime(m_clock) {}

    // One frame, `seconds` after the last.
    void Frame(double seconds = 1.0 / 60.0) {
        m_clock.Advance(seconds);
        m_runtime.Tick();
    }

    // A root canvas drawn on the screen, covering it (scale factor 1).
    static Engine::Handle<Engine::Canvas> MakeCanvas(std::string name, int sortingOrder = 0) {
        auto object = Engine::GameObject::Create<Engine::RectTransform>(std::move(name));
        auto canvas = object->AddComponent<Engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }

    // A rectangle of `size` whose centre sits `centre` from its parent's centre.
    static Engine::Handle<Engine::RectTransform> MakeRect(std::string name,
                                                          const Engine::Handle<Engine::Transform>& parent,
                                                          Engine::Vector2 centre, Engine::Vector2 size) {
        auto object = Engine::GameObject::Create<Engine::RectTransform>(std::move(name), parent);
        auto rect = Engine::HandleCast<Engine::RectTransform>(object->transform());
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(centre);
        return rect;
    }

    // The same carrying a component of class T (a graphic).
    template <class T>
    static Engine::Handle<T> Make(std::string name, const Engine::Handle<Engine::Transform>& parent,
                                  Engine::Vector2 centre, Engine::Vector2 size) {
        return MakeRect(std::move(name), parent, centre, size)->gameObject()->template AddComponent<T>();
    }

    // A sprite of width × height cut at (x, y) from the top-left of a
    // textureWidth × textureHeight white texture.
    static std::shared_ptr<Engine::Sprite> MakeSprite(int width, int height, Engine::SpriteBorder border = {},
                                                      int textureWidth = 64, int textureHeight = 64, int x = 0,
                                                      int y = 0, float pixelsPerUnit = 100.0f) {
        auto texture = std::make_shared<Engine::Texture2D>(
            "sheet", textureWidth, textureHeight,
            std::vector<std::uint8_t>(static_cast<std::size_t>(textureWidth) * textureHeight * 4, 0xff));
        return std::make_shared<Engine::Sprite>(
            "picture", texture, Engine::SpriteRect{x, y, width, height},
            Engine::Vector2{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f}, pixelsPerUnit,
            border);
    }

    // The area a triangle stream covers (its triangles do not overlap).
    static float Area(const std::vector<Engine::UIVertex>& mesh) {
        float area = 0.0f;
        for (std::size_t i = 0; i + 2 < mesh.size(); i += 3) {
            const Engine::Vector3 a = mesh[i].position, b = mesh[i + 1].position, c = mesh[i + 2].position;
            const float cross = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            area += (cross < 0.0f ? -cross : cross) * 0.5f;
        }
        return area;
    }

    // Whether some triangle of the stream covers the point (edges included,
    // with a small tolerance).
    static bool Covers(const std::vector<Engine::UIVertex>& mesh, Engine::Vector2 p) {
        for (std::size_t i = 0; i + 2 < mesh.size(); i += 3) {
            const Engine::Vector3 a = mesh[i].position, b = mesh[i + 1].position, c = mesh[i + 2].position;
            const float cross = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            if (cross > -1e-6f && cross < 1e-6f) {
                continue; // a degenerate triangle covers nothing
            }
            const auto side = [&](Engine::Vector3 u, Engine::Vector3 v) {
                return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
            };
            const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
            const float e = 1e-4f;
            const bool hasNegative = d1 < -e || d2 < -e || d3 < -e;
            const bool hasPositive = d1 > e || d2 > e || d3 > e;
            if (!(hasNegative && hasPositive)) {
                return true;
            }
        }
        return false;
    }

    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
};

} // namespace UiTest
