#pragma once
// A unit model for battles run without assets: 60 × 120 with a fire point
// ("ArrowExit"), the default and both facing skins, and the motions the unit
// views play. Registered under each unit's template path by the lanes of the
// tests and the battle benchmark.

namespace TestSupport {

inline constexpr const char* kBattleUnitModel = R"({
  "format": "quarn-skeleton", "version": 1, "width": 60, "height": 120,
  "bones": [{"name": "root"}, {"name": "ArrowExit", "parent": "root", "x": 30, "y": 60, "follower": true}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
  "skins": {
    "default": {"body": {"body": {"sprite": "body", "width": 60, "height": 120}}},
    "normal": {"body": {"body": {"sprite": "body_n", "width": 60, "height": 120}}},
    "reverse": {"body": {"body": {"sprite": "body_r", "width": 60, "height": 120}}}
  },
  "animations": {"Wait": {"duration": 1}, "Run": {"duration": 1}, "Revive": {"duration": 1},
                 "Damage": {"duration": 1}, "Charge": {"duration": 1}, "Attack": {"duration": 0.5}}
})";

} // namespace TestSupport
