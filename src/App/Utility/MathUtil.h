#pragma once
// Small numeric helpers: Bezier points, angle and direction conversions, and the two
// ways the game multiplies an integer by a fractional factor.
//
// Everything is single precision where the game computes in single precision; the
// results (rounding included) are part of the game's rules, since unit costs,
// sortie-point charge and limits and training effects go through Multiply.
// Main thread only for the routines; the rest are pure functions.

#include "engine/core/Handle.h"
#include "engine/core/Vector.h"

#include <cstdint>

namespace Engine {
class Routine;
class Transform;
class RectTransform;
} // namespace Engine

class MathUtil {
public:
    MathUtil() = delete;

    // Quadratic Bezier point (1−t)²·P1 + 2(1−t)t·P2 + t²·P3, per component in single
    // precision. Rates outside 0..1 extrapolate.
    static Engine::Vector2 Bezier2D(Engine::Vector2 iPoint1, Engine::Vector2 iPoint2, Engine::Vector2 iPoint3,
                                    float iRate);
    static Engine::Vector3 Bezier3D(Engine::Vector3 iPoint1, Engine::Vector3 iPoint2, Engine::Vector3 iPoint3,
                                    float iRate);
    // Cubic Bezier point (1−t)³·P1 + 3(1−t)²t·P2 + 3(1−t)t²·P3 + t³·P4.
    static Engine::Vector2 Bezier2D(Engine::Vector2 iPoint1, Engine::Vector2 iPoint2, Engine::Vector2 iPoint3,
                                    Engine::Vector2 iPoint4, float iRate);
    static Engine::Vector3 Bezier3D(Engine::Vector3 iPoint1, Engine::Vector3 iPoint2, Engine::Vector3 iPoint3,
                                    Engine::Vector3 iPoint4, float iRate);

    // Routines that move a UI rectangle's anchored position (2-D) or a scene
    // object's world position (3-D) along a curve from start to end over
    // iMoveSecond seconds of frame time: each step adds the frame time,
    // writes the point at min(elapsed / duration, 1) and waits a frame, so the last
    // point written is exactly the end. The control points are relative: quadratic
    // P2 = start + iPoint2AddPosition; cubic P2 = start + iPoint2AddPosition and
    // P3 = end + iPoint3AddPosition. A duration of 0 or less ends at once without
    // writing. The target's own position is never read: something else moving it
    // in between is overwritten on the next frame.
    static Engine::Routine RoutineBezier2D(Engine::Handle<Engine::RectTransform> iMoveTransform,
                                           Engine::Vector2 iStartPosition, Engine::Vector2 iEndPosition,
                                           Engine::Vector2 iPoint2AddPosition, float iMoveSecond);
    static Engine::Routine RoutineBezier2D(Engine::Handle<Engine::RectTransform> iMoveTransform,
                                           Engine::Vector2 iStartPosition, Engine::Vector2 iEndPosition,
                                           Engine::Vector2 iPoint2AddPosition, Engine::Vector2 iPoint3AddPosition,
                                           float iMoveSecond);
    static Engine::Routine RoutineBezier3D(Engine::Handle<Engine::Transform> iMoveTransform,
                                           Engine::Vector3 iStartPosition, Engine::Vector3 iEndPosition,
                                           Engine::Vector3 iPoint2AddPosition, float iMoveSecond);
    static Engine::Routine RoutineBezier3D(Engine::Handle<Engine::Transform> iMoveTransform,
                                           Engine::Vector3 iStartPosition, Engine::Vector3 iEndPosition,
                                           Engine::Vector3 iPoint2AddPosition, Engine::Vector3 iPoint3AddPosition,
                                           float iMoveSecond);

    // The unit direction (cos a, sin a) of an angle in degrees, a = degrees × 0.017453292.
    static Engine::Vector2 GetNormalizedVectorToDegree(float iDegree);
    // The counter-clockwise angle in degrees from the base vector to the move vector,
    // in [0, 360). A zero-length vector gives NaN (the cosine is not clamped either).
    static float GetDegreeToVector(Engine::Vector2 iBaseVector, Engine::Vector2 iMoveVector);

    // self × factor in single precision, rounded to the nearest integer, halves to
    // even. The integer passes through single precision first, so values beyond 2^24
    // in magnitude lose their lowest bits. A product outside the 32-bit range gives
    // the nearest 32-bit value; NaN gives 0.
    static std::int32_t Multiply(std::int32_t self, float floatValue);

    // self × factor computed exactly on the factor's decimal text, truncated toward
    // zero. Factors it cannot take (negative, exponent texts with a negative exponent,
    // too many digits together with self) log an error and give 0; it never throws.
    static std::int32_t MultiplySlow(std::int32_t self, float floatValue);
};
