#include "src/Battle/Engine/Units/UnitBaseSort.h"

#include "src/Battle/Engine/Units/UnitBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

namespace {

using Unit = Engine::Handle<AppBattle::Units::UnitBase>;
static_assert(std::is_trivially_copyable_v<Unit> && sizeof(Unit) == 8, "units compare by their bytes");

bool Before(float a, float b) {
    if (std::isnan(a)) return false;
    return std::isnan(b) || a < b;
}

// Keys ascending, NaN last. An insertion sort: stable like the standard one,
// but in place, and the lists come nearly in order from the last frame. The
// keys are home - front point for allies, the front point for enemies.
template <bool allies>
void SortByKey(UnitBaseSort::UnitList& units, UnitBaseSort::KeyedList& keyed, float home, UnitEdges* edges) {
    keyed.clear();
    keyed.reserve(units.size());
    bool inOrder = true;
    float last = 0.0f;
    const auto key = [home](float front) { return allies ? home - front : front; };
    if (const auto* kept = edges ? edges->Of(units) : nullptr) {
        const UnitEdges::Edge* edge = kept->data();
        for (std::size_t i = 0; i < units.size(); ++i) {
            const float k = key(UnitEdges::FrontPoint(edge[i]));
            if (i > 0 && Before(k, last)) inOrder = false;
            last = k;
            keyed.emplace_back(k, units[i]);
        }
    } else {
        for (std::size_t i = 0; i < units.size(); ++i) {
            const AppBattle::Units::UnitBase* base = units[i].Get();
            const float k = base ? key(base->GetFrontPoint()) : std::numeric_limits<float>::quiet_NaN();
            if (i > 0 && Before(k, last)) inOrder = false;
            last = k;
            keyed.emplace_back(k, units[i]);
        }
    }
    // Most frames find the lists as the last one left them.
    if (inOrder) {
        keyed.clear();
        return;
    }
    for (std::size_t i = 1; i < keyed.size(); ++i) {
        if (!Before(keyed[i].first, keyed[i - 1].first)) continue;
        auto moving = std::move(keyed[i]);
        std::size_t j = i;
        for (; j > 0 && Before(moving.first, keyed[j - 1].first); --j) keyed[j] = std::move(keyed[j - 1]);
        keyed[j] = std::move(moving);
    }
    for (std::size_t i = 0; i < units.size(); ++i) units[i] = std::move(keyed[i].second);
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

const std::vector<UnitEdges::Edge>* UnitEdges::Make(const UnitList& units) {
    // Units come at the end and go from anywhere, so each unit is looked for
    // from where the last one kept was found, a few places on.
    constexpr std::size_t kLookAhead = 4;
    m_Made.clear();
    m_Usable = true;
    std::size_t from = 0;
    for (const auto& unit : units) {
        Edge edge{nullptr, false};
        bool kept = false;
        const std::size_t end = std::min(m_Units.size(), from + kLookAhead);
        for (std::size_t at = from; at < end; ++at) {
            if (m_Units[at] == unit && m_Edges[at].rect) {
                edge = m_Edges[at];
                from = at + 1;
                kept = true;
                break;
            }
        }
        if (!kept) {
            if (const AppBattle::Units::UnitBase* base = unit.Get()) edge = {base->FoundRect(), base->IsAllySide()};
        }
        if (!edge.rect) m_Usable = false;
        m_Made.push_back(edge);
    }
    m_Units = units;
    m_Edges.swap(m_Made);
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
