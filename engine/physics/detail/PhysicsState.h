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
    void Bind() {
        if (runtimeToken.expired()) {
            BindAgain();
        }
    }
    void BindAgain();
    // One step of every world, its reports delivered.
    void Step();
    void Deliver(const TriggerReport& report);

    // How many colliders have been switched off, marked as being destroyed or
    // deleted (the last by the hierarchy generation): while the counts stand,
    // every collider that a report found taking part still does.
    struct Leavings {
        std::uint64_t disables = 0;
        std::uint64_t destroyMarks = 0;
        std::uint64_t generation = 0;
        bool operator==(const Leavings&) const = default;
    };
    static Leavings LeavingsNow() noexcept;

    std::uint32_t collides[32];
    std::uint64_t collidesChanges = 0; // counts the changes of `collides`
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
    Leavings reportedAt;                // when the step computed its reports
};

} // namespace Engine::Detail
