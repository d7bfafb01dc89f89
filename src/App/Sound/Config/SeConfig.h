#pragma once
// The effect player's setting, set where the sound manager is placed (its object
// template) and never changed by the code.

namespace Sound::Config {

struct SeConfig {
    // The most effect sources.
    int maxPoolCount = 0;
};

} // namespace Sound::Config
