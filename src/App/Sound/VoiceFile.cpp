/*
 * Supplies the resource path and the value semantics of a voice file: equality and hash both rest
 * on FileName alone, so equal voices hash equally.
 */
#include "src/App/Sound/VoiceFile.h"

#include "engine/base/Format.h"

#include <functional>

namespace Sound {

std::string VoiceFile::Path() const { return Engine::Format(PathFormat, FileName); }

bool VoiceFile::Equals(const ValueObject* obj) const {
    const auto* other = dynamic_cast<const VoiceFile*>(obj);
    return other != nullptr && other->FileName == FileName;
}

std::int32_t VoiceFile::GetHashCode() const { return static_cast<std::int32_t>(std::hash<std::string>{}(FileName)); }

} // namespace Sound
