#pragma once
// The broad phase of a physics world: which boxes' bounds overlap.
// Internal to engine/physics (and its benchmark, which weighs it against
// Box2D's dynamic tree and against testing all pairs: the sweep was the
// fastest of the three at the battle's size).

#include "engine/physics/detail/OrientedBox.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace Engine::Detail {

// A box still open in a sweep, with what the sweep tests of it.
struct OpenBox {
    float right;
    float bottom;
    float top;
    int item;
};

// A sweep over the boxes sorted by their left edge, with the list of the
// boxes still open at each one. The order of the last call is kept as the
// start of the next one's sort; what it finds depends on the bounds alone.
class SweepBroadPhase {
public:
    // Which items may meet at all: i and j do when one of them at least is a
    // trigger and filters[i].meets has filters[j].layerBit set (the layer
    // matrix is symmetric).
    struct Filter {
        std::uint32_t layerBit = 1;
        std::uint32_t meets = 0xffffffffu;
        bool trigger = true;
    };

    // Appends (i, j), i < j, for the items whose bounds overlap.
    void Pairs(std::span<const Bounds2D> bounds, std::vector<std::pair<int, int>>& out);
    // The same for the items that may meet; `filters` has one per item.
    void Pairs(std::span<const Bounds2D> bounds, std::span<const Filter> filters,
               std::vector<std::pair<int, int>>& out);
    // The same again, with previous[i] the index that item i had in the last
    // call (-1 for a box that was not in it): the last call's order, carried
    // over to the boxes still there, starts the sort, so a step that gains or
    // loses a few boxes sorts again in about one pass too.
    void Pairs(std::span<const Bounds2D> bounds, std::span<const Filter> filters, std::span<const int> previous,
               std::vector<std::pair<int, int>>& out);

private:
    struct Edge { // a box by its left edge
        float left;
        int item;
    };
    struct Group { // open boxes of one layer and trigger flag
        std::vector<OpenBox> boxes;
        std::uint32_t meets = 0; // the layers that any of them meets
    };

    // Sorts m_order by the boxes' left edges.
    void Order(std::span<const Bounds2D> bounds);
    // The same, starting from the last order carried over through `previous`.
    void Reorder(std::span<const Bounds2D> bounds, std::span<const int> previous);
    // Sorts m_order, which is about sorted already; with `lefts`, each box's
    // left edge is read from there first (the order's items stand).
    void SortAgain(std::span<const Bounds2D> lefts);
    void Sweep(std::span<const Bounds2D> bounds, std::span<const Filter> filters,
               std::vector<std::pair<int, int>>& out);

    std::vector<Edge> m_order;
    std::vector<OpenBox> m_open;
    std::vector<Group> m_groups; // by layer, then trigger flag
    std::vector<int> m_carried;  // by last index, the index now (-1: gone)
};

// The broad phase of a physics world, kept from step to step: a box for each
// owner (numbered 0 to Count() - 1, as the world numbers its colliders),
// written in place when it moves. The boxes' left and right edges are kept in
// one sorted list, and with them the pairs that may meet whose edges overlap
// along x: a step sorts the list again from the last order, and an edge that
// passes another on the way is the only thing that starts or ends such a pair
// (a left edge passing a right one to its left may start one, a right edge
// passing a left one ends it). The step then reports those of the pairs that
// overlap along y too, so a step where few edges pass others reads little
// more than the list of edges. Which boxes meet is given per box by its layer,
// its trigger flag and the layers its layer meets, of a symmetric layer
// matrix; a box meets no other until it is placed.
class KeptSweep {
public:
    std::size_t Count() const noexcept { return m_boxes.size(); }
    // Adds a box for owner Count(), placed nowhere and meeting nothing.
    void Add();
    // Removes the box of `owner`; the last owner takes its number.
    void Remove(std::uint32_t owner);
    // Places the owner's box at `bounds`, whose edges are all finite.
    void Place(std::uint32_t owner, const Bounds2D& bounds) noexcept { Placing().Place(owner, bounds); }
    // Takes the owner's box out of the step's pairs until it is placed again.
    void Hide(std::uint32_t owner) noexcept { Placing().Hide(owner); }

private:
    struct Box;

public:
    // Place and Hide for a run of boxes placed one after another, with the
    // lists where they are now: valid until a box is added or removed.
    class Placer {
    public:
        void Place(std::size_t owner, const Bounds2D& bounds) const noexcept;
        void Hide(std::size_t owner) const noexcept;

    private:
        friend class KeptSweep;
        Placer(Box* boxes, float* edges, const std::uint32_t* at) noexcept : m_boxes(boxes), m_edges(edges), m_at(at) {}
        Box* m_boxes;
        float* m_edges;
        const std::uint32_t* m_at;
    };
    Placer Placing() noexcept { return {m_boxes.data(), m_edges.data(), m_at.data()}; }
    // `meets` has bit b set when the box's layer meets layer b.
    void SetFilter(std::uint32_t owner, int layer, bool trigger, std::uint32_t meets);
    // Appends (i, j), i < j, for the owners whose placed boxes overlap (touching
    // counts) and may meet, each pair once, in no particular order.
    void Pairs(std::vector<std::pair<int, int>>& out);

private:
    // The edges of a box placed nowhere: its left edge sorts last, its right
    // edge before every such left edge, so that in the list's order it
    // overlaps no box, nor another placed nowhere.
    static constexpr float kHidden = __builtin_huge_valf();
    static constexpr float kHiddenRight = __FLT_MAX__;
    struct Box {
        // Its bounds, laid out as a Bounds2D's edges are.
        float left = kHidden;
        float bottom = 0;
        float right = kHiddenRight;
        float top = 0;
        // The groups of boxes (by layer, then trigger flag) it meets.
        std::uint64_t looks = 0;
        std::uint8_t group = 0; // its own
        bool findAgain = false; // see MarkFindAgain
    };
    struct Pair {
        std::uint32_t low;
        std::uint32_t high;
    };

    // Marks box `owner` to find its pairs again after the next sort, by its
    // edges then: its filter changed, or an edge of it passes many. (The
    // list of marked boxes has room for them all from their Add on.)
    void MarkFindAgain(std::uint32_t owner) {
        Box& box = m_boxes[owner];
        if (!box.findAgain) {
            box.findAgain = true;
            m_marked.push_back(owner);
        }
    }
    // Whether boxes a and b meet, by their filters.
    bool Meet(const Box& a, const Box& b) const noexcept {
        return ((a.looks >> b.group) & (b.looks >> a.group) & 1u) != 0;
    }
    // Whether edge (value, end) goes before edge (other, otherEnd) in the
    // list: by value, a left edge before a right one of the same value (so
    // boxes that touch overlap); ends are owner << 1, plus 1 for a right edge.
    static bool Before(float value, std::uint32_t end, float other, std::uint32_t otherEnd) noexcept {
        return value < other || (value == other && (end & 1u) == 0 && (otherEnd & 1u) != 0);
    }
    // Sorts the edges again from the last order, starting and ending the
    // pairs whose edges pass each other; false when it gave up past a budget
    // of moves, with the edges sorted but the pairs to be found again.
    bool Sort();
    // The edge `end` moved before `passed` in the list, an edge of the other side.
    void Passed(std::uint32_t end, std::uint32_t passed);
    void Begin(std::uint32_t a, std::uint32_t b);
    void End(std::uint32_t a, std::uint32_t b);
    // The place of `pair` in m_pairs (its size when it is not there).
    std::size_t Find(Pair pair) noexcept;
    // Finds the pairs of the sorted edges again, from nothing.
    void FindPairs();
    // Finds again the pairs of `owner`, by its edges and filter now.
    void FindPairs(std::uint32_t owner);
    std::vector<Box> m_boxes;          // by owner
    std::vector<float> m_edges;        // the left and right edges of the boxes, sorted
    std::vector<std::uint32_t> m_ends; // by the same place, whose edge it is (see Before)
    std::vector<std::uint32_t> m_at;   // by end, the place of its edge in the list
    // The pairs of placed boxes that may meet whose edges overlap along x, as
    // the list has them sorted.
    std::vector<Pair> m_pairs;
    static constexpr std::size_t kMostFoundAgain = 8; // past that, all pairs are found again
    static constexpr std::size_t kFar = 12; // an edge's moves in one step past which its box's pairs are found again
    std::vector<std::uint32_t> m_marked;    // the boxes marked findAgain
    std::size_t m_work = 0;                 // the sort's moves and searches in this step
    // scratch, kept to spare the allocations
    std::vector<std::uint32_t> m_open;
    std::vector<std::pair<float, std::uint32_t>> m_sorted;
};

inline void KeptSweep::Placer::Place(std::size_t owner, const Bounds2D& bounds) const noexcept {
    static_assert(sizeof(Bounds2D) == 4 * sizeof(float) && offsetof(Bounds2D, max) == 2 * sizeof(float) &&
                  offsetof(Box, bottom) == offsetof(Box, left) + sizeof(float) &&
                  offsetof(Box, right) == offsetof(Box, left) + 2 * sizeof(float) &&
                  offsetof(Box, top) == offsetof(Box, left) + 3 * sizeof(float));
    Box& box = m_boxes[owner];
    std::memcpy(&box.left, &bounds, sizeof bounds);
    const std::uint32_t* const at = m_at + 2 * owner; // its left edge's, then its right edge's
    m_edges[at[0]] = bounds.min.x;
    m_edges[at[1]] = bounds.max.x;
}

inline void KeptSweep::Placer::Hide(std::size_t owner) const noexcept {
    Box& box = m_boxes[owner];
    box.left = kHidden;
    box.right = kHiddenRight;
    const std::uint32_t* const at = m_at + 2 * owner;
    m_edges[at[0]] = kHidden;
    m_edges[at[1]] = kHiddenRight;
}

} // namespace Engine::Detail
