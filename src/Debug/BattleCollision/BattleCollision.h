#pragma once
// The developer's overlay of a unit's rectangle on the lane: a green child
// picture, 0.3 transparent, half the unit's width and its full height, standing
// on the unit's feet. Destroying the component removes the picture.
// Development builds only.

#if QUARN_DEVELOPMENT_BUILD

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace AppBattle::Units {
class UnitBase;
} // namespace AppBattle::Units

class BattleCollision final : public Engine::Component {
public:
    static constexpr const char* OverlayName = "BattleCollision";

    void SetData(AppBattle::Units::UnitBase& unit);
    Engine::Handle<Engine::GameObject> Overlay() const { return m_Overlay; }

protected:
    void OnDestroy() override;

private:
    Engine::Handle<Engine::GameObject> m_Overlay;
};

#endif
