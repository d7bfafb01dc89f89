#pragma once
// The voice lines the title call chooses from.

#include "src/App/Sound/VoiceFile.h"

#include <optional>

namespace Quarn::Domain::Title::Repository {

class ITitleCallVoices {
public:
    virtual ~ITitleCallVoices() = default;

    // One of the voice lines, each as likely as the others (drawn from the
    // game's random source); none when there are none.
    virtual std::optional<Sound::VoiceFile> GetRandom() = 0;
};

} // namespace Quarn::Domain::Title::Repository
