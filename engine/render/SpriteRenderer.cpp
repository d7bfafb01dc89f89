/*
 * Settles which material a sprite draws with: the one set, or a process-wide default when none is.
 * The pointer and the instanced flag move together: while the flag is set, the pointer is non-null
 * and is handed out as it stands.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/base/ProcessState.h"
#include "engine/ui/Material.h"

namespace Engine {

namespace {

struct DefaultSpriteMaterial {
    std::shared_ptr<Material> material = std::make_shared<Material>("Sprites/Default");
};

ProcessGlobal<DefaultSpriteMaterial> s_DefaultSpriteMaterial{"SpriteRenderer.DefaultMaterial"};

} // namespace

const std::shared_ptr<Material>& SpriteRenderer::DefaultMaterial() { return s_DefaultSpriteMaterial.Get().material; }

const std::shared_ptr<Material>& SpriteRenderer::sharedMaterial() const {
    return m_material ? m_material : DefaultMaterial();
}

void SpriteRenderer::SetSharedMaterial(std::shared_ptr<Material> value) noexcept {
    m_material = std::move(value);
    m_instanced = false;
}

void SpriteRenderer::SetMaterial(std::shared_ptr<Material> value) noexcept {
    // Read before the move below, which leaves `value` null.
    m_instanced = static_cast<bool>(value);
    m_material = std::move(value);
}

const std::shared_ptr<Material>& SpriteRenderer::material() {
    if (!m_instanced) {
        // With nothing set this copies the default, so edits never reach the shared one.
        m_material = std::make_shared<Material>(*sharedMaterial());
        m_instanced = true;
    }
    return m_material;
}

} // namespace Engine
