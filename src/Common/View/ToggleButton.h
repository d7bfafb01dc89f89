#pragma once
// A switch over the toolkit toggle on its object: with the toggle's state its
// sprite targets show their on or off sprite, its position targets move to
// their on or off place, and its display targets are shown exactly when the
// state equals their displayWhenIsOn. The release on the toggle plays the
// confirmation sound.
//
// Initialize (also run when it wakes) wires the toggle once. SetValueChange
// sets the toggle and applies the targets even when the state did not change.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"

#include <memory>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Sprite;
class Toggle;
class Transform;
} // namespace Engine

namespace Quarn::Presentation::Common::View {

class ToggleButton : public Engine::Component {
public:
    struct SwitchSprite {
        struct Target {
            Engine::Handle<Engine::Image> target;
            std::shared_ptr<Engine::Sprite> onSprite;
            std::shared_ptr<Engine::Sprite> offSprite;
        };
        std::vector<Target> targets;
    };
    struct SwitchPosition {
        struct Target {
            Engine::Handle<Engine::Transform> target;
            Engine::Vector3 onPosition{};
            Engine::Vector3 offPosition{};
        };
        std::vector<Target> targets;
    };
    struct SwitchDisplay {
        struct Target {
            Engine::Handle<Engine::GameObject> target;
            bool displayWhenIsOn = true;
        };
        std::vector<Target> targets;
    };

    SwitchSprite m_SwitchSprite;
    SwitchPosition m_SwitchPosition;
    SwitchDisplay m_SwitchDisplay;

    const Engine::Handle<Engine::Toggle>& toggle() const noexcept { return m_toggle; }

    void Initialize();
    void SetValueChange(bool isOn);

protected:
    void Awake() override;

private:
    void OnValueChanged(bool isOn);

    Engine::Handle<Engine::Toggle> m_toggle;
    bool _initialized = false;
};

} // namespace Quarn::Presentation::Common::View
