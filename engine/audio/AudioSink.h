#pragma once
// Where the mixer's output goes.
//
// The mixer hands a sink 48 kHz stereo float frames, interleaved (left,
// right), every sample within [-1, 1]. A sink paced by the frame loop takes
// the frames of each frame's unscaled time as they come (null, WAV file,
// recording); a sink drained by an audio device keeps a queue that the mixer
// fills ahead (AudioRingSink). What the listener has heard, which a source's
// isPlaying and time follow, is what the sink says it has consumed.
//
// Sinks are driven by the mixer on the main thread; a device sink's own
// consumer side is the exception it documents.

#include <cstddef>
#include <cstdint>
#include <span>

namespace Engine {

class IAudioSink {
public:
    virtual ~IAudioSink() = default;

    // How many frames to mix now. `framesDue` is the frame's unscaled time at
    // 48 kHz (fractions carried to the next frame); a sink paced by the frame
    // loop takes exactly that, a device sink what keeps its queue full.
    virtual std::size_t FramesWanted(std::size_t framesDue) { return framesDue; }
    // The next frames: samples.size() / 2 of them.
    virtual void Write(std::span<const float> samples) = 0;
    // Of the `written` frames handed over so far, how many have been heard;
    // all of them for a sink without a queue of its own.
    virtual std::int64_t ConsumedFrames(std::int64_t written) const { return written; }
};

// Drops everything: headless runs that nobody listens to.
class NullAudioSink final : public IAudioSink {
public:
    void Write(std::span<const float>) override {}
};

} // namespace Engine
