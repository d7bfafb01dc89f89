#include "src/Data/AssetBundle/BundleDescrambler.h"

#include "src/App/Settings/Settings.h"

#include "engine/base/Exceptions.h"

#include <cstring>
#include <string>

namespace {

constexpr std::size_t kHalf = BundleDescrambler::PadSize / 2;

bool IsLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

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

void BundleDescrambler::Apply(std::span<std::uint8_t> data) const noexcept {
    // Eight 64-bit words per block; the loads and stores go through memcpy so the
    // buffer needs no alignment, and the compiler turns each block into a few
    // vector operations.
    std::uint64_t pad[PadSize / 8];
    std::memcpy(pad, m_pad.data(), PadSize);

    std::uint8_t* p = data.data();
    const std::size_t blocks = data.size() / PadSize;
    for (std::size_t b = 0; b < blocks; ++b, p += PadSize) {
        std::uint64_t words[PadSize / 8];
        std::memcpy(words, p, PadSize);
        for (std::size_t w = 0; w < PadSize / 8; ++w) {
            words[w] ^= pad[w];
        }
        std::memcpy(p, words, PadSize);
    }
    const std::size_t tail = data.size() % PadSize;
    for (std::size_t i = 0; i < tail; ++i) {
        p[i] ^= m_pad[i];
    }
}
