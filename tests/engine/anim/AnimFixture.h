#pragma once
// A runtime on a manual clock that steps frames of 1/16 s (exact in binary,
// so times add up without rounding).

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace AnimTest {

inline constexpr float kFrame = 1.0f / 16.0f;

class AnimFixture : public ::testing::Test {
protected:
    AnimFixture() : m_runtime(m_clock) { Frame(); }

    void Frame(double seconds = kFrame) {
        m_clock.Advance(seconds);
        m_runtime.Tick();
    }
    void Frames(int count, double seconds = kFrame) {
        for (int i = 0; i < count; ++i) {
            Frame(seconds);
        }
    }

    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
};

} // namespace AnimTest
