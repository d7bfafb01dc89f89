/*
 * Draws one name from the fixed list and wraps it as a voice file, passing an empty draw on as
 * nullopt.
 */
#include "src/App/Title/Repository/TitleCallVoices.h"

#include "src/App/Utility/ListExtensions.h"

namespace Quarn::Domain::Title::Repository {

std::optional<Sound::VoiceFile> TitleCallVoices::GetRandom() {
    const auto name = ZR::ListExtensions::GetRandom(VoiceNames);
    if (!name) return std::nullopt;
    return Sound::VoiceFile(*name);
}

} // namespace Quarn::Domain::Title::Repository
