#pragma once
// A play-once animation as the battle start and result sequences see it.

namespace App {

class IAnimation {
public:
    virtual ~IAnimation() = default;

    // First-frame pose, hidden, not ended.
    virtual void Initialize() = 0;
    // Shown and played once from the start.
    virtual void Play() = 0;
    // Finished (or forced to finish) since the last Initialize.
    virtual bool IsEnded() = 0;
    // How long it runs, in seconds.
    virtual float EndTime() = 0;
};

} // namespace App
