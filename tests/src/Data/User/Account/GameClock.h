#pragma once
// "Now" for the game clock, set by the test: the date-time provider reads the
// developer's fixed time, whose text the test supplies.

#include "src/App/Time/FakeTime.h"

#include "engine/base/DateTime.h"
#include "engine/base/TimeSpan.h"

#include <string>

namespace MasterTablesATests {

class GameClock {
public:
    explicit GameClock(Engine::DateTime now) : m_Now(now) {
        App::FakeTime::SetTextSource([this] { return m_Now.ToString("yyyy-MM-dd HH:mm:ss"); });
    }
    ~GameClock() { App::FakeTime::SetTextSource({}); }
    GameClock(const GameClock&) = delete;
    GameClock& operator=(const GameClock&) = delete;

    Engine::DateTime Now() const { return m_Now; }
    void Set(Engine::DateTime now) { m_Now = now; }
    void AdvanceSeconds(double seconds) { m_Now = m_Now.AddSeconds(seconds); }

private:
    Engine::DateTime m_Now;
};

} // namespace MasterTablesATests
