#pragma once
// The twelve unit voice lines of the title call.

#include "src/App/Title/Repository/ITitleCallVoices.h"

#include <string>
#include <vector>

namespace Quarn::Domain::Title::Repository {

class TitleCallVoices final : public ITitleCallVoices {
public:
    // The voice file names, in the order the draw numbers them.
    const std::vector<std::string> VoiceNames{
        "10001001", "10002001", "10003001", "10004001", "10007001", "10019001",
        "10031001", "10034001", "10035048", "10036084", "10039001", "10040001",
    };

    std::optional<Sound::VoiceFile> GetRandom() override;
};

} // namespace Quarn::Domain::Title::Repository
