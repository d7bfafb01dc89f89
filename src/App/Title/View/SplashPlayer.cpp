/*
 * Shows two objects in turn, each until its time is up or the pointer is released, by polling once
 * a frame. Dispose ends the show by hiding both and emptying the handles, after which every
 * further call has nothing to act on.
 */
#include "src/App/Title/View/SplashPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <utility>

namespace Quarn::Presentation::Title::View {

namespace {

void SetShown(const Engine::Handle<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace

SplashPlayer::SplashPlayer(Engine::Handle<Engine::GameObject> logo, Engine::Handle<Engine::GameObject> precaution)
    : logo(std::move(logo)), precaution(std::move(precaution)) {}

SplashPlayer::~SplashPlayer() { Dispose(); }

Engine::Routine SplashPlayer::PlayAsync() {
    SetShown(logo, true);
    SetShown(precaution, false);
    float elapsed = 0.0f;
    while (elapsed < DisplayLogoDuration && !Engine::Input::PrimaryPointerUp()) {
        co_await Engine::NextFrame{};
        // Added after the wait, so the time counted is that of the frame just begun.
        elapsed += Engine::Time::DeltaTime();
    }

    SetShown(logo, false);
    SetShown(precaution, true);
    // The release that ended the logo is still reported in this frame. Without this wait the next
    // loop would see the same release and end at once.
    co_await Engine::NextFrame{};
    elapsed = 0.0f;
    while (elapsed < DisplayPrecautionDuration && !Engine::Input::PrimaryPointerUp()) {
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::DeltaTime();
    }
}

void SplashPlayer::Dispose() {
    SetShown(logo, false);
    SetShown(precaution, false);
    logo = {};
    precaution = {};
}

} // namespace Quarn::Presentation::Title::View
