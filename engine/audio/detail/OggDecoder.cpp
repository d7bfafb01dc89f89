// Ogg Vorbis through libvorbisfile, reading from memory.
//
// libvorbisfile plays what it can of a damaged file: a stream cut short at a
// page boundary just ends early, and a page whose checksum fails is skipped
// over. A sound file from a bundle or the resources folder is either whole or
// refused, so the container is walked with libogg first: every byte belongs to
// a whole page with a good checksum, every logical stream that begins also
// ends (its last page carries the end-of-stream flag), and the file ends with
// the last page. Only then are the samples decoded.

#include "engine/audio/detail/Decoders.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Engine::Detail {

namespace {

// Hands the bytes to libogg piece by piece and takes out whole pages, adding up their lengths and
// tracking which streams are open. Decodes no sound; on failure `error` holds the reason.
bool CheckPages(std::span<const std::uint8_t> bytes, std::string& error) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    std::size_t fed = 0;
    // Bytes covered by the pages taken out. A partial page at the end never comes out, so the sum
    // then falls short of the file size.
    std::size_t inPages = 0;
    // Serial numbers of the streams that have begun and not yet ended.
    std::vector<long> open;
    bool streams = false;
    bool ok = true;
    constexpr std::size_t kChunk = std::size_t{64} * 1024;
    while (ok) {
        ogg_page page;
        const int result = ogg_sync_pageout(&sync, &page);
        // A negative result means libogg had to skip bytes to find a page, which a whole file
        // never needs.
        if (result < 0) {
            error = "its Ogg pages are damaged (a page fails its checksum or bytes lie between pages)";
            ok = false;
            break;
        }
        // Zero means libogg needs more bytes for the next page; once everything has been fed, the
        // walk is over.
        if (result == 0) {
            if (fed == bytes.size()) {
                break;
            }
            // A file of 150,000 bytes goes in as 65,536, 65,536 and 18,928.
            const std::size_t chunk = std::min(kChunk, bytes.size() - fed);
            char* buffer = ogg_sync_buffer(&sync, static_cast<long>(chunk));
            std::memcpy(buffer, bytes.data() + fed, chunk);
            ogg_sync_wrote(&sync, static_cast<long>(chunk));
            fed += chunk;
            continue;
        }
        inPages += static_cast<std::size_t>(page.header_len + page.body_len);
        const long serial = ogg_page_serialno(&page);
        const auto it = std::find(open.begin(), open.end(), serial);
        // Only a stream that is still open counts as a duplicate; a serial number may come back
        // after its stream has ended.
        if (ogg_page_bos(&page)) {
            if (it != open.end()) {
                error = "an Ogg stream begins twice";
                ok = false;
                break;
            }
            open.push_back(serial);
            streams = true;
        } else if (it == open.end()) {
            error = "an Ogg page belongs to no stream that has begun";
            ok = false;
            break;
        }
        if (ogg_page_eos(&page)) {
            // Searched again because `it` is no use for a page that both begins and ends a stream:
            // it was end() before the push_back, which may also have moved the elements.
            open.erase(std::find(open.begin(), open.end(), serial));
        }
    }
    // Failures inside the loop break rather than return, so that libogg's buffer is released here
    // on every path.
    ogg_sync_clear(&sync);
    if (!ok) {
        return false;
    }
    // `streams` catches empty input, where the byte counts agree (0 and 0) and no stream is left
    // open.
    if (inPages != bytes.size() || !open.empty() || !streams) {
        error = "its last Ogg page is missing or incomplete (the file is cut short)";
        return false;
    }
    return true;
}

// The read position over the caller's bytes, which it does not own. `position` never passes the
// end; Read's subtraction depends on that.
struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

// Follows fread: only whole items are copied and their number is returned. With 10 bytes left, 5
// items of 4 bytes asked for give 2 items and advance by 8; at the end the result is 0.
std::size_t Read(void* out, std::size_t size, std::size_t count, void* source) {
    auto& file = *static_cast<MemoryFile*>(source);
    if (size == 0) {
        return 0;
    }
    const std::size_t items = std::min(count, (file.bytes.size() - file.position) / size);
    std::memcpy(out, file.bytes.data() + file.position, items * size);
    file.position += items * size;
    return items;
}

// Follows fseek. The position just past the last byte is allowed, since seeking to the end is how
// the length is found; a target outside the bytes returns -1 and leaves the position alone.
int Seek(void* source, ogg_int64_t offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<ogg_int64_t>(file.position);
    } else if (whence == SEEK_END) {
        base = static_cast<ogg_int64_t>(file.bytes.size());
    } else if (whence != SEEK_SET) {
        return -1;
    }
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(file.bytes.size())) {
        return -1;
    }
    file.position = static_cast<std::size_t>(target);
    return 0;
}

long Tell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->position); }

const char* OpenError(int code) {
    switch (code) {
    case OV_ENOTVORBIS:
        return "its Ogg stream is not Vorbis";
    case OV_EVERSION:
        return "its Vorbis version is not supported";
    case OV_EBADHEADER:
        return "its Vorbis headers are damaged";
    default:
        return "its Vorbis stream cannot be opened";
    }
}

} // namespace

bool LooksLikeOgg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

// Checks the container, opens the stream, checks its properties, then decodes until libvorbisfile
// reports the end. The channel count and rate are set only on success; a failure after opening
// clears the samples.
bool DecodeOgg(std::span<const std::uint8_t> bytes, DecodedSound& out, std::string& error) {
    if (!CheckPages(bytes, error)) {
        return false;
    }
    MemoryFile file{bytes};
    OggVorbis_File vorbis;
    // No close callback: the bytes belong to the caller, so there is nothing to close.
    const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    const int opened = ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks);
    if (opened != 0) {
        error = OpenError(opened);
        return false;
    }
    bool ok = true;
    const vorbis_info* info = ov_info(&vorbis, 0);
    const int channels = info ? info->channels : 0;
    const long rate = info ? info->rate : 0;
    // A chained file may change format from link to link, but a DecodedSound has one channel count
    // and one rate, so each later link must match link 0.
    for (long link = 1; link < ov_streams(&vorbis) && ok; ++link) {
        const vorbis_info* other = ov_info(&vorbis, static_cast<int>(link));
        if (!other || other->channels != channels || other->rate != rate) {
            error = "its chained Vorbis streams differ in channels or sample rate";
            ok = false;
        }
    }
    if (ok && (channels < 1 || channels > 2)) {
        error = "it has " + std::to_string(channels) + " channels (one or two are played)";
        ok = false;
    }
    if (ok) {
        // The total only sizes the reservation and may be an error code, hence the test for a
        // positive value. The cap keeps a huge claimed length from reserving more than the longest
        // clip needs.
        const ogg_int64_t total = ov_pcm_total(&vorbis, -1);
        if (total > 0) {
            out.samples.reserve(static_cast<std::size_t>(std::min<ogg_int64_t>(total, kMaxFrames)) *
                                static_cast<std::size_t>(channels));
        }
    }
    std::size_t frames = 0;
    while (ok) {
        float** pcm = nullptr;
        int link = 0;
        // `got` counts frames, not single samples: zero is the end, negative an error. `pcm`
        // points to libvorbisfile's own buffers, one per channel, so they are copied before the
        // next call.
        const long got = ov_read_float(&vorbis, &pcm, 4096, &link);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            error = "its Vorbis data is damaged";
            ok = false;
            break;
        }
        frames += static_cast<std::size_t>(got);
        // Tested before the resize, so the samples never grow beyond the longest clip.
        if (frames > kMaxFrames) {
            error = "it is longer than the longest clip";
            ok = false;
            break;
        }
        const std::size_t start = out.samples.size();
        out.samples.resize(start + static_cast<std::size_t>(got) * static_cast<std::size_t>(channels));
        float* to = out.samples.data() + start;
        // Interleaves the channels: stereo comes out as pcm[0][0], pcm[1][0], pcm[0][1], pcm[1][1]
        // and so on.
        for (long i = 0; i < got; ++i) {
            for (int c = 0; c < channels; ++c) {
                *to++ = pcm[c][i];
            }
        }
    }
    ov_clear(&vorbis);
    if (!ok) {
        out.samples.clear();
        return false;
    }
    out.channels = channels;
    // A rate above the limit becomes 384001, which fits an int and is still out of range. Low
    // rates pass through unchanged.
    out.frequency = rate > kMaxFrequency ? kMaxFrequency + 1 : static_cast<int>(rate);
    return true;
}

} // namespace Engine::Detail
