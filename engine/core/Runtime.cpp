/*
 * Forwards the public runtime interface to one Detail::World, which holds the clock, the options
 * and the poller list. Instance methods go through m_world, while the static ones look up the live
 * world at the moment of the call. The four hook functions share one registration path and differ
 * only in their phase. Each returns a handle that finds its poller again by number, so it holds no
 * pointer into the world.
 */
#include "engine/core/Runtime.h"

#include "engine/base/Exceptions.h"
#include "engine/core/detail/World.h"

#include <typeinfo>

namespace Engine {

Runtime::Runtime(std::unique_ptr<IClock> clock, RuntimeOptions options) {
    if (!clock) {
        throw ArgumentNullException("clock");
    }
    // Moving the unique_ptr changes the owner but not the clock's address, so this reference stays
    // good inside the world.
    IClock& reference = *clock;
    m_world = std::make_unique<Detail::World>(*this, std::move(clock), reference, std::move(options));
}

Runtime::Runtime(IClock& clock, RuntimeOptions options)
    : m_world(std::make_unique<Detail::World>(*this, nullptr, clock, std::move(options))) {}

Runtime::~Runtime() = default;

Runtime& Runtime::Current() { return Detail::World::Require("Runtime::Current").runtime; }

Runtime* Runtime::TryCurrent() noexcept {
    Detail::World* world = Detail::World::Current();
    return world ? &world->runtime : nullptr;
}

void Runtime::Tick() { m_world->Tick(); }

bool Runtime::Post(std::function<void()> task) {
    // An empty task throws here, in the posting thread, before anything is queued.
    if (!task) {
        throw ArgumentNullException("task");
    }
    return Detail::World::Post(std::move(task));
}

Rx::Disposable Runtime::AddPoller(std::function<void()> poll) {
    return AddFramePoller(std::move(poll), Detail::PollerPhase::Poll);
}

Rx::Disposable Runtime::AddFrameStartHook(std::function<void()> hook) {
    return AddFramePoller(std::move(hook), Detail::PollerPhase::FrameStart);
}

Rx::Disposable Runtime::AddFixedStepHook(std::function<void()> hook) {
    return AddFramePoller(std::move(hook), Detail::PollerPhase::FixedStep);
}

Rx::Disposable Runtime::AddLateUpdateHook(std::function<void()> hook) {
    return AddFramePoller(std::move(hook), Detail::PollerPhase::AfterLateUpdate);
}

Rx::Disposable Runtime::AddFramePoller(std::function<void()> poll, Detail::PollerPhase phase) {
    const char* name = "Runtime::AddPoller";
    switch (phase) {
    case Detail::PollerPhase::FrameStart:
        name = "Runtime::AddFrameStartHook";
        break;
    case Detail::PollerPhase::FixedStep:
        name = "Runtime::AddFixedStepHook";
        break;
    case Detail::PollerPhase::AfterLateUpdate:
        name = "Runtime::AddLateUpdateHook";
        break;
    case Detail::PollerPhase::Poll:
        break;
    }
    // The callback is checked before the runtime, so a null one is reported as such even when no
    // runtime is live.
    if (!poll) {
        throw ArgumentNullException(phase == Detail::PollerPhase::Poll ? "poll" : "hook");
    }
    auto& world = Detail::World::Require(name);
    auto poller = std::make_unique<Detail::Poller>();
    // The id is copied out because the poller itself is moved into the list below.
    const std::uint64_t id = poller->id = world.nextPollerId++;
    poller->poll = std::move(poll);
    poller->phase = phase;
    world.pollers.push_back(std::move(poller));
    ++world.pollersIn[static_cast<std::size_t>(phase)];
    const std::uint64_t serial = world.serial;
    // Suppose this captured serial 1 and id 3: once a runtime with serial 2 is live, the handle
    // does nothing, even if that runtime has a poller 3 of its own.
    return Rx::Disposable([serial, id] {
        Detail::World* current = Detail::World::Current();
        if (!current || current->serial != serial) {
            return; // its runtime is gone, and the poller with it
        }
        for (const auto& entry : current->pollers) {
            if (entry->id == id && !entry->removed) {
                // The entry is only marked, not erased, so a callback may dispose its own handle
                // while the list is being walked. A second disposal finds the mark and changes
                // nothing.
                entry->removed = true;
                current->pollersDirty = true;
            }
        }
    });
}

IClock& Runtime::Clock() noexcept { return m_world->clock; }

const RuntimeOptions& Runtime::Options() const noexcept { return m_world->options; }

std::size_t Runtime::LiveObjectCount() noexcept {
    std::size_t count = 0;
    for (const auto& slot : Detail::ObjectTable::Slots()) {
        if (slot.object) {
            ++count;
        }
    }
    return count;
}

std::vector<std::string> Runtime::LiveObjectTypes() {
    std::vector<std::string> types;
    for (const auto& slot : Detail::ObjectTable::Slots()) {
        if (slot.object) {
            // Dereferencing inside typeid yields the object's own derived type, not the type of
            // the slot's pointer.
            types.push_back(Detail::TypeName(typeid(*slot.object)));
        }
    }
    return types;
}

} // namespace Engine
