#include "engine/physics/Physics2D.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/detail/ChangeCounts.h"
#include "engine/core/detail/HierarchyGeneration.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/TriggerHandler2D.h"
#include "engine/physics/detail/PhysicsState.h"

#include <algorithm>
#include <exception>
#include <span>
#include <string>
#include <tuple>

namespace Engine {

namespace Detail {

namespace {

ProcessGlobal<PhysicsState> s_physics{"Engine::Physics2D"};

void CheckLayer(int layer, const char* name) {
    if (layer < 0 || layer >= GameObject::kLayerCount) {
        throw ArgumentOutOfRangeException(std::string(name) + " is " + std::to_string(layer) +
                                          ": a layer is a number from 0 to 31.");
    }
}

// Tells the live trigger handlers of `self` about `other`: those on the
// object when the report comes, in component order, each while it is still
// there and live. `entry` is the world's entry of the collider on `self`
// (kNoEntry for none), whose list of them is kept while the scene trees keep
// their shape; without it they are found into `scratch`.
void Tell(TriggerReport::Kind kind, const Handle<GameObject>& self, PhysicsWorld& world, std::uint32_t entry,
          const Handle<Collider2D>& other, std::vector<FoundHandler>& scratch) {
    GameObject* object = self.Get();
    if (object == nullptr) {
        return;
    }
    std::span<const FoundHandler> handlers;
    if (entry != TriggerReport::kNoEntry) {
        handlers = world.Handlers(entry, *object);
    } else {
        scratch.clear();
        FindTriggerHandlers(*object, scratch);
        handlers = scratch;
    }
    for (const FoundHandler& found : handlers) {
        const Component* component = found.component.Get();
        if (component == nullptr || !component->isActiveAndEnabled() || component->IsDestroying()) {
            continue;
        }
        TriggerHandler2D* handler = found.handler;
        Collider2D* otherCollider = other.Get();
        if (otherCollider == nullptr && kind != TriggerReport::Kind::Exit) {
            return; // deleted at once by an earlier handler
        }
        try {
            switch (kind) {
            case TriggerReport::Kind::Enter:
                handler->OnTriggerEnter2D(*otherCollider);
                break;
            case TriggerReport::Kind::Stay:
                handler->OnTriggerStay2D(*otherCollider);
                break;
            case TriggerReport::Kind::Exit:
                handler->OnTriggerExit2D(otherCollider);
                break;
            }
        } catch (const std::exception& error) {
            Log::Exception(error);
        } catch (...) {
            Log::Error("A trigger callback threw something other than an exception.");
        }
    }
}

} // namespace

PhysicsState::PhysicsState() { std::fill(std::begin(collides), std::end(collides), 0xffffffffu); }

PhysicsState& PhysicsState::Get() { return s_physics.Get(); }

void PhysicsState::Register(Collider2D& collider) {
    PhysicsState& state = Get();
    state.Bind();
    if (collider.m_registered) {
        return;
    }
    const int scene = collider.gameObject()->scene().handle();
    auto world = std::find_if(state.worlds.begin(), state.worlds.end(),
                              [scene](const std::unique_ptr<PhysicsWorld>& w) { return w->scene() == scene; });
    if (world == state.worlds.end()) {
        state.worlds.push_back(std::make_unique<PhysicsWorld>(scene));
        world = state.worlds.end() - 1;
    }
    (*world)->Add(collider);
    collider.m_registered = true;
}

void PhysicsState::BindAgain() {
    // The runtime that the worlds belonged to is gone, and its objects with it.
    worlds.clear();
    hook.Dispose();
    if (Runtime::TryCurrent() == nullptr) {
        return;
    }
    auto token = std::make_shared<const int>(0);
    runtimeToken = token;
    hook = Runtime::AddFixedStepHook([token] {
        static_cast<void>(token); // held, not read
        PhysicsState* state = s_physics.TryGet();
        if (state != nullptr && state->mode == SimulationMode2D::FixedUpdate) {
            state->Step();
        }
    });
}

void PhysicsState::Step() {
    Bind();
    struct SteppingScope {
        explicit SteppingScope(bool& flag) : stepping(flag) { stepping = true; }
        ~SteppingScope() { stepping = false; }
        bool& stepping;
    } scope(stepping);

    reports.clear();
    leavers.clear();
    // Objects moved to another scene are counted: while the count stands, no
    // collider has moved to another world.
    if (SceneMoves() != movesCheckedAt) {
        for (const auto& world : worlds) {
            world->TakeMoved(leavers);
        }
        movesCheckedAt = SceneMoves();
    }
    for (const Handle<Collider2D>& leaver : leavers) {
        Register(*leaver);
    }
    for (const auto& world : worlds) {
        world->Collect(collides, collidesChanges, reports);
    }
    Collider2D::s_switchedOffCount = 0; // every world has seen them
    reportedAt = LeavingsNow();
    if (worlds.size() > 1) {
        // Each world's reports come in order already.
        std::sort(reports.begin(), reports.end(), [](const TriggerReport& a, const TriggerReport& b) {
            return std::tie(a.lowId, a.highId, a.kind) < std::tie(b.lowId, b.highId, b.kind);
        });
    }
    // Delivery may enable colliders (new entries, new worlds) but runs no
    // step, so the reports and the worlds they name stay put.
    for (const TriggerReport& report : reports) {
        Deliver(report);
    }
    std::erase_if(worlds, [](const std::unique_ptr<PhysicsWorld>& world) { return world->Empty(); });
}

PhysicsState::Leavings PhysicsState::LeavingsNow() noexcept {
    return {Collider2D::s_disables, DestroyMarks(), HierarchyGeneration()};
}

void PhysicsState::Deliver(const TriggerReport& report) {
    // A report whose collider an earlier callback took out of the step is not
    // delivered; until a callback takes any out, none is asked.
    if (LeavingsNow() != reportedAt) {
        const Collider2D* low = report.low.Get();
        const Collider2D* high = report.high.Get();
        const bool lowLive = low != nullptr && Simulated(*low);
        const bool highLive = high != nullptr && Simulated(*high);
        if ((report.lowLive && !lowLive) || (report.highLive && !highLive)) {
            report.world->Undo(report);
            return;
        }
    }
    Tell(report.kind, report.lowObject, *report.world, report.lowEntry, report.high, handlers);
    Tell(report.kind, report.highObject, *report.world, report.highEntry, report.low, handlers);
}

} // namespace Detail

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    Detail::CheckLayer(layer1, "layer1");
    Detail::CheckLayer(layer2, "layer2");
    Detail::PhysicsState& state = Detail::PhysicsState::Get();
    std::uint32_t* collides = state.collides;
    const std::uint32_t bit1 = 1u << layer1;
    const std::uint32_t bit2 = 1u << layer2;
    const std::uint32_t before = collides[layer1];
    if (ignore) {
        collides[layer1] &= ~bit2;
        collides[layer2] &= ~bit1;
    } else {
        collides[layer1] |= bit2;
        collides[layer2] |= bit1;
    }
    // The matrix is symmetric, so one row tells whether it changed.
    if (collides[layer1] != before) {
        ++state.collidesChanges;
    }
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    Detail::CheckLayer(layer1, "layer1");
    Detail::CheckLayer(layer2, "layer2");
    return ((Detail::PhysicsState::Get().collides[layer1] >> layer2) & 1u) == 0;
}

SimulationMode2D Physics2D::simulationMode() { return Detail::PhysicsState::Get().mode; }

void Physics2D::SetSimulationMode(SimulationMode2D mode) { Detail::PhysicsState::Get().mode = mode; }

bool Physics2D::Simulate(float step) {
    static_cast<void>(step);
    Detail::PhysicsState& state = Detail::PhysicsState::Get();
    if (state.mode != SimulationMode2D::Script) {
        Log::Error("Physics2D.Simulate steps only when the simulation mode is Script; the physics steps in the "
                   "fixed steps now.");
        return false;
    }
    if (state.stepping) {
        Log::Error("Physics2D.Simulate was called from a trigger callback; steps do not nest, so this one was "
                   "not run.");
        return false;
    }
    state.Step();
    return true;
}

} // namespace Engine
