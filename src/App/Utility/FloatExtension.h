#pragma once

#include <cmath>

namespace ZR {

class FloatExtension {
public:
    FloatExtension() = delete;

    // Neither infinite nor NaN.
    static bool IsFinite(float self) { return std::isfinite(self); }
};

} // namespace ZR
