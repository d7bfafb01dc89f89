#pragma once
// Orders both lists of the unit registry from the front each frame: allies by
// home position - front point ascending (with home 0, the ally furthest right
// first), enemies by front point ascending (the enemy furthest left first).
// The order is total: a unit whose front point is not a number (or a unit
// already gone) goes last, so the sort's strict weak order always holds.
// Units with equal front points keep their order. The keys live in a buffer
// kept from frame to frame, so a sort allocates nothing once the lists have
// been as long before.
//
// UnitEdges keeps what the front points of one list's units read, each unit's
// rectangle and side, in one compact array in the list's order, so that a walk
// over the front points (the sort's, the registry's front positions') reads the
// list, that array and the rectangles instead of each unit's slot in the object
// table and the unit itself.

#include "src/Battle/Engine/Units/UnitBase.h"

#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <utility>
#include <vector>

class UnitEdges {
public:
    using UnitList = std::vector<Engine::Handle<AppBattle::Units::UnitBase>>;

    struct Edge {
        const Engine::RectTransform* rect;
        bool isAlly;
    };

    UnitEdges();
    ~UnitEdges();
    UnitEdges(const UnitEdges&) = delete;
    UnitEdges& operator=(const UnitEdges&) = delete;

    // The edges of the units of `units` in its order, or null when they are to
    // be read unit by unit (a unit gone or without a rectangle). They stand
    // while the list holds the same units in the same order; when it changes,
    // the units it still holds in the order they had keep theirs. A rectangle
    // once found is kept by its unit for the unit's life.
    const std::vector<Edge>* Of(const UnitList& units);

    // The list whose edges Of() gave is being put in another order with each
    // unit keeping its edge: the edges in the list's new order go into
    // Reordering(), and Reordered() then makes them the edges of the list.
    std::vector<Edge>& Reordering() { return m_Made; }
    void Reordered(const UnitList& units);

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
    const std::vector<Edge>* Make(const UnitList& units);

    // The units the edges were made for: a unit forgotten is a null handle, which
    // names no unit, and a null rectangle.
    UnitList m_Units;
    std::vector<Edge> m_Edges;
    std::vector<Edge> m_Made;
    bool m_Usable = false;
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

    // A unit of a list out of order with its key and, when the list's edges
    // were kept, its edge.
    struct Keyed {
        float key;
        Engine::Handle<AppBattle::Units::UnitBase> unit;
        UnitEdges::Edge edge;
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
