#pragma once
// The announcement banner of the battle scene: a band across the upper part of
// the screen with one line of text. Play sets the text and plays the animator
// state "Announce_Animation" (the band fades in, holds and fades out); the
// banner plays until that state has ended. At rest the band is transparent.
//
// Create builds the scene object "BattleSystemInformation" with its label,
// animator and animator helper; the battle scene builder makes one.
// Main thread only.

#include "src/Battle/Engine/SystemInformation/IBattleSystemInformationStatus.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

#include <string>
#include <string_view>

namespace Engine {
class Text;
} // namespace Engine
namespace Quarn::Common {
class AnimatorHelper;
} // namespace Quarn::Common

namespace Quarn::Presentation::Battle::View {

class BattleSystemInformation final : public Engine::Component,
                                      public Domain::Battle::UseCase::IBattleSystemInformationStatus {
public:
    static constexpr std::string_view ANIM_STATE_NAME = "Announce_Animation";
    // The whole banner: 0.25 s in, 1.5 s shown, 0.35 s out.
    static constexpr float AnimationSeconds = 2.1f;

    // The banner object under `parent` (a canvas), named "BattleSystemInformation".
    static Engine::Handle<BattleSystemInformation> Create(const Engine::Handle<Engine::Transform>& parent);

    void SetParts(Engine::Handle<Common::AnimatorHelper> animatorHelper, Engine::Handle<Engine::Text> message);

    void Play(const std::string& message);
    bool IsPlaying() const override;
    // The text shown last.
    std::string MessageText() const;

private:
    Engine::Handle<Common::AnimatorHelper> _animatorHelper;
    Engine::Handle<Engine::Text> _message;
};

} // namespace Quarn::Presentation::Battle::View
