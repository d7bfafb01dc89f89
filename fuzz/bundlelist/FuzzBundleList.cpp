// Reads arbitrary bytes as the content server's bundle list and as a local
// checksum list. Beyond not crashing: every name the list reader keeps is a safe
// bundle name listed once, its list text holds no line feed or double quote, and a
// checksum list written from what was read reads back the same.

#include "src/Data/AssetBundle/AssetBundleList.h"
#include "src/Data/AssetBundle/BundleNames.h"

#include "engine/base/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Engine::Log::SetEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::string error;
    if (const auto list = AssetBundleList::Parse(text, error)) {
        if (list->text.find_first_of("\n\"") != std::string::npos) __builtin_trap();
        std::unordered_set<std::string_view> names;
        for (const BundleListEntry& entry : list->entries) {
            if (!BundleNames::IsSafe(entry.name) || !names.insert(entry.name).second) __builtin_trap();
        }
    } else if (error.empty()) {
        __builtin_trap();
    }

    const BundleCrcMap read = AssetBundleList::ParseCrcList(text);
    const BundleCrcMap again = AssetBundleList::ParseCrcList(AssetBundleList::FormatCrcList(read));
    if (again.Entries() != read.Entries()) __builtin_trap();
    return 0;
}
