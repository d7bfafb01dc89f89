#include "engine/physics/detail/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

#include <cmath>

namespace Engine::Detail {

namespace {

bool Finite(const Bounds2D& bounds) {
    return std::isfinite(bounds.min.x) && std::isfinite(bounds.min.y) && std::isfinite(bounds.max.x) &&
           std::isfinite(bounds.max.y);
}

} // namespace

bool Simulated(const Collider2D& collider) {
    return collider.isActiveAndEnabled() && !collider.IsDestroying() && !collider.gameObject()->IsDestroying();
}

void PhysicsWorld::Add(Collider2D& collider) {
    m_entries.push_back(Entry{Handle<Collider2D>(&collider), collider.GetInstanceID()});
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
        if (collider != nullptr && Simulated(*collider) && collider->gameObject()->scene().handle() != m_scene) {
            leavers.push_back(m_entries[k].collider);
            Forget(k);
            continue;
        }
        ++k;
    }
}

void PhysicsWorld::Collect(const std::uint32_t* collides, std::vector<TriggerReport>& reports) {
    ++m_step;
    m_items.clear();
    m_bounds.clear();
    for (std::size_t k = 0; k < m_entries.size();) {
        Entry& entry = m_entries[k];
        Collider2D* collider = entry.collider.Get();
        if (collider == nullptr || !Simulated(*collider)) {
            Forget(k);
            continue;
        }
        ++k;
        const OrientedBox box = collider->WorldShape();
        const Bounds2D bounds = box.Bounds();
        if (!Finite(bounds)) {
            // A box placed at no real point (an infinite scale on the way,
            // say) overlaps nothing until it is placed again.
            continue;
        }
        const GameObject& object = *collider->gameObject();
        m_items.push_back(Item{collider, entry.id, object.layer(), collider->isTrigger(), box});
        m_bounds.push_back(bounds);
    }

    m_candidates.clear();
    m_broadPhase.Pairs(m_bounds, m_candidates);
    for (const auto& [i, j] : m_candidates) {
        const Item* a = &m_items[static_cast<std::size_t>(i)];
        const Item* b = &m_items[static_cast<std::size_t>(j)];
        if (!(a->trigger || b->trigger) || ((collides[a->layer] >> b->layer) & 1u) == 0 || !Overlaps(a->box, b->box)) {
            continue;
        }
        if (b->id < a->id) {
            std::swap(a, b);
        }
        TriggerReport report;
        report.lowId = a->id;
        report.highId = b->id;
        report.low = Handle<Collider2D>(a->collider);
        report.high = Handle<Collider2D>(b->collider);
        report.lowObject = a->collider->gameObject();
        report.highObject = b->collider->gameObject();
        report.world = this;
        auto [pair, begun] = m_pairs.try_emplace(
            Key(a->id, b->id), Pair{report.low, report.high, report.lowObject, report.highObject, m_step});
        pair->second.step = m_step;
        if (begun) {
            report.kind = TriggerReport::Kind::Enter;
            reports.push_back(report);
        }
        report.kind = TriggerReport::Kind::Stay;
        reports.push_back(report);
    }

    for (auto it = m_pairs.begin(); it != m_pairs.end();) {
        if (it->second.step == m_step) {
            ++it;
            continue;
        }
        TriggerReport report;
        report.kind = TriggerReport::Kind::Exit;
        report.lowId = static_cast<int>(it->first >> 32);
        report.highId = static_cast<int>(it->first & 0xffffffffu);
        report.low = it->second.low;
        report.high = it->second.high;
        report.lowObject = it->second.lowObject;
        report.highObject = it->second.highObject;
        const Collider2D* low = report.low.Get();
        const Collider2D* high = report.high.Get();
        report.lowLive = low != nullptr && Simulated(*low);
        report.highLive = high != nullptr && Simulated(*high);
        report.world = this;
        reports.push_back(report);
        it = m_pairs.erase(it);
    }
}

void PhysicsWorld::Undo(const TriggerReport& report) {
    const std::uint64_t key = Key(report.lowId, report.highId);
    switch (report.kind) {
    case TriggerReport::Kind::Enter:
        m_pairs.erase(key);
        break;
    case TriggerReport::Kind::Stay:
        break;
    case TriggerReport::Kind::Exit:
        m_pairs.try_emplace(key, Pair{report.low, report.high, report.lowObject, report.highObject, m_step});
        break;
    }
}

} // namespace Engine::Detail
