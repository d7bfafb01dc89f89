#include "src/Battle/Engine/Units/UnitBaseSort.h"

#include "src/Battle/Engine/Units/UnitBase.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Keys ascending, NaN last. An insertion sort: stable like the standard one,
// but in place, and the lists come nearly in order from the last frame.
template <float (*key)(const AppBattle::Units::UnitBase&, float)>
void SortByKey(UnitBaseSort::UnitList& units, UnitBaseSort::KeyedList& keyed, float home) {
    const auto before = [](float a, float b) {
        if (std::isnan(a)) return false;
        return std::isnan(b) || a < b;
    };
    keyed.clear();
    bool inOrder = true;
    for (const auto& unit : units) {
        const AppBattle::Units::UnitBase* base = unit.Get();
        const float k = base ? key(*base, home) : std::numeric_limits<float>::quiet_NaN();
        if (!keyed.empty() && before(k, keyed.back().first)) inOrder = false;
        keyed.emplace_back(k, unit);
    }
    // Most frames find the lists as the last one left them.
    if (inOrder) {
        keyed.clear();
        return;
    }
    for (std::size_t i = 1; i < keyed.size(); ++i) {
        if (!before(keyed[i].first, keyed[i - 1].first)) continue;
        auto moving = std::move(keyed[i]);
        std::size_t j = i;
        for (; j > 0 && before(moving.first, keyed[j - 1].first); --j) keyed[j] = std::move(keyed[j - 1]);
        keyed[j] = std::move(moving);
    }
    for (std::size_t i = 0; i < units.size(); ++i) units[i] = std::move(keyed[i].second);
    keyed.clear();
}

float AllyKey(const AppBattle::Units::UnitBase& unit, float home) { return home - unit.GetFrontPoint(); }
float EnemyKey(const AppBattle::Units::UnitBase& unit, float) { return unit.GetFrontPoint(); }

} // namespace

UnitBaseSort::UnitBaseSort(UnitList& allyUnits, UnitList& enemyUnits, float enemyHomePosition)
    : allyUnits(allyUnits), enemyUnits(enemyUnits), enemyHomePosition(enemyHomePosition) {}

void UnitBaseSort::SortUnitList() {
    SortByKey<&AllyKey>(allyUnits, keyed, enemyHomePosition);
    SortByKey<&EnemyKey>(enemyUnits, keyed, enemyHomePosition);
}
