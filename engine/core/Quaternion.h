#pragma once
// A rotation as a quaternion (x, y, z, w), kept as four plain floats; nothing
// here normalises it.

namespace Engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    friend constexpr bool operator==(Quaternion, Quaternion) = default;

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
};

} // namespace Engine
