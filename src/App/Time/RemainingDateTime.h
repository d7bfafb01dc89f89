#pragma once
// The time left until an end date-time on a game clock, as events, campaigns and
// store items show it.

#include "engine/base/DateTime.h"
#include "src/App/Text/GameStrings.h"

#include <memory>
#include <string>

namespace App {
class IDateTime;
} // namespace App

class RemainingDateTime {
public:
    RemainingDateTime(Engine::DateTime endDateTime, std::shared_ptr<const App::IDateTime> appDateTime);

    // True while the clock's now is not later than the end.
    bool IsValid() const;
    // The days left, a started day counting whole (0 or negative once the end has
    // passed).
    int GetRemainingDay() const;
    // The key's text formatted with a count and a unit label: whole days, rounded up,
    // when at least 2; else whole hours, rounded up, when at least 2; else whole
    // minutes, rounded up (0 or negative once the end has passed).
    std::string GetRemainingText(GameStrings::Key key) const;

    Engine::DateTime EndDateTime;
    std::shared_ptr<const App::IDateTime> AppDateTime;
};
