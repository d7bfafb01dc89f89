#pragma once
// The lane's physics on battle time. While it lives, the 2D physics runs in
// script mode and only the allies' layer (13) and the enemies' layer (14) meet,
// each other only; every 1/60 s of the battle-start updater's game time makes
// one physics step. It subscribes before any unit view, so a frame's steps come
// before the units move in that frame. Melee hits, one per step of contact,
// therefore come at the same rate per game second whatever the game speed, and
// stop whenever battle time stands still (pause, dialogs, tutorial steps, the
// end animation). Destroying it restores the physics settings it found.
// Main thread only.

#include "engine/physics/Physics2D.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"

#include <array>

namespace AppBattle::Units {

class LanePhysics {
public:
    static constexpr int AllyLayer = 13;
    static constexpr int EnemyLayer = 14;
    static constexpr float StepTime = 1.0f / 60.0f;

    explicit LanePhysics(const Rx::Observable<float>& gameTime);
    ~LanePhysics();
    LanePhysics(const LanePhysics&) = delete;
    LanePhysics& operator=(const LanePhysics&) = delete;

    // Steps run since it was built.
    long StepCount() const { return m_Steps; }

private:
    void Advance(float dt);

    Rx::Disposable m_Subscription;
    float m_Pending = 0.0f;
    long m_Steps = 0;
    Engine::SimulationMode2D m_PreviousMode;
    // The ignore flags of layers 13 and 14 against every layer, as found.
    std::array<std::array<bool, 32>, 2> m_PreviousIgnores{};
};

} // namespace AppBattle::Units
