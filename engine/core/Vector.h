/*
 * Does component-by-component float arithmetic for values such as Transform's position, Euler
 * angles and scale; a Vector2 becomes a Vector3 implicitly, while going back takes an explicit
 * xy().
 */
#pragma once
// Small value types for placing objects: two- and three-component vectors.
// Plain aggregates in single precision, compared exactly.

#include <cmath>

namespace Engine {

struct Vector2 {
    // Transform::StoreXY copies x and y as one 8-byte block, so they must stay first, adjacent and
    // in this order here and in Vector3.
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    // The operand is a copy, so v += v doubles both components.
    constexpr Vector2& operator+=(Vector2 b) {
        x += b.x;
        y += b.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 b) {
        x -= b.x;
        y -= b.y;
        return *this;
    }
    friend constexpr bool operator==(Vector2, Vector2) = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Lets the two types mix: Vector3{5, 6, 7} + Vector2{1, 2} gives {6, 8, 7}, z untouched.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {} // NOLINT: implicit like a widening

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    // Division by zero is not checked and yields infinities or NaN.
    friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    constexpr Vector3& operator+=(Vector3 b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    // Unlike the bitwise test in Transform::Store, this takes 0.0 and -0.0 as equal and NaN as
    // unequal to itself.
    friend constexpr bool operator==(Vector3, Vector3) = default;

    constexpr Vector2 xy() const { return {x, y}; }
    // The squares can overflow to infinity once a component passes about 1.8e19, though the length
    // itself would fit.
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }

    // Component-wise product, as scales combine.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    // The neutral scale; a default Vector3 is zero, so Transform starts m_localScale from this.
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
};

} // namespace Engine
