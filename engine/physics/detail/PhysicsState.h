#pragma once
// The state of the 2D physics for the process: the layer matrix, the
// simulation mode and the worlds of the live runtime's scenes. Internal to
// engine/physics.

#include "engine/physics/Physics2D.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/rx/Disposable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Collider2D;
class Component;
} // namespace Engine

namespace Engine::Detail {

struct PhysicsState {
    PhysicsState();

    static PhysicsState& Get();
    // Adds an enabled collider to its scene's world, once.
    static void Register(Collider2D& collider);

    // Forgets the worlds of a runtime that has gone and hooks the fixed
    // steps of the live one.
    void Bind();
    // One step of every world, its reports delivered.
    void Step();
    void Deliver(const TriggerReport& report);

    std::uint32_t collides[32];
    SimulationMode2D mode = SimulationMode2D::FixedUpdate;
    std::vector<std::unique_ptr<PhysicsWorld>> worlds;
    // Held by the fixed-step hook, so it expires with the runtime that runs it.
    std::weak_ptr<const int> runtimeToken;
    Rx::Disposable hook;
    bool stepping = false;
    std::uint64_t movesCheckedAt = 0; // Detail::SceneMoves() at the last look for colliders moved to another scene
    std::vector<TriggerReport> reports;
    std::vector<Handle<Collider2D>> leavers;
    std::vector<FoundHandler> handlers; // of the object being told
};

} // namespace Engine::Detail
