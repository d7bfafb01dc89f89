#include "src/Data/AssetBundle/BundleDescrambler.h"

#include "src/App/Settings/Settings.h"

#include "engine/base/Exceptions.h"

#include <cstring>
#include <string>

namespace {

constexpr std::size_t kHalf = BundleDescrambler::PadSize / 2;

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

const std::string& PadHalf(std::string_view name) {
    const App::Settings& settings = App::Settings::Current();
    const std::string& value = settings.GetString(name);
    bool valid = value.size() == kHalf;
    for (char c : value) valid = valid && IsLetterOrDigit(c);
    if (!valid) {
        throw App::SettingsException("settings file \"" + settings.Origin() + "\": setting \"" + std::string(name) +
                                     "\" must be 32 letters and digits");
    }
    return value;
}

} // namespace

BundleDescrambler::BundleDescrambler(std::string_view key, std::string_view iv) {
    if (key.size() + iv.size() != PadSize) {
        throw Engine::ArgumentException("BundleDescrambler: the key and IV must make a pad of 64 bytes");
    }
    std::memcpy(m_pad.data(), key.data(), key.size());
    std::memcpy(m_pad.data() + key.size(), iv.data(), iv.size());
}

BundleDescrambler BundleDescrambler::FromSettings() {
    return BundleDescrambler(PadHalf(App::SettingNames::AssetBundlePadKey),
                             PadHalf(App::SettingNames::AssetBundlePadIv));
}

namespace {

// Sixteen bytes as one value: the compiler keeps it in a vector register (SSE2 on
// x86-64, NEON on ARM) and XORs it in one instruction.
using Lane = std::uint64_t __attribute__((vector_size(16)));
constexpr std::size_t kLanes = BundleDescrambler::PadSize / sizeof(Lane);
// Blocks handled per step; several independent loads and stores in flight keep
// the loop at memory speed.
constexpr std::size_t kBlocksPerStep = 4;

} // namespace

void BundleDescrambler::Apply(std::span<std::uint8_t> data) const noexcept {
    Lane pad[kLanes];
    std::memcpy(pad, m_pad.data(), PadSize);

    // Loads and stores go through memcpy, so the buffer needs no alignment.
    std::uint8_t* p = data.data();
    std::size_t blocks = data.size() / PadSize;
    for (; blocks >= kBlocksPerStep; blocks -= kBlocksPerStep) {
        Lane lanes[kBlocksPerStep * kLanes];
        std::memcpy(lanes, p, sizeof(lanes));
        for (std::size_t i = 0; i < kBlocksPerStep * kLanes; ++i) lanes[i] ^= pad[i % kLanes];
        std::memcpy(p, lanes, sizeof(lanes));
        p += sizeof(lanes);
    }
    for (; blocks > 0; --blocks) {
        Lane lanes[kLanes];
        std::memcpy(lanes, p, sizeof(lanes));
        for (std::size_t i = 0; i < kLanes; ++i) lanes[i] ^= pad[i];
        std::memcpy(p, lanes, sizeof(lanes));
        p += sizeof(lanes);
    }
    const std::size_t tail = data.size() % PadSize;
    for (std::size_t i = 0; i < tail; ++i) {
        p[i] ^= m_pad[i];
    }
}
