#include "engine/physics/detail/BroadPhase.h"

#include <algorithm>

namespace Engine::Detail {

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
