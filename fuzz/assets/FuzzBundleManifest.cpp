// Parses arbitrary bytes as a bundle manifest. Beyond not crashing, a manifest
// that parses must store back to exactly the same bytes (the stored form is
// canonical), and every dependency walk must end.

#include "engine/assets/AssetBundleManifest.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        Engine::Log::SetSink([](Engine::LogType, std::string_view) {});
        return true;
    }();
    (void)quiet;

    const std::span<const std::uint8_t> bytes(data, size);
    const auto manifest = Engine::AssetBundleManifest::Parse(bytes);
    if (!manifest) {
        return 0;
    }
    const auto stored = manifest->Serialize();
    if (!std::equal(stored.begin(), stored.end(), bytes.begin(), bytes.end())) {
        __builtin_trap();
    }
    for (const std::string& name : manifest->GetAllAssetBundles()) {
        const auto all = manifest->GetAllDependencies(name);
        if (all.size() >= manifest->BundleCount() || std::find(all.begin(), all.end(), name) != all.end()) {
            __builtin_trap();
        }
        manifest->GetAssetBundleHash(name).ToString();
    }
    return 0;
}
