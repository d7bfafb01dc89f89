#pragma once
// The content server's bundle list ("assetbundles.csv") and the local checksum
// list ("CRCList"), as texts.
//
// Bundle list. Every line feed and every double quote is removed from the whole
// text (the result is the list text, which is what two lists are compared by);
// the list text is then split at every "," and read as consecutive triples:
// bundle name, CRC-32 of the file as stored on the server in hexadecimal digits
// only (1 to 8, either letter case; no prefix, sign or blank), and the file's size
// in bytes in decimal digits. Carriage returns are kept, as the server never sends
// them. A list that does not read this way (a piece count that is not a multiple
// of three, a CRC or size of another form, a name listed twice) is refused as a
// whole with a reason. A name that is not a safe bundle name (BundleNames) is
// refused on its own with a logged error, and the rest of the list is kept. An
// empty list text is a list without bundles.
//
// Local checksum list. One line per bundle: name, ",", the CRC as an unsigned
// decimal number, "\n". Only lines that end with their line feed count: a last
// line without one was cut short by an interrupted append (its CRC may have lost
// digits), so it is logged and dropped, and its bundle is then one without a
// stored CRC. Lines are read one by one; a name met a second time is logged and
// the later line wins. A line that does not read is logged and skipped.

#include "src/Data/AssetBundle/BundleCrcMap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BundleListEntry {
    std::string name;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
};

struct BundleList {
    // The list text (line feeds and double quotes removed).
    std::string text;
    // In list order.
    std::vector<BundleListEntry> entries;
};

class AssetBundleList {
public:
    // The list text of a list body.
    static std::string ListText(std::string_view body);

    // The list, or none with the reason in `error`.
    static std::optional<BundleList> Parse(std::string_view body, std::string& error);

    // The local checksum list's text of these pairs, in their order.
    static std::string FormatCrcList(const BundleCrcMap& pairs);
    // The pairs of a local checksum list's text.
    static BundleCrcMap ParseCrcList(std::string_view text);
};
