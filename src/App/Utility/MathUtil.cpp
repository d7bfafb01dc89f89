/*
 * Evaluates Bezier curves, moves objects along them over frame time, converts between angles and
 * directions, and multiplies integers by fractional factors. The routine methods turn relative
 * offsets into absolute control points, then hand a callback to one shared coroutine, which
 * supplies the rate while the callback evaluates the curve and writes the position. The two
 * multiplications are not interchangeable, since one rounds a single-precision product and the
 * other truncates an integer quotient: 5 × 1.5 is 8 by Multiply and 7 by MultiplySlow.
 */
#include "src/App/Utility/MathUtil.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "src/App/Utility/NumericCast.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// π/180 and 180/π as the game writes them, in single precision.
constexpr float DegreeToRadian = 0.017453292f;
constexpr float RadianToDegree = 57.29578f;

// Vectors of length 1e-5 or less become zero, which avoids dividing by a vanishing magnitude.
Engine::Vector2 Normalized(Engine::Vector2 v) {
    const float magnitude = v.Magnitude();
    if (magnitude > 1e-5f) return v / magnitude;
    return Engine::Vector2::Zero();
}

// Half to even on the product widened to double, spelled out because the halves are
// decided on the exact fraction, not by the current rounding mode.
double RoundHalfToEven(double x) {
    const double integral = std::trunc(x);
    const double fraction = x - integral;
    const bool even = std::fmod(integral, 2.0) == 0.0;
    // An exact half goes to whichever neighbour is even: 2.5 has the even integral 2 and stays
    // there, while 3.5 moves on to 4. The negative case mirrors this, so -2.5 gives -2 and -3.5
    // gives -4.
    if (fraction == 0.5) return even ? integral : integral + 1.0;
    if (fraction == -0.5) return even ? integral : integral - 1.0;
    // Other fractions round to the nearest integer. NaN and infinities also fall through to here
    // and pass on unchanged, leaving the later integer conversion to deal with them.
    return x >= 0.0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
}

// A 32-bit decimal integer: optional sign and digits, nothing else.
bool ParseInt32(std::string_view text, std::int32_t& value) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars accepts a minus sign but not a plus, so a leading plus is stepped over
    // first.
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    // Requiring the parse to end at the last character rejects partly numeric text such as
    // "15E+10"; a value outside 32 bits fails through the error code.
    return error == std::errc() && end == last && first != last;
}

} // namespace

// The three weights add up to 1; at rate 0.5 they are 0.25, 0.5 and 0.25. At rate 1 the first two
// are exactly 0, which is what lets the routines finish precisely on the end point.
Engine::Vector2 MathUtil::Bezier2D(Engine::Vector2 iPoint1, Engine::Vector2 iPoint2, Engine::Vector2 iPoint3,
                                   float iRate) {
    const float u = 1.0f - iRate;
    const float a = u * u;
    const float b = 2.0f * u * iRate;
    const float c = iRate * iRate;
    return {a * iPoint1.x + b * iPoint2.x + c * iPoint3.x, a * iPoint1.y + b * iPoint2.y + c * iPoint3.y};
}

Engine::Vector3 MathUtil::Bezier3D(Engine::Vector3 iPoint1, Engine::Vector3 iPoint2, Engine::Vector3 iPoint3,
                                   float iRate) {
    const float u = 1.0f - iRate;
    const float a = u * u;
    const float b = 2.0f * u * iRate;
    const float c = iRate * iRate;
    return {a * iPoint1.x + b * iPoint2.x + c * iPoint3.x, a * iPoint1.y + b * iPoint2.y + c * iPoint3.y,
            a * iPoint1.z + b * iPoint2.z + c * iPoint3.z};
}

// Same scheme with a second control point: at rate 0.5 the weights are 0.125, 0.375, 0.375 and
// 0.125.
Engine::Vector2 MathUtil::Bezier2D(Engine::Vector2 iPoint1, Engine::Vector2 iPoint2, Engine::Vector2 iPoint3,
                                   Engine::Vector2 iPoint4, float iRate) {
    const float u = 1.0f - iRate;
    const float a = u * u * u;
    const float b = 3.0f * u * u * iRate;
    const float c = 3.0f * u * iRate * iRate;
    const float d = iRate * iRate * iRate;
    return {a * iPoint1.x + b * iPoint2.x + c * iPoint3.x + d * iPoint4.x,
            a * iPoint1.y + b * iPoint2.y + c * iPoint3.y + d * iPoint4.y};
}

Engine::Vector3 MathUtil::Bezier3D(Engine::Vector3 iPoint1, Engine::Vector3 iPoint2, Engine::Vector3 iPoint3,
                                   Engine::Vector3 iPoint4, float iRate) {
    const float u = 1.0f - iRate;
    const float a = u * u * u;
    const float b = 3.0f * u * u * iRate;
    const float c = 3.0f * u * iRate * iRate;
    const float d = iRate * iRate * iRate;
    return {a * iPoint1.x + b * iPoint2.x + c * iPoint3.x + d * iPoint4.x,
            a * iPoint1.y + b * iPoint2.y + c * iPoint3.y + d * iPoint4.y,
            a * iPoint1.z + b * iPoint2.z + c * iPoint3.z + d * iPoint4.z};
}

namespace {

// Steps `place` once a frame with the rate along the curve, elapsed time over
// `moveSecond` capped at 1, until the time has run out; the last step is at 1.
template <class Place>
Engine::Routine MoveAlongCurve(float moveSecond, Place place) {
    float elapsed = 0.0f;
    // Elapsed time is added before the write, so the start point itself is not written unless the
    // frame time is 0. With a duration of 0.5 and frames of 0.2 the rates are 0.4, 0.8 and 1, the
    // last capped from 1.2. A NaN duration fails the comparison and ends at once.
    while (elapsed < moveSecond) {
        elapsed += Engine::Time::DeltaTime();
        place(std::min(elapsed / moveSecond, 1.0f));
        // The wait follows the final write too, so the routine completes one frame after the
        // target reaches the end.
        co_await Engine::NextFrame{};
    }
}

} // namespace

Engine::Routine MathUtil::RoutineBezier2D(Engine::Handle<Engine::RectTransform> iMoveTransform,
                                          Engine::Vector2 iStartPosition, Engine::Vector2 iEndPosition,
                                          Engine::Vector2 iPoint2AddPosition, float iMoveSecond) {
    const Engine::Vector2 point2 = iStartPosition + iPoint2AddPosition;
    // The callback outlives this call inside the coroutine, so it must capture by value;
    // references to these parameters would dangle after the return.
    return MoveAlongCurve(iMoveSecond, [=](float rate) {
        iMoveTransform->SetAnchoredPosition(Bezier2D(iStartPosition, point2, iEndPosition, rate));
    });
}

Engine::Routine MathUtil::RoutineBezier2D(Engine::Handle<Engine::RectTransform> iMoveTransform,
                                          Engine::Vector2 iStartPosition, Engine::Vector2 iEndPosition,
                                          Engine::Vector2 iPoint2AddPosition, Engine::Vector2 iPoint3AddPosition,
                                          float iMoveSecond) {
    const Engine::Vector2 point2 = iStartPosition + iPoint2AddPosition;
    // The second control point is offset from the end, not the start, so a zero offset makes the
    // curve ease into the end point.
    const Engine::Vector2 point3 = iEndPosition + iPoint3AddPosition;
    return MoveAlongCurve(iMoveSecond, [=](float rate) {
        iMoveTransform->SetAnchoredPosition(Bezier2D(iStartPosition, point2, point3, iEndPosition, rate));
    });
}

Engine::Routine MathUtil::RoutineBezier3D(Engine::Handle<Engine::Transform> iMoveTransform,
                                          Engine::Vector3 iStartPosition, Engine::Vector3 iEndPosition,
                                          Engine::Vector3 iPoint2AddPosition, float iMoveSecond) {
    const Engine::Vector3 point2 = iStartPosition + iPoint2AddPosition;
    // The handle is dereferenced at each step, so a target destroyed midway makes the next write
    // throw.
    return MoveAlongCurve(iMoveSecond, [=](float rate) {
        iMoveTransform->SetPosition(Bezier3D(iStartPosition, point2, iEndPosition, rate));
    });
}

Engine::Routine MathUtil::RoutineBezier3D(Engine::Handle<Engine::Transform> iMoveTransform,
                                          Engine::Vector3 iStartPosition, Engine::Vector3 iEndPosition,
                                          Engine::Vector3 iPoint2AddPosition, Engine::Vector3 iPoint3AddPosition,
                                          float iMoveSecond) {
    const Engine::Vector3 point2 = iStartPosition + iPoint2AddPosition;
    const Engine::Vector3 point3 = iEndPosition + iPoint3AddPosition;
    return MoveAlongCurve(iMoveSecond, [=](float rate) {
        iMoveTransform->SetPosition(Bezier3D(iStartPosition, point2, point3, iEndPosition, rate));
    });
}

// Angle 0 points along +x and 90 along +y. Normalizing only removes the small length error left by
// the sine and cosine.
Engine::Vector2 MathUtil::GetNormalizedVectorToDegree(float iDegree) {
    const float radian = iDegree * DegreeToRadian;
    return Normalized({std::cos(radian), std::sin(radian)});
}

float MathUtil::GetDegreeToVector(Engine::Vector2 iBaseVector, Engine::Vector2 iMoveVector) {
    const float dot = iBaseVector.x * iMoveVector.x + iBaseVector.y * iMoveVector.y;
    const float cosine = dot / (iBaseVector.Magnitude() * iMoveVector.Magnitude());
    const float angle = std::acos(cosine) * RadianToDegree;
    // The arccosine gives only 0 to 180, so the sign of the cross product tells the side. From (1,
    // 0) to (0, -1) the angle is 90 and the cross product -1, giving 270. Opposite vectors have a
    // cross product of 0 and stay at 180.
    const float cross = iBaseVector.x * iMoveVector.y - iBaseVector.y * iMoveVector.x;
    return cross < 0.0f ? 360.0f - angle : angle;
}

std::int32_t MathUtil::Multiply(std::int32_t self, float floatValue) {
    // The product must stay a float: computing it in double would change which results land
    // exactly on a half, and so the rounding.
    const float product = static_cast<float>(self) * floatValue;
    return App::Numeric::TruncateToInt32(RoundHalfToEven(static_cast<double>(product)));
}

std::int32_t MathUtil::MultiplySlow(std::int32_t self, float floatValue) {
    // The factor's default text: at most 7 significant digits, exponent form for very
    // large or very small values.
    const std::string text = Engine::Format("{0}", floatValue);
    std::string digits;
    digits.reserve(text.size());
    for (char c : text) {
        if (c != '.') digits.push_back(c);
    }

    // A minus anywhere rejects both negative factors and tiny ones whose text has a negative
    // exponent, such as 1E-05.
    if (text.find('-') != std::string::npos) {
        Engine::Log::Error("int multiply では計算出来ない値です");
        return 0;
    }
    // Keeps the product below within 32 bits.
    if (std::to_string(self).size() + digits.size() >= 10) {
        // Example: 123456 with 1.234 has six plus four digits and is refused. A minus sign in self
        // and a leading zero in the factor count too.
        Engine::Log::Error("int multiply では計算出来ない桁数です");
        return 0;
    }

    const std::size_t point = text.find('.');
    if (point == std::string::npos) {
        // A whole factor: a 32-bit product (wrapping like one, should an exponent text
        // such as 1E+09 make it leave the range).
        const std::int64_t factor = App::Numeric::TruncateToInt32(static_cast<double>(floatValue));
        const auto product = static_cast<std::uint32_t>(static_cast<std::int64_t>(self) * factor);
        return static_cast<std::int32_t>(product);
    }

    // Dropping the point turns the factor into an integer scaled by a power of ten: "0.25" becomes
    // "025", read as 25.
    std::int32_t scaled = 0;
    if (!ParseInt32(digits, scaled)) {
        Engine::Log::Error("Input string was not in a correct format.");
        Engine::Log::Error("int multiply では計算出来ません");
        return 0;
    }
    std::int64_t divisor = 1;
    // One factor of ten for each decimal place undoes that scaling: 10 × 0.25 becomes 250 / 100,
    // truncated to 2.
    for (std::size_t i = point + 1; i < text.size(); ++i) divisor *= 10;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(scaled) * self / divisor);
}
