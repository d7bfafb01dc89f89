/*
 * Supplies the asset tests with input: a throwaway folder on disk, the packed fixture folder, and
 * helpers that build or overwrite raw bytes. The functions are inline because several test files
 * include this header. PutU32 and PutU64 write at a fixed place and never lengthen the buffer.
 */
#pragma once
// A temporary folder per test, the packed fixture folder, and byte helpers.

#include "engine/storage/Files.h"
#include "tools/bundle-pack/BundlePacker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace AssetsTest {

namespace fs = std::filesystem;

inline const std::string kFixtureFolder = std::string(QUARN_FIXTURES_DIR) + "/assets/pack";

class TempFolder {
public:
    TempFolder() {
        std::random_device seed;
        // Two random numbers in the name keep tests that run at the same time out of each other's
        // folders.
        m_path = fs::temp_directory_path() / ("quarn-assets-" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        // Uses the overload that reports through an error code: an exception leaving a destructor
        // would end the whole test program.
        fs::remove_all(m_path, ignored);
    }
    // A copy would delete the same folder a second time, while the other object may still need it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Write(const std::string& relative, const std::string& content) const {
        const fs::path file = m_path / relative;
        fs::create_directories(file.parent_path());
        // Binary mode keeps line ends as given. The temporary stream closes at the end of this
        // statement, so the file is complete before its path is returned.
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }
    std::string Path(const std::string& relative = "") const { return (m_path / relative).string(); }

private:
    fs::path m_path;
};

inline std::vector<std::uint8_t> ReadFixture(const std::string& relative) {
    return *Engine::Files::ReadAllBytes(kFixtureFolder + "/" + relative);
}

// The fixture folder as the bundle "sprites/test", needing "common".
inline std::vector<std::uint8_t> PackedFixture() {
    return BundlePack::PackFolder(kFixtureFolder, "Sprites/Test", {"common"});
}

// Writes the lowest byte first, so 0x0102 becomes 02 01 00 00. at() throws on a place outside the
// buffer, so a wrong offset fails the test.
inline void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

inline void PutU64(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value) {
    for (std::size_t i = 0; i < 8; ++i) {
        bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

inline std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

} // namespace AssetsTest
