#pragma once
// The physics world of one scene: its colliders and the pairs that overlapped
// in the last step. Internal to engine/physics.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/detail/BroadPhase.h"
#include "engine/physics/detail/OrientedBox.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace Engine {
class Transform;
} // namespace Engine

namespace Engine::Detail {

class PhysicsWorld;

// Whether a collider takes part now: enabled on an active object, neither
// being destroyed.
bool Simulated(const Collider2D& collider);
// The same, with the collider's game object at hand.
inline bool Simulated(const Collider2D& collider, const GameObject& object) noexcept {
    return collider.isActiveAndEnabled() && !collider.IsDestroying() && !object.IsDestroying();
}

// Appends the components of `object` that are trigger handlers, in
// component order.
void FindTriggerHandlers(const GameObject& object, std::vector<Handle<Component>>& out);

struct TriggerReport {
    enum class Kind { Enter, Stay, Exit }; // the delivery order within a pair
    static constexpr std::uint32_t kNoEntry = 0xffffffffu;
    Kind kind = Kind::Stay;
    int lowId = 0; // the creation numbers of the pair's colliders, low < high
    int highId = 0;
    Handle<Collider2D> low;
    Handle<Collider2D> high;
    Handle<GameObject> lowObject; // told even when its collider has been deleted
    Handle<GameObject> highObject;
    bool lowLive = true; // whether each took part when the step computed it
    bool highLive = true;
    // The colliders' entries in `world` (kNoEntry when the step has none):
    // they stay in place until the next step.
    std::uint32_t lowEntry = kNoEntry;
    std::uint32_t highEntry = kNoEntry;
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
    // overlapping pairs and appends the step's reports in delivery order
    // (ascending creation numbers of the pair, Enter before Stay).
    // `collides[a]` has bit b set when layers a and b meet.
    void Collect(const std::uint32_t* collides, std::vector<TriggerReport>& reports);

    // Puts a pair back as it was before the step made `report`, which was
    // dropped: a dropped Enter leaves the pair not begun, a dropped Exit keeps
    // it for the next step to end.
    void Undo(const TriggerReport& report);

    // The trigger handlers on `object`, the live object of entry `index` (see
    // FindTriggerHandlers), found again only after the scene trees changed
    // shape (a component added or deleted among them). Valid until the next
    // call.
    std::span<const Handle<Component>> Handlers(std::uint32_t index, const GameObject& object);

    // How many boxes the steps so far computed from their placements, for
    // tests of what a step recomputes.
    std::uint64_t ShapesComputed() const noexcept { return m_shapesComputed; }

private:
    void Forget(std::size_t index);

    struct Entry {
        Handle<Collider2D> collider;
        Collider2D* pointer = nullptr; // the collider while its chain is kept (below)
        GameObject* object = nullptr;  // the collider's, for as long as the collider is there
        int id = 0;
        // The object's transform and its ancestors, m_chains[chainBegin] on,
        // kept while the hierarchy generation is m_chainsAt; none yet at 0.
        std::uint32_t chainBegin = 0;
        std::uint32_t chainCount = 0;
        // The collider's box in world space and its bounds, as computed at
        // the object's placement version `placement` (0: not yet) and the
        // collider's `shapeEdits`.
        std::uint64_t placement = 0;
        std::uint32_t shapeEdits = 0;
        bool finite = false;
        // The trigger handlers on the object, m_handlers[handlersBegin] on,
        // as found under the hierarchy generation handlersAt (0: not yet).
        std::uint64_t handlersAt = 0;
        std::uint32_t handlersBegin = 0;
        std::uint32_t handlersCount = 0;
        OrientedBox box;
        Bounds2D bounds;
    };
    struct Pair { // overlapping in the last step, kept in ascending (lowId, highId)
        int lowId = 0;
        int highId = 0;
        Handle<Collider2D> low;
        Handle<Collider2D> high;
        Handle<GameObject> lowObject;
        Handle<GameObject> highObject;
    };
    struct Item { // a collider taking part in this step
        Collider2D* collider;
        GameObject* object;
        int id;
        int layer;
        bool trigger;
        std::uint32_t entry; // its index in m_entries
    };
    struct Found { // a pair overlapping in this step, items low and high
        int lowId;
        int highId;
        std::uint32_t low;
        std::uint32_t high;
    };

    static bool Before(int lowA, int highA, int lowB, int highB) noexcept {
        return lowA < lowB || (lowA == lowB && highA < highB);
    }
    TriggerReport MakeReport(TriggerReport::Kind kind, const Pair& pair,
                             std::uint32_t lowEntry = TriggerReport::kNoEntry,
                             std::uint32_t highEntry = TriggerReport::kNoEntry) const;
    std::vector<Pair>::iterator FindPair(int lowId, int highId);

    int m_scene;
    std::vector<Entry> m_entries;
    std::vector<Pair> m_pairs;
    SweepBroadPhase m_broadPhase;
    std::uint64_t m_shapesComputed = 0;
    // The entries' chains: the hierarchy generation they were found under
    // (no object or component has been deleted or moved while it stands).
    std::vector<const Transform*> m_chains;
    std::uint64_t m_chainsAt = 0;
    std::vector<Handle<Component>> m_handlers; // the entries' handler lists
    // per-step scratch, kept to spare the allocations
    std::vector<Item> m_items;
    std::vector<Bounds2D> m_bounds;
    std::vector<SweepBroadPhase::Filter> m_filters;
    std::vector<std::pair<int, int>> m_candidates;
    std::vector<Found> m_found;
    std::vector<Pair> m_nextPairs;
};

} // namespace Engine::Detail
