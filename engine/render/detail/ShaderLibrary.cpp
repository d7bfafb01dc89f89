/*
 * Turns a material's shader name and named properties into the shader fields of a DrawState.
 * ApplyMaterial drives the work: it resets those fields, picks the shader through
 * ResolveShaderName, then reads textures through SlotOf and ViewOf and stencil values through
 * ClampedInt. The views it stores borrow the textures' pixels, so the state must not outlast them.
 * The one thing kept between calls is the list of unknown names already logged.
 */
#include "engine/render/detail/ShaderLibrary.h"

#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/ui/Material.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Engine::Detail {

namespace {

// The unknown shader names already warned about.
struct WarnedShaderNames {
    std::vector<std::string> names;
};

ProcessGlobal<WarnedShaderNames> s_WarnedShaderNames{"Render.WarnedShaderNames"};

struct NamedShader {
    std::string_view name;
    ShaderKind kind;
};

constexpr NamedShader kShaders[] = {
    {"UI/Default", ShaderKind::UIDefault},
    {"UI/UvScroll", ShaderKind::UvScroll},
    {"Fade/Cutoff", ShaderKind::FadeCutoff},
    {"Sprites/Default", ShaderKind::SpritesDefault},
};

// A float property as a whole number in [low, high]; NaN reads as `absent`.
int ClampedInt(const Material& material, std::string_view property, int absent, int low, int high) {
    if (!material.HasFloat(property)) {
        return absent;
    }
    // NaN has to be caught before the clamp, which would pass it through because its comparisons
    // with the limits are false, leaving lround without a defined result.
    const float value = material.GetFloat(property);
    if (std::isnan(value)) {
        return absent;
    }
    // Clamping before rounding keeps huge or infinite values within int. Halves round away from
    // zero: with limits 0 and 255, 2.5 gives 3 and 300 gives 255.
    return static_cast<int>(std::lround(std::clamp(value, static_cast<float>(low), static_cast<float>(high))));
}

// Without the texture, the slot keeps its defaults (empty view, scale 1, offset 0), so any scale
// or offset set for it is ignored.
TextureSlot SlotOf(const Material& material, std::string_view property) {
    TextureSlot slot;
    if (material.HasTexture(property)) {
        slot.view = ViewOf(material.GetTexture(property).get());
        slot.scale = material.GetTextureScale(property);
        slot.offset = material.GetTextureOffset(property);
    }
    return slot;
}

} // namespace

ShaderKind ResolveShaderName(std::string_view shaderName) {
    for (const NamedShader& shader : kShaders) {
        if (shader.name == shaderName) {
            return shader.kind;
        }
    }
    std::vector<std::string>& warned = s_WarnedShaderNames.Get().names;
    if (std::find(warned.begin(), warned.end(), shaderName) == warned.end()) {
        warned.emplace_back(shaderName);
        Log::WarningFormat("Unknown shader \"{0}\": drawn as UI/Default", std::string(shaderName));
    }
    return ShaderKind::UIDefault;
}

TextureView ViewOf(const Texture2D* texture) noexcept {
    if (texture == nullptr || texture->pixels().empty()) {
        return {};
    }
    return TextureView{texture->pixels().data(), texture->width(), texture->height(), 4};
}

void ApplyMaterial(const Material* material, ShaderKind fallback, DrawState& state) {
    // Resetting first lets a caller reuse one state for several draws without textures or stencil
    // settings carrying over, even when the material is null.
    state.mainTexture = {};
    state.maskTexture = {};
    state.cutoff = 0.0f;
    state.uvScroll = {};
    state.stencil = {};
    if (material == nullptr) {
        state.shader = fallback;
        return;
    }
    state.shader = ResolveShaderName(material->shaderName());
    state.mainTexture = SlotOf(*material, Material::kMainTexture);
    state.maskTexture = SlotOf(*material, "_MaskTex");
    state.cutoff = material->GetFloat("_Cutoff");
    state.uvScroll = {material->GetFloat("_UvPositionX"), material->GetFloat("_UvPositionY")};

    const int compare = ClampedInt(*material, "_StencilComp", 0, 0, static_cast<int>(StencilCompare::Always));
    state.stencil.compare = static_cast<StencilCompare>(compare);
    state.stencil.ref = static_cast<std::uint8_t>(ClampedInt(*material, "_Stencil", 0, 0, 255));
    state.stencil.readMask = static_cast<std::uint8_t>(ClampedInt(*material, "_StencilReadMask", 255, 0, 255));
    state.stencil.writeMask = static_cast<std::uint8_t>(ClampedInt(*material, "_StencilWriteMask", 255, 0, 255));
    // The limit is 255 rather than the last operation, so that an unknown value stays recognisable
    // below: 9 becomes Keep, where a tighter clamp would turn it into DecrementWrap.
    const int op = ClampedInt(*material, "_StencilOp", 0, 0, 255);
    state.stencil.pass =
        op <= static_cast<int>(StencilOp::DecrementWrap) ? static_cast<StencilOp>(op) : StencilOp::Keep;
}

} // namespace Engine::Detail
