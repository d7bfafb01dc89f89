/*
 * Converts bundle lists between text and typed entries; it reads and writes no files itself. Parse
 * reduces a server body with ListText, cuts the result into views and passes the number pieces
 * through ParseHexCrc and ParseDecimal, which answer bad input with an empty optional.
 * FormatCrcList and ParseCrcList mirror each other for the local text, and the reader skips
 * damaged lines where Parse refuses the whole list. No state is kept between calls.
 */
#include "src/Data/AssetBundle/AssetBundleList.h"

#include "src/Data/AssetBundle/BundleNames.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

#include <charconv>
#include <unordered_set>

namespace {

// The length limit is also the overflow check, because eight digits of four bits fill 32 bits
// exactly. "1aF" goes through 0x1, 0x1a and 0x1af (431); nine digits are refused even with leading
// zeros.
std::optional<std::uint32_t> ParseHexCrc(std::string_view text) {
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        std::uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = (value << 4) | digit;
    }
    return value;
}

template <class T>
std::optional<T> ParseDecimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    T value{};
    // The loop above has already refused signs and blanks, so what can still fail here is the
    // range: "4294967296" overflows a 32-bit T and gives no value.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Up to the next ",": a line's later pieces are not read.
std::string_view FirstPiece(std::string_view text) { return text.substr(0, text.find(',')); }

std::string Shown(std::string_view text) {
    constexpr std::size_t kMax = 80;
    std::string shown(text.substr(0, kMax));
    for (char& c : shown) {
        // The cast keeps UTF-8 bytes intact: as a signed char they would be negative and count as
        // control characters.
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    return "\"" + shown + (text.size() > kMax ? "...\"" : "\"");
}

} // namespace

std::string AssetBundleList::ListText(std::string_view body) {
    std::string text;
    text.reserve(body.size());
    for (char c : body) {
        if (c != '\n' && c != '"') text += c;
    }
    return text;
}

std::optional<BundleList> AssetBundleList::Parse(std::string_view body, std::string& error) {
    BundleList list;
    list.text = ListText(body);
    if (list.text.empty()) return list;

    std::vector<std::string_view> pieces;
    // The pieces and the names set point into list.text, so it must stay unchanged until the loop
    // below ends; entries copy their names out.
    const std::string_view text = list.text;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // A trailing comma yields an empty last piece: "a,1f,20," gives four pieces and is refused
        // below.
        pieces.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (pieces.size() % 3 != 0) {
        error = "the list has " + std::to_string(pieces.size()) + " pieces, not a multiple of three";
        return std::nullopt;
    }

    std::unordered_set<std::string_view> names;
    list.entries.reserve(pieces.size() / 3);
    for (std::size_t i = 0; i < pieces.size(); i += 3) {
        const std::string_view name = pieces[i];
        const auto crc = ParseHexCrc(pieces[i + 1]);
        const auto size = ParseDecimal<std::uint64_t>(pieces[i + 2]);
        const std::string entry = "entry " + std::to_string(i / 3 + 1) + " (" + Shown(name) + ")";
        if (!crc) {
            error = entry + ": the CRC " + Shown(pieces[i + 1]) + " is not 1 to 8 hexadecimal digits";
            return std::nullopt;
        }
        if (!size) {
            error = entry + ": the size " + Shown(pieces[i + 2]) + " is not a decimal number";
            return std::nullopt;
        }
        // Duplicates are tested before the name itself is judged, so even a name that would be
        // left out refuses the whole list when it appears twice.
        if (!names.insert(name).second) {
            error = entry + ": the name is listed twice";
            return std::nullopt;
        }
        if (!BundleNames::IsSafe(name)) {
            Engine::Log::Error("Bundle list: " + entry + " is not a bundle name the client stores; it is left out.");
            continue;
        }
        list.entries.push_back(BundleListEntry{std::string(name), *crc, *size});
    }
    return list;
}

// The CRC is written in decimal although the server's list has it in hexadecimal: 0x1af becomes
// "name,431".
std::string AssetBundleList::FormatCrcList(const BundleCrcMap& pairs) {
    std::string text;
    pairs.ForEach([&](const std::string& name, std::uint32_t crc) {
        text += name;
        text += ',';
        text += std::to_string(crc);
        text += '\n';
    });
    return text;
}

BundleCrcMap AssetBundleList::ParseCrcList(std::string_view text) {
    BundleCrcMap pairs;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // The append of this line was cut short (its line feed is written
            // last): even a line that reads may have lost digits of its CRC, so the
            // bundle counts as one without a stored CRC and is checked again.
            Engine::Log::Warning("CRCList: the last line " + Shown(text.substr(start)) +
                                 " has no line feed (an interrupted append); dropped.");
            break;
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Accepts lines that end in a carriage return and line feed; otherwise the return would
        // stay on the CRC and make it unreadable.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;

        const std::size_t comma = line.find(',');
        const auto crc = comma == std::string_view::npos
                             ? std::nullopt
                             : ParseDecimal<std::uint32_t>(FirstPiece(line.substr(comma + 1)));
        // A comma at position 0 means an empty name. Pieces after the CRC do no harm: "a,12,x"
        // reads as 12.
        if (!crc || comma == 0) {
            Engine::Log::Warning("CRCList: the line " + Shown(line) + " does not read as a name and a CRC; skipped.");
            continue;
        }
        const std::string name(line.substr(0, comma));
        if (const auto earlier = pairs.Find(name)) {
            Engine::Log::Error(
                Engine::Format("重複したkeyがあります。  key:{0} crc:{1} new crc:{2}", name, *earlier, *crc));
        }
        pairs.Set(name, *crc);
    }
    return pairs;
}
