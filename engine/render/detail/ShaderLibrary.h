#pragma once
// The engine's own shaders by name, and what a material's named properties
// mean to them: the shader part of a rasterizer DrawState.
//
//   "UI/Default"      -> ShaderKind::UIDefault
//   "UI/UvScroll"     -> ShaderKind::UvScroll
//   "Fade/Cutoff"     -> ShaderKind::FadeCutoff
//   "Sprites/Default" -> ShaderKind::SpritesDefault
// Any other name draws as UIDefault, with one warning in the log for each
// such name (the names warned about are process-wide state, reset between
// tests).
//
// Properties read:
//   "_MainTex" (with its scale and offset)  -> mainTexture
//   "_MaskTex" (with its scale and offset)  -> maskTexture
//   "_Cutoff"                               -> cutoff
//   "_UvPositionX", "_UvPositionY"          -> uvScroll
//   "_StencilComp" (absent: Disabled), "_Stencil", "_StencilReadMask"
//   (absent: 255), "_StencilWriteMask" (absent: 255), "_StencilOp"
//   (absent: Keep)                          -> stencil
// A texture that is not set, or was destroyed (its pixels are gone), is an
// empty view, which the rasterizer samples as white. Stencil values are
// clamped to their ranges (0..255; a compare above Always is Always, an
// operation above DecrementWrap is Keep). Main thread only.

#include "engine/render/detail/Rasterizer.h"

#include <string_view>

namespace Engine {
class Material;
class Texture2D;
} // namespace Engine

namespace Engine::Detail {

// The shader a name stands for; an unknown name is UIDefault and is warned
// about (once per name).
ShaderKind ResolveShaderName(std::string_view shaderName);

// The pixels of a texture as the rasterizer reads them; empty for null or a
// destroyed texture. The view points into the texture, which must outlive it.
TextureView ViewOf(const Texture2D* texture) noexcept;

// Fills the shader part of `state` (shader, mainTexture, maskTexture, cutoff,
// uvScroll, stencil) from `material`; writeColor and clip are left as they
// are. A null material gives `fallback` (the kind a graphic or renderer
// defaults to) with no textures, cutoff 0, no scroll and the stencil
// disabled. The caller may then put a graphic's own picture (an image's
// sprite, a text's glyphs) into mainTexture.
void ApplyMaterial(const Material* material, ShaderKind fallback, DrawState& state);

// The same into a fresh DrawState.
inline DrawState ResolveMaterial(const Material* material, ShaderKind fallback) {
    DrawState state;
    ApplyMaterial(material, fallback, state);
    return state;
}

} // namespace Engine::Detail
