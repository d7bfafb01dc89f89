#include "src/Battle/Engine/Units/UnitBaseSort.h"

#include "src/Battle/Engine/Units/UnitBase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Keys ascending, NaN last.
void SortByKey(UnitBaseSort::UnitList& units, float (*key)(const AppBattle::Units::UnitBase&, float), float home) {
    std::vector<std::pair<float, Engine::Handle<AppBattle::Units::UnitBase>>> keyed;
    keyed.reserve(units.size());
    for (const auto& unit : units) {
        keyed.emplace_back(unit ? key(*unit, home) : std::numeric_limits<float>::quiet_NaN(), unit);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (std::isnan(a.first)) return false;
        return std::isnan(b.first) || a.first < b.first;
    });
    for (std::size_t i = 0; i < units.size(); ++i) units[i] = keyed[i].second;
}

float AllyKey(const AppBattle::Units::UnitBase& unit, float home) { return home - unit.GetFrontPoint(); }
float EnemyKey(const AppBattle::Units::UnitBase& unit, float) { return unit.GetFrontPoint(); }

} // namespace

UnitBaseSort::UnitBaseSort(UnitList& allyUnits, UnitList& enemyUnits, float enemyHomePosition)
    : allyUnits(allyUnits), enemyUnits(enemyUnits), enemyHomePosition(enemyHomePosition) {}

void UnitBaseSort::SortUnitList() {
    SortByKey(allyUnits, &AllyKey, enemyHomePosition);
    SortByKey(enemyUnits, &EnemyKey, enemyHomePosition);
}
