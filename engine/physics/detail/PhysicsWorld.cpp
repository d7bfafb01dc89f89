#include "engine/physics/detail/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/ChangeCounts.h"
#include "engine/core/detail/HierarchyGeneration.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/TriggerHandler2D.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace Engine::Detail {

namespace {

// Whether all four edges are finite: a finite value less itself is zero, an
// infinite one or a NaN gives a NaN, which no sum of them clears.
bool Finite(const Bounds2D& bounds) {
    return (bounds.min.x - bounds.min.x) + (bounds.min.y - bounds.min.y) + (bounds.max.x - bounds.max.x) +
               (bounds.max.y - bounds.max.y) ==
           0.0f;
}

// Keeps the box of owner `index` that the quick placement's points fix, by
// `keep(half)` given its half axes (sides less centre), and writes its bounds
// to `sweep`, or hides it from the sweep when its bounds are not finite; false
// when a point left the finite range (the general way then decides how such a
// box comes out), with nothing kept.
template <class Keep>
[[gnu::always_inline]] inline bool PlaceQuickly(const KeptSweep::Placer& sweep, std::uint32_t index,
                                                const QuickPoints& points, Keep keep) {
    const Lanes half = points.sides - points.centre;
    const Lanes edges = points.Edges(half);
    if (!QuickPoints::Zero(edges - edges)) [[unlikely]] {
        // Points that left the finite range leave the bounds too: only then is
        // it asked whether they did or the box merely reaches past it, which
        // overlaps nothing until it is placed again.
        if (!points.Finite()) {
            return false;
        }
        keep(half);
        sweep.Hide(index);
        return true;
    }
    keep(half);
    static_assert(sizeof(Bounds2D) == sizeof edges);
    Bounds2D bounds;
    std::memcpy(static_cast<void*>(&bounds), &edges, sizeof bounds);
    sweep.Place(index, bounds);
    return true;
}

// Whether a collider still there takes part. An object being destroyed marks
// its components (the collider among them) as being destroyed too, so the
// collider's marks tell.
[[gnu::always_inline]] inline bool TakesPart(const Collider2D& collider) noexcept {
    return collider.isActiveAndEnabled() && !collider.IsDestroying();
}

// Asks for the cache line holding byte `offset` of `object`.
// The address is worked out as a number: `object` may be null (an entry not
// placed yet), and a prefetch of any address reads nothing.
[[gnu::always_inline]] inline void Prefetch(const void* object, std::size_t offset) {
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(object) + offset));
}

// Where a step reads a collider and its transform (a prefetch reads nothing,
// so a guess that no longer fits costs only time): the collider's first 64
// bytes (the object header and the component's flags) and the transform's
// local values with their placement version, which follow its component part.
constexpr std::size_t kColliderFlagsEnd = 63;
constexpr std::size_t kPlacementBegin = sizeof(Component);
constexpr std::size_t kPlacementEnd = sizeof(Transform) - 1;

} // namespace

void FindTriggerHandlers(const GameObject& object, std::vector<FoundHandler>& out) {
    for (std::size_t i = 0, count = object.ComponentCount(); i < count; ++i) {
        Handle<Component> component = object.GetComponentAt(i);
        if (TriggerHandler2D* handler = FastCast<TriggerHandler2D>(component.Get())) {
            out.push_back(FoundHandler{std::move(component), handler});
        }
    }
}

bool Simulated(const Collider2D& collider) { return Simulated(collider, *collider.gameObject()); }

void PhysicsWorld::Add(Collider2D& collider) {
    Hot hot;
    Entry entry;
    entry.collider = Handle<Collider2D>(&collider);
    entry.object = collider.gameObject().Get();
    entry.id = collider.GetInstanceID();
    hot.trigger = collider.isTrigger();
    ReadShapeValues(hot, entry, collider);
    m_hot.push_back(hot);
    if (m_placeLater.size() < m_hot.capacity()) {
        m_placeLater.resize(m_hot.capacity()); // room for every entry, grown with them
    }
    m_allKept = false;
    m_entries.push_back(entry);
    m_boxes.emplace_back();
    m_sweep.Add();
}

void PhysicsWorld::ReadShape(Hot& hot, Entry& entry, const Collider2D& collider) {
    hot.trigger = collider.isTrigger();
    if (collider.m_shapeEdits != entry.shapeEdits) {
        ReadShapeValues(hot, entry, collider);
    }
}

void PhysicsWorld::ReadShapeValues(Hot& hot, Entry& entry, const Collider2D& collider) {
    entry.shapeEdits = collider.m_shapeEdits;
    const auto* box = FastCast<const BoxCollider2D>(&collider);
    hot.isBox = box != nullptr;
    if (box != nullptr) {
        hot.sides = QuickPoints(collider.offset(), box->size() * 0.5f).sides;
    }
    hot.placement = 0;
}

std::optional<OrientedBox> PhysicsWorld::PlacedBox(const Collider2D& collider) const {
    for (std::size_t k = 0; k < m_entries.size(); ++k) {
        if (m_entries[k].collider.Get() == &collider && m_hot[k].placement != 0) {
            return PlacedBoxAt(static_cast<std::uint32_t>(k));
        }
    }
    return std::nullopt;
}

[[gnu::always_inline]] inline void PhysicsWorld::ReadParents(Parents& parents) {
    const Transform* const* const levels = m_chains.data() + parents.levelsBegin;
    std::uint64_t placement = 0;
    for (std::uint32_t i = 0; i < parents.levelsCount; ++i) {
        placement = std::max(placement, levels[i]->LocalPlacementVersion());
    }
    // Versions only grow, so a level that changed would have raised the highest.
    if (placement != parents.placement) {
        ReadParentsAt(parents, placement);
    }
}

PhysicsWorld::Parents* PhysicsWorld::FindParents(const Entry& entry) {
    if (entry.chainCount < 2) {
        return &m_unshared;
    }
    const Transform* parent = m_chains[entry.chainBegin + 1];
    for (Parents& parents : m_parents) {
        if (parents.parent == parent && Check(parents)) {
            return &parents;
        }
    }
    if (m_parents.size() == kMostParents) {
        return &m_unshared;
    }
    if (m_parents.capacity() < kMostParents) {
        m_parents.reserve(kMostParents); // never to move again
    }
    Parents parents;
    parents.parent = parent;
    parents.levelsBegin = entry.chainBegin + 1;
    parents.levelsCount = entry.chainCount - 1;
    parents.quickBegin = static_cast<std::uint32_t>(m_parentLevels.size());
    m_parentLevels.resize(m_parentLevels.size() + parents.levelsCount);
    PointQuickLevels(); // the list may have moved
    parents.checkedAt = m_chainsAt;
    ReadParents(parents); // as the others were at the start of the step
    m_parents.push_back(parents);
    return &m_parents.back();
}

void PhysicsWorld::PointQuickLevels() noexcept {
    for (Parents& parents : m_parents) {
        parents.quickFirst = m_parentLevels.data() + parents.quickBegin;
        parents.quickLast = parents.quickFirst + parents.quickCount;
    }
}

bool PhysicsWorld::SameLevels(std::uint32_t begin, std::uint32_t count, const Transform* level) const {
    for (std::uint32_t i = 0; i < count; ++i, level = level->parentTransform()) {
        if (level == nullptr || m_chains[begin + i] != level) {
            return false;
        }
    }
    return level == nullptr;
}

bool PhysicsWorld::CheckAgain(Parents& parents) {
    // Its parent is the live parent of an entry's object, so the levels read
    // from there are live.
    parents.checkedAt = m_chainsAt;
    parents.valid = SameLevels(parents.levelsBegin, parents.levelsCount, parents.parent);
    if (parents.valid) {
        ReadParents(parents); // as the others were at the start of the step
    }
    return parents.valid;
}

void PhysicsWorld::ReadParentsAt(Parents& parents, std::uint64_t placement) {
    const std::span<const Transform* const> levels(m_chains.data() + parents.levelsBegin, parents.levelsCount);
    m_sharedMoved = true;
    parents.placement = placement;
    parents.quick = true;
    parents.turned = false;
    bool movesOnly = true;
    parents.quickCount = 0;
    for (const Transform* level : levels) {
        const QuickLevel quick = QuickLevel::Of(*level);
        if (quick.kind == QuickLevel::Kind::Tilted) {
            parents.quick = false;
        } else if (!quick.Identity()) {
            m_parentLevels[parents.quickBegin + parents.quickCount++] = quick;
            parents.turned = parents.turned || quick.kind == QuickLevel::Kind::Turn;
            movesOnly = movesOnly && quick.kind == QuickLevel::Kind::Move;
        }
    }
    parents.twoMoves = parents.quick && movesOnly && parents.quickCount == 2;
    parents.quickFirst = m_parentLevels.data() + parents.quickBegin;
    parents.quickLast = parents.quickFirst + parents.quickCount;
}

void PhysicsWorld::Forget(std::size_t index) {
    // The last entry takes the number of the one forgotten.
    const auto gone = static_cast<std::uint32_t>(index);
    const auto last = static_cast<std::uint32_t>(m_entries.size() - 1);
    const auto renumber = [gone, last](std::uint32_t& entry) {
        if (entry == gone) {
            entry = TriggerReport::kNoEntry;
        } else if (entry == last) {
            entry = gone;
        }
    };
    for (Pair& pair : m_pairs) {
        renumber(pair.lowEntry);
        renumber(pair.highEntry);
    }
    Entry& entry = m_entries[index];
    if (Collider2D* collider = entry.collider.Get()) {
        collider->m_registered = false;
    }
    entry = std::move(m_entries.back());
    m_entries.pop_back();
    m_hot[index] = m_hot.back();
    m_hot.pop_back();
    m_boxes[index] = m_boxes.back();
    m_boxes.pop_back();
    m_sweep.Remove(static_cast<std::uint32_t>(index));
}

void PhysicsWorld::ForgetSwitchedOff() {
    const Collider2D* const* const noted = Collider2D::s_switchedOff;
    const Collider2D* const* const notedEnd = noted + Collider2D::s_switchedOffCount;
    // As the step's walk of every entry: up the numbers, the last entry taking
    // the number of one forgotten, to be looked at there in turn.
    for (std::size_t k = 0; k < m_entries.size();) {
        const Collider2D* const collider = m_entries[k].pointer;
        if (std::find(noted, notedEnd, collider) != notedEnd && !TakesPart(*collider)) {
            Forget(k);
            continue;
        }
        ++k;
    }
}

void PhysicsWorld::TakeMoved(std::vector<Handle<Collider2D>>& leavers) {
    for (std::size_t k = 0; k < m_entries.size();) {
        const Collider2D* collider = m_entries[k].collider.Get();
        const GameObject* object = m_entries[k].object;
        if (collider != nullptr && Simulated(*collider, *object) && object->scene().handle() != m_scene) {
            leavers.push_back(m_entries[k].collider);
            Forget(k);
            continue;
        }
        ++k;
    }
}

std::span<const FoundHandler> PhysicsWorld::Handlers(std::uint32_t index, const GameObject& object) {
    Entry& entry = m_entries[index];
    const std::uint64_t shape = object.subtreeShape();
    if (entry.handlersAt != shape) {
        // While the shape of the tree below the object stands, no component
        // has been added to the object or deleted from it, so the list found
        // now stays its list.
        entry.handlersBegin = static_cast<std::uint32_t>(m_handlers.size());
        FindTriggerHandlers(object, m_handlers);
        entry.handlersCount = static_cast<std::uint32_t>(m_handlers.size()) - entry.handlersBegin;
        entry.handlersAt = shape;
    }
    return {m_handlers.data() + entry.handlersBegin, entry.handlersCount};
}

TriggerReport PhysicsWorld::MakeReport(TriggerReport::Kind kind, const Pair& pair) const {
    TriggerReport report;
    report.lowEntry = pair.lowEntry;
    report.highEntry = pair.highEntry;
    report.kind = kind;
    report.lowId = pair.lowId;
    report.highId = pair.highId;
    report.low = pair.low;
    report.high = pair.high;
    report.lowObject = pair.lowObject;
    report.highObject = pair.highObject;
    report.world = const_cast<PhysicsWorld*>(this);
    return report;
}

std::vector<PhysicsWorld::Pair>::iterator PhysicsWorld::FindPair(int lowId, int highId) {
    return std::lower_bound(m_pairs.begin(), m_pairs.end(), std::pair{lowId, highId},
                            [](const Pair& pair, const std::pair<int, int>& key) {
                                return Before(pair.lowId, pair.highId, key.first, key.second);
                            });
}

[[gnu::always_inline]] inline bool PhysicsWorld::ChainHeld(const Hot& hot, const Entry& entry, const Transform* own) {
    // The chain the entry had stays when the trees still hold it: its
    // pointers are compared with the live ones from the object up (the
    // shared levels once for all the entries through them).
    if (entry.chainCount == 0 || m_chains[entry.chainBegin] != own) {
        return false;
    }
    const Transform* parent = own->parentTransform();
    if (entry.chainCount == 1) {
        return parent == nullptr;
    }
    if (parent == nullptr || m_chains[entry.chainBegin + 1] != parent) {
        return false;
    }
    return hot.parents != &m_unshared ? Check(*hot.parents)
                                      : SameLevels(entry.chainBegin + 1, entry.chainCount - 1, parent);
}

[[gnu::always_inline]] inline bool PhysicsWorld::Refresh(std::uint32_t index, bool marksKept, bool noneDeleted,
                                                         bool edited, bool refilter, bool matrixChanged,
                                                         const std::uint32_t* collides) {
    Hot& hot = m_hot[index];
    Entry& entry = m_entries[index];
    // While its chain is kept, no collider has been deleted since this one was
    // looked up; nor, while none has been deleted since the last step, has one
    // that an earlier step looked up.
    Collider2D* collider = hot.kept || (noneDeleted && entry.pointer != nullptr) ? entry.pointer : entry.collider.Get();
    if ((!hot.kept || !marksKept) && (collider == nullptr || !TakesPart(*collider))) {
        return false;
    }
    if (!hot.kept) {
        const Transform* own = &entry.object->GetTransform();
        if (!ChainHeld(hot, entry, own)) {
            entry.chainBegin = static_cast<std::uint32_t>(m_chains.size());
            for (const Transform* level = own; level != nullptr; level = level->parentTransform()) {
                m_chains.push_back(level);
            }
            entry.chainCount = static_cast<std::uint32_t>(m_chains.size()) - entry.chainBegin;
            hot.parents = hot.isBox ? FindParents(entry) : &m_unshared;
        }
        entry.pointer = collider;
        hot.own = own;
        hot.kept = true;
        // A box added has no placement yet (see below).
        m_sharedMoved = m_sharedMoved || hot.placement == 0;
    }
    if (edited) {
        ReadShape(hot, entry, *collider);
        // A box read anew has none either: its own version may be below its
        // levels', so this step places the boxes at their levels' versions
        // too, as after a move of the levels.
        m_sharedMoved = m_sharedMoved || hot.placement == 0;
    }
    if (refilter || hot.filter < 0) {
        const int layer = entry.object->layer();
        const int filter = 2 * layer + (hot.trigger ? 1 : 0);
        if (filter != hot.filter || matrixChanged) {
            m_sweep.SetFilter(index, layer, hot.trigger, collides[layer]);
            hot.filter = static_cast<std::int16_t>(filter);
        }
    }
    return true;
}

void PhysicsWorld::PlaceBox(std::uint32_t index, const OrientedBox& box, const Bounds2D& bounds, bool finite) {
    m_boxes[index] = box;
    m_hot[index].placedBySides = false;
    // A box placed at no real point (an infinite scale on the way, say)
    // overlaps nothing until it is placed again.
    if (finite) {
        m_sweep.Place(index, bounds);
    } else {
        m_sweep.Hide(index);
    }
}

void PhysicsWorld::KeepBox(std::uint32_t index, const QuickPoints& points, Lanes half) noexcept {
    points.WriteBox(m_boxes[index], half);
    m_hot[index].placedBySides = false;
}

void PhysicsWorld::PlaceThroughShared(std::uint32_t index) {
    const Hot& hot = m_hot[index];
    const Parents* parents = hot.parents;
    if (!parents->quick) {
        PlaceOtherwise(index, parents == &m_unshared);
        return;
    }
    const Transform& own = *hot.own;
    const QuickLevel* level = parents->quickFirst;
    const QuickLevel* const last = parents->quickLast;
    QuickPoints points = QuickPoints::OfUnturnedSides(hot.sides);
    if (!parents->turned && QuickLevel::Unturned(own)) {
        Lanes sides = QuickLevel::ScaledAndMoved(own, hot.sides);
        for (; level != last; ++level) {
            sides = level->ScaledAndMoved(sides); // a move alone scales by one
        }
        points = QuickPoints::OfUnturnedSides(sides);
    } else {
        if (!QuickLevel::Unturned(own)) {
            // A box turned on its own (a flying shot, say) mostly keeps its
            // turn from one placement to the next.
            const QuickLevel first = QuickLevel::Of(own, m_entries[index].turn);
            if (first.kind == QuickLevel::Kind::Tilted) {
                PlaceOtherwise(index, false);
                return;
            }
            first.Apply(points);
        } else {
            QuickLevel::ApplyUnturned(own, points);
        }
        if (parents->twoMoves) { // as above a lane's units
            level[0].ApplyMove(points);
            level[1].ApplyMove(points);
        } else {
            for (; level != last; ++level) {
                level->Apply(points);
            }
        }
    }
    if (!PlaceQuickly(m_sweep.Placing(), index, points, [&](Lanes half) { KeepBox(index, points, half); })) {
        PlaceOtherwise(index, false);
    }
}

void PhysicsWorld::PlaceOtherwise(std::uint32_t index, bool alongChain) {
    const Hot& hot = m_hot[index];
    const Entry& entry = m_entries[index];
    const std::span<const Transform* const> chain(m_chains.data() + entry.chainBegin, entry.chainCount);
    if (alongChain && hot.isBox) {
        QuickPoints points = QuickPoints::OfUnturnedSides(hot.sides);
        if (ApplyQuickly(points, *hot.own,
                         [chain](const Transform*, std::size_t i) -> const Transform* {
                             return i < chain.size() ? chain[i] : nullptr;
                         }) &&
            PlaceQuickly(m_sweep.Placing(), index, points, [&](Lanes half) { KeepBox(index, points, half); })) {
            return;
        }
    }
    const OrientedBox box = entry.pointer->WorldShapeAlong(chain);
    const Bounds2D bounds = box.Bounds();
    PlaceBox(index, box, bounds, Finite(bounds));
}

void PhysicsWorld::PlaceUnfinishedUnits() {
    // Points that left the finite range leave the bounds too: only then is it
    // asked whether they did (the general way then decides how such a box
    // comes out) or the box merely reaches past the range, which overlaps
    // nothing until it is placed again. A box placed so in an earlier step is
    // left as it was.
    const KeptSweep::Placer sweep = m_sweep.Placing();
    for (std::uint32_t index = 0; index < m_hot.size(); ++index) {
        const Hot& hot = m_hot[index];
        if (!hot.placedBySides) {
            continue;
        }
        const Lanes edges = QuickPoints::UnturnedEdges(hot.placed);
        if (QuickPoints::Zero(edges - edges)) {
            continue;
        }
        if (QuickPoints::OfUnturnedSides(hot.placed).Finite()) {
            sweep.Hide(index);
        } else {
            PlaceOtherwise(index, false);
        }
    }
}

void PhysicsWorld::Collect(const std::uint32_t* collides, std::uint64_t collidesChanges,
                           std::vector<TriggerReport>& reports) {
    // The chains found under another hierarchy generation are checked against
    // the trees before they are read again, the shared levels among them with
    // the first entry through them; those of colliders that left are dropped
    // once they make up most of the list, and every chain is found again.
    const std::uint64_t generation = HierarchyGeneration();
    m_sharedMoved = false;
    // While no collider has been deleted since the last step, none of their
    // objects has either, so the pointers the entries keep to them are live.
    const bool noneDeleted = Collider2D::s_deletions == m_deletionsAt;
    m_deletionsAt = Collider2D::s_deletions;
    bool checkChains = false; // whether the kept chains are checked against the trees below
    if (m_chains.size() > 4 * m_hot.size() + 64) {
        m_chains.clear();
        m_parents.clear();
        m_parentLevels.clear();
        for (std::size_t k = 0; k < m_hot.size(); ++k) {
            m_hot[k].kept = false;
            m_entries[k].chainCount = 0;
        }
        m_allKept = false;
    } else if (generation != m_chainsAt) {
        if (noneDeleted) {
            checkChains = true;
        } else {
            for (Hot& hot : m_hot) {
                hot.kept = false;
            }
            m_allKept = false;
        }
    }
    m_chainsAt = generation;
    // The levels above the objects, read once for all the chains through them.
    for (Parents& parents : m_parents) {
        if (parents.checkedAt == generation && parents.valid) {
            ReadParents(parents);
        }
    }
    if (checkChains) {
        // Under a new generation with no collider deleted, an entry whose
        // chain the trees still hold keeps it, and its collider took part in
        // the last step (the marks read below tell whether it still does);
        // the others find theirs again below.
        for (std::size_t k = 0; k < m_hot.size(); ++k) {
            Hot& hot = m_hot[k];
            const Entry& entry = m_entries[k];
            if (hot.kept && !ChainHeld(hot, entry, &entry.object->GetTransform())) {
                hot.kept = false;
                m_allKept = false;
            }
        }
    }
    // The handler lists found again since they were kept are dropped the same way.
    if (m_handlers.size() > 4 * m_hot.size() + 64) {
        m_handlers.clear();
        for (Entry& entry : m_entries) {
            entry.handlersAt = 0;
        }
    }
    // A changed layer matrix changes what every box meets.
    const bool matrixChanged = collidesChanges != m_collidesAt;
    m_collidesAt = collidesChanges;

    // Place the colliders. A box is computed again only when its object's
    // placement or the collider's own shape values changed since it was; the
    // broad phase keeps the bounds of the others from the steps before.
    //
    // Between two steps the rest of the frame has run, so the colliders, their
    // objects and their transforms are seldom still in the cache: the
    // colliders with a kept chain are asked for all at once before their marks
    // are read, and the transforms a few entries ahead of the one placed.
    //
    // A collider stops taking part only by being switched off or marked as
    // being destroyed, and both are counted: while neither count moved since
    // the last step, every collider with a kept chain took part then and
    // still does, and its marks are not read.
    const bool edited = Collider2D::s_edits != m_editsAt;
    m_editsAt = Collider2D::s_edits;
    // What a box meets is read again after a change of any object's layer or
    // collider's trigger flag, or of the layer matrix, and for a new entry.
    const bool refilter = edited || matrixChanged || LayerChanges() != m_layersAt;
    m_layersAt = LayerChanges();
    const bool marksSame = DestroyMarks() == m_destroyMarksAt;
    bool marksKept = Collider2D::s_disables == m_disablesAt && marksSame;
    // After switch-offs alone, every one of them noted, with every entry kept
    // and nothing else to read again, only the entries of the colliders
    // switched off are looked at.
    if (!marksKept && marksSame && noneDeleted && m_allKept && !refilter &&
        Collider2D::s_disables - m_disablesAt == Collider2D::s_switchedOffCount &&
        Collider2D::s_switchedOffCount <= Collider2D::kMostSwitchedOff) {
        ForgetSwitchedOff();
        marksKept = true;
    }
    m_disablesAt = Collider2D::s_disables;
    m_destroyMarksAt = DestroyMarks();
    if (!marksKept) {
        for (std::size_t k = 0; k < m_hot.size(); ++k) {
            if (m_hot[k].kept) {
                Prefetch(m_entries[k].pointer, 0);
                Prefetch(m_entries[k].pointer, kColliderFlagsEnd);
            }
        }
    }
    // Most steps find nothing changed but placements, and an entry with a kept
    // chain then only looks at its box; after a switch-off or a destroy mark
    // alone, at its collider's marks too.
    const bool anyChange = !marksKept || refilter;
    std::size_t count = m_hot.size();
    if (anyChange || !m_allKept) {
        // Those checks come first, in a walk of their own: the entries that no
        // longer take part are forgotten before any box is placed.
        for (std::size_t k = 0; k < count;) {
            const Hot& hot = m_hot[k];
            const auto index = static_cast<std::uint32_t>(k);
            if (!hot.kept || anyChange) {
                if (!hot.kept || refilter
                        ? !Refresh(index, marksKept, noneDeleted, edited, refilter, matrixChanged, collides)
                        : !TakesPart(*m_entries[index].pointer)) {
                    Forget(k);
                    --count;
                    continue;
                }
            }
            ++k;
        }
        m_allKept = true;
    }
    // No entry is added or dropped while the boxes are placed.
    Hot* const hots = m_hot.data();
    const KeptSweep::Placer sweep = m_sweep.Placing();
    // The transforms are asked for a few entries ahead of the one placed.
    constexpr std::size_t kAhead = 4;
    for (std::size_t k = 0; k < std::min(kAhead, count); ++k) {
        Prefetch(hots[k].own, kPlacementBegin);
        Prefetch(hots[k].own, kPlacementEnd);
    }
    // Most boxes are a lane's units, turned nowhere under two shared levels
    // that only move them (only boxes have shared levels): the sides alone go
    // up (QuickPoints::OfUnturnedSides), in registers, in a walk that calls
    // nothing. The other boxes wait for the end of that walk (no box's
    // placement reads another's), and whether its edges all came out finite
    // is asked once for all the boxes it placed.
    std::uint32_t* const later = m_placeLater.data();
    std::size_t laterCount = 0;
    // The edges summed lane by lane: finite while every edge is (a sum that
    // overflows only has the boxes asked one by one), and the boxes that kept
    // their placement.
    Lanes edgeSums{};
    std::size_t unchanged = 0;
    // While this step read no shared levels at a new version and placed no
    // box that had no placement (added or read anew), each box goes through
    // the levels it was last placed through or found unchanged under: an entry finds other shared levels only after a new parent
    // somewhere up its chain, which moves the version of the level that took
    // it, its object's own or one of those levels, read anew then. Versions
    // come from one clock, so a box moved just when its object's own version
    // passed the one it was placed at, and is placed at that version.
    const auto placeAsUnit = [&](std::size_t k, auto sharedKept) __attribute__((always_inline)) {
        Hot& hot = hots[k];
        const auto index = static_cast<std::uint32_t>(k);
        // The levels above the object are read once a step for all the chains
        // through them: a box moves when its object's placement or theirs did,
        // and is placed through what was read of them.
        const Parents* parents = hot.parents;
        if (!parents->twoMoves) [[unlikely]] {
            later[laterCount++] = index;
            return;
        }
        const Transform& own = *hot.own;
        std::uint64_t placement = own.LocalPlacementVersion();
        if constexpr (sharedKept) {
            if (placement <= hot.placement) {
                ++unchanged;
                return;
            }
        } else {
            placement = std::max(placement, parents->placement);
            if (placement == hot.placement) {
                ++unchanged;
                return;
            }
        }
        if (!QuickLevel::Unturned(own)) [[unlikely]] {
            later[laterCount++] = index;
            return;
        }
        hot.placement = placement;
        const QuickLevel* const levels = parents->quickFirst;
        const Lanes sides = levels[1].Moved(levels[0].Moved(QuickLevel::ScaledAndMoved(own, hot.sides)));
        const Lanes edges = QuickPoints::UnturnedEdges(sides);
        edgeSums += edges;
        hot.placed = sides;
        hot.placedBySides = true;
        Bounds2D bounds;
        std::memcpy(static_cast<void*>(&bounds), &edges, sizeof bounds);
        sweep.Place(k, bounds);
    };
    const auto placeUnits = [&](auto sharedKept) __attribute__((always_inline)) {
        // Four entries a turn, which spares most of the walk's own steps.
        std::size_t k = 0;
        for (; k + kAhead + 3 < count; k += 4) {
            Prefetch(hots[k + kAhead].own, kPlacementBegin);
            Prefetch(hots[k + kAhead].own, kPlacementEnd);
            Prefetch(hots[k + kAhead + 1].own, kPlacementBegin);
            Prefetch(hots[k + kAhead + 1].own, kPlacementEnd);
            Prefetch(hots[k + kAhead + 2].own, kPlacementBegin);
            Prefetch(hots[k + kAhead + 2].own, kPlacementEnd);
            Prefetch(hots[k + kAhead + 3].own, kPlacementBegin);
            Prefetch(hots[k + kAhead + 3].own, kPlacementEnd);
            placeAsUnit(k, sharedKept);
            placeAsUnit(k + 1, sharedKept);
            placeAsUnit(k + 2, sharedKept);
            placeAsUnit(k + 3, sharedKept);
        }
        for (; k < count; ++k) {
            placeAsUnit(k, sharedKept);
        }
    };
    if (m_sharedMoved) {
        placeUnits(std::false_type{});
    } else {
        placeUnits(std::true_type{});
    }
    // Boxes placed again: those the walk placed, then those placed after it.
    std::uint64_t computed = count - laterCount - unchanged;
    for (std::size_t n = 0; n < laterCount; ++n) {
        const std::uint32_t index = later[n];
        Hot& hot = hots[index];
        std::uint64_t placement = hot.own->LocalPlacementVersion();
        if (hot.parents != &m_unshared) {
            placement = std::max(placement, hot.parents->placement);
        } else {
            const Entry& entry = m_entries[index];
            for (std::uint32_t i = 1; i < entry.chainCount; ++i) {
                placement = std::max(placement, m_chains[entry.chainBegin + i]->LocalPlacementVersion());
            }
        }
        if (placement != hot.placement) {
            hot.placement = placement;
            ++computed;
            PlaceThroughShared(index);
        }
    }
    if (!QuickPoints::Zero(edgeSums - edgeSums)) [[unlikely]] {
        PlaceUnfinishedUnits();
    }
    m_shapesComputed += computed;

    // The pairs overlapping now, in ascending order of their creation numbers.
    m_candidates.clear();
    m_sweep.Pairs(m_candidates);
    m_found.clear();
    for (const auto& [i, j] : m_candidates) {
        const auto first = static_cast<std::uint32_t>(i);
        const auto second = static_cast<std::uint32_t>(j);
        // The broad phase passed only pairs whose layers meet, a trigger among them.
        if (!Overlaps(PlacedBoxAt(first), PlacedBoxAt(second))) {
            continue;
        }
        const int idA = m_entries[first].id;
        const int idB = m_entries[second].id;
        m_found.push_back(idA < idB ? Found{idA, idB, first, second} : Found{idB, idA, second, first});
    }
    std::sort(m_found.begin(), m_found.end(),
              [](const Found& x, const Found& y) { return Before(x.lowId, x.highId, y.lowId, y.highId); });

    // Merged with the pairs of the last step, both in that order: a pair of
    // both goes on, one found only now begins, one of the last step only ends.
    m_nextPairs.clear();
    auto last = m_pairs.begin();
    const auto end = [&reports, this](const Pair& pair) {
        TriggerReport report = MakeReport(TriggerReport::Kind::Exit, pair);
        const Collider2D* low = report.low.Get();
        const Collider2D* high = report.high.Get();
        report.lowLive = low != nullptr && Simulated(*low);
        report.highLive = high != nullptr && Simulated(*high);
        reports.push_back(report);
    };
    for (const Found& found : m_found) {
        for (; last != m_pairs.end() && Before(last->lowId, last->highId, found.lowId, found.highId); ++last) {
            end(*last);
        }
        if (last != m_pairs.end() && last->lowId == found.lowId && last->highId == found.highId) {
            m_nextPairs.push_back(std::move(*last));
            m_nextPairs.back().lowEntry = found.low;
            m_nextPairs.back().highEntry = found.high;
            ++last;
        } else {
            const Entry& low = m_entries[found.low];
            const Entry& high = m_entries[found.high];
            m_nextPairs.push_back(Pair{found.lowId, found.highId, low.collider, high.collider,
                                       Handle<GameObject>(low.object), Handle<GameObject>(high.object), found.low,
                                       found.high});
            reports.push_back(MakeReport(TriggerReport::Kind::Enter, m_nextPairs.back()));
        }
        reports.push_back(MakeReport(TriggerReport::Kind::Stay, m_nextPairs.back()));
    }
    for (; last != m_pairs.end(); ++last) {
        end(*last);
    }
    m_pairs.swap(m_nextPairs);
}

void PhysicsWorld::Undo(const TriggerReport& report) {
    const auto at = FindPair(report.lowId, report.highId);
    const bool kept = at != m_pairs.end() && at->lowId == report.lowId && at->highId == report.highId;
    switch (report.kind) {
    case TriggerReport::Kind::Enter:
        if (kept) {
            m_pairs.erase(at);
        }
        break;
    case TriggerReport::Kind::Stay:
        break;
    case TriggerReport::Kind::Exit:
        if (!kept) {
            m_pairs.insert(at, Pair{report.lowId, report.highId, report.low, report.high, report.lowObject,
                                    report.highObject, report.lowEntry, report.highEntry});
        }
        break;
    }
}

} // namespace Engine::Detail
