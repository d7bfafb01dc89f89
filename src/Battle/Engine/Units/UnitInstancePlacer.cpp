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
#include <utility>

namespace AppBattle::Units {

namespace {

using Quarn::Domain::Units::Affiliation;

bool IsSpawnMarker(const std::string& name) {
    return name.find("EnemyPoint") != std::string::npos || name.find("BasePoint") != std::string::npos;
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
    if (!layer) return;
    std::vector<Engine::Handle<Engine::Transform>> children;
    for (std::size_t i = 0; i < layer->childCount(); ++i) children.push_back(layer->GetChild(i));
    std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
        const bool markerA = IsSpawnMarker(a->name());
        const bool markerB = IsSpawnMarker(b->name());
        if (markerA != markerB) return markerA;
        if (markerA) return false;
        return a->name() < b->name();
    });
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->SetSiblingIndex(i);
}

} // namespace AppBattle::Units
