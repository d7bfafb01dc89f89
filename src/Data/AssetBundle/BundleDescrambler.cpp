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

// Loads and stores go through memcpy, so the buffer needs no alignment.
inline Lane LoadLane(const std::uint8_t* p) noexcept {
    Lane lane;
    std::memcpy(&lane, p, sizeof(lane));
    return lane;
}

inline void StoreLane(std::uint8_t* p, Lane lane) noexcept { std::memcpy(p, &lane, sizeof(lane)); }

// The pad as four named values rather than an array: the compiler then keeps all
// four in registers for the whole loop instead of staging the data through the stack.
struct PadLanes {
    Lane l0;
    Lane l1;
    Lane l2;
    Lane l3;
};

inline void XorBlock(std::uint8_t* p, const PadLanes& pad) noexcept {
    const Lane a = LoadLane(p);
    const Lane b = LoadLane(p + 16);
    const Lane c = LoadLane(p + 32);
    const Lane d = LoadLane(p + 48);
    StoreLane(p, a ^ pad.l0);
    StoreLane(p + 16, b ^ pad.l1);
    StoreLane(p + 32, c ^ pad.l2);
    StoreLane(p + 48, d ^ pad.l3);
}

// Blocks handled per step; several independent loads and stores in flight keep
// the loop at memory speed.
constexpr std::size_t kBlocksPerStep = 4;

} // namespace

void BundleDescrambler::Apply(std::span<std::uint8_t> data) const noexcept {
    const std::uint8_t* padBytes = m_pad.data();
    const PadLanes pad{LoadLane(padBytes), LoadLane(padBytes + 16), LoadLane(padBytes + 32), LoadLane(padBytes + 48)};

    std::uint8_t* p = data.data();
    std::size_t blocks = data.size() / PadSize;
    for (; blocks >= kBlocksPerStep; blocks -= kBlocksPerStep) {
        XorBlock(p, pad);
        XorBlock(p + PadSize, pad);
        XorBlock(p + 2 * PadSize, pad);
        XorBlock(p + 3 * PadSize, pad);
        p += kBlocksPerStep * PadSize;
    }
    for (; blocks > 0; --blocks) {
        XorBlock(p, pad);
        p += PadSize;
    }
    const std::size_t tail = data.size() % PadSize;
    for (std::size_t i = 0; i < tail; ++i) {
        p[i] ^= padBytes[i];
    }
}
