/*
 * Starts the title music and a one-shot timeline, and turns the timeline's stop event into the
 * caller's completion action. The template builder creates the timeline and its director and
 * stores the director in the component, where Play looks for it. The subscription to the stop
 * event is the only state kept between calls, and it ends with the component.
 */
#include "src/App/Title/View/OpeningAnimation.h"

#include "src/App/Sound/BGM.h"
#include "src/App/Sound/SoundManager.h"
#include "src/Common/Modal/DialogTemplateParts.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <memory>
#include <utility>

namespace Quarn::Presentation::Title::View {

void OpeningAnimation::Play(std::function<void()> onComplete) {
    if (const auto bgm = Sound::SoundManager::Instance()->SoundBgm()) bgm->PlayBgm(Sound::BGM::Title, 0.0f);
    // Without a director the music has already started, but onComplete is dropped and will not
    // run.
    if (!playableDirector) {
        Engine::Log::Error("OpeningAnimation: no timeline player");
        return;
    }
    // Subscribed before the timeline starts, so that even a stop that comes at once is heard.
    m_stopped = playableDirector->stopped().Subscribe(
        [onComplete = std::move(onComplete)](const Engine::Handle<Engine::PlayableDirector>&) {
            if (onComplete) onComplete();
        });
    playableDirector->Play();
}

// Once the component is gone, a director that stops later must not run the completion action,
// which may refer to things that have ended too.
void OpeningAnimation::OnDestroy() { m_stopped.Dispose(); }

void OpeningAnimation::RegisterTemplate() {
    using namespace Quarn::Common::Modal::TemplateParts;
    RegisterOnce(TemplatePath, [](const Engine::Handle<Engine::GameObject>& root) {
        Stretch(root->AddComponent<Engine::RectTransform>());
        const auto opening = root->AddComponent<OpeningAnimation>();

        // A band of light that sweeps across the middle of the screen.
        const auto band = Child("Band", root->transform(), {-900.0f, 40.0f}, {240.0f, 300.0f});
        const auto bandImage = band->gameObject()->AddComponent<Engine::Image>();
        bandImage->SetColor({1.0f, 0.93f, 0.75f, 0.22f});
        bandImage->SetRaycastTarget(false);

        // The title logo itself is the title composition the scene places in
        // the opening; the band sweeps over it.

        auto clip = std::make_shared<Engine::AnimationClip>("Opening", static_cast<float>(TimelineSeconds), false);
        // The name must match the child made above. The first key equals the band's starting x of
        // -900, so nothing jumps at the start; the sweep takes 1.4 of the 2.5 seconds and leaves
        // 1.1 seconds before the end.
        clip->AddCurve("Band", Engine::AnimatedProperty::AnchoredPositionX, {{0.0f, -900.0f}, {1.4f, 900.0f}});

        auto timeline = std::make_shared<Engine::TimelineAsset>();
        timeline->AddAnimationTrack(root).AddClip(0.0, TimelineSeconds, clip);
        timeline->SetDuration(TimelineSeconds);
        const auto director = root->AddComponent<Engine::PlayableDirector>();
        // The completion action depends on this mode: a director that looped or held its last
        // frame would not stop by itself at the end.
        director->SetExtrapolationMode(Engine::DirectorWrapMode::None);
        director->SetPlayableAsset(std::move(timeline));
        opening->playableDirector = director;
    });
}

} // namespace Quarn::Presentation::Title::View
