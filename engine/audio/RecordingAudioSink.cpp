/*
 * Appends each block after the last, growing until Clear is called.
 */
#include "engine/audio/RecordingAudioSink.h"

namespace Engine {

void RecordingAudioSink::Write(std::span<const float> samples) {
    m_samples.insert(m_samples.end(), samples.begin(), samples.end());
}

} // namespace Engine
