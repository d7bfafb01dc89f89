#pragma once
// The range of x a unit may stand in on the lane: Max is tested before Min, so
// an inverted range holds the unit at Max.

namespace Quarn::Domain::Usecase {

class LimitDistance {
public:
    LimitDistance(float max, float min) : m_Max(max), m_Min(min) {}

    float Max() const { return m_Max; }
    float Min() const { return m_Min; }

private:
    float m_Max;
    float m_Min;
};

} // namespace Quarn::Domain::Usecase
