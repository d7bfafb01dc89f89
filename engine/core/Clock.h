#pragma once
// The clock the runtime reads once per frame. Nothing else in the engine reads
// the system clock, so tests drive time by hand with a ManualClock.

namespace Engine {

class IClock {
public:
    virtual ~IClock() = default;
    // Seconds since an arbitrary origin; never decreases.
    virtual double Now() = 0;
};

// std::chrono::steady_clock, for the executable.
class RealClock final : public IClock {
public:
    double Now() override;
};

// A clock that moves only when told; for tests.
class ManualClock final : public IClock {
public:
    explicit ManualClock(double start = 0.0) : m_now(start) {}
    double Now() override { return m_now; }
    // Moves forward; a negative step is ignored, the clock never goes back.
    void Advance(double seconds) {
        if (seconds > 0.0) {
            m_now += seconds;
        }
    }
    // Sets the reading; a value below the current one is ignored.
    void Set(double seconds) {
        if (seconds > m_now) {
            m_now = seconds;
        }
    }

private:
    double m_now;
};

} // namespace Engine
