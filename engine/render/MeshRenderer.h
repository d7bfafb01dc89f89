#pragma once
// Shows a quad in the world with a material: a unit square centred on its
// object's origin (−0.5 to 0.5 in x and y, texture coordinates 0 to 1 from
// its lower-left corner), through the object's transform and the camera that
// draws it; a screen cover is one, scaled to fill the camera's view. Drawn
// among the sprite renderers of its camera by sortingOrder, then far before
// near.
//
// The material: null (the default) means the shared "Sprites/Default";
// sharedMaterial() and material() as for SpriteRenderer (material() is the
// renderer's own copy, made on the first ask). Main thread only.

#include "engine/core/Component.h"

#include <memory>

namespace Engine {

class Material;

class MeshRenderer final : public Component {
public:
    int sortingOrder() const noexcept { return m_sortingOrder; }
    void SetSortingOrder(int value) noexcept { m_sortingOrder = value; }

    const std::shared_ptr<Material>& sharedMaterial() const;
    // Null goes back to the default; an instance made before is dropped.
    void SetSharedMaterial(std::shared_ptr<Material> value) noexcept;
    const std::shared_ptr<Material>& material();
    // Makes `value` this renderer's own material (material() hands it out
    // as it is); null goes back to the default.
    void SetMaterial(std::shared_ptr<Material> value) noexcept;

private:
    int m_sortingOrder = 0;
    std::shared_ptr<Material> m_material;
    bool m_instanced = false;
};

} // namespace Engine
