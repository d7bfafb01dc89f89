/*
 * Sets up stencil testing for one image when its component wakes. MaskableSetting counts the
 * enabled masks from the object up to the root and turns the count into bit masks through
 * GetBitFilled. The count is taken at that moment, so masks changed later need another call.
 */
#include "src/Common/UI/MaskableShader.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"

#include <cstdint>
#include <memory>

namespace Quarn::Common::UI {

int MaskableShader::GetBitFilled(int count) {
    // The & 31 keeps the shift below the 32-bit width, beyond which it is undefined; a count of 3
    // gives 7, and 32 gives 0.
    const std::uint32_t bits = (std::uint32_t{1} << (static_cast<std::uint32_t>(count) & 31u)) - 1u;
    return static_cast<int>(bits);
}

void MaskableShader::MaskableSetting() {
    const auto image = gameObject()->GetComponent<Engine::Image>();
    if (!image || !image->material()) {
        Engine::Log::Error("マテリアルが設定されていません");
        return;
    }
    // A copy, so that the values set below do not reach other users of the same material.
    auto material = std::make_shared<Engine::Material>(*image->material());
    image->SetMaterial(material);
    image->SetMaskable(false);

    const bool hasMask = static_cast<bool>(gameObject()->GetComponent<Engine::Mask>());
    int masks = 0;
    for (Engine::Handle<Engine::Transform> at = transform(); at; at = at->parent()) {
        if (!at->gameObject()->ActiveInHierarchy()) {
            continue;
        }
        for (const auto& mask : at->gameObject()->GetComponents<Engine::Mask>()) {
            masks += mask->enabled() ? 1 : 0;
        }
    }
    material->SetInt(kStencilComp, kCompareEqual);
    // Two masks above a plain image give reference 3, read mask 3 and write mask 0: it draws where
    // both low bits are set and leaves the stencil unchanged.
    material->SetInt(kStencil, GetBitFilled(masks));
    material->SetInt(kStencilWriteMask, hasMask ? masks : 0);
    material->SetInt(kStencilReadMask, GetBitFilled(masks - (hasMask ? 1 : 0)));
}

} // namespace Quarn::Common::UI
