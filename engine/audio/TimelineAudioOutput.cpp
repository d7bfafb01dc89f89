#include "engine/audio/TimelineAudioOutput.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace Engine {

namespace {

// The part of `clip` from `offset` seconds on, as a clip of its own; the whole
// clip for an offset of 0 or less, null past its end.
std::shared_ptr<AudioClip> From(const std::shared_ptr<AudioClip>& clip, double offset) {
    if (offset <= 0.0) {
        return clip;
    }
    const auto skip = static_cast<std::size_t>(std::floor(offset * clip->frequency()));
    if (skip >= clip->samples()) {
        return nullptr;
    }
    const auto channels = static_cast<std::size_t>(clip->channels());
    const auto data = clip->data();
    std::vector<float> rest(data.begin() + static_cast<std::ptrdiff_t>(skip * channels), data.end());
    return AudioClip::Create(clip->name(), clip->channels(), clip->frequency(), std::move(rest));
}

} // namespace

TimelineAudioOutput::TimelineAudioOutput(Handle<AudioSource> source, ClipLookup lookup)
    : m_source(std::move(source)), m_lookup(std::move(lookup)) {}

void TimelineAudioOutput::PlayClip(const std::string& clipName, double offset, float volume) {
    AudioSource* source = m_source.Get();
    if (source == nullptr) {
        return;
    }
    const std::shared_ptr<AudioClip> clip = m_lookup ? m_lookup(clipName) : nullptr;
    if (!clip) {
        Log::WarningFormat("Timeline audio: no sound named {0}", clipName);
        return;
    }
    const std::shared_ptr<AudioClip> part = From(clip, offset);
    if (!part) {
        return; // started past its end: nothing left to hear
    }
    source->Stop();
    source->SetLoop(false);
    source->SetVolume(std::clamp(volume, 0.0f, 1.0f));
    source->SetClip(part);
    source->Play();
    m_playing = clipName;
}

void TimelineAudioOutput::StopClip(const std::string& clipName) {
    AudioSource* source = m_source.Get();
    if (source == nullptr || clipName != m_playing) {
        return;
    }
    source->Stop();
    m_playing.clear();
}

} // namespace Engine
