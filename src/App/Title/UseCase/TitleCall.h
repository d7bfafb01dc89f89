#pragma once
// The title call over the voice player of the sound manager. Built by the
// title locator's installer after the voices, which it looks up from the
// title locator when it is made.
//
// Main thread only.

#include "src/App/Title/Repository/ITitleCallVoices.h"
#include "src/App/Title/UseCase/ITitleCall.h"

#include <memory>

namespace Quarn::Domain::Title::UseCase {

class TitleCall final : public ITitleCall {
public:
    // Looks the voices up from the live title locator; throws
    // Engine::KeyNotFoundException when it has none, and
    // Engine::InvalidOperationException when no title locator is live.
    TitleCall();
    explicit TitleCall(std::shared_ptr<Repository::ITitleCallVoices> voices);

    void Play() override;

private:
    std::shared_ptr<Repository::ITitleCallVoices> repository;
};

} // namespace Quarn::Domain::Title::UseCase
