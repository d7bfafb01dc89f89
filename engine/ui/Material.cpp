/*
 * Stores shader properties in three lists, one each for floats, colours and textures, searched by
 * exact name through FindIn. Getters fall back to a default when the name is absent and add
 * nothing; setters overwrite the entry found or append a new one, so a name occurs at most once
 * per list. Texture, scale and offset of one name share a slot, which TextureSlot creates when any
 * of them is first set.
 */
#include "engine/ui/Material.h"

#include "engine/assets/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Gives a const or a mutable iterator depending on the list, so getters and setters share it.
template <typename List>
auto FindIn(List& list, std::string_view property) noexcept {
    return std::find_if(list.begin(), list.end(), [property](const auto& entry) { return entry.name == property; });
}

} // namespace

Material::Material(std::string shaderName) : m_shaderName(std::move(shaderName)) {}

bool Material::HasFloat(std::string_view property) const noexcept {
    return FindIn(m_floats, property) != m_floats.end();
}

float Material::GetFloat(std::string_view property) const noexcept {
    const auto found = FindIn(m_floats, property);
    return found == m_floats.end() ? 0.0f : found->value;
}

void Material::SetFloat(std::string_view property, float value) {
    const auto found = FindIn(m_floats, property);
    if (found != m_floats.end()) {
        found->value = value;
    } else {
        m_floats.push_back({std::string(property), value});
    }
}

int Material::GetInt(std::string_view property) const noexcept {
    // Rounds to the nearest integer, halves away from zero, where a plain cast would cut 2.9 to 2.
    return static_cast<int>(std::lround(GetFloat(property)));
}

bool Material::HasColor(std::string_view property) const noexcept {
    return FindIn(m_colors, property) != m_colors.end();
}

Color Material::GetColor(std::string_view property) const noexcept {
    const auto found = FindIn(m_colors, property);
    return found == m_colors.end() ? Color::white() : found->value;
}

void Material::SetColor(std::string_view property, Color value) {
    const auto found = FindIn(m_colors, property);
    if (found != m_colors.end()) {
        found->value = value;
    } else {
        m_colors.push_back({std::string(property), value});
    }
}

const Material::TextureProperty* Material::FindTexture(std::string_view property) const noexcept {
    const auto found = FindIn(m_textures, property);
    return found == m_textures.end() ? nullptr : &*found;
}

Material::TextureProperty& Material::TextureSlot(std::string_view property) {
    const auto found = FindIn(m_textures, property);
    if (found != m_textures.end()) {
        return *found;
    }
    // The new slot starts with no texture, scale (1, 1) and offset (0, 0), so a scale can be set
    // before its texture.
    m_textures.push_back({std::string(property), nullptr});
    return m_textures.back();
}

bool Material::HasTexture(std::string_view property) const noexcept {
    const TextureProperty* slot = FindTexture(property);
    // A slot made by setting only a scale or offset, or set to a null texture, does not count.
    return slot != nullptr && slot->texture != nullptr;
}

// The reference is to the slot's own pointer or to a shared empty one; copy it to keep the texture
// past a later SetTexture, which may overwrite or move the slot.
const std::shared_ptr<Texture2D>& Material::GetTexture(std::string_view property) const noexcept {
    static const std::shared_ptr<Texture2D> kNone;
    const TextureProperty* slot = FindTexture(property);
    return slot == nullptr ? kNone : slot->texture;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> value) {
    TextureSlot(property).texture = std::move(value);
}

Vector2 Material::GetTextureScale(std::string_view property) const noexcept {
    const TextureProperty* slot = FindTexture(property);
    return slot == nullptr ? Vector2{1.0f, 1.0f} : slot->scale;
}

void Material::SetTextureScale(std::string_view property, Vector2 value) { TextureSlot(property).scale = value; }

Vector2 Material::GetTextureOffset(std::string_view property) const noexcept {
    const TextureProperty* slot = FindTexture(property);
    return slot == nullptr ? Vector2{0.0f, 0.0f} : slot->offset;
}

void Material::SetTextureOffset(std::string_view property, Vector2 value) { TextureSlot(property).offset = value; }

} // namespace Engine
