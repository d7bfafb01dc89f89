/*
 * Builds WAV and Ogg Vorbis files as byte vectors, makes sine samples and clips, and implements
 * the fixture that drives a runtime by hand. The two public WAV makers turn samples into
 * little-endian bytes and share one function that lays out the chunks. The Ogg encoder runs
 * libvorbis entirely in memory, from sample buffers to finished pages. The fixture moves its clock
 * before it ticks the runtime, and its search for sound reads what the sink has recorded so far.
 */
#include "AudioTestSupport.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>

namespace AudioTest {

namespace {

// Writes the low byte first on every host, as RIFF requires: 0xFFFE becomes FE FF.
void Put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}
void PutTag(Bytes& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// `data` holds samples already encoded as `code` says, 1 for PCM and 3 for float. No pad byte
// follows it, so its length must be even, which 16-bit and 32-bit samples guarantee.
Bytes MakeWav(int channels, int rate, int code, int bits, const Bytes& data, bool extensible) {
    Bytes out;
    PutTag(out, "RIFF");
    Put32(out, 0); // patched below
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, extensible ? 40 : 16);
    // The extensible form puts 0xFFFE here and moves the real code to the start of the GUID below.
    Put16(out, static_cast<std::uint16_t>(extensible ? 0xFFFE : code));
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(out, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(out, static_cast<std::uint16_t>(bits));
    if (extensible) {
        // The extension's own length: 2 bytes of valid bits, 4 of channel mask and 16 of GUID.
        // With the 16 basic bytes and this 2-byte field that makes the 40 declared above.
        Put16(out, 22);
        Put16(out, static_cast<std::uint16_t>(bits));
        // Speaker mask: 3 is front left plus front right, 4 is front centre.
        Put32(out, channels == 2 ? 3 : 4);
        const std::uint8_t guid[16] = {
            static_cast<std::uint8_t>(code), 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        out.insert(out.end(), guid, guid + 16);
    }
    PutTag(out, "LIST"); // a chunk readers skip
    // The odd size is deliberate: RIFF pads chunks to an even length without counting the pad, so
    // a reader must skip four bytes here to land on the data tag.
    Put32(out, 3);
    out.insert(out.end(), {'a', 'b', 'c', 0});
    PutTag(out, "data");
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // The RIFF size leaves out the first 8 bytes, which are the tag and this field itself.
    const auto riff = static_cast<std::uint32_t>(out.size() - 8);
    std::memcpy(out.data() + 4, &riff, 4);
    return out;
}

} // namespace

Bytes MakeWav16(int channels, int rate, const std::vector<std::int16_t>& samples) {
    Bytes data;
    for (const std::int16_t s : samples) {
        Put16(data, static_cast<std::uint16_t>(s));
    }
    return MakeWav(channels, rate, 1, 16, data, false);
}

Bytes MakeWavFloat(int channels, int rate, const std::vector<float>& samples, bool extensible) {
    Bytes data;
    for (const float s : samples) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &s, 4);
        Put32(data, bits);
    }
    return MakeWav(channels, rate, 3, 32, data, extensible);
}

// Samples are interleaved, and `channels` must not be 0 because it divides the sample count.
Bytes EncodeOgg(int channels, int rate, const std::vector<float>& samples) {
    vorbis_info info;
    vorbis_info_init(&info);
    EXPECT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.6f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 4242);

    Bytes out;
    auto writePage = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, commentPacket, codebook;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebook);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebook);
    ogg_page page;
    // Flushing forces the three header packets out now, so that audio starts on a fresh page as
    // Vorbis requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        writePage(page);
    }

    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    std::size_t done = 0;
    bool end = false;
    while (!end) {
        // 2,500 frames go in as 1,024, 1,024 and 452; the next pass gets 0, which ends the input.
        const std::size_t n = std::min<std::size_t>(1024, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c) {
                    // libvorbis wants one array per channel: the right sample of stereo frame 3
                    // comes from index 7.
                    buffer[c][i] =
                        samples[(done + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page)) {
                        end = true;
                    }
                }
            }
        }
        if (n == 0) {
            while (ogg_stream_flush(&stream, &page) != 0) {
                writePage(page);
            }
            end = true;
        }
    }
    // The info is cleared last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<float> Sine(int channels, int rate, std::size_t frames, double hertz, float amplitude) {
    std::vector<float> out;
    out.reserve(frames * static_cast<std::size_t>(channels));
    // The phase comes from the frame index, so no error builds up; frame 0 is always 0.
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v =
            static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hertz * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c) {
            out.push_back(v);
        }
    }
    return out;
}

std::shared_ptr<Engine::AudioClip> Clip(int channels, int rate, std::vector<float> samples, std::string name) {
    return Engine::AudioClip::Create(std::move(name), channels, rate, std::move(samples));
}

MixerTest::MixerTest() {
    runtime = std::make_unique<Engine::Runtime>(clock);
    mixer = std::make_unique<Engine::AudioMixer>(recording);
}

// Resetting here ends the mixer and then the runtime while the sink and the clock, both members,
// still exist.
MixerTest::~MixerTest() {
    mixer.reset();
    runtime.reset();
}

void MixerTest::Step(double seconds) {
    clock.Advance(seconds);
    runtime->Tick();
}

void MixerTest::Steps(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) {
        Step(seconds);
    }
}

// Only the left channel counts, and a clip that opens with a zero sample is found later than its
// start.
std::int64_t MixerTest::FirstSound() const {
    for (std::size_t i = 0; i < recording.frames(); ++i) {
        if (recording.Left(i) != 0.0f) {
            return static_cast<std::int64_t>(i);
        }
    }
    return -1;
}

} // namespace AudioTest
