#pragma once

#include "engine/base/DateTime.h"

namespace App {

// A clock of the game: what "now" is for every time-dependent rule. Obtained from
// DateTimeProvider at the moment it is needed.
class IDateTime {
public:
    virtual ~IDateTime() = default;
    virtual Engine::DateTime Now() const = 0;
};

} // namespace App
