#pragma once
// How modules above the renderer (particle systems, for one) hand it what
// they draw without the renderer knowing them: a draw source, registered
// with Renderer::AddDrawSource, is asked once for each camera that draws,
// and adds world-space triangles with a material and a sort key. The
// renderer sorts them with its own sprite renderers and canvases of that
// camera (sorting order, then distance from the camera, far first) and draws
// them as it draws a sprite renderer. Main thread only.

#include "engine/core/Vector.h"
#include "engine/ui/Color.h"

#include <memory>
#include <vector>

namespace Engine {

class Material;

struct WorldVertex {
    Vector3 position{};
    Color color{};
    // Fractions of the texture, (0, 0) at its lower-left corner.
    Vector2 uv{};
};

struct DrawItem {
    // Every three vertices one triangle, in world space.
    std::vector<WorldVertex> triangles;
    // Null draws with "Sprites/Default" and no texture (the vertex colours).
    std::shared_ptr<Material> material;
    int sortingOrder = 0;
    // The point whose distance from the camera orders items of one sorting
    // order, far first.
    Vector3 sortPoint{};
};

class DrawList final {
public:
    void Add(DrawItem item) { m_items.push_back(std::move(item)); }
    std::vector<DrawItem>& items() noexcept { return m_items; }
    const std::vector<DrawItem>& items() const noexcept { return m_items; }
    void Clear() noexcept { m_items.clear(); }

private:
    std::vector<DrawItem> m_items;
};

} // namespace Engine
