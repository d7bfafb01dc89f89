#pragma once
// Skeleton texts shared by the skeletal tests, and a runtime on a manual clock.

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace SkeletalTest {

// A two-bone arm: "upper" at the root, "lower" 10 units along it. "Swing"
// turns the upper bone from 0 to 90 degrees and slides the lower one 10
// units out (linear), and turns the lower bone to 90 at 0.5 s (stepped).
// "Tip" is a follower at the lower bone's end. Skins "normal" and "reverse"
// give the slot "hand" other sprites; "default" holds the rest.
inline constexpr const char* kArm = R"({
  "format": "quarn-skeleton", "version": 1, "width": 60, "height": 40,
  "bones": [
    {"name": "root"},
    {"name": "upper", "parent": "root"},
    {"name": "lower", "parent": "upper", "x": 10},
    {"name": "Tip", "parent": "lower", "x": 10, "follower": true}
  ],
  "slots": [
    {"name": "forearm", "bone": "lower", "attachment": "forearm"},
    {"name": "hand", "bone": "Tip", "attachment": "hand"}
  ],
  "skins": {
    "default": {"forearm": {"forearm": {"sprite": "arm", "x": 5, "width": 10, "height": 2}},
                "hand": {"hand": {"sprite": "hand", "width": 4, "height": 4},
                         "fist": {"sprite": "fist", "width": 4, "height": 4}}},
    "normal": {"hand": {"hand": {"sprite": "hand_n", "width": 4, "height": 4}}},
    "reverse": {"hand": {"hand": {"sprite": "hand_r", "width": 4, "height": 4}}}
  },
  "animations": {
    "Swing": {"duration": 1, "bones": {
      "upper": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]},
      "lower": {"rotate": [{"time": 0, "value": 0, "curve": "stepped"}, {"time": 0.5, "value": 90}],
                "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 10, "y": 0}]}}},
    "Grab": {"duration": 0.5, "slots": {"hand": {"attachment": [{"time": 0.25, "name": "fist"}, {"time": 0.4, "name": null}]}}},
    "Attack": {"duration": 1}
  }
})";

class RuntimeFixture : public ::testing::Test {
protected:
    RuntimeFixture() : m_runtime(m_clock) { Frame(0.0); }

    void Frame(double seconds) {
        m_clock.Advance(seconds);
        m_runtime.Tick();
    }

    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
};

} // namespace SkeletalTest
