#pragma once
// What a graphic is drawn with. Here only the slot's value: a named shader.
// The renderer gives it its properties and reads it; a graphic without a
// material of its own is drawn with the default UI one. Header-only. Main
// thread only.

#include <string>
#include <utility>

namespace Engine {

class Material final {
public:
    explicit Material(std::string shaderName = "UI/Default") : m_shaderName(std::move(shaderName)) {}

    const std::string& name() const noexcept { return m_name; }
    void SetName(std::string value) { m_name = std::move(value); }
    const std::string& shaderName() const noexcept { return m_shaderName; }

private:
    std::string m_name;
    std::string m_shaderName;
};

} // namespace Engine
