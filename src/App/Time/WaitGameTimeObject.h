#pragma once
// A wait timer of battle time: each question advances it by the frame time times the
// battle's current game speed (1, 2 in fast mode, 0.1 in slow motion), so it moves
// only in frames in which it is asked, by one frame per question. Ask checkWaitTime
// or progress once a frame.

class WaitGameTimeObject {
public:
    // Restarts: elapsed 0, waiting for `iWaitingTime` seconds of battle time.
    void startTime(float iWaitingTime);
    // Advances, then answers elapsed > waiting (strictly).
    bool checkWaitTime();
    // Advances, then answers elapsed / waiting.
    float progress();
    // Waiting − elapsed, without advancing.
    float getWaitTime() const { return waitingTime - timer; }
    // Elapsed 0.
    void reset() { timer = 0.0f; }
    // Elapsed = waiting: the next question with a positive frame time answers true.
    void endImmediately() { timer = waitingTime; }

private:
    void Advance();

    float timer = 0.0f;       // elapsed battle seconds
    float waitingTime = 0.0f; // battle seconds to wait
};
