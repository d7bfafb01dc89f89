#include "src/Battle/Engine/Units/UnitBaseSort.h"

#include "src/Battle/Engine/Units/UnitBase.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>

namespace {

using Unit = Engine::Handle<AppBattle::Units::UnitBase>;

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

// The first edge from `at` on whose key goes before the key of the edge
// ahead of it, `last` at first, or `end`; `last` is left at the key of the edge
// ahead of the one returned. Most frames find a list in order, so this walk
// that only reads is most of a sort: out of line, so that it is compiled as
// the tight loop it is rather than around the moves, four edges a round. The
// keys are held in turns of two, each until the next one is compared with it,
// so that no key is moved from one register to another.
template <class Edge, class KeyOfEdge, class Order>
[[gnu::noinline]] const Edge* FirstOutOfOrder(const Edge* at, const Edge* end, float& last, KeyOfEdge key,
                                              Order before) {
    const auto stop = [&last](const Edge* edge, float keyAhead) {
        last = keyAhead;
        return edge;
    };
    float ahead = last;
    for (std::size_t rounds = static_cast<std::size_t>(end - at) / 4; rounds != 0; --rounds, at += 4) {
        const float k0 = key(at[0]);
        if (before(k0, ahead)) [[unlikely]] return stop(at, ahead);
        const float k1 = key(at[1]);
        if (before(k1, k0)) [[unlikely]] return stop(at + 1, k0);
        const float k2 = key(at[2]);
        if (before(k2, k1)) [[unlikely]] return stop(at + 2, k1);
        const float k3 = key(at[3]);
        if (before(k3, k2)) [[unlikely]] return stop(at + 3, k2);
        ahead = k3;
    }
    for (; at != end; ++at) {
        const float k = key(*at);
        if (before(k, ahead)) [[unlikely]] return stop(at, ahead);
        ahead = k;
    }
    return stop(at, ahead);
}

} // namespace

template <class KeyOfEdge, class Order>
void UnitEdges::SortInPlace(UnitList& units, KeyOfEdge key, Order before) {
    // The list, the units the edges were made for and the edges move alike,
    // so that the edges stand for the new order.
    const std::size_t count = units.size();
    if (count == 0) return;
    Unit* listed = units.data();
    Unit* made = m_Units.data();
    Edge* edge = m_Edges.data();
    const Edge* const end = edge + count;
    // The largest key so far, which the unit before `at` has.
    float last = key(edge[0]);
    const Edge* at = edge + 1;
    for (;;) {
        at = FirstOutOfOrder(at, end, last, key, before);
        if (at == end) return;
        const std::size_t i = static_cast<std::size_t>(at - edge);
        // The unit at i goes back past every unit of a larger key; the one
        // it passes first, the unit of the key `last`, takes place i.
        const float k = key(edge[i]);
        const Unit moving = listed[i];
        const Edge movingEdge = edge[i];
        std::size_t j = i;
        do {
            listed[j] = listed[j - 1];
            made[j] = made[j - 1];
            edge[j] = edge[j - 1];
            --j;
        } while (j > 0 && before(k, key(edge[j - 1])));
        listed[j] = moving;
        made[j] = moving;
        edge[j] = movingEdge;
        ++at;
    }
}

namespace {

// Whether the keys of the list are in order, as most frames find it, read
// unit by unit.
template <bool allies>
bool InOrder(const UnitBaseSort::UnitList& units, float home) {
    const std::size_t count = units.size();
    if (count == 0) return true;
    float last = KeyOf<allies>(units[0], home);
    for (std::size_t i = 1; i < count; ++i) {
        const float k = KeyOf<allies>(units[i], home);
        if (Before(k, last)) return false;
        last = k;
    }
    return true;
}

// Keys ascending, NaN last, units with equal keys in the order they had. The
// keys are home - front point for allies, the front point for enemies. Through
// the kept edges, when they stand, the list is sorted in place with its edges;
// otherwise the keys are read unit by unit once into `keyed`, and an insertion
// sort (stable like the standard one, but in place, and the lists come nearly
// in order from the last frame) orders them there.
template <bool allies>
void SortByKey(UnitBaseSort::UnitList& units, UnitBaseSort::KeyedList& keyed, float home, UnitEdges* edges) {
    if (edges && edges->Of(units)) {
        edges->WithFrontReader([&](auto front) {
            edges->SortInPlace(
                units, [front, home](const UnitEdges::Edge& edge) { return Key<allies>(front(edge), home); },
                [](float a, float b) { return Before(a, b); });
        });
        return;
    }
    // Most frames find the lists as the last one left them.
    if (InOrder<allies>(units, home)) return;
    keyed.resize(units.size());
    for (std::size_t j = 0; j < units.size(); ++j) keyed[j] = {KeyOf<allies>(units[j], home), units[j]};
    for (std::size_t i = 1; i < keyed.size(); ++i) {
        if (!Before(keyed[i].key, keyed[i - 1].key)) continue;
        auto moving = std::move(keyed[i]);
        std::size_t j = i;
        for (; j > 0 && Before(moving.key, keyed[j - 1].key); --j) keyed[j] = std::move(keyed[j - 1]);
        keyed[j] = std::move(moving);
    }
    for (std::size_t i = 0; i < units.size(); ++i) units[i] = keyed[i].unit;
    keyed.clear();
}

} // namespace

UnitEdges::UnitEdges(Writes writes) : m_Writes(writes), m_Next(s_first) {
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
                edges->m_Standing = false;
            }
        }
    }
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
    m_Standing = m_Usable && m_Writes == Writes::Told;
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
