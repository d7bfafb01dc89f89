#include "engine/physics/detail/BroadPhase.h"

#include <algorithm>

namespace Engine::Detail {

namespace {

b2AABB ToTree(const Bounds2D& bounds) {
    b2AABB box;
    box.lowerBound.Set(bounds.min.x, bounds.min.y);
    box.upperBound.Set(bounds.max.x, bounds.max.y);
    return box;
}

struct PairCollector {
    const std::vector<int>* itemOfProxy = nullptr;
    std::vector<std::pair<int, int>>* out = nullptr;
    int item = 0;

    bool QueryCallback(int proxy) {
        const int other = (*itemOfProxy)[static_cast<std::size_t>(proxy)];
        if (other > item) {
            out->emplace_back(item, other);
        }
        return true;
    }
};

} // namespace

int TreeBroadPhase::Add(const Bounds2D& bounds) { return m_tree.CreateProxy(ToTree(bounds), nullptr); }

void TreeBroadPhase::Move(int proxy, const Bounds2D& bounds) {
    m_tree.MoveProxy(proxy, ToTree(bounds), b2Vec2(0.0f, 0.0f));
}

void TreeBroadPhase::Remove(int proxy) { m_tree.DestroyProxy(proxy); }

void TreeBroadPhase::Pairs(std::span<const int> proxies, std::span<const Bounds2D> bounds,
                           std::vector<std::pair<int, int>>& out) {
    // Proxies not among the items (none, as the world keeps them in step)
    // map to -1 and are never paired.
    int highest = -1;
    for (const int proxy : proxies) {
        highest = std::max(highest, proxy);
    }
    m_itemOfProxy.assign(static_cast<std::size_t>(highest + 1), -1);
    for (std::size_t i = 0; i < proxies.size(); ++i) {
        m_itemOfProxy[static_cast<std::size_t>(proxies[i])] = static_cast<int>(i);
    }
    PairCollector collector{&m_itemOfProxy, &out, 0};
    for (std::size_t i = 0; i < proxies.size(); ++i) {
        collector.item = static_cast<int>(i);
        m_tree.Query(&collector, ToTree(bounds[i]));
    }
}

void SweepBroadPhase::Pairs(std::span<const Bounds2D> bounds, std::vector<std::pair<int, int>>& out) {
    m_order.resize(bounds.size());
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        m_order[i] = static_cast<int>(i);
    }
    std::sort(m_order.begin(), m_order.end(), [&bounds](int a, int b) {
        const float left = bounds[static_cast<std::size_t>(a)].min.x;
        const float right = bounds[static_cast<std::size_t>(b)].min.x;
        return left < right || (left == right && a < b);
    });
    m_open.clear();
    for (const int item : m_order) {
        const Bounds2D& box = bounds[static_cast<std::size_t>(item)];
        std::erase_if(m_open, [&](int open) { return bounds[static_cast<std::size_t>(open)].max.x < box.min.x; });
        for (const int open : m_open) {
            const Bounds2D& other = bounds[static_cast<std::size_t>(open)];
            if (other.min.y <= box.max.y && box.min.y <= other.max.y) {
                out.emplace_back(std::min(item, open), std::max(item, open));
            }
        }
        m_open.push_back(item);
    }
}

} // namespace Engine::Detail
