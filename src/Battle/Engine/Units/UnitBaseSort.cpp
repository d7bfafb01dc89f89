#include "src/Battle/Engine/Units/UnitBaseSort.h"

#include "src/Battle/Engine/Units/UnitBase.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

namespace {

using Unit = Engine::Handle<AppBattle::Units::UnitBase>;
static_assert(std::is_trivially_copyable_v<Unit> && sizeof(Unit) == 8, "units compare by their bytes");

// Whether key a goes before key b: numbers ascending, NaN after every number
// and even with NaN. Written as one comparison that fails for keys in order
// (a >= b), the common case, and the test of a against itself for NaN.
bool Before(float a, float b) { return !(a >= b) && a == a; }

// The key of a unit of that front point: home - front point for allies, the
// front point for enemies.
template <bool allies>
float Key(float front, float home) {
    return allies ? home - front : front;
}

// The unit's key read unit by unit: NaN for a unit gone.
template <bool allies>
float KeyOf(const Unit& unit, float home) {
    const AppBattle::Units::UnitBase* base = unit.Get();
    return base ? Key<allies>(base->GetFrontPoint(), home) : std::numeric_limits<float>::quiet_NaN();
}

// Whether the keys of the list are in order, as most frames find it: read
// through the kept edges when there are some, unit by unit otherwise.
template <bool allies>
bool InOrder(const UnitEdges* kept, const UnitEdges::Edge* edges, const UnitBaseSort::UnitList& units, float home) {
    const std::size_t count = units.size();
    if (count == 0) return true;
    if (edges) {
        return kept->WithFrontReader([edges, count, home](auto front) {
            float last = Key<allies>(front(edges[0]), home);
            for (std::size_t i = 1; i < count; ++i) {
                const float k = Key<allies>(front(edges[i]), home);
                if (Before(k, last)) return false;
                last = k;
            }
            return true;
        });
    }
    float last = KeyOf<allies>(units[0], home);
    for (std::size_t i = 1; i < count; ++i) {
        const float k = KeyOf<allies>(units[i], home);
        if (Before(k, last)) return false;
        last = k;
    }
    return true;
}

// Keys ascending, NaN last. An insertion sort: stable like the standard one,
// but in place, and the lists come nearly in order from the last frame. The
// keys are home - front point for allies, the front point for enemies. Kept
// edges go along with their units, so that they stand for the new order.
template <bool allies>
void SortByKey(UnitBaseSort::UnitList& units, UnitBaseSort::KeyedList& keyed, float home, UnitEdges* edges) {
    // Most frames find the lists as the last one left them.
    const auto* kept = edges ? edges->Of(units) : nullptr;
    const UnitEdges::Edge* edge = kept ? kept->data() : nullptr;
    if (InOrder<allies>(edges, edge, units, home)) return;
    keyed.resize(units.size());
    for (std::size_t j = 0; j < units.size(); ++j) {
        if (edge) {
            keyed[j] = {Key<allies>(UnitEdges::FrontPoint(edge[j]), home), units[j], edge[j]};
        } else {
            keyed[j] = {KeyOf<allies>(units[j], home), units[j], {}};
        }
    }
    for (std::size_t i = 1; i < keyed.size(); ++i) {
        if (!Before(keyed[i].key, keyed[i - 1].key)) continue;
        auto moving = std::move(keyed[i]);
        std::size_t j = i;
        for (; j > 0 && Before(moving.key, keyed[j - 1].key); --j) keyed[j] = std::move(keyed[j - 1]);
        keyed[j] = std::move(moving);
    }
    for (std::size_t i = 0; i < units.size(); ++i) units[i] = keyed[i].unit;
    if (edge) {
        auto& sorted = edges->Reordering();
        sorted.resize(keyed.size());
        for (std::size_t i = 0; i < keyed.size(); ++i) sorted[i] = keyed[i].edge;
        edges->Reordered(units);
    }
    keyed.clear();
}

} // namespace

UnitEdges::UnitEdges() : m_Next(s_first) {
    if (m_Next) m_Next->m_Previous = this;
    s_first = this;
}

UnitEdges::~UnitEdges() {
    if (m_Previous) {
        m_Previous->m_Next = m_Next;
    } else {
        s_first = m_Next;
    }
    if (m_Next) m_Next->m_Previous = m_Previous;
}

void UnitEdges::Forget(const Unit& unit) noexcept {
    for (UnitEdges* edges = s_first; edges; edges = edges->m_Next) {
        for (std::size_t i = 0; i < edges->m_Units.size(); ++i) {
            if (edges->m_Units[i] == unit) {
                edges->m_Units[i] = Unit();
                edges->m_Edges[i].rect = nullptr;
                edges->m_Usable = false;
            }
        }
    }
}

const std::vector<UnitEdges::Edge>* UnitEdges::Of(const UnitList& units) {
    if (units.size() == m_Units.size() &&
        (units.empty() || std::memcmp(units.data(), m_Units.data(), units.size() * sizeof(Unit)) == 0)) {
        return m_Usable ? &m_Edges : nullptr;
    }
    return Make(units);
}

void UnitEdges::Reordered(const UnitList& units) {
    m_Units = units;
    m_Edges.swap(m_Made);
}

const std::vector<UnitEdges::Edge>* UnitEdges::Make(const UnitList& units) {
    // Units come at the end, go from anywhere and trade places with a
    // neighbour, so the edges of the units the old and the new list start and
    // end with alike are kept, and the units between are looked up.
    const std::size_t count = units.size();
    const std::size_t before = m_Units.size();
    std::size_t head = 0;
    while (head < count && head < before && units[head] == m_Units[head]) ++head;
    std::size_t tail = 0;
    while (tail < count - head && tail < before - head && units[count - 1 - tail] == m_Units[before - 1 - tail]) {
        ++tail;
    }
    m_Made.assign(m_Edges.begin(), m_Edges.begin() + static_cast<std::ptrdiff_t>(head));
    for (std::size_t i = head; i < count - tail; ++i) {
        Edge edge{nullptr, false};
        if (const AppBattle::Units::UnitBase* base = units[i].Get()) edge = {base->FoundRect(), base->IsAllySide()};
        m_Made.push_back(edge);
    }
    m_Made.insert(m_Made.end(), m_Edges.end() - static_cast<std::ptrdiff_t>(tail), m_Edges.end());
    m_Units = units;
    m_Edges.swap(m_Made);
    m_Usable = std::all_of(m_Edges.begin(), m_Edges.end(), [](const Edge& edge) { return edge.rect != nullptr; });
    const auto allies = std::count_if(m_Edges.begin(), m_Edges.end(), [](const Edge& edge) { return edge.isAlly; });
    m_Sides = allies == 0                                          ? Sides::Enemies
              : static_cast<std::size_t>(allies) == m_Edges.size() ? Sides::Allies
                                                                   : Sides::Both;
    return m_Usable ? &m_Edges : nullptr;
}

UnitBaseSort::UnitBaseSort(UnitList& allyUnits, UnitList& enemyUnits, float enemyHomePosition, UnitEdges* allyEdges,
                           UnitEdges* enemyEdges)
    : allyUnits(allyUnits), enemyUnits(enemyUnits), enemyHomePosition(enemyHomePosition), allyEdges(allyEdges),
      enemyEdges(enemyEdges) {}

void UnitBaseSort::SortUnitList() {
    SortByKey<true>(allyUnits, keyed, enemyHomePosition, allyEdges);
    SortByKey<false>(enemyUnits, keyed, enemyHomePosition, enemyEdges);
}
