#pragma once
// The music player's settings, set where the sound manager is placed (its object
// template) and never changed by the code.

namespace Sound::Config {

struct BgmConfig {
    // The most music sources; two lets one piece fade out while the next starts.
    int maxPoolCount = 0;
    // Seconds a fade-out lasts.
    float fadeOudDuration = 0.0f;
    // Seconds between two volume steps of a fade-out.
    float fadeOutTimeSpan = 0.0f;
};

} // namespace Sound::Config
