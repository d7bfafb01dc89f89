#include "engine/physics/detail/BroadPhase.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace Engine::Detail {

namespace {

constexpr std::size_t kLayers = 32;

// Closes the boxes of `open` that end left of a box's left edge and appends
// the pairs of its `item` with those left that overlap it from `bottom` to
// `top` and that `meet` lets meet it.
template <class Meet>
void Scan(std::vector<OpenBox>& open, float left, float bottom, float top, int item, Meet meet,
          std::vector<std::pair<int, int>>& out) {
    // Boxes ending left of this one close; the rest stay open, in order.
    OpenBox* const first = open.data();
    OpenBox* kept = first;
    for (const OpenBox* earlier = first; earlier != first + open.size(); ++earlier) {
        if (earlier->right < left) {
            continue;
        }
        *kept++ = *earlier;
        if (earlier->bottom <= top && bottom <= earlier->top && meet(earlier->item, item)) {
            out.emplace_back(std::min(item, earlier->item), std::max(item, earlier->item));
        }
    }
    open.resize(static_cast<std::size_t>(kept - first));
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
    const auto owner = static_cast<std::uint32_t>(m_boxes.size());
    m_boxes.emplace_back();
    if (m_marked.capacity() < m_boxes.size()) {
        m_marked.reserve(m_boxes.capacity()); // room to mark every box, grown with them
    }
    m_at.push_back(static_cast<std::uint32_t>(m_edges.size()));
    m_at.push_back(static_cast<std::uint32_t>(m_edges.size() + 1));
    m_edges.push_back(kHidden);
    m_ends.push_back(owner << 1);
    m_edges.push_back(kHiddenRight);
    m_ends.push_back(owner << 1 | 1u);
}

void KeptSweep::Remove(std::uint32_t owner) {
    std::erase_if(m_pairs, [owner](const Pair& pair) { return pair.low == owner || pair.high == owner; });
    // Its edges leave the list: those between them move up one place, those
    // after both two.
    const std::uint32_t first = std::min(m_at[owner << 1], m_at[owner << 1 | 1u]);
    const std::uint32_t second = std::max(m_at[owner << 1], m_at[owner << 1 | 1u]);
    const auto count = static_cast<std::uint32_t>(m_ends.size());
    const auto moveUp = [this](std::uint32_t from, std::uint32_t to, std::uint32_t places) {
        if (from >= to) {
            return;
        }
        const std::size_t moved = to - from;
        std::memmove(m_edges.data() + (from - places), m_edges.data() + from, moved * sizeof(float));
        std::memmove(m_ends.data() + (from - places), m_ends.data() + from, moved * sizeof(std::uint32_t));
        for (std::uint32_t place = from - places; place < to - places; ++place) {
            m_at[m_ends[place]] = place;
        }
    };
    moveUp(first + 1, second, 1);
    moveUp(second + 1, count, 2);
    m_edges.resize(count - 2);
    m_ends.resize(count - 2);
    const auto last = static_cast<std::uint32_t>(m_boxes.size() - 1);
    // Its mark goes with it, the last box's with the number that box takes.
    std::erase(m_marked, owner);
    std::replace(m_marked.begin(), m_marked.end(), last, owner);
    if (owner != last) {
        m_boxes[owner] = m_boxes[last];
        m_at[owner << 1] = m_at[last << 1];
        m_at[owner << 1 | 1u] = m_at[last << 1 | 1u];
        m_ends[m_at[owner << 1]] = owner << 1;
        m_ends[m_at[owner << 1 | 1u]] = owner << 1 | 1u;
        for (Pair& pair : m_pairs) {
            if (pair.high == last) { // the highest number there is
                pair.high = owner;
                if (pair.low > owner) {
                    std::swap(pair.low, pair.high);
                }
            }
        }
    }
    m_boxes.pop_back();
    m_at.resize(m_at.size() - 2);
}

void KeptSweep::SetFilter(std::uint32_t owner, int layer, bool trigger, std::uint32_t meets) {
    // The groups of the layers met, each layer's two side by side (the one
    // without triggers first), so bit 2l + 1 is the triggers of layer l.
    std::uint64_t layers = meets;
    layers = (layers | layers << 16) & 0x0000ffff0000ffffull;
    layers = (layers | layers << 8) & 0x00ff00ff00ff00ffull;
    layers = (layers | layers << 4) & 0x0f0f0f0f0f0f0f0full;
    layers = (layers | layers << 2) & 0x3333333333333333ull;
    layers = (layers | layers << 1) & 0x5555555555555555ull;
    Box& box = m_boxes[owner];
    // A trigger meets both groups of a layer it meets; other boxes its triggers only.
    box.looks = trigger ? layers | layers << 1 : layers << 1;
    box.group = static_cast<std::uint8_t>(2 * layer + (trigger ? 1 : 0));
    MarkFindAgain(owner);
}

void KeptSweep::Begin(std::uint32_t a, std::uint32_t b) {
    // A left edge passed a right one: the boxes overlap along x when the other
    // left edge is not past this one's right edge either (the edges have their
    // values of this step, and the list will have them sorted). Two boxes
    // placed nowhere come into view passing both ways, so the pair may be
    // there already.
    const Box& x = m_boxes[a];
    const Box& y = m_boxes[b];
    if (Meet(x, y) && x.left < kHidden && y.left < kHidden && x.left <= y.right && y.left <= x.right) {
        const Pair pair = a < b ? Pair{a, b} : Pair{b, a};
        if (Find(pair) == m_pairs.size()) {
            m_pairs.push_back(pair);
        }
    }
}

std::size_t KeptSweep::Find(Pair pair) noexcept {
    std::size_t k = 0;
    while (k < m_pairs.size() && (m_pairs[k].low != pair.low || m_pairs[k].high != pair.high)) {
        ++k;
    }
    m_work += k;
    return k;
}

void KeptSweep::End(std::uint32_t a, std::uint32_t b) {
    const std::size_t k = Find(a < b ? Pair{a, b} : Pair{b, a});
    if (k < m_pairs.size()) {
        m_pairs[k] = m_pairs.back();
        m_pairs.pop_back();
    }
}

void KeptSweep::Passed(std::uint32_t end, std::uint32_t passed) {
    if ((end >> 1) == (passed >> 1)) {
        return; // a box's own
    }
    if ((end & 1u) == 0) {
        Begin(end >> 1, passed >> 1);
    } else {
        End(end >> 1, passed >> 1); // a right edge passed a left one: they no longer overlap
    }
}

namespace {

using Lanes = float __attribute__((vector_size(16)));
using LaneBits = std::int32_t __attribute__((vector_size(16)));

// Of the four edges from `edges`, those not past the one before them (all
// bits set in their lanes).
[[gnu::always_inline]] inline LaneBits NotPast(const float* edges) noexcept {
    Lanes now;
    Lanes before;
    std::memcpy(&now, edges, sizeof now);
    std::memcpy(&before, edges - 1, sizeof before);
    return now <= before;
}

// The lanes of `lanes` that have their bits set, as the low four bits.
[[gnu::always_inline]] inline unsigned Marked(LaneBits lanes) noexcept {
#if defined(__SSE__)
    return static_cast<unsigned>(__builtin_ia32_movmskps(reinterpret_cast<Lanes>(lanes)));
#else
    unsigned marked = 0;
    for (int lane = 0; lane < 4; ++lane) {
        marked |= lanes[lane] != 0 ? 1u << lane : 0u;
    }
    return marked;
#endif
}

// The first place from `i` (at least 1) on whose edge is not past the one
// before it, sixteen edges at a time while sixteen are left (asking which
// one only once one of them is), then four at a time; `count` when there is
// none.
[[gnu::always_inline]] inline std::size_t NextNotPast(const float* edges, std::size_t i, std::size_t count) noexcept {
    for (; i + 16 <= count; i += 16) {
        const LaneBits first = NotPast(edges + i);
        const LaneBits second = NotPast(edges + i + 4);
        const LaneBits third = NotPast(edges + i + 8);
        const LaneBits fourth = NotPast(edges + i + 12);
        if (Marked((first | second) | (third | fourth)) != 0) {
            const unsigned marked =
                Marked(first) | Marked(second) << 4 | Marked(third) << 8 | Marked(fourth) << 12;
            return i + static_cast<std::size_t>(std::countr_zero(marked));
        }
    }
    for (; i + 4 <= count; i += 4) {
        if (const unsigned marked = Marked(NotPast(edges + i)); marked != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(marked));
        }
    }
    for (; i < count; ++i) {
        if (edges[i] <= edges[i - 1]) {
            return i;
        }
    }
    return count;
}

} // namespace

bool KeptSweep::Sort() {
    // By insertion, which takes one pass over an order that is about right,
    // going on to the next edge not past the one before it; past a few moves
    // an edge, the rest is sorted at once and the pairs are found again.
    float* const edges = m_edges.data();
    std::uint32_t* const ends = m_ends.data();
    std::uint32_t* const at = m_at.data();
    const std::size_t count = m_edges.size();
    const std::size_t budget = 8 * count + 64;
    m_work = 0;
    for (std::size_t i = NextNotPast(edges, 1, count); i < count; i = NextNotPast(edges, i + 1, count)) {
        const float value = edges[i];
        const std::uint32_t end = ends[i];
        Box& box = m_boxes[end >> 1];
        // An edge that passes many (a box coming into view, say) finds its
        // box's pairs again afterwards, as a changed filter does, instead of
        // starting and ending them on the way.
        const std::size_t far = i > kFar ? i - kFar : 0;
        std::size_t j = i;
        for (; j > far && Before(value, end, edges[j - 1], ends[j - 1]); --j) {
            const std::uint32_t passed = ends[j - 1];
            edges[j] = edges[j - 1];
            ends[j] = passed;
            at[passed] = static_cast<std::uint32_t>(j);
            if (((end ^ passed) & 1u) != 0 && !box.findAgain) {
                Passed(end, passed);
            }
        }
        if (j == far && j > 0 && Before(value, end, edges[j - 1], ends[j - 1])) {
            // The rest of the way starts and ends no pair: the edge goes
            // straight to its place among the sorted edges before it (the
            // first one it goes before), and those from there on move up one.
            MarkFindAgain(end >> 1);
            std::size_t place = 0;
            for (std::size_t last = j - 1; place < last;) {
                const std::size_t middle = place + (last - place) / 2;
                if (Before(value, end, edges[middle], ends[middle])) {
                    last = middle;
                } else {
                    place = middle + 1;
                }
            }
            std::memmove(edges + place + 1, edges + place, (j - place) * sizeof(float));
            std::memmove(ends + place + 1, ends + place, (j - place) * sizeof(std::uint32_t));
            for (std::size_t k = place + 1; k <= j; ++k) {
                at[ends[k]] = static_cast<std::uint32_t>(k);
            }
            j = place;
        }
        if (j == i) {
            continue;
        }
        edges[j] = value;
        ends[j] = end;
        at[end] = static_cast<std::uint32_t>(j);
        m_work += i - j;
        if (m_work > budget) {
            m_sorted.resize(count);
            for (std::size_t k = 0; k < count; ++k) {
                m_sorted[k] = {edges[k], ends[k]};
            }
            std::sort(m_sorted.begin(), m_sorted.end(),
                      [](const auto& a, const auto& b) { return Before(a.first, a.second, b.first, b.second); });
            for (std::size_t k = 0; k < count; ++k) {
                edges[k] = m_sorted[k].first;
                ends[k] = m_sorted[k].second;
                at[ends[k]] = static_cast<std::uint32_t>(k);
            }
            return false;
        }
    }
    return true;
}

void KeptSweep::FindPairs() {
    // Along the sorted edges: a box's left edge meets the boxes open there.
    m_pairs.clear();
    m_open.clear();
    for (std::size_t k = 0; k < m_ends.size(); ++k) {
        const std::uint32_t end = m_ends[k];
        const std::uint32_t owner = end >> 1;
        if ((end & 1u) != 0) {
            const auto at = std::find(m_open.begin(), m_open.end(), owner);
            if (at != m_open.end()) {
                *at = m_open.back();
                m_open.pop_back();
            }
            continue;
        }
        if (!(m_edges[k] < kHidden)) {
            break; // the hidden ones come last
        }
        const Box& box = m_boxes[owner];
        for (const std::uint32_t other : m_open) {
            if (Meet(box, m_boxes[other])) {
                m_pairs.push_back(owner < other ? Pair{owner, other} : Pair{other, owner});
            }
        }
        m_open.push_back(owner);
    }
}

void KeptSweep::FindPairs(std::uint32_t owner) {
    std::erase_if(m_pairs, [owner](const Pair& pair) { return pair.low == owner || pair.high == owner; });
    const Box& box = m_boxes[owner];
    if (!(box.left < kHidden)) {
        return;
    }
    // Its edges are finite, so a box placed nowhere (its left edge past every
    // finite value) fails the test along x, the first one.
    for (std::uint32_t other = 0; other < m_boxes.size(); ++other) {
        const Box& near = m_boxes[other];
        if (box.left <= near.right && near.left <= box.right && other != owner && Meet(box, near)) {
            m_pairs.push_back(owner < other ? Pair{owner, other} : Pair{other, owner});
        }
    }
}

void KeptSweep::Pairs(std::vector<std::pair<int, int>>& out) {
    const bool kept = Sort();
    // The boxes marked find their pairs again by their edges and filters now
    // (all boxes do, for many).
    const bool allAgain = !kept || m_marked.size() > kMostFoundAgain;
    if (allAgain) {
        FindPairs();
    }
    for (const std::uint32_t owner : m_marked) {
        m_boxes[owner].findAgain = false;
        if (!allAgain) {
            FindPairs(owner);
        }
    }
    m_marked.clear();
    for (const Pair& pair : m_pairs) {
        const Box& a = m_boxes[pair.low];
        const Box& b = m_boxes[pair.high];
        if (a.bottom <= b.top && b.bottom <= a.top) {
            out.emplace_back(static_cast<int>(pair.low), static_cast<int>(pair.high));
        }
    }
}

} // namespace Engine::Detail
