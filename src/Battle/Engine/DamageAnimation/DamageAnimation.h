#pragma once
// One damage number on the lane: a text and an animator whose state
// "damage_vol_animation_1" raises it. It is inactive (free) until Play, and
// deactivates itself, free for the next number, once the state has played to
// its end (normalised time 1) or the animator has left it. It runs on real
// frames, whatever the battle's game speed. Main thread only.

#include "src/Battle/Engine/DamageAnimation/TextParam.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <string_view>

namespace Engine {
class Animator;
class Text;
} // namespace Engine

namespace Quarn::Battle::UI {

class DamageAnimation final : public Engine::Component {
public:
    static constexpr std::string_view ANIMATION_NAME = "damage_vol_animation_1";
    static constexpr std::string_view TemplatePath = "Templates/Battle/DamageValue";

    // Registers the built-in template "Templates/Battle/DamageValue"; a second
    // call does nothing.
    static void RegisterTemplate();

    // Set by the template's builder.
    void SetValueText(Engine::Handle<Engine::Text> text) { _valueText = std::move(text); }
    void SetAnimator(Engine::Handle<Engine::Animator> animator) { _animator = std::move(animator); }
    const Engine::Handle<Engine::Text>& ValueText() const { return _valueText; }
    const Engine::Handle<Engine::Animator>& GetAnimator() const { return _animator; }

    // The amount in decimal in the style's colour and size; activates the
    // object and plays the animation from its start.
    void Play(const TextParam& param, std::int32_t amount);

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Handle<Engine::Text> _valueText;
    Engine::Handle<Engine::Animator> _animator;
};

} // namespace Quarn::Battle::UI
