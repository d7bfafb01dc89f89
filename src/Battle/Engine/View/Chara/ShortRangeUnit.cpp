#include "src/Battle/Engine/View/Chara/ShortRangeUnit.h"

#include "src/Battle/Engine/Units/IndividualUnitData.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

#include <optional>
#include <typeinfo>
#include <utility>

namespace Quarn::View::Chara {

namespace {

// A component of the other object, found once for the contact. Its interface
// is cast once; each later use looks its object up again first and throws as
// the handle's own arrow would when a handler in between has destroyed it at
// once (a live object keeps the interface it was found with).
template <class T>
class Contacted {
public:
    explicit Contacted(const Engine::Handle<T>& handle) : m_Handle(handle), m_Found(handle.Get()) {}

    explicit operator bool() const { return m_Found != nullptr; }
    // Right after the find: nothing has run in between.
    T* Found() const { return m_Found; }
    T* operator->() const {
        if (Engine::Detail::ObjectTable::Lookup(m_Handle.SlotIndex(), m_Handle.Generation()) == nullptr) {
            Engine::Detail::ThrowNullHandle(typeid(T), true);
        }
        return m_Found;
    }

private:
    Engine::Handle<T> m_Handle;
    T* m_Found;
};

} // namespace

void ShortRangeUnit::OnTriggerStay2D(Engine::Collider2D& other) {
    const auto target = other.gameObject();
    const Engine::GameObject* object = target.Get();
    if (!object || !_individual) return;
    const Contacted receiver(object->GetComponent<Domain::Usecase::IAttackReceiveable>());
    std::optional<Domain::Usecase::PreDamageResult> preDamage;
    if (receiver) {
        preDamage = receiver.Found()->ReceivePreDamage(m_PreDamageSide.For(_individual));
        Attacker()->PublishPreAttack();
        // The damage holds the exchange while it is dealt and hands it on to the push.
        AppBattle::Units::DamageCalculator damage(Attacker(), std::move(preDamage));
        receiver->ReceiveDamage(damage);
        preDamage = std::move(damage).TakePreDamageResult();
    }
    // The damage may have ended either side: the other object is asked again.
    object = target.Get();
    if (!object) return;
    if (const Contacted pushed(object->GetComponent<Domain::Usecase::IKnockBackAttackReceiveable>()); pushed) {
        pushed.Found()->ReceiveKnockBackDamage(
            AppBattle::Units::KnockBackDamageCalculator(Attacker(), std::move(preDamage)));
    }
}

} // namespace Quarn::View::Chara
