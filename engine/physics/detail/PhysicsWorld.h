#pragma once
// The physics world of one scene: its colliders and the pairs that overlapped
// in the last step. Internal to engine/physics.

#include "engine/core/Handle.h"
#include "engine/physics/detail/BroadPhase.h"
#include "engine/physics/detail/OrientedBox.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {
class Collider2D;
class GameObject;
} // namespace Engine

namespace Engine::Detail {

class PhysicsWorld;

// Whether a collider takes part now: enabled on an active object, neither
// being destroyed.
bool Simulated(const Collider2D& collider);

struct TriggerReport {
    enum class Kind { Enter, Stay, Exit }; // the delivery order within a pair
    Kind kind = Kind::Stay;
    int lowId = 0; // the creation numbers of the pair's colliders, low < high
    int highId = 0;
    Handle<Collider2D> low;
    Handle<Collider2D> high;
    Handle<GameObject> lowObject; // told even when its collider has been deleted
    Handle<GameObject> highObject;
    bool lowLive = true; // whether each took part when the step computed it
    bool highLive = true;
    PhysicsWorld* world = nullptr;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(int sceneHandle) : m_scene(sceneHandle) {}
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    int scene() const noexcept { return m_scene; }
    bool Empty() const noexcept { return m_entries.empty() && m_pairs.empty(); }

    void Add(Collider2D& collider);

    // Hands over the colliders whose objects moved to another scene, to join
    // that scene's world; their pairs here end in the next Collect.
    void TakeMoved(std::vector<Handle<Collider2D>>& leavers);

    // Places the colliders, forgets those that no longer take part, finds the
    // overlapping pairs and appends the step's reports, unordered. `collides[a]` has bit b set when layers a and b
    // meet.
    void Collect(const std::uint32_t* collides, std::vector<TriggerReport>& reports);

    // Puts a pair back as it was before the step made `report`, which was
    // dropped: a dropped Enter leaves the pair not begun, a dropped Exit keeps
    // it for the next step to end.
    void Undo(const TriggerReport& report);

private:
    void Forget(std::size_t index);

    struct Entry {
        Handle<Collider2D> collider;
        int id = 0;
    };
    struct Pair {
        Handle<Collider2D> low;
        Handle<Collider2D> high;
        Handle<GameObject> lowObject;
        Handle<GameObject> highObject;
        std::uint64_t step = 0; // the last step that found it overlapping
    };
    struct Item { // a collider taking part in this step
        Collider2D* collider;
        int id;
        int layer;
        bool trigger;
        OrientedBox box;
    };

    static std::uint64_t Key(int lowId, int highId) noexcept {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(lowId)) << 32) |
               static_cast<std::uint32_t>(highId);
    }

    int m_scene;
    std::uint64_t m_step = 0;
    std::vector<Entry> m_entries;
    std::unordered_map<std::uint64_t, Pair> m_pairs;
    SweepBroadPhase m_broadPhase;
    // per-step scratch, kept to spare the allocations
    std::vector<Item> m_items;
    std::vector<Bounds2D> m_bounds;
    std::vector<std::pair<int, int>> m_candidates;
};

} // namespace Engine::Detail
