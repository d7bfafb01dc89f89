#pragma once
// A 2D body. This physics moves nothing by forces: objects are placed by
// their own code and their colliders follow, and bodies of every type report
// trigger overlaps alike (two kinematic bodies meet). The body type is kept
// for the code that sets it up (the battle's units are kinematic).

#include "engine/core/Component.h"

namespace Engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D final : public Component {
public:
    Rigidbody2D() = default;

    RigidbodyType2D bodyType() const noexcept { return m_bodyType; }
    void SetBodyType(RigidbodyType2D value) noexcept { m_bodyType = value; }

private:
    RigidbodyType2D m_bodyType = RigidbodyType2D::Dynamic;
};

} // namespace Engine
