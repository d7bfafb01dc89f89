#pragma once
// Built-in sprite sheets for tests that check which picture a model shows: a live
// runtime on a manual clock whose resource folder is a fresh temporary folder, and
// sheets written into it as the bundle packer writes built-in atlases. A sprite
// found tells its own name, so a test reads which atlas path and sprite name were
// asked for.

#include "src/Data/Sprite/SpriteLoader.h"
#include "tools/bundle-pack/BundlePacker.h"

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/storage/DataPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace TestSprites {

class BuiltInSprites {
public:
    BuiltInSprites() {
        static int s_Count = 0;
        m_Root = std::filesystem::temp_directory_path() /
                 ("quarn-unitdata-sprites-" + std::to_string(::getpid()) + "-" + std::to_string(++s_Count));
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(m_Root / "resources");
        std::filesystem::create_directories(m_Root / "persistent");
        Engine::DataPaths::SetPersistentDataPath((m_Root / "persistent").string());
        m_Runtime = std::make_unique<Engine::Runtime>(m_Clock, Engine::RuntimeOptions{(m_Root / "resources").string()});
    }
    ~BuiltInSprites() {
        m_Runtime.reset();
        std::filesystem::remove_all(m_Root);
    }
    BuiltInSprites(const BuiltInSprites&) = delete;
    BuiltInSprites& operator=(const BuiltInSprites&) = delete;

    // A built-in atlas at the full atlas path (atlas path + suffix) holding
    // 2×2 sprites of these names.
    void Sheet(const std::string& atlasPath, const std::vector<std::string>& sprites) {
        const std::string name = atlasPath.substr(atlasPath.rfind('/') + 1);
        const auto scratch = m_Root / "scratch";
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        std::filesystem::copy_file(std::string(QUARN_FIXTURES_DIR) + "/assets/pack/icons/itemicon.png",
                                   scratch / (name + ".png"));
        std::ofstream cuts(scratch / (name + ".sprites"));
        for (const std::string& sprite : sprites) cuts << sprite << " 0 0 2 2\n";
        cuts.close();
        const auto bytes = BundlePack::PackFolder(scratch.string(), atlasPath);
        const auto file = m_Root / "resources" / (atlasPath + ".bytes");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        SpriteLoader::ClearSprite();
    }

private:
    std::filesystem::path m_Root;
    Engine::ManualClock m_Clock;
    std::unique_ptr<Engine::Runtime> m_Runtime;
};

} // namespace TestSprites
