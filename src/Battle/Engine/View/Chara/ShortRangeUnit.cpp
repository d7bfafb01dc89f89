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
    // As found before, under the same shape of the object's tree.
    Contacted(const Engine::Handle<T>& handle, T* found) : m_Handle(handle), m_Found(found) {}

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

// One hit with a unit's kept calculators: at its end, however it ends, they
// let the exchange go, so that its sides can be handed out again.
class ShortRangeUnit::HitScope {
public:
    explicit HitScope(KeptHit& hit) : m_Hit(hit) { m_Hit.dealing = true; }
    HitScope(const HitScope&) = delete;
    HitScope& operator=(const HitScope&) = delete;
    ~HitScope() {
        m_Hit.dealing = false;
        // The damage has mostly handed its exchange on to the push already.
        if (m_Hit.damage && m_Hit.damage->PreDamageResult()) {
            static_cast<void>(std::move(*m_Hit.damage).TakePreDamageResult());
        }
        if (m_Hit.push && m_Hit.push->PreDamageResult()) m_Hit.push->Renew(std::nullopt);
    }

private:
    KeptHit& m_Hit;
};

const ShortRangeUnit::KeptFind& ShortRangeUnit::KeptFinds::For(const Engine::Handle<Engine::GameObject>& target,
                                                               const Engine::GameObject& object) {
    const std::uint64_t shape = object.subtreeShape();
    KeptFind* find = nullptr;
    for (KeptFind& kept : m_Finds) {
        if (kept.object == target) {
            if (kept.shape == shape) return kept;
            find = &kept;
            break;
        }
    }
    if (!find) {
        find = &m_Finds[m_Next];
        m_Next = (m_Next + 1) % Size;
        find->object = target;
    }
    find->shape = shape;
    find->receiver = object.GetComponent<Domain::Usecase::IAttackReceiveable>();
    find->receiverFound = find->receiver.Get();
    find->pusher = object.GetComponent<Domain::Usecase::IKnockBackAttackReceiveable>();
    find->pusherFound = find->pusher.Get();
    return *find;
}

void ShortRangeUnit::OnTriggerStay2D(Engine::Collider2D& other) {
    const auto target = other.gameObject();
    const Engine::GameObject* object = target.Get();
    if (!object || !_individual) return;
    if (!m_Hit.dealing) {
        DealHit(m_Hit, target, object);
        return;
    }
    // A hit dealt while another of this unit's runs (from one of its
    // handlers) works with calculators of its own, made only for it.
    KeptHit nested;
    DealHit(nested, target, object);
}

void ShortRangeUnit::DealHit(KeptHit& hit, const Engine::Handle<Engine::GameObject>& target,
                             const Engine::GameObject* object) {
    const HitScope scope(hit);
    // Copied out: a hit dealt from a handler below may find other objects.
    const KeptFind found = m_Finds.For(target, *object);
    const Contacted receiver(found.receiver, found.receiverFound);
    if (receiver) {
        Domain::Usecase::PreDamageResult preDamage =
            receiver.Found()->ReceivePreDamage(m_PreDamageSide.For(_individual));
        Attacker()->PublishPreAttack();
        // The damage holds the exchange while it is dealt and hands it on to the push.
        if (hit.damage) {
            hit.damage->Renew(std::move(preDamage));
        } else {
            hit.damage.emplace(Attacker(), std::move(preDamage));
        }
        receiver->ReceiveDamage(*hit.damage);
    }
    // The damage may have ended either side: the other object is asked again.
    object = target.Get();
    if (!object) return;
    const Contacted pushed = object->subtreeShape() == found.shape
                                 ? Contacted(found.pusher, found.pusherFound)
                                 : Contacted(object->GetComponent<Domain::Usecase::IKnockBackAttackReceiveable>());
    if (pushed) {
        if (!hit.push) {
            hit.push.emplace(Attacker(), receiver ? std::move(*hit.damage).TakePreDamageResult() : std::nullopt);
        } else if (receiver) {
            std::move(*hit.damage).HandExchangeTo(*hit.push);
        } else {
            hit.push->Renew(std::nullopt);
        }
        pushed.Found()->ReceiveKnockBackDamage(*hit.push);
    }
}

} // namespace Quarn::View::Chara
