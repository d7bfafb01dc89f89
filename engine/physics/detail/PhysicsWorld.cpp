#include "engine/physics/detail/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/HierarchyGeneration.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/TriggerHandler2D.h"

#include <algorithm>
#include <cmath>

namespace Engine::Detail {

namespace {

bool Finite(const Bounds2D& bounds) {
    return std::isfinite(bounds.min.x) && std::isfinite(bounds.min.y) && std::isfinite(bounds.max.x) &&
           std::isfinite(bounds.max.y);
}

// Asks for the first `lines` cache lines of `object`.
void Prefetch(const void* object, int lines) {
    const auto* at = static_cast<const char*>(object);
    for (int line = 0; line < lines; ++line) {
        __builtin_prefetch(at + 64 * line);
    }
}

} // namespace

void FindTriggerHandlers(const GameObject& object, std::vector<Handle<Component>>& out) {
    for (std::size_t i = 0, count = object.ComponentCount(); i < count; ++i) {
        Handle<Component> component = object.GetComponentAt(i);
        if (FastCast<TriggerHandler2D>(component.Get()) != nullptr) {
            out.push_back(component);
        }
    }
}

bool Simulated(const Collider2D& collider) { return Simulated(collider, *collider.gameObject()); }

void PhysicsWorld::Add(Collider2D& collider) {
    Entry entry;
    entry.collider = Handle<Collider2D>(&collider);
    entry.object = collider.gameObject().Get();
    entry.id = collider.GetInstanceID();
    m_entries.push_back(entry);
}

void PhysicsWorld::Forget(std::size_t index) {
    Entry& entry = m_entries[index];
    if (Collider2D* collider = entry.collider.Get()) {
        collider->m_registered = false;
    }
    entry = std::move(m_entries.back());
    m_entries.pop_back();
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

std::span<const Handle<Component>> PhysicsWorld::Handlers(std::uint32_t index, const GameObject& object) {
    Entry& entry = m_entries[index];
    const std::uint64_t generation = HierarchyGeneration();
    if (entry.handlersAt != generation) {
        // While the generation stands, no component has been added to the
        // object or deleted from it, so the list found now stays its list.
        entry.handlersBegin = static_cast<std::uint32_t>(m_handlers.size());
        FindTriggerHandlers(object, m_handlers);
        entry.handlersCount = static_cast<std::uint32_t>(m_handlers.size()) - entry.handlersBegin;
        entry.handlersAt = generation;
    }
    return {m_handlers.data() + entry.handlersBegin, entry.handlersCount};
}

TriggerReport PhysicsWorld::MakeReport(TriggerReport::Kind kind, const Pair& pair, std::uint32_t lowEntry,
                                       std::uint32_t highEntry) const {
    TriggerReport report;
    report.lowEntry = lowEntry;
    report.highEntry = highEntry;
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

void PhysicsWorld::Collect(const std::uint32_t* collides, std::vector<TriggerReport>& reports) {
    // The chains found under another hierarchy generation are gone; so are
    // those of colliders that left, once they make up most of the list.
    const std::uint64_t generation = HierarchyGeneration();
    if (generation != m_chainsAt || m_chains.size() > 4 * m_entries.size() + 64) {
        m_chains.clear();
        for (Entry& entry : m_entries) {
            entry.chainCount = 0;
        }
        m_chainsAt = generation;
    }
    // The handler lists found again since they were kept are dropped the same way.
    if (m_handlers.size() > 4 * m_entries.size() + 64) {
        m_handlers.clear();
        for (Entry& entry : m_entries) {
            entry.handlersAt = 0;
        }
    }

    // Place the colliders. A box is computed again only when its object's
    // placement or the collider's own shape values changed since it was.
    m_items.clear();
    m_bounds.clear();
    m_filters.clear();
    // Between two steps the rest of the frame has run, so the colliders, their
    // objects and their transforms are seldom still in the cache: ask for all
    // of them at once before they are read one after another. (A prefetch
    // reads nothing; a kept chain's pointers are still valid anyway.)
    for (const Entry& entry : m_entries) {
        if (entry.chainCount != 0) {
            Prefetch(entry.pointer, 3);
            Prefetch(entry.object, 2);
            Prefetch(m_chains[entry.chainBegin], 4);
        }
    }
    for (std::size_t k = 0; k < m_entries.size();) {
        Entry& entry = m_entries[k];
        // While its chain is kept, nothing has been deleted since the
        // collider was looked up.
        Collider2D* collider = entry.chainCount != 0 ? entry.pointer : entry.collider.Get();
        if (collider == nullptr || !Simulated(*collider, *entry.object)) {
            Forget(k);
            continue;
        }
        const auto index = static_cast<std::uint32_t>(k);
        ++k;
        GameObject& object = *entry.object;
        if (entry.chainCount == 0) {
            entry.pointer = collider;
            entry.chainBegin = static_cast<std::uint32_t>(m_chains.size());
            for (const Transform* level = &object.GetTransform(); level != nullptr; level = level->parentTransform()) {
                m_chains.push_back(level);
            }
            entry.chainCount = static_cast<std::uint32_t>(m_chains.size()) - entry.chainBegin;
        }
        const std::span<const Transform* const> chain(m_chains.data() + entry.chainBegin, entry.chainCount);
        std::uint64_t placement = 0;
        for (const Transform* level : chain) {
            placement = std::max(placement, level->LocalPlacementVersion());
        }
        if (placement != entry.placement || collider->m_shapeEdits != entry.shapeEdits) {
            entry.box = collider->WorldShapeAlong(chain);
            entry.bounds = entry.box.Bounds();
            // A box placed at no real point (an infinite scale on the way,
            // say) overlaps nothing until it is placed again.
            entry.finite = Finite(entry.bounds);
            entry.placement = placement;
            entry.shapeEdits = collider->m_shapeEdits;
            ++m_shapesComputed;
        }
        if (!entry.finite) {
            continue;
        }
        m_items.push_back(Item{collider, &object, entry.id, object.layer(), collider->isTrigger(), index});
        m_bounds.push_back(entry.bounds);
        const int layer = object.layer();
        m_filters.push_back(SweepBroadPhase::Filter{1u << layer, collides[layer], collider->isTrigger()});
    }

    // The pairs overlapping now, in ascending order of their creation numbers.
    m_candidates.clear();
    m_broadPhase.Pairs(m_bounds, m_filters, m_candidates);
    m_found.clear();
    for (const auto& [i, j] : m_candidates) {
        const Item& a = m_items[static_cast<std::size_t>(i)];
        const Item& b = m_items[static_cast<std::size_t>(j)];
        // The broad phase passed only pairs whose layers meet, a trigger among them.
        if (!Overlaps(m_entries[a.entry].box, m_entries[b.entry].box)) {
            continue;
        }
        const auto first = static_cast<std::uint32_t>(i);
        const auto second = static_cast<std::uint32_t>(j);
        m_found.push_back(a.id < b.id ? Found{a.id, b.id, first, second} : Found{b.id, a.id, second, first});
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
        const Item& low = m_items[found.low];
        const Item& high = m_items[found.high];
        if (last != m_pairs.end() && last->lowId == found.lowId && last->highId == found.highId) {
            m_nextPairs.push_back(std::move(*last));
            ++last;
        } else {
            m_nextPairs.push_back(Pair{found.lowId, found.highId, Handle<Collider2D>(low.collider),
                                       Handle<Collider2D>(high.collider), Handle<GameObject>(low.object),
                                       Handle<GameObject>(high.object)});
            reports.push_back(MakeReport(TriggerReport::Kind::Enter, m_nextPairs.back(), low.entry, high.entry));
        }
        reports.push_back(MakeReport(TriggerReport::Kind::Stay, m_nextPairs.back(), low.entry, high.entry));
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
            m_pairs.insert(
                at, Pair{report.lowId, report.highId, report.low, report.high, report.lowObject, report.highObject});
        }
        break;
    }
}

} // namespace Engine::Detail
