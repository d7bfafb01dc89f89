#pragma once
// A component that plays clips into the live mixer (AudioMixer).
//
//   auto source = object->AddComponent<Engine::AudioSource>();
//   source->SetClip(clip);
//   source->SetLoop(true);
//   source->Play();                       // from the start, heard from this frame's mix
//   source->PlayDelayed(0.25f);           // 12,000 frames later
//   source->PlayOneShot(effect, 0.5f);    // on top of whatever plays, as often as asked
//   source->Stop();                       // the clip and every one-shot
//
// The main clip: Play and PlayDelayed (re)start it from its first sample;
// it loops while loop() is on (read as it plays, so turning loop off lets
// the current pass finish). One-shots never loop and do not touch the main
// clip or time(); several overlap on one source. The volume (0 to 1) applies
// to everything the source plays, one-shots included, from the next mix on.
//
// isPlaying() follows what the listener has heard: it is true from Play (and
// during a PlayDelayed wait) until the sink has consumed the last sample of
// the main clip and of every one-shot. With a frame-paced sink that is the
// frame whose mix holds that sample: isPlaying reads false from the end of
// that frame's mix on. time() is the heard position in the main clip, in
// seconds (0 when it does not play).
//
// playOnAwake (on by default): the source plays its clip each time it becomes
// enabled and active. Becoming disabled or inactive stops it; Play on a
// source that is not enabled and active logs a warning and plays nothing. With
// no mixer live, nothing plays and isPlaying stays false. Main thread only.

#include "engine/audio/detail/MixerChannel.h"
#include "engine/core/Component.h"

#include <memory>

namespace Engine {

class AudioClip;

class AudioSource final : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const noexcept { return m_clip; }
    // Moves on each time what some source's clip() gives may have changed: a
    // new clip set on a source, a source deleted, a clip renamed. Code that
    // keeps sources and their clips' names at hand (a pool that looks for
    // sources by clip name) uses them for as long as it reads the same.
    static std::uint64_t ClipGeneration() noexcept { return Detail::g_clipGeneration; }
    // Moves on each time whether some source plays may have changed, other
    // than by the sink consuming what was mixed: a sound started or stopped,
    // a sound mixed to its end, a source deleted, the mixer gone. A source
    // that has been mixed to its end (mixedToEnd) stops playing once the sink
    // has heard it, without moving this on. Code that keeps sources' states at
    // hand (a pool looking for a free source) uses them for as long as it
    // reads the same.
    static std::uint64_t PlayGeneration() noexcept { return Detail::g_playGeneration; }
    // A new clip stops the main clip that plays (one-shots go on).
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const noexcept;
    void SetLoop(bool loop);
    float volume() const noexcept;
    // Clamped to 0 to 1; a value that is not a number counts as 0.
    void SetVolume(float volume);
    bool playOnAwake() const noexcept { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) noexcept { m_playOnAwake = play; }

    void Play();
    // Seconds of output time, rounded to the nearest frame; negative counts as 0.
    void PlayDelayed(float delay);
    // Plays `clip` once on top of the rest, at volume() × volumeScale. A null
    // clip logs a warning and plays nothing.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    void Stop();

    // Inline for the common answers (no mixer, or something still to mix); a
    // sound that has been mixed and not yet heard asks the sink.
    bool isPlaying() const {
        const Detail::MixerChannel& channel = m_channel;
        if (channel.mixer == nullptr) {
            return false;
        }
        if (channel.hasMain || !channel.oneShots.empty()) {
            return true;
        }
        return channel.heardUntil > 0 && StillHeard();
    }
    // isPlaying() in two parts, read without a branch, for code that checks
    // many sources in a row: sounding() is true while something is left to
    // mix (isPlaying() is then true); mixedToEnd() is true once a sound has
    // been mixed to its end that the sink may not have heard yet (with nothing
    // left to mix, isPlaying() then asks the sink). Neither: isPlaying() is
    // false.
    bool sounding() const noexcept {
        const Detail::MixerChannel& channel = m_channel;
        return (channel.mixer != nullptr) & (channel.hasMain | (channel.oneShots.begin() != channel.oneShots.end()));
    }
    bool mixedToEnd() const noexcept { return (m_channel.mixer != nullptr) & (m_channel.heardUntil > 0); }
    float time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The channel, attached to the live mixer; null when none is live.
    Detail::MixerChannel* Channel();
    void PlayMain(std::int64_t delayFrames);
    // Whether the sink has yet to consume the end of what was mixed; once it
    // has, the channel forgets that end, so later calls answer inline.
    bool StillHeard() const;

    std::shared_ptr<AudioClip> m_clip;
    bool m_playOnAwake = true;
    Detail::MixerChannel m_channel;
};

} // namespace Engine
