#pragma once
// What a timeline's audio track plays through: an audio source, and the clips
// it knows by the names the track's clips give.
//
//   auto output = std::make_shared<Engine::TimelineAudioOutput>(source, [](const std::string& name) {
//       return Engine::AudioClip::LoadResource("Sounds/BGM/" + name);
//   });
//   timeline->AddAudioTrack(output).AddAudioClip(0.0, 2.0, "BGM_Title");
//
// A clip the timeline starts plays on the source at the clip's volume, from
// `offset` seconds in when the timeline started or jumped into its middle; a
// clip it leaves, pauses or stops stops the source when the source still
// plays that clip. A name the lookup does not know plays nothing and logs one
// warning. Main thread only.

#include "engine/anim/TimelineAsset.h"
#include "engine/core/Handle.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {

class AudioClip;
class AudioSource;

class TimelineAudioOutput final : public ITimelineAudio {
public:
    using ClipLookup = std::function<std::shared_ptr<AudioClip>(const std::string& name)>;

    TimelineAudioOutput(Handle<AudioSource> source, ClipLookup lookup);

    void PlayClip(const std::string& clipName, double offset, float volume) override;
    void StopClip(const std::string& clipName) override;

private:
    Handle<AudioSource> m_source;
    ClipLookup m_lookup;
    // The name of the clip the source was last given, which StopClip matches.
    std::string m_playing;
};

} // namespace Engine
