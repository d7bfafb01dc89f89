#pragma once
// Chooses the clock for a caller: the fake developer clock while the account's
// fake-time text parses as a date-time, else the server-synchronised clock. The
// choice is made anew at each Get(), so callers ask at the moment they need a clock.

#include <memory>

namespace App {

class IDateTime;

class DateTimeProvider {
public:
    std::unique_ptr<IDateTime> Get() const;
};

} // namespace App
