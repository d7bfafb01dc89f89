// Makes the client's demo and test sounds: short tones and chirps encoded as
// Ogg Vorbis with libvorbisenc. Built and run by scripts/make-sounds; the
// output is committed, so the build itself never runs this.
//
//   make-sounds <resources folder> <voice bundle folder>
//
// Writes <resources>/Sounds/BGM/*.ogg and <resources>/Sounds/SE/*.ogg (the
// music and effect files the sound manager names), and one folder per voice
// bundle under <voice bundle folder> ("10001001/10001001.ogg", ...), the input
// of bundle-pack for the bundles "sounds/voices/<name>".
//
// The output is the same on every run: the samples are computed, and every
// stream gets a serial number made from its name.

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;

std::vector<float> Render(double seconds, const std::function<double(double t, double length)>& wave) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A few milliseconds of fade at both ends, so nothing clicks.
        const double edge = std::min({1.0, t / 0.004, (seconds - t) / 0.004});
        out[i] = static_cast<float>(wave(t, seconds) * edge);
    }
    return out;
}

double Sine(double hertz, double t) { return std::sin(2.0 * std::numbers::pi * hertz * t); }

// A tone of `hertz` that decays.
std::vector<float> Blip(double hertz, double seconds, double decay) {
    return Render(seconds, [=](double t, double) { return 0.45 * std::exp(-t * decay) * Sine(hertz, t); });
}

// A sweep from `from` to `to` hertz (the phase integrated, so it glides).
std::vector<float> Chirp(double from, double to, double seconds) {
    return Render(seconds, [=](double t, double length) {
        const double k = (to - from) / length;
        const double phase = 2.0 * std::numbers::pi * (from * t + 0.5 * k * t * t);
        return 0.4 * std::exp(-t * 3.0) * std::sin(phase);
    });
}

// A short loop of two alternating chords, for the music files.
std::vector<float> Loop(double root, double seconds) {
    return Render(seconds, [=](double t, double length) {
        const bool second = t >= length / 2.0;
        const double base = second ? root * 4.0 / 3.0 : root;
        return 0.18 * (Sine(base, t) + Sine(base * 5.0 / 4.0, t) + Sine(base * 3.0 / 2.0, t));
    });
}

// An arpeggio that rises, for the win and lose jingles.
std::vector<float> Jingle(double root, bool rising) {
    return Render(0.9, [=](double t, double) {
        const int step = std::min(2, static_cast<int>(t / 0.3));
        const double ratios[3] = {1.0, 1.25, 1.5};
        const double hertz = root * (rising ? ratios[step] : ratios[2 - step]);
        return 0.4 * std::exp(-(t - 0.3 * step) * 4.0) * Sine(hertz, t);
    });
}

// Something like a spoken syllable: a buzz whose pitch bends, shaped by a
// moving resonance.
std::vector<float> Voice(double pitch, double bend) {
    return Render(0.7, [=](double t, double length) {
        const double f0 = pitch * (1.0 + bend * std::sin(std::numbers::pi * t / length));
        double s = 0.0;
        for (int h = 1; h <= 8; ++h) {
            const double formant = 700.0 + 500.0 * t / length;
            const double gain = std::exp(-std::pow((h * f0 - formant) / 400.0, 2.0));
            s += gain * Sine(h * f0, t) / h;
        }
        return 0.5 * std::sin(std::numbers::pi * t / length) * s;
    });
}

int Serial(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return static_cast<int>(hash & 0x7fffffff);
}

bool WriteOgg(const std::filesystem::path& path, const std::vector<float>& samples) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kRate, -0.1f) != 0) return false;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "quarn make-sounds");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, Serial(path.filename().string()));

    ogg_page page;
    auto writePage = [&] {
        file.write(reinterpret_cast<const char*>(page.header), page.header_len);
        file.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    std::size_t at = 0;
    bool ended = false;
    while (!ended) {
        const std::size_t chunk = std::min<std::size_t>(1024, samples.size() - at);
        if (chunk == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            for (std::size_t i = 0; i < chunk; ++i) buffer[0][i] = samples[at + i];
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            at += chunk;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (!ended && ogg_stream_pageout(&stream, &page) != 0) {
                    writePage();
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-sounds <resources folder> <voice bundle folder>\n");
        return 2;
    }
    const std::filesystem::path resources = argv[1];
    const std::filesystem::path voices = argv[2];
    int failures = 0;
    auto write = [&](const std::filesystem::path& path, const std::vector<float>& samples) {
        if (!WriteOgg(path, samples)) {
            std::fprintf(stderr, "make-sounds: cannot write %s\n", path.string().c_str());
            ++failures;
        }
    };

    // Music: a loop each, at its own pitch.
    const struct {
        const char* name;
        double root;
    } music[] = {{"BGM_main", 220.0},     {"BGM_home_1", 196.0}, {"BGM_battle_12", 246.9},
                 {"BGM_battle_2", 164.8}, {"BGM_boss_1", 146.8}, {"BGM_battle_17", 174.6}};
    for (const auto& m : music) write(resources / "Sounds/BGM" / (std::string(m.name) + ".ogg"), Loop(m.root, 1.6));
    write(resources / "Sounds/BGM/BGM_jingle_2.ogg", Jingle(392.0, true));
    write(resources / "Sounds/BGM/BGM_jingle_1.ogg", Jingle(311.1, false));

    // Effects: blips for the buttons and dialogs, chirps for the rest, each
    // file at its own pitch so that they can be told apart.
    const int blips[] = {1, 2, 3, 4};
    for (const int n : blips) {
        write(resources / "Sounds/SE" / ("SE_" + std::to_string(n) + ".ogg"), Blip(660.0 + 110.0 * n, 0.15, 18.0));
    }
    const int chirps[] = {5, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22};
    for (const int n : chirps) {
        const bool up = n % 2 == 0;
        const double low = 300.0 + 40.0 * n;
        write(resources / "Sounds/SE" / ("SE_" + std::to_string(n) + ".ogg"),
              up ? Chirp(low, low * 2.5, 0.35) : Chirp(low * 2.5, low, 0.35));
    }

    // Voices: the title calls, one bundle folder each.
    const char* calls[] = {"10001001", "10002001", "10003001", "10004001", "10007001", "10019001",
                           "10031001", "10034001", "10035048", "10036084", "10039001", "10040001"};
    int index = 0;
    for (const char* call : calls) {
        const double pitch = 150.0 + 12.0 * index;
        const double bend = (index % 3 - 1) * 0.25;
        write(voices / call / (std::string(call) + ".ogg"), Voice(pitch, bend));
        ++index;
    }
    return failures == 0 ? 0 : 1;
}
