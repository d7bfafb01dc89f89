#pragma once
// A game clock that reads whatever the test sets.

#include "src/App/Time/IDateTime.h"

namespace AppTest {

class FixedClock final : public App::IDateTime {
public:
    explicit FixedClock(Engine::DateTime now) : now(now) {}
    Engine::DateTime Now() const override { return now; }
    Engine::DateTime now;
};

} // namespace AppTest
