#pragma once
// The process-wide battle hand-off: what a battle needs across the scene change into
// the battle scene. It also carries the speed at which battle time runs, which every
// game-time consumer reads each frame, so it is the single source of that speed.
//
// Only the game speed lives here so far; the stage, team and cost fields join it
// with the battle itself. Created on first use and kept for the whole process.
// Main thread only.

class BattleDataController {
public:
    // The game speed while a slow motion plays.
    static constexpr float SLOW_GAME_SPEED = 0.1f;

    // The single instance, created on first use with game speed 1.
    static BattleDataController& Instance();

    // SLOW_GAME_SPEED while slowMode is on, otherwise the chosen speed (1 normally,
    // 2 in fast mode). Battle time of a frame = real frame time × this.
    float GameSpeed() const { return slowMode ? SLOW_GAME_SPEED : gameSpeed; }

    // Stores the chosen speed: 2 when fast mode is on, 1 otherwise.
    void SetGameSpeed(float iGameSpeed) { gameSpeed = iGameSpeed; }

    // Set and cleared by the battle's slow motion only; kept after a battle ends.
    bool slowMode = false;

private:
    BattleDataController() = default;

    float gameSpeed = 1.0f;
};
