#include "engine/physics/detail/BroadPhase.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace Engine::Detail {

namespace {

constexpr std::size_t kLayers = 32;

// Closes the boxes open from `first` to `last` that end left of a box's left
// edge and appends the pairs of its `item` with those left that overlap it
// from `bottom` to `top` and that `meet` lets meet it; the end of those left.
template <class Meet>
OpenBox* Scan(OpenBox* first, OpenBox* last, float left, float bottom, float top, int item, Meet meet,
              std::vector<std::pair<int, int>>& out) {
    // Boxes ending left of this one close; the rest stay open, in order.
    OpenBox* kept = first;
    for (const OpenBox* earlier = first; earlier != last; ++earlier) {
        if (earlier->right < left) {
            continue;
        }
        *kept++ = *earlier;
        if (earlier->bottom <= top && bottom <= earlier->top && meet(earlier->item, item)) {
            out.emplace_back(std::min(item, earlier->item), std::max(item, earlier->item));
        }
    }
    return kept;
}

// The same for the boxes of `open`.
template <class Meet>
void Scan(std::vector<OpenBox>& open, float left, float bottom, float top, int item, Meet meet,
          std::vector<std::pair<int, int>>& out) {
    OpenBox* const first = open.data();
    open.resize(static_cast<std::size_t>(Scan(first, first + open.size(), left, bottom, top, item, meet, out) - first));
}

} // namespace

void SweepBroadPhase::Pairs(std::span<const Bounds2D> bounds, std::vector<std::pair<int, int>>& out) {
    Order(bounds);
    m_open.clear();
    for (const Edge& edge : m_order) {
        const Bounds2D& box = bounds[static_cast<std::size_t>(edge.item)];
        Scan(
            m_open, box.min.x, box.min.y, box.max.y, edge.item, [](int, int) { return true; }, out);
        m_open.push_back(OpenBox{box.max.x, box.min.y, box.max.y, edge.item});
    }
}

void SweepBroadPhase::Pairs(std::span<const Bounds2D> bounds, std::span<const Filter> filters,
                            std::vector<std::pair<int, int>>& out) {
    Order(bounds);
    Sweep(bounds, filters, out);
}

void SweepBroadPhase::Pairs(std::span<const Bounds2D> bounds, std::span<const Filter> filters,
                            std::span<const int> previous, std::vector<std::pair<int, int>>& out) {
    Reorder(bounds, previous);
    Sweep(bounds, filters, out);
}

void SweepBroadPhase::Sweep(std::span<const Bounds2D> bounds, std::span<const Filter> filters,
                            std::vector<std::pair<int, int>>& out) {
    // The open boxes are kept in groups of one layer and one trigger flag, with
    // what the group's boxes meet: a box looks only into the groups it may
    // meet (a lane's units crowd one layer, which never meets itself), and the
    // boxes of a group it skips stay open for the boxes that look into it.
    if (m_groups.size() < 2 * kLayers) {
        m_groups.resize(2 * kLayers);
    }
    std::uint64_t used = 0; // the groups holding boxes
    const auto meet = [filters](int a, int b) {
        const Filter& x = filters[static_cast<std::size_t>(a)];
        const Filter& y = filters[static_cast<std::size_t>(b)];
        return (x.trigger || y.trigger) && (x.meets & y.layerBit) != 0;
    };
    for (const Edge& edge : m_order) {
        const auto item = static_cast<std::size_t>(edge.item);
        const Bounds2D& box = bounds[item];
        const Filter& filter = filters[item];
        // Groups of triggers are the odd ones.
        std::uint64_t look = filter.trigger ? used : used & 0xaaaaaaaaaaaaaaaaull;
        while (look != 0) {
            const auto group = static_cast<std::size_t>(std::countr_zero(look));
            look &= look - 1;
            Group& open = m_groups[group];
            if ((open.meets & filter.layerBit) == 0) {
                continue;
            }
            Scan(open.boxes, box.min.x, box.min.y, box.max.y, edge.item, meet, out);
            if (open.boxes.empty()) {
                open.meets = 0;
                used &= ~(1ull << group);
            }
        }
        if (filter.meets == 0) {
            continue; // as the earlier box of a pair it meets nothing
        }
        // By its lowest layer bit (any group would do for a box of none).
        const auto layer = static_cast<std::size_t>(std::countr_zero(filter.layerBit)) % kLayers;
        const std::size_t group = 2 * layer + (filter.trigger ? 1 : 0);
        Group& into = m_groups[group];
        into.boxes.push_back(OpenBox{box.max.x, box.min.y, box.max.y, edge.item});
        into.meets |= filter.meets;
        used |= 1ull << group;
    }
    for (; used != 0; used &= used - 1) {
        Group& group = m_groups[static_cast<std::size_t>(std::countr_zero(used))];
        group.boxes.clear();
        group.meets = 0;
    }
}

namespace {

bool Before(float leftA, int itemA, float leftB, int itemB) noexcept {
    return leftA < leftB || (leftA == leftB && itemA < itemB);
}

} // namespace

void SweepBroadPhase::Order(std::span<const Bounds2D> bounds) {
    if (m_order.size() == bounds.size()) {
        // The same number of boxes as in the last step: mostly the same ones,
        // moved a little, so last step's order sorts again in about one pass,
        // which reads each box's new left edge as it comes to it.
        SortAgain(bounds);
        return;
    }
    m_order.resize(bounds.size());
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        m_order[i] = Edge{bounds[i].min.x, static_cast<int>(i)};
    }
    SortAgain({});
}

void SweepBroadPhase::Reorder(std::span<const Bounds2D> bounds, std::span<const int> previous) {
    const std::size_t last = m_order.size();
    std::size_t same = 0; // items that kept their index, from the first on
    if (bounds.size() == last) {
        while (same < last && previous[same] == static_cast<int>(same)) {
            ++same;
        }
    }
    if (same == last) { // every box is where it was: the order's items stand
        Order(bounds);
        return;
    }
    if (m_carried.capacity() < last) {
        m_carried.reserve(std::max<std::size_t>(64, 2 * last));
    }
    m_carried.assign(last, -1);
    const auto carried = [&](std::size_t item) {
        const int before = previous[item];
        return before >= 0 && static_cast<std::size_t>(before) < last &&
               m_carried[static_cast<std::size_t>(before)] == static_cast<int>(item);
    };
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        const int before = previous[i];
        if (before >= 0 && static_cast<std::size_t>(before) < last && m_carried[static_cast<std::size_t>(before)] < 0) {
            m_carried[static_cast<std::size_t>(before)] = static_cast<int>(i);
        }
    }
    // The boxes still there in the last order, then those new to it.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < last; ++k) {
        const int now = m_carried[static_cast<std::size_t>(m_order[k].item)];
        if (now >= 0) {
            m_order[kept++] = Edge{bounds[static_cast<std::size_t>(now)].min.x, now};
        }
    }
    m_order.resize(kept);
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        if (!carried(i)) {
            m_order.push_back(Edge{bounds[i].min.x, static_cast<int>(i)});
        }
    }
    SortAgain({});
}

void SweepBroadPhase::SortAgain(std::span<const Bounds2D> lefts) {
    // By insertion, which takes one pass over an order that is about right;
    // past a few moves a box, the rest is sorted at once (the order is the
    // same either way: no two boxes tie on both left edge and index).
    const std::size_t budget = 8 * m_order.size() + 64;
    std::size_t moves = 0;
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        Edge edge = m_order[i];
        if (!lefts.empty()) {
            edge.left = lefts[static_cast<std::size_t>(edge.item)].min.x;
        }
        if (i == 0 || !Before(edge.left, edge.item, m_order[i - 1].left, m_order[i - 1].item)) {
            m_order[i].left = edge.left; // in place already
            continue;
        }
        std::size_t j = i;
        for (; j > 0 && Before(edge.left, edge.item, m_order[j - 1].left, m_order[j - 1].item); --j) {
            m_order[j] = m_order[j - 1];
        }
        m_order[j] = edge;
        moves += i - j;
        if (moves > budget) {
            for (std::size_t k = i + 1; k < m_order.size() && !lefts.empty(); ++k) {
                m_order[k].left = lefts[static_cast<std::size_t>(m_order[k].item)].min.x;
            }
            std::sort(m_order.begin(), m_order.end(),
                      [](const Edge& a, const Edge& b) { return Before(a.left, a.item, b.left, b.item); });
            return;
        }
    }
}

void KeptSweep::Add() {
    m_at.push_back(static_cast<std::uint32_t>(m_boxes.size()));
    Box box;
    box.owner = static_cast<std::uint32_t>(m_boxes.size());
    m_boxes.push_back(box);
    Count(box.group, 1);
}

void KeptSweep::Count(std::uint8_t group, int change) noexcept {
    m_counts[group] = static_cast<std::uint32_t>(static_cast<int>(m_counts[group]) + change);
    if (m_counts[group] != 0) {
        m_held |= 1ull << group;
    } else {
        m_held &= ~(1ull << group);
    }
}

void KeptSweep::Remove(std::uint32_t owner) {
    const std::uint32_t at = m_at[owner];
    Count(m_boxes[at].group, -1);
    m_boxes.erase(m_boxes.begin() + at);
    for (std::size_t i = at; i < m_boxes.size(); ++i) {
        m_at[m_boxes[i].owner] = static_cast<std::uint32_t>(i);
    }
    const auto last = static_cast<std::uint32_t>(m_at.size() - 1);
    if (owner != last) {
        m_at[owner] = m_at[last];
        m_boxes[m_at[owner]].owner = owner;
    }
    m_at.pop_back();
}

void KeptSweep::SetFilter(std::uint32_t owner, int layer, bool trigger, std::uint32_t meets) noexcept {
    // The groups of the layers met, each layer's two side by side (the one
    // without triggers first), so bit 2l + 1 is the triggers of layer l.
    std::uint64_t layers = meets;
    layers = (layers | layers << 16) & 0x0000ffff0000ffffull;
    layers = (layers | layers << 8) & 0x00ff00ff00ff00ffull;
    layers = (layers | layers << 4) & 0x0f0f0f0f0f0f0f0full;
    layers = (layers | layers << 2) & 0x3333333333333333ull;
    layers = (layers | layers << 1) & 0x5555555555555555ull;
    Box& box = m_boxes[m_at[owner]];
    // A trigger meets both groups of a layer it meets; other boxes its triggers only.
    box.looks = trigger ? layers | layers << 1 : layers << 1;
    Count(box.group, -1);
    box.group = static_cast<std::uint8_t>(2 * layer + (trigger ? 1 : 0));
    Count(box.group, 1);
    box.stays = meets != 0;
}

void KeptSweep::Sort() {
    // By insertion, which takes one pass over an order that is about right;
    // past a few moves a box, the rest is sorted at once. Boxes of the same
    // left edge may come in any order: the sweep finds the same pairs.
    const std::size_t budget = 8 * m_boxes.size() + 64;
    std::size_t moves = 0;
    for (std::size_t i = 1; i < m_boxes.size(); ++i) {
        if (!(m_boxes[i].left < m_boxes[i - 1].left)) {
            continue;
        }
        const Box box = m_boxes[i];
        std::size_t j = i;
        for (; j > 0 && box.left < m_boxes[j - 1].left; --j) {
            m_boxes[j] = m_boxes[j - 1];
            m_at[m_boxes[j].owner] = static_cast<std::uint32_t>(j);
        }
        m_boxes[j] = box;
        m_at[box.owner] = static_cast<std::uint32_t>(j);
        moves += i - j;
        if (moves > budget) {
            std::sort(m_boxes.begin(), m_boxes.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
            for (std::size_t k = 0; k < m_boxes.size(); ++k) {
                m_at[m_boxes[k].owner] = static_cast<std::uint32_t>(k);
            }
            return;
        }
    }
}

void KeptSweep::Pairs(std::vector<std::pair<int, int>>& out) {
    Sort();
    // As in the filtered sweep: the open boxes wait in groups of one layer and
    // trigger flag, and a box looks only into the groups it meets. A group
    // never holds more open boxes than it has boxes, so each has its own stretch
    // of one list, as long as that.
    if (m_open.size() < m_boxes.size()) {
        m_open.resize(m_boxes.size());
    }
    OpenBox* begins[kGroups];
    OpenBox* ends[kGroups]; // of the groups with boxes
    OpenBox* at = m_open.data();
    for (std::uint64_t groups = m_held; groups != 0; groups &= groups - 1) {
        const auto group = static_cast<std::size_t>(std::countr_zero(groups));
        begins[group] = at;
        ends[group] = at;
        at += m_counts[group];
    }
    std::uint64_t used = 0; // the groups holding open boxes
    for (const Box& box : m_boxes) {
        if (!(box.left < kHidden)) {
            break; // the hidden ones come last
        }
        const auto owner = static_cast<int>(box.owner);
        for (std::uint64_t look = box.looks & used; look != 0; look &= look - 1) {
            const auto group = static_cast<std::size_t>(std::countr_zero(look));
            ends[group] = Scan(
                begins[group], ends[group], box.left, box.bottom, box.top, owner, [](int, int) { return true; }, out);
            if (ends[group] == begins[group]) {
                used &= ~(1ull << group);
            }
        }
        if (box.stays) {
            static_assert(sizeof(OpenBox) == 4 * sizeof(float) && offsetof(Box, owner) == 4 * sizeof(float));
            std::memcpy(static_cast<void*>(ends[box.group]++), &box.right, sizeof(OpenBox)); // right to owner
            used |= 1ull << box.group;
        }
    }
}

} // namespace Engine::Detail
