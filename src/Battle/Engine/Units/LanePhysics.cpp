/*
 * Steps 2D physics by game time in fixed steps, with the ally and enemy layers colliding only with
 * each other. The global collision settings and simulation mode replaced on construction are put
 * back on destruction.
 */
#include "src/Battle/Engine/Units/LanePhysics.h"

namespace AppBattle::Units {

namespace {
constexpr int Layers = 32;
// A step's worth of time that float sums of frame times fall short by.
constexpr float Tolerance = 1e-6f;
} // namespace

LanePhysics::LanePhysics(const Rx::Observable<float>& gameTime) : m_PreviousMode(Engine::Physics2D::simulationMode()) {
    const int lane[2] = {AllyLayer, EnemyLayer};
    for (int side = 0; side < 2; ++side) {
        for (int layer = 0; layer < Layers; ++layer) {
            m_PreviousIgnores[side][layer] = Engine::Physics2D::GetIgnoreLayerCollision(lane[side], layer);
        }
    }
    // Waits until both rows are saved: the ally-enemy pair is in both, so an earlier write could
    // spoil a saved value.
    for (int side = 0; side < 2; ++side) {
        for (int layer = 0; layer < Layers; ++layer) {
            const int other = lane[1 - side];
            Engine::Physics2D::IgnoreLayerCollision(lane[side], layer, layer != other);
        }
    }
    Engine::Physics2D::SetSimulationMode(Engine::SimulationMode2D::Script);
    m_Subscription = gameTime.Subscribe([this](float dt) { Advance(dt); });
}

LanePhysics::~LanePhysics() {
    // Ended first, so that no step runs on half-restored settings.
    m_Subscription.Dispose();
    const int lane[2] = {AllyLayer, EnemyLayer};
    for (int side = 1; side >= 0; --side) {
        for (int layer = 0; layer < Layers; ++layer) {
            Engine::Physics2D::IgnoreLayerCollision(lane[side], layer, m_PreviousIgnores[side][layer]);
        }
    }
    Engine::Physics2D::SetSimulationMode(m_PreviousMode);
}

void LanePhysics::Advance(float dt) {
    if (dt <= 0.0f) return;
    m_Pending += dt;
    // Time worth 2.5 steps runs two and leaves half a step pending.
    while (m_Pending + Tolerance >= StepTime) {
        m_Pending -= StepTime;
        if (Engine::Physics2D::Simulate(StepTime)) ++m_Steps;
    }
    // A step begun within the tolerance leaves a tiny negative remainder, dropped here.
    if (m_Pending < 0.0f) m_Pending = 0.0f;
}

} // namespace AppBattle::Units
