#pragma once
// Orders both lists of the unit registry from the front each frame: allies by
// home position - front point ascending (with home 0, the ally furthest right
// first), enemies by front point ascending (the enemy furthest left first).
// The order is total: a unit whose front point is not a number (or a unit
// already gone) goes last, so the sort's strict weak order always holds.
// Units with equal front points keep their order. A list whose edges are
// kept (see below) is sorted in place with them; otherwise the keys live in a
// buffer kept from frame to frame, so a sort allocates nothing once the lists
// have been as long before.
//
// UnitEdges keeps what the front points of one list's units read, each unit's
// rectangle and side, in one compact array in the list's order, so that a walk
// over the front points (the sort's, the registry's front positions') reads the
// list, that array and the rectangles instead of each unit's slot in the object
// table and the unit itself. An owner that tells its edges of every write to
// its list has them compare the list only after a write.

#include "src/Battle/Engine/Units/UnitBase.h"

#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

class UnitEdges {
public:
    using UnitList = std::vector<Engine::Handle<AppBattle::Units::UnitBase>>;
    static_assert(std::is_trivially_copyable_v<UnitList::value_type> && sizeof(UnitList::value_type) == 8,
                  "units compare by their bytes");

    struct Edge {
        const Engine::RectTransform* rect;
        bool isAlly;
    };

    // Whether the owner of the list tells the edges of each of its writes to
    // the list (Written()), all but the sorts through the edges themselves;
    // the edges of a list whose writes are not told compare it at every ask.
    enum class Writes : std::uint8_t { Compared, Told };

    explicit UnitEdges(Writes writes = Writes::Compared);
    ~UnitEdges();
    UnitEdges(const UnitEdges&) = delete;
    UnitEdges& operator=(const UnitEdges&) = delete;

    // The edges of the units of `units` in its order, or null when they are to
    // be read unit by unit (a unit gone or without a rectangle). They stand
    // while the list holds the same units in the same order; when it changes,
    // the units it still holds in the order they had keep theirs. A rectangle
    // once found is kept by its unit for the unit's life. Inline: the sort and
    // the front positions ask every frame, and most frames find the list as
    // it was, which edges told of the writes know without comparing it. They
    // are asked for the one list they are told of.
    const std::vector<Edge>* Of(const UnitList& units) {
        if (m_Standing) [[likely]] return &m_Edges;
        if (units.size() == m_Units.size() &&
            (units.empty() || std::memcmp(units.data(), m_Units.data(), units.size() * sizeof(units[0])) == 0)) {
            m_Standing = m_Usable && m_Writes == Writes::Told;
            return m_Usable ? &m_Edges : nullptr;
        }
        return Make(units);
    }

    // The owner has written the list (a unit added or taken off): the next
    // Of() compares it.
    void Written() noexcept { m_Standing = false; }

    // Puts `units`, whose edges Of() has just given, in order in place: keys
    // ascending by `before`, a unit's key `key` of its edge, units with equal
    // keys in the order they had. Each unit keeps its edge, so the edges
    // stand for the new order. An insertion sort: the lists come nearly in
    // order from the last frame, and one in order is only read.
    template <class KeyOfEdge, class Order>
    void SortInPlace(UnitList& units, KeyOfEdge key, Order before);

    // A unit's sheet is set, or the unit ends: every list's edges of the unit
    // are read again.
    static void Forget(const Engine::Handle<AppBattle::Units::UnitBase>& unit) noexcept;

    // The unit's front point, as UnitBase::GetFrontPoint() gives it.
    static float FrontPoint(const Edge& edge) {
        return AppBattle::Units::UnitBase::FrontPointOf(*edge.rect, edge.isAlly);
    }

    // The sides of the edges Of() last gave: all of one side, as a list of
    // the registry holds, or both, as after a unit was given a sheet of the
    // other side. A walk over edges all of one side reads no side.
    enum class Sides : std::uint8_t { Both, Allies, Enemies };
    // `walk` called with a reader of the front point of the edges Of() last
    // gave, one that takes the side as known where they are all of one side.
    template <class Walk>
    auto WithFrontReader(Walk walk) const {
        switch (m_Sides) {
        case Sides::Allies:
            return walk([](const Edge& edge) { return AppBattle::Units::UnitBase::FrontPointOf(*edge.rect, true); });
        case Sides::Enemies:
            return walk([](const Edge& edge) { return AppBattle::Units::UnitBase::FrontPointOf(*edge.rect, false); });
        case Sides::Both:
            break;
        }
        return walk([](const Edge& edge) { return FrontPoint(edge); });
    }

private:
    // Of() for a list that has changed: out of line, so that the check above
    // stays small.
    [[gnu::noinline]] const std::vector<Edge>* Make(const UnitList& units);

    // The units the edges were made for: a unit forgotten is a null handle, which
    // names no unit, and a null rectangle.
    UnitList m_Units;
    std::vector<Edge> m_Edges;
    std::vector<Edge> m_Made;
    bool m_Usable = false;
    // The edges were usable and stood for the list at the last ask, and the
    // owner, who tells the writes, has not written it since.
    bool m_Standing = false;
    Writes m_Writes;
    // Worked out with the edges; a new order of the same edges keeps it.
    Sides m_Sides = Sides::Both;
    // The edges alive, which Forget reaches.
    UnitEdges* m_Previous = nullptr;
    UnitEdges* m_Next = nullptr;
    static inline UnitEdges* s_first = nullptr;
};

class UnitBaseSort {
public:
    using UnitList = std::vector<Engine::Handle<AppBattle::Units::UnitBase>>;

    // The edges, when given, are those the registry keeps of each list; they
    // must outlive the sort.
    UnitBaseSort(UnitList& allyUnits, UnitList& enemyUnits, float enemyHomePosition, UnitEdges* allyEdges = nullptr,
                 UnitEdges* enemyEdges = nullptr);

    void SortUnitList();

    // A unit of a list out of order with its key, when the list's edges are
    // not kept.
    struct Keyed {
        float key;
        Engine::Handle<AppBattle::Units::UnitBase> unit;
    };
    using KeyedList = std::vector<Keyed>;

private:
    UnitList& allyUnits;
    UnitList& enemyUnits;
    float enemyHomePosition;
    UnitEdges* allyEdges;
    UnitEdges* enemyEdges;
    KeyedList keyed;
};
