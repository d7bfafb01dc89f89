/*
 * Keeps a renderer's material either shared or its own, with m_instanced telling which, and copies
 * the shared one only when material() asks.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Material.h"

namespace Engine {

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
    return m_material ? m_material : SpriteRenderer::DefaultMaterial();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> value) noexcept {
    m_material = std::move(value);
    // Makes the next material() call copy again.
    m_instanced = false;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> value) noexcept {
    // Tested before the move below empties `value`.
    m_instanced = static_cast<bool>(value);
    m_material = std::move(value);
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!m_instanced) {
        // With none set, this copies the sprite default.
        m_material = std::make_shared<Material>(*sharedMaterial());
        m_instanced = true;
    }
    return m_material;
}

} // namespace Engine
