#include "src/Battle/Engine/Units/UnitInstancePlacer.h"

#include "src/Battle/Engine/Configs/UnitConfig.h"
#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/Skill/Affiliation.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/ISpawnPoint.h"
#include "src/Battle/Engine/Units/UnitBase.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace AppBattle::Units {

namespace {

using Quarn::Domain::Units::Affiliation;

constexpr std::string_view EnemyMarker = "EnemyPoint";
constexpr std::string_view BaseMarker = "BasePoint";

// A child of a layer with its drawing key, read once; a child keeps its name
// for the sort.
struct KeyedChild {
    bool marker;
    const std::string* name;
    Engine::Transform* child;
    // Its place among the siblings now.
    std::size_t at;
};

// The names' ordinal order, as std::string's: a layer's names mostly differ
// within their first few bytes, which are compared here, in place of a call
// that costs more than reading them.
bool NameBefore(const std::string& a, const std::string& b) {
    constexpr std::size_t Leading = 8;
    const std::size_t common = std::min(a.size(), b.size());
    const std::size_t leading = std::min(common, Leading);
    for (std::size_t i = 0; i < leading; ++i) {
        if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    }
    // One name begins the other.
    if (common <= Leading) return a.size() < b.size();
    return a < b;
}

// The keys of the last sort, whose room the next sort takes: a unit is placed
// at every spawn. A sort set off from within a sort finds it taken (empty) and
// makes room of its own. Main thread only.
std::vector<KeyedChild>& KeptKeys() {
    static std::vector<KeyedChild> s_Keys;
    return s_Keys;
}

bool IsSpawnMarker(std::string_view name) {
    // A name shorter than both (the units' own) holds neither.
    if (name.size() < BaseMarker.size()) return false;
    return name.find(EnemyMarker) != std::string_view::npos || name.find(BaseMarker) != std::string_view::npos;
}

} // namespace

UnitInstancePlacer::UnitInstancePlacer(std::vector<Engine::Handle<Engine::RectTransform>> unitParents)
    : unitParents(std::move(unitParents)), _allySpawnPoint(FindBattleService<ISpawnPoint>(Affiliation::Ally)),
      _enemySpawnPoint(FindBattleService<ISpawnPoint>(Affiliation::Enemy)) {}

void UnitInstancePlacer::Place(const Engine::Handle<UnitBase>& instance, int fix) {
    if (!instance) return;
    instance->Init();
    const bool enemy = instance->unitData() && instance->unitData()->IsEnemy();
    const auto& point = enemy ? _enemySpawnPoint : _allySpawnPoint;
    const Engine::Vector3 spawn = point ? point->GetSpawnPosition() : Engine::Vector3{};
    const float halfWidth = instance->SelfRectTransform()->rect().width * 0.5f;
    Place(instance, Engine::Vector3{spawn.x - (static_cast<float>(fix) + halfWidth),
                                    Configs::UnitConfig::UnitFootPosition, 0.0f});
}

void UnitInstancePlacer::Place(const Engine::Handle<UnitBase>& instance, Engine::Vector3 position) {
    if (!instance) return;
    if (unitParents.empty()) {
        Engine::Log::Error("UnitInstancePlacer: no lane layer to place a unit on");
        return;
    }
    const auto& layer = unitParents[spawnIndex % unitParents.size()];
    ++spawnIndex;
    const auto rect = instance->SelfRectTransform();
    rect->SetParent(Engine::Handle<Engine::Transform>(layer), false);
    SortChildren(Engine::Handle<Engine::Transform>(layer));
    rect->SetAnchoredPosition3D(position);
    instance->Init();
}

void UnitInstancePlacer::SortChildren(const Engine::Handle<Engine::Transform>& layer) {
    const Engine::Transform* parent = layer.Get();
    if (!parent) return;
    const std::size_t count = parent->childCount();
    std::vector<KeyedChild> keyed = std::move(KeptKeys());
    // The room goes back for the next sort on every way out.
    struct GiveBack {
        std::vector<KeyedChild>& keys;
        ~GiveBack() {
            keys.clear();
            if (keys.capacity() >= KeptKeys().capacity()) KeptKeys() = std::move(keys);
        }
    } giveBack{keyed};
    keyed.clear();
    keyed.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Engine::Transform& child = *parent->GetChild(i);
        const std::string& name = child.name();
        keyed.push_back({IsSpawnMarker(name), &name, &child, i});
    }
    const auto before = [](const KeyedChild& a, const KeyedChild& b) {
        if (a.marker != b.marker) return a.marker;
        if (a.marker) return false;
        return NameBefore(*a.name, *b.name);
    };
    // A unit placed on a layer in order comes last: the stable sort then only
    // takes it to just after the last child that does not go after it.
    if (count > 1 && std::is_sorted(keyed.begin(), keyed.end() - 1, before)) {
        const auto place = std::upper_bound(keyed.begin(), keyed.end() - 1, keyed.back(), before);
        const auto to = static_cast<std::size_t>(place - keyed.begin());
        if (to != count - 1) keyed.back().child->SetSiblingIndex(to);
        return;
    }
    std::stable_sort(keyed.begin(), keyed.end(), before);
    // Moving the children into place one by one from the first: a child that is
    // already where it belongs stays (its move would change nothing), so a layer
    // in order is left as it is.
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        const std::size_t from = keyed[i].at;
        if (from == i) continue;
        keyed[i].child->SetSiblingIndex(i);
        // The children from i up to the moved one's old place each went one place on.
        for (std::size_t j = i + 1; j < keyed.size(); ++j) {
            if (keyed[j].at >= i && keyed[j].at < from) ++keyed[j].at;
        }
    }
}

} // namespace AppBattle::Units
