#pragma once
// The view of a melee unit: every physics step in which its trigger collider
// overlaps another object's, it hits that object: the pre-damage exchange, the
// pre-attack signal, the damage and the push. Which objects meet is decided by
// their layers (allies 13, enemies 14), so its damage rate is the physics step
// rate of battle time. Melee units never enter the attack states.

#include "src/Battle/Engine/Units/IndividualUnitData.h"
#include "src/Battle/Engine/View/Chara/AbstractUnit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/TriggerHandler2D.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Quarn::View::Chara {

// What a contact found on the other object: the object's handle, the shape of
// the tree at it then, and its component of interface T (handle and interface;
// none when it has none).
template <class T>
struct ContactFind {
    Engine::Handle<Engine::GameObject> of;
    std::uint64_t shape = 0;
    Engine::Handle<T> handle;
    T* found = nullptr;
};

class ShortRangeUnit final : public AbstractUnit, public Engine::TriggerHandler2D {
public:
    ShortRangeUnit() : AbstractUnit(UnitAttacker::Kind::Short) {}

    void OnTriggerStay2D(Engine::Collider2D& other) override;

    // The other objects' components of interface T as last found for their
    // contacts, for the few objects a unit meets in turn: each object's
    // handle, the shape of the tree at it then and the component's handle and
    // interface. A component is found again only for an object not kept or
    // once the tree at the object has changed shape (a component added or
    // deleted), as the find's answer stands until then.
    template <class T>
    class KeptFinds {
    public:
        using Find = ContactFind<T>;

        const Find& For(const Engine::Handle<Engine::GameObject>& target, const Engine::GameObject& object) {
            const std::uint64_t shape = object.subtreeShape();
            for (Find& kept : m_Finds) {
                if (kept.of == target) {
                    if (kept.shape != shape) Refind(kept, object, shape);
                    return kept;
                }
            }
            // A new object takes the place kept longest.
            Find& kept = m_Finds[m_Next];
            m_Next = (m_Next + 1) % Size;
            kept.of = target;
            Refind(kept, object, shape);
            return kept;
        }

    private:
        static constexpr std::size_t Size = 4;

        static void Refind(Find& kept, const Engine::GameObject& object, std::uint64_t shape) {
            kept.shape = shape;
            kept.handle = object.GetComponent<T>();
            kept.found = kept.handle.Get();
        }

        std::array<Find, Size> m_Finds{};
        std::size_t m_Next = 0;
    };

private:
    // The attacking side of this unit's contacts.
    AppBattle::KeptPreDamageAttacker m_PreDamageSide;
    KeptFinds<Domain::Usecase::IAttackReceiveable> m_Receivers;
    KeptFinds<Domain::Usecase::IKnockBackAttackReceiveable> m_Pushers;
};

} // namespace Quarn::View::Chara
