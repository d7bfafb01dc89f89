#pragma once
// What the listener hears of the whole mix: a master volume and a pause.
//
// The master volume (0 to 1, 1 at first) multiplies every source's. While
// paused, the mixer writes silence and every sound stands still where it is,
// delays included; playing sources stay playing and go on from the same
// sample when the pause ends. Process-wide, like the one pair of ears the
// game has; main thread only.

namespace Engine {

class AudioListener {
public:
    static float volume();
    // Clamped to 0 to 1; a value that is not a number counts as 0.
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool paused);
};

} // namespace Engine
