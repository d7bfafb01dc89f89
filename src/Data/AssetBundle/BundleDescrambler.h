#pragma once
// The scrambling of bundle files: the bundle's bytes combined by exclusive or with
// a repeating 64-byte pad, byte i of the file with pad byte i mod 64. The same
// operation restores them. The pad is the build setting pair AssetBundlePadKey and
// AssetBundlePadIv (32 letters and digits each, key first): it is fixed by the
// content server's files, and it only hides the bundles from casual reading; it
// protects nothing.
//
// Bundles are descrambled whole in memory every time one is opened, so this runs
// over 64-byte blocks in machine words rather than byte by byte; it gives exactly
// the bytes the byte-wise scrambler of ZR::Encrypt (ObfuscationData) gives with
// the same key and IV.
//
// Immutable once made: safe on any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class BundleDescrambler {
public:
    static constexpr std::size_t PadSize = 64;

    // The pad key + iv. Throws Engine::ArgumentException unless they are 64 bytes
    // together.
    BundleDescrambler(std::string_view key, std::string_view iv);

    // The pad of the installed build settings. Throws App::SettingsException
    // naming the setting when either half is missing or is not 32 letters and
    // digits (the value is never shown).
    static BundleDescrambler FromSettings();

    // Scrambles or descrambles the bytes in place; `data` begins at byte 0 of the file.
    void Apply(std::span<std::uint8_t> data) const noexcept;

private:
    alignas(16) std::array<std::uint8_t, PadSize> m_pad{};
};
