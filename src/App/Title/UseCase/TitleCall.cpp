/*
 * Draws one voice at each call from the title call voices and hands it to the sound manager's
 * voice player. Which constructor is used decides only where the voices come from, the live title
 * locator or the caller.
 */
#include "src/App/Title/UseCase/TitleCall.h"

#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Sound/SoundManager.h"
#include "src/App/Title/Locator/Locator.h"

#include "engine/base/Exceptions.h"

#include <utility>

namespace Quarn::Domain::Title::UseCase {

namespace {

std::shared_ptr<Repository::ITitleCallVoices> VoicesOfTheTitleLocator() {
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<Quarn::Application::Title::Locator::Locator>();
    if (!locator) throw Engine::InvalidOperationException("TitleCall: no title locator is live");
    return locator->Resolve<Repository::ITitleCallVoices>();
}

} // namespace

TitleCall::TitleCall() : repository(VoicesOfTheTitleLocator()) {}

TitleCall::TitleCall(std::shared_ptr<Repository::ITitleCallVoices> voices) : repository(std::move(voices)) {}

void TitleCall::Play() {
    // A null repository, which the second constructor accepts, counts as having no voices, so Play
    // ends before the sound manager is asked.
    const auto voice = repository ? repository->GetRandom() : std::nullopt;
    if (!voice) return;
    if (const auto player = Sound::SoundManager::Instance()->SoundVoice()) player->PlayVoice(*voice);
}

} // namespace Quarn::Domain::Title::UseCase
