#pragma once
// What a graphic or a renderer is drawn with: a shader, named, and the named
// properties the shader reads (floats, colours, textures with their scale and
// offset). The renderer resolves the shader by name and reads the properties
// it knows; one it does not know is kept and ignored.
//
// A material is shared by everything that holds it; a per-object instance is
// a copy (the copy constructor), which then changes on its own. Textures are
// held, not owned: a texture destroyed with its bundle reads as missing.
// An unset float reads 0, an unset colour white, an unset texture none, an
// unset texture scale (1, 1) and offset (0, 0). Main thread only.

#include "engine/core/Vector.h"
#include "engine/ui/Color.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Texture2D;

class Material final {
public:
    static constexpr const char* kMainTexture = "_MainTex";
    static constexpr const char* kMainColor = "_Color";

    explicit Material(std::string shaderName = "UI/Default");
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& name() const noexcept { return m_name; }
    void SetName(std::string value) { m_name = std::move(value); }
    const std::string& shaderName() const noexcept { return m_shaderName; }
    void SetShaderName(std::string value) { m_shaderName = std::move(value); }

    bool HasFloat(std::string_view property) const noexcept;
    float GetFloat(std::string_view property) const noexcept;
    void SetFloat(std::string_view property, float value);
    // Stored as a float, as the shaders read them.
    int GetInt(std::string_view property) const noexcept;
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }

    bool HasColor(std::string_view property) const noexcept;
    Color GetColor(std::string_view property) const noexcept;
    void SetColor(std::string_view property, Color value);

    bool HasTexture(std::string_view property) const noexcept;
    const std::shared_ptr<Texture2D>& GetTexture(std::string_view property) const noexcept;
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> value);
    Vector2 GetTextureScale(std::string_view property) const noexcept;
    void SetTextureScale(std::string_view property, Vector2 value);
    Vector2 GetTextureOffset(std::string_view property) const noexcept;
    void SetTextureOffset(std::string_view property, Vector2 value);

    // "_MainTex" and "_Color".
    const std::shared_ptr<Texture2D>& mainTexture() const noexcept { return GetTexture(kMainTexture); }
    void SetMainTexture(std::shared_ptr<Texture2D> value) { SetTexture(kMainTexture, std::move(value)); }
    Color color() const noexcept { return GetColor(kMainColor); }
    void SetColor(Color value) { SetColor(kMainColor, value); }

private:
    struct FloatProperty {
        std::string name;
        float value = 0.0f;
    };
    struct ColorProperty {
        std::string name;
        Color value{};
    };
    struct TextureProperty {
        std::string name;
        std::shared_ptr<Texture2D> texture;
        Vector2 scale{1.0f, 1.0f};
        Vector2 offset{0.0f, 0.0f};
    };

    const TextureProperty* FindTexture(std::string_view property) const noexcept;
    TextureProperty& TextureSlot(std::string_view property);

    std::string m_name;
    std::string m_shaderName;
    // A material has a handful of properties: a short list searched in order
    // beats a map.
    std::vector<FloatProperty> m_floats;
    std::vector<ColorProperty> m_colors;
    std::vector<TextureProperty> m_textures;
};

} // namespace Engine
