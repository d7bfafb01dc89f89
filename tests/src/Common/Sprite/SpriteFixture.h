#pragma once
// A runtime on a manual clock whose built-in resources are a fresh temporary
// folder, with built-in sprite sheets written into it as the bundle packer
// writes them, and sprites made in memory. A sprite tells its own name, so a
// test reads which picture an image shows.

#include "src/Data/Sprite/SpriteLoader.h"
#include "tools/bundle-pack/BundlePacker.h"

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/storage/DataPaths.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace SpriteTests {

// Frames of a sixteenth of a second: exact in binary, so intervals add up.
inline constexpr double kFrame = 1.0 / 16.0;

class SpriteFixture : public ::testing::Test {
protected:
    SpriteFixture() {
        static int s_count = 0;
        m_root = std::filesystem::temp_directory_path() /
                 ("quarn-sprite-components-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "resources");
        std::filesystem::create_directories(m_root / "persistent");
        Engine::DataPaths::SetPersistentDataPath((m_root / "persistent").string());
        m_runtime = std::make_unique<Engine::Runtime>(m_clock, Engine::RuntimeOptions{(m_root / "resources").string()});
    }
    ~SpriteFixture() override {
        m_runtime.reset();
        SpriteLoader::ClearSprite();
        std::filesystem::remove_all(m_root);
    }

    void Frame(double seconds = kFrame) {
        m_clock.Advance(seconds);
        m_runtime->Tick();
    }
    void Frames(int count, double seconds = kFrame) {
        for (int i = 0; i < count; ++i) {
            Frame(seconds);
        }
    }

    // A built-in atlas at `atlasPath` holding 2 × 2 sprites of these names.
    void Sheet(const std::string& atlasPath, const std::vector<std::string>& sprites) {
        const std::string name = atlasPath.substr(atlasPath.rfind('/') + 1);
        const auto scratch = m_root / "scratch";
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        std::filesystem::copy_file(std::string(QUARN_FIXTURES_DIR) + "/assets/pack/icons/itemicon.png",
                                   scratch / (name + ".png"));
        std::ofstream cuts(scratch / (name + ".sprites"));
        for (const std::string& sprite : sprites) {
            cuts << sprite << " 0 0 2 2\n";
        }
        cuts.close();
        const auto bytes = BundlePack::PackFolder(scratch.string(), atlasPath);
        const auto file = m_root / "resources" / (atlasPath + ".bytes");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        SpriteLoader::ClearSprite();
    }

    // A sprite of `width` × `height` plain texels of one colour.
    static std::shared_ptr<Engine::Sprite> MakeSprite(const std::string& name, int width = 4, int height = 2,
                                                      std::uint8_t red = 255) {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < width * height; ++i) {
            rgba.insert(rgba.end(), {red, 0, 0, 255});
        }
        auto texture = std::make_shared<Engine::Texture2D>(name, width, height, std::move(rgba));
        return std::make_shared<Engine::Sprite>(name, texture, Engine::SpriteRect{0, 0, width, height});
    }

    static std::string Shown(const Engine::Image& image) { return image.sprite() ? image.sprite()->name() : "-"; }

    std::filesystem::path m_root;
    Engine::ManualClock m_clock;
    std::unique_ptr<Engine::Runtime> m_runtime;
};

} // namespace SpriteTests
