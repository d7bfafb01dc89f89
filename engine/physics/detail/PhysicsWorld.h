#pragma once
// The physics world of one scene: its colliders and the pairs that overlapped
// in the last step. Internal to engine/physics.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/detail/BoxPlacement.h"
#include "engine/physics/detail/BroadPhase.h"
#include "engine/physics/detail/OrientedBox.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Engine {
class Transform;
class TriggerHandler2D;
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

// A trigger handler on an object: its component's handle, and the handler
// the component is (valid while the handle leads to it).
struct FoundHandler {
    Handle<Component> component;
    TriggerHandler2D* handler = nullptr;
};

// Appends the components of `object` that are trigger handlers, in
// component order.
void FindTriggerHandlers(const GameObject& object, std::vector<FoundHandler>& out);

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
    // `collides[a]` has bit b set when layers a and b meet; `collidesChanges`
    // counts the changes of that matrix.
    void Collect(const std::uint32_t* collides, std::uint64_t collidesChanges, std::vector<TriggerReport>& reports);

    // Puts a pair back as it was before the step made `report`, which was
    // dropped: a dropped Enter leaves the pair not begun, a dropped Exit keeps
    // it for the next step to end.
    void Undo(const TriggerReport& report);

    // The trigger handlers on `object`, the live object of entry `index` (see
    // FindTriggerHandlers), found again only after the tree below the object
    // changed shape (a component added to it or deleted from it, say). Valid
    // until the next call.
    std::span<const FoundHandler> Handlers(std::uint32_t index, const GameObject& object);

    // How many boxes the steps so far computed from their placements, for
    // tests of what a step recomputes.
    std::uint64_t ShapesComputed() const noexcept { return m_shapesComputed; }
    // The box the last step placed `collider` at (none when it took no part),
    // for tests of the placement.
    std::optional<OrientedBox> PlacedBox(const Collider2D& collider) const;

private:
    void Forget(std::size_t index);
    // Forgets the entries of the colliders noted as switched off since the
    // last step that no longer take part, every entry kept and none of their
    // colliders deleted, in the order the step's walk of all entries would.
    void ForgetSwitchedOff();

    struct Parents;
    // What every step reads of an entry, kept apart from the rest (below) in
    // one dense list by the same number, so that a step walks one line an
    // entry rather than the whole record: while the entry's chain is kept
    // (`kept`), a step that finds no collider switched off or marked, no
    // collider or layer edited and the same layer matrix reads nothing else of
    // an entry whose box did not move, and of one that moved only its own
    // transform's local values and the levels above it.
    struct alignas(64) Hot {
        const Transform* own = nullptr; // the object's transform, the front of its kept chain
        Parents* parents = nullptr;     // its chain's levels above the object's (m_unshared: none shared, or no box)
        // The placement version of the object and its chain that the box was
        // computed at (0: not yet), and the collider's shape
        // values and trigger flag below (read again whenever
        // Collider2D::s_edits moved); the broad phase has its bounds.
        std::uint64_t placement = 0;
        std::int16_t filter = -1; // 2 * layer + trigger flag, as the broad phase has them (-1: none yet)
        bool kept = false;
        bool trigger = false;
        bool isBox = false;
        // Whether the box was last placed as the sides' middles `placed` fix
        // it (QuickPoints::OfUnturnedSides), the lane's units' way, rather
        // than written to m_boxes.
        bool placedBySides = false;
        // The box's sides' middles in the object's space (from the collider's
        // offset and half size), as the quick placement starts them (with the
        // centre they carry, QuickPoints::OfUnturnedSides); read only when
        // `isBox`.
        Lanes sides{};
        Lanes placed{};
    };
    static_assert(sizeof(Hot) == 64);
    struct Entry {
        // The collider, while the entry's Hot is kept or no collider has been
        // deleted since the step that found it (null before the first), and
        // its object, for as long as the collider is there.
        Collider2D* pointer = nullptr;
        GameObject* object = nullptr;
        // The object's transform and its ancestors, m_chains[chainBegin] on,
        // read while the entry's Hot is kept (under the hierarchy generation
        // m_chainsAt).
        std::uint32_t chainBegin = 0;
        std::uint32_t chainCount = 0;
        std::uint32_t shapeEdits = 0; // the collider's count of shape edits when Hot's values were read
        int id = 0;
        Handle<Collider2D> collider;
        // The trigger handlers on the object, m_handlers[handlersBegin] on,
        // as found while the shape of the object's tree was handlersAt (0: not
        // yet; see GameObject::subtreeShape).
        std::uint64_t handlersAt = 0;
        std::uint32_t handlersBegin = 0;
        std::uint32_t handlersCount = 0;
        KeptTurn turn; // of the object's own transform, as its box was last placed turned
    };
    // The levels above the objects of kept chains, shared by all the chains
    // through the same parent (a lane's units mostly have one or two).
    // (m_parents has room for them all from the start, so an entry's pointer to
    // its own stays valid while the chains are kept.)
    static constexpr std::size_t kMostParents = 16; // chains through others go alone
    struct Parents {
        const Transform* parent = nullptr;
        std::uint32_t levelsBegin = 0; // in m_chains, from the parent up
        std::uint32_t levelsCount = 0;
        // As read at their highest placement version `placement`: what the
        // quick placement does through them, m_parentLevels[quickBegin] on
        // (levels that leave a box as it is left out, room for them all);
        // none when one of them is tilted (`quick` false). `turned` when one
        // of those is turned, `twoMoves` when they are two that only move
        // the points (as those above a lane's units are).
        std::uint64_t placement = 0;
        std::uint32_t quickBegin = 0;
        std::uint32_t quickCount = 0;
        // Those levels in place, from first to last (kept as m_parentLevels moves).
        const QuickLevel* quickFirst = nullptr;
        const QuickLevel* quickLast = nullptr;
        bool quick = false;
        bool turned = false;
        bool twoMoves = false;
        // Whether its levels were those of the trees when checked under the
        // hierarchy generation checkedAt; only then are they read.
        bool valid = true;
        std::uint64_t checkedAt = 0;
    };

    struct Pair { // overlapping in the last step, kept in ascending (lowId, highId)
        int lowId = 0;
        int highId = 0;
        Handle<Collider2D> low;
        Handle<Collider2D> high;
        Handle<GameObject> lowObject;
        Handle<GameObject> highObject;
        // The colliders' entries (TriggerReport::kNoEntry once forgotten), kept
        // as entries are forgotten, so that a pair's end tells the handlers
        // kept for them.
        std::uint32_t lowEntry = TriggerReport::kNoEntry;
        std::uint32_t highEntry = TriggerReport::kNoEntry;
    };
    struct Found { // a pair overlapping in this step, entries low and high
        int lowId;
        int highId;
        std::uint32_t low;
        std::uint32_t high;
    };

    static bool Before(int lowA, int highA, int lowB, int highB) noexcept {
        return lowA < lowB || (lowA == lowB && highA < highB);
    }
    // A report of `kind` on the pair, with the entries the pair keeps.
    TriggerReport MakeReport(TriggerReport::Kind kind, const Pair& pair) const;
    std::vector<Pair>::iterator FindPair(int lowId, int highId);
    // Reads the collider's trigger flag, and its shape values when they
    // changed since the entry read them (the box is then placed again).
    static void ReadShape(Hot& hot, Entry& entry, const Collider2D& collider);
    // The shared levels of entry `entry`'s chain, just found (m_unshared for none).
    Parents* FindParents(const Entry& entry);
    // Reads those levels for this step, unless none moved since they were read.
    inline void ReadParents(Parents& parents);
    // Reads them, moved to their highest placement version `placement`.
    void ReadParentsAt(Parents& parents, std::uint64_t placement);
    // Points each shared levels' quickFirst and quickLast at their place in m_parentLevels.
    void PointQuickLevels() noexcept;
    // Whether `parents`, whose parent is the live parent of an entry's object,
    // holds the levels of the trees now (checked once under each hierarchy
    // generation, and read when it does).
    bool Check(Parents& parents) { return parents.checkedAt == m_chainsAt ? parents.valid : CheckAgain(parents); }
    // The same, not yet checked under this generation.
    bool CheckAgain(Parents& parents);
    // Whether the chain's levels from m_chains[begin] on, `count` of them, are
    // the live `level` and its ancestors.
    bool SameLevels(std::uint32_t begin, std::uint32_t count, const Transform* level) const;
    // Reads the shape values and places the box again in the next step.
    static void ReadShapeValues(Hot& hot, Entry& entry, const Collider2D& collider);
    // Whether the trees still hold the chain kept for `entry` (of Hot `hot`),
    // `own` being the live transform of its object.
    inline bool ChainHeld(const Hot& hot, const Entry& entry, const Transform* own);
    // The step's checks of entry `index` that only a change somewhere calls
    // for (its chain found, its marks, shape values and filter read again);
    // false when it no longer takes part (the caller forgets it). Inline in
    // the step's walk, its one caller.
    inline bool Refresh(std::uint32_t index, bool marksKept, bool noneDeleted, bool edited, bool refilter,
                        bool matrixChanged, const std::uint32_t* collides);
    // Places entry `index`'s box where the step's inline way (for a lane's
    // units) does not serve: quickly through its shared levels when they
    // allow it, or else as PlaceOtherwise does.
    void PlaceThroughShared(std::uint32_t index);
    // Places entry `index`'s box quickly up its whole chain (`alongChain`, for
    // a box without shared levels) or else the general way.
    void PlaceOtherwise(std::uint32_t index, bool alongChain);
    // Takes the step's boxes placed as a lane's units whose edges are not all
    // finite out of the pairs, or places them the general way when a point
    // left the finite range.
    void PlaceUnfinishedUnits();
    // Writes the box that the quick placement's points fix, of half axes
    // `half`, as entry `index`'s.
    void KeepBox(std::uint32_t index, const QuickPoints& points, Lanes half) noexcept;
    // Writes entry `index`'s box and its bounds.
    void PlaceBox(std::uint32_t index, const OrientedBox& box, const Bounds2D& bounds, bool finite);
    // The box the last placement left entry `index` at.
    OrientedBox PlacedBoxAt(std::uint32_t index) const noexcept {
        const Hot& hot = m_hot[index];
        return hot.placedBySides ? QuickPoints::OfUnturnedSides(hot.placed).Box() : m_boxes[index];
    }

    int m_scene;
    std::vector<Hot> m_hot; // by entry
    bool m_allKept = false; // whether every entry's Hot is kept
    std::vector<Entry> m_entries;
    std::vector<OrientedBox> m_boxes; // by entry: its box in world space, unless placed by its sides (see PlacedBoxAt)
    std::vector<Pair> m_pairs;
    KeptSweep m_sweep; // a box for each entry, by the same number
    std::uint64_t m_shapesComputed = 0;
    std::uint64_t m_editsAt = ~std::uint64_t{0};  // Collider2D::s_edits when the entries last read them
    std::uint64_t m_layersAt = ~std::uint64_t{0}; // LayerChanges() when they last read the layers
    // Collider2D::s_disables and DestroyMarks() when the entries' colliders were last found taking part
    std::uint64_t m_disablesAt = ~std::uint64_t{0};
    std::uint64_t m_destroyMarksAt = ~std::uint64_t{0};
    std::uint64_t m_deletionsAt = ~std::uint64_t{0}; // Collider2D::s_deletions at the last step
    // The entries' chains: the hierarchy generation they were found under
    // (no object or component has been deleted or moved while it stands).
    std::vector<const Transform*> m_chains;
    std::uint64_t m_chainsAt = 0;
    std::vector<Parents> m_parents; // kept with the chains
    // What the entries without shared levels have for them: levels that are
    // never quick, so that a step asks no entry whether it has them before
    // it looks at them.
    Parents m_unshared;
    std::vector<QuickLevel> m_parentLevels; // kept with them
    // Whether this step read shared levels at a new version, or has a box
    // without a placement (added or read anew) to place (see the step's walk
    // of the lane's units).
    bool m_sharedMoved = false;
    std::vector<FoundHandler> m_handlers; // the entries' handler lists
    // The layer matrix's count of changes when the broad phase's filters last followed it.
    std::uint64_t m_collidesAt = ~std::uint64_t{0};
    // per-step scratch, kept to spare the allocations
    std::vector<std::pair<int, int>> m_candidates;
    std::vector<Found> m_found;
    std::vector<Pair> m_nextPairs;
    std::vector<std::uint32_t> m_placeLater; // the entries a step places after the lane's units
};

} // namespace Engine::Detail
