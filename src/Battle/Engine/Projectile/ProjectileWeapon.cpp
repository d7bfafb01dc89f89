#include "src/Battle/Engine/Projectile/ProjectileWeapon.h"

#include "src/Battle/Engine/Damage/IAttackReceiveable.h"
#include "src/Battle/Engine/Damage/IKnockBackAttackReceiveable.h"
#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/Time/IUpdater.h"
#include "src/Battle/Engine/Time/UpdateType.h"
#include "src/Battle/Engine/Units/KnockBackDamageCalculator.h"
#include "src/Data/Sprite/SpriteManager.h"

#include "engine/base/RecyclingAllocator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <utility>

namespace Quarn::Presentation::Battle::View {

namespace {

// The pushing side of one contact: what the projectile was at that moment. A
// record of its own, so that a receiver keeping the calculator keeps no
// pointer into the pooled component.
class ProjectileKnockBack final : public Domain::Usecase::IKnockBackAttackable {
public:
    ProjectileKnockBack(PartRate horizontalRate, std::int32_t knockBackAttack)
        : m_HorizontalRate(horizontalRate), m_KnockBackAttack(knockBackAttack) {}
    Domain::Usecase::AttackType AttackType() const override { return Domain::Usecase::AttackType::Long; }
    PartRate HorizontalRate() const override { return m_HorizontalRate; }
    std::int32_t KnockBackAttack() const override { return m_KnockBackAttack; }

private:
    PartRate m_HorizontalRate;
    std::int32_t m_KnockBackAttack;
};

} // namespace

Engine::Handle<Engine::RectTransform> ProjectileWeapon::SelfRectTransform() const {
    if (!_selfRectTransform) _selfRectTransform = Engine::HandleCast<Engine::RectTransform>(transform());
    return _selfRectTransform;
}

Engine::Handle<Engine::BoxCollider2D> ProjectileWeapon::BoxCollider() const {
    if (!_boxCollider2D) {
        _boxCollider2D = GetComponent<Engine::BoxCollider2D>();
        if (!_boxCollider2D) {
            _boxCollider2D = gameObject()->AddComponent<Engine::BoxCollider2D>();
            _boxCollider2D->SetIsTrigger(true);
        }
    }
    return _boxCollider2D;
}

void ProjectileWeapon::SetGameEndSubscriptions(Rx::Disposable onWin, Rx::Disposable onLose) {
    m_GameWin = std::move(onWin);
    m_GameLose = std::move(onLose);
    m_HasGameEnd = true;
}

void ProjectileWeapon::Initialize(float speed, float angle, float flyingDistance,
                                  AppBattle::Units::DamageCalculator calculator, std::int32_t knockBackAttack,
                                  PartRate knockBackHorizontalRate, bool isEnemy, std::string_view imageName) {
    _horizontalRate = knockBackHorizontalRate;
    damageCalculator = std::move(calculator);
    _knockBackAttack = knockBackAttack;
    // A pooled instance mostly flies again for the same kind of shooter: the
    // sprite it already shows is looked up again only for another name.
    if (_image && (!m_HasImageName || m_ImageName != imageName)) {
        // The name comes from master data; the sprite loader refuses a name
        // that is not a plain bundle or resource name.
        _image->SetSprite(SpriteManager::GetSprite(SpriteManager::Atlas::ProjectileWeapon, imageName, imageName));
        if (_image->sprite()) _image->SetNativeSize();
        m_ImageName.assign(imageName);
        m_HasImageName = true;
    }
    OnInitialize(speed, angle, flyingDistance, isEnemy);
}

void ProjectileWeapon::Shot() {
    _isMove = true;
    OnShot();
}

void ProjectileWeapon::Stop() {
    if (!_isMove) return;
    _isMove = false;
    if (OnStop) OnStop();
}

void ProjectileWeapon::Start() {
    if (const auto updater =
            AppBattle::FindBattleService<AppBattle::IUpdater>(AppBattle::UpdateType::BattleStartAnimationComplete)) {
        updater->OnUpdate()
            .Subscribe([this](float dt) {
                // A pooled instance waiting for its next shot costs no look-up.
                if (_isMove && gameObject()->ActiveInHierarchy()) OnUpdateMove(dt);
            })
            .AddTo(*this);
    }
    OnStart();
}

void ProjectileWeapon::OnDestroy() {
    m_GameWin.Dispose();
    m_GameLose.Dispose();
}

void ProjectileWeapon::OnTriggerStay2D(Engine::Collider2D& other) {
    const auto object = other.gameObject();
    if (!object) return;
    if (const auto receiver = object->GetComponent<Domain::Usecase::IAttackReceiveable>()) {
        if (damageCalculator) receiver->ReceiveDamage(*damageCalculator);
        if (_isMove) Stop();
    }
    if (const auto receiver = object->GetComponent<Domain::Usecase::IKnockBackAttackReceiveable>()) {
        // Every contact makes a record: its block comes back from the hits let go of.
        receiver->ReceiveKnockBackDamage(AppBattle::Units::KnockBackDamageCalculator(
            std::allocate_shared<ProjectileKnockBack>(Engine::RecyclingAllocator<ProjectileKnockBack>{},
                                                      _horizontalRate, _knockBackAttack),
            std::nullopt));
    }
}

} // namespace Quarn::Presentation::Battle::View
