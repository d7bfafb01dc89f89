#include "engine/physics/detail/BroadPhase.h"

#include <algorithm>

namespace Engine::Detail {

void SweepBroadPhase::Pairs(std::span<const Bounds2D> bounds, std::vector<std::pair<int, int>>& out) {
    Sweep(
        bounds, [](int, int) { return true; }, out);
}

void SweepBroadPhase::Pairs(std::span<const Bounds2D> bounds, std::span<const Filter> filters,
                            std::vector<std::pair<int, int>>& out) {
    Sweep(
        bounds,
        [filters](int a, int b) {
            const Filter& x = filters[static_cast<std::size_t>(a)];
            const Filter& y = filters[static_cast<std::size_t>(b)];
            return (x.trigger || y.trigger) && (x.meets & y.layerBit) != 0;
        },
        out);
}

template <class Meet>
void SweepBroadPhase::Sweep(std::span<const Bounds2D> bounds, Meet meet, std::vector<std::pair<int, int>>& out) {
    const auto before = [](const Edge& a, const Edge& b) {
        return a.left < b.left || (a.left == b.left && a.item < b.item);
    };
    if (m_order.size() == bounds.size()) {
        // The same number of boxes as in the last step: mostly the same ones,
        // moved a little, so last step's order sorts again in about one pass.
        for (Edge& edge : m_order) {
            edge.left = bounds[static_cast<std::size_t>(edge.item)].min.x;
        }
        for (std::size_t i = 1; i < m_order.size(); ++i) {
            const Edge edge = m_order[i];
            std::size_t j = i;
            for (; j > 0 && before(edge, m_order[j - 1]); --j) {
                m_order[j] = m_order[j - 1];
            }
            m_order[j] = edge;
        }
    } else {
        m_order.resize(bounds.size());
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            m_order[i] = Edge{bounds[i].min.x, static_cast<int>(i)};
        }
        std::sort(m_order.begin(), m_order.end(), before);
    }
    m_open.clear();
    for (const Edge& edge : m_order) {
        const Bounds2D& box = bounds[static_cast<std::size_t>(edge.item)];
        // Boxes ending left of this one close; the rest stay open, in order.
        std::size_t kept = 0;
        for (const Open& open : m_open) {
            if (open.right < box.min.x) {
                continue;
            }
            m_open[kept++] = open;
            if (open.bottom <= box.max.y && box.min.y <= open.top && meet(open.item, edge.item)) {
                out.emplace_back(std::min(edge.item, open.item), std::max(edge.item, open.item));
            }
        }
        m_open.resize(kept);
        m_open.push_back(Open{box.max.x, box.min.y, box.max.y, edge.item});
    }
}

} // namespace Engine::Detail
