/*
 * Fills both fields from one value, each computed from the unrounded input.
 */
#include "src/App/Time/TimeUnit.h"

#include "src/App/Utility/NumericCast.h"

TimeUnit::TimeUnit(Unit unit, float value) {
    switch (unit) {
    case Unit::Seconds:
        Seconds = value;
        Milliseconds = App::Numeric::RoundHalfEvenToInt32(static_cast<double>(value * 1000.0f));
        break;
    case Unit::Milliseconds:
        // 2.5 milliseconds gives Milliseconds 2, while Seconds becomes 0.0025.
        Milliseconds = App::Numeric::RoundHalfEvenToInt32(static_cast<double>(value));
        Seconds = value / 1000.0f;
        break;
    }
}
