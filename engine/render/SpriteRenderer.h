#pragma once
// Shows a sprite in the world: a quad in its object's local space, as large
// as the sprite's pixels over its pixels per unit and placed by the sprite's
// pivot at the object's origin, through the object's transform and the
// camera that draws it. The colour tints it; flipX and flipY mirror it about
// the origin. Renderers of one camera are drawn by sortingOrder (higher on
// top), then far before near.
//
// The material: null (the default) means the shared "Sprites/Default".
// sharedMaterial() is the one set or that default; material() is the
// renderer's own instance, a copy of the shared one made on the first ask
// and used from then on, so changing it changes this renderer only.
// A sprite destroyed with its bundle draws as a quad of the colour alone.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/ui/Color.h"

#include <memory>

namespace Engine {

class Material;
class Sprite;

class SpriteRenderer final : public Component {
public:
    const std::shared_ptr<Sprite>& sprite() const noexcept { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) noexcept { m_sprite = std::move(value); }
    // White by default.
    Color color() const noexcept { return m_color; }
    void SetColor(Color value) noexcept { m_color = value; }
    bool flipX() const noexcept { return m_flipX; }
    void SetFlipX(bool value) noexcept { m_flipX = value; }
    bool flipY() const noexcept { return m_flipY; }
    void SetFlipY(bool value) noexcept { m_flipY = value; }
    int sortingOrder() const noexcept { return m_sortingOrder; }
    void SetSortingOrder(int value) noexcept { m_sortingOrder = value; }

    const std::shared_ptr<Material>& sharedMaterial() const;
    // Null goes back to the default; an instance made before is dropped.
    void SetSharedMaterial(std::shared_ptr<Material> value) noexcept;
    const std::shared_ptr<Material>& material();
    // Makes `value` this renderer's own material (material() hands it out
    // as it is); null goes back to the default.
    void SetMaterial(std::shared_ptr<Material> value) noexcept;

    // The shared default, "Sprites/Default".
    static const std::shared_ptr<Material>& DefaultMaterial();

private:
    std::shared_ptr<Sprite> m_sprite;
    Color m_color{};
    bool m_flipX = false;
    bool m_flipY = false;
    int m_sortingOrder = 0;
    std::shared_ptr<Material> m_material;
    bool m_instanced = false;
};

} // namespace Engine
