/*
 * Answers unit shots from the event bus by launching projectiles. OnUnitShot checks that the
 * shooter and its stat sheet still exist, then branches on the flight kind to ShotDefault or
 * ShotStraight. Both get initialised projectiles from the provider and pass them to Launch, which
 * places them at the fire point and starts the flight. Without an event bus nothing is subscribed,
 * and shots have to be passed to OnUnitShot directly.
 */
#include "src/Battle/Engine/Projectile/ProjectileWeaponManager.h"

#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/Projectile/ProjectileWeapon.h"
#include "src/Battle/Engine/Projectile/ProjectileWeaponDefault.h"
#include "src/Battle/Engine/Projectile/ProjectileWeaponInstanceProvider.h"
#include "src/Battle/Engine/Projectile/ProjectileWeaponMoveData.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/UnitBase.h"
#include "src/Battle/Engine/Units/UnitShotData.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <utility>

namespace Quarn::Presentation::Battle::View {

using Domain::Battle::Model::ProjectileType;
using Domain::Battle::Model::ProjectileWeaponMoveData;

ProjectileWeaponManager::ProjectileWeaponManager(Engine::Handle<Engine::RectTransform> parent)
    : m_Parent(std::move(parent)) {
    const auto eventBus = AppBattle::FindBattleService<AppBattle::IEventBus>();
    m_Provider = std::make_unique<ProjectileWeaponInstanceProvider>(eventBus);
    if (eventBus) {
        m_UnitShot = eventBus->OnUnitShot().Subscribe(
            [this](const std::shared_ptr<Quarn::Domain::Usecase::IUnitShotData>& shot) { OnUnitShot(shot); });
    }
}

// Members go in reverse order of declaration, so the shot subscription, whose handler captures
// this, goes before the provider that handler uses.
ProjectileWeaponManager::~ProjectileWeaponManager() = default;

void ProjectileWeaponManager::OnUnitShot(const std::shared_ptr<Quarn::Domain::Usecase::IUnitShotData>& shot) {
    const auto* data = dynamic_cast<const AppBattle::Units::UnitShotData*>(shot.get());
    // A shooter whose object is gone leaves no sheet to fly by.
    if (!data || !data->UnitBase() || !data->UnitBase()->unitData()) return;
    const ProjectileWeaponMoveData moveData(data->UnitBase()->unitData());
    switch (moveData.ProjectileType()) {
    case ProjectileType::Default:
        ShotDefault(*data);
        break;
    case ProjectileType::Straight:
        ShotStraight(*data);
        break;
    default:
        // Reached by a sheet whose number matches neither kind, as the move data casts it
        // unchecked.
        Engine::Log::Error(UnknownTypeError);
        break;
    }
}

// Relies on OnUnitShot having checked the unit and its sheet; neither is tested again here.
void ProjectileWeaponManager::ShotDefault(const AppBattle::Units::UnitShotData& shot) {
    const auto& unitData = shot.UnitBase()->unitData();
    const ProjectileWeaponMoveData moveData(unitData);
    const bool isEnemy = unitData->IsEnemy();
    const float rotation = ProjectileWeaponDefault::LaunchRotation(moveData.LaunchAngle(), isEnemy);
    // Uses the same rotation as the projectile's own OnInitialize, which divides by this product.
    // A launch at 45 degrees gives 0.5 and passes; an enemy's becomes 135 degrees and gives -0.5,
    // hence the absolute value. At 0 or 90 degrees the product is about 0 and the volley is
    // refused before anything is rented.
    if (std::fabs(ProjectileWeaponDefault::SineCosine(rotation)) < MinimumSineCosine) {
        Engine::Log::Warning(Engine::Format("ProjectileWeaponManager: {0} (unit {1}) launches at {2} degrees, which "
                                            "makes no arc; the volley is not shot",
                                            unitData->Name(), unitData->UnitId(), moveData.LaunchAngle()));
        return;
    }
    // The count is read again before every pass, as the sheet may change.
    for (std::int32_t i = 0; i < moveData.ShotCount(); ++i) {
        // With a flying distance of 300 and an attenuation of 40, three shots get 300, 260 and
        // 220.
        const float distance = moveData.FlyingDistance() - static_cast<float>(i * moveData.ShotAttenuationValue());
        const auto projectile =
            m_Provider->Create(moveData, distance, shot.DamageCalculator(), unitData->KnockBackAttack(),
                               shot.KnockBackHorizontalRate(), isEnemy);
        // An enemy's arc starts rotated past the upright, which would show the picture upside
        // down; the flip turns it the right way up.
        if (projectile) Launch(projectile, shot.FireTransform(), isEnemy);
    }
}

void ProjectileWeaponManager::ShotStraight(const AppBattle::Units::UnitShotData& shot) {
    const auto& unitData = shot.UnitBase()->unitData();
    const ProjectileWeaponMoveData moveData(unitData);
    const auto projectile =
        m_Provider->Create(moveData, moveData.FlyingDistance(), shot.DamageCalculator(), unitData->KnockBackAttack(),
                           shot.KnockBackHorizontalRate(), unitData->IsEnemy());
    // Not flipped for either side, unlike the ballistic volley.
    if (projectile) Launch(projectile, shot.FireTransform(), false);
}

void ProjectileWeaponManager::Launch(const Engine::Handle<ProjectileWeapon>& projectile,
                                     const Engine::Handle<Engine::Transform>& firePoint, bool flipped) const {
    if (!firePoint) {
        // Not placed, it would lie at the scene's origin with a live collider,
        // outside its pool for good.
        if (projectile->OnStop) projectile->OnStop();
        return;
    }
    const auto transform = projectile->transform();
    transform->SetParent(m_Parent, true);
    // Scale and position are written after the parenting so that they have the last word over
    // whatever it does to them.
    transform->SetLocalScale({1.0f, flipped ? -1.0f : 1.0f, 1.0f});
    transform->SetPosition(firePoint->position());
    const auto rect = projectile->SelfRectTransform();
    // A pooled instance may carry another picture than on its last flight, so the box is fitted to
    // the rectangle at every launch.
    if (rect) projectile->BoxCollider()->SetSize({rect->rect().width, rect->rect().height});
    // Has to come last: the ballistic projectile records its launch height in OnShot and measures
    // its fall limit from it, so a shot before the placing would stop at the wrong height.
    projectile->Shot();
}

} // namespace Quarn::Presentation::Battle::View
