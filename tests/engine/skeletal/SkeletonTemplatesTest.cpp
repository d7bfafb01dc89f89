/*
 * Packs a small model folder into a bundle, registers the skeleton in it as a template and
 * instantiates that, then checks that bad skeletons are refused at packing or at registration. The
 * fixture writes real files into a temporary folder of its own, and bundles are packed from there
 * and loaded from memory, so packer, bundle reader and template registry run together. The last
 * test leaves bundles out: it starts a Runtime on its own resource folder and loads skeletons by
 * resource path.
 */
#include "engine/skeletal/SkeletonTemplates.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/detail/Png.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/skeletal/SkeletonDataAsset.h"
#include "engine/skeletal/SkeletonGraphic.h"
#include "tests/engine/skeletal/SkeletalFixture.h"
#include "tests/support/LogCapture.h"
#include "tools/bundle-pack/BundlePacker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

using namespace Engine;

namespace {

namespace fs = std::filesystem;

class SkeletonTemplatesTest : public SkeletalTest::RuntimeFixture {
protected:
    SkeletonTemplatesTest()
        : m_folder(fs::temp_directory_path() / ("quarn-skeletal-" + std::to_string(std::random_device()()))) {
        // Creates m_folder along with its subfolder. Write makes no folders, and an ofstream
        // cannot create a file in a missing one.
        fs::create_directories(m_folder / "skeleton");
    }
    ~SkeletonTemplatesTest() override {
        std::error_code ignored;
        // The overload with an error code reports a failed removal without throwing, which in a
        // destructor would end the program.
        fs::remove_all(m_folder, ignored);
    }

    void Write(const std::string& name, std::string_view bytes) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be packed at once.
        std::ofstream(m_folder / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // A model folder: the arm skeleton naming the atlas "arm_atlas" (five
    // sprites of a 5 × 1 picture) and the template entry of its path.
    void WriteModel(std::string skeleton) {
        // The new member goes directly behind the first brace, so {"format": ...} becomes
        // {"atlas": "arm_atlas","format": ...}. Its trailing comma is valid JSON only while the
        // skeleton has at least one member of its own.
        skeleton.insert(skeleton.find('{') + 1, R"("atlas": "arm_atlas",)");
        Write("skeleton/chara_1.skeleton", skeleton);
        std::string error;
        // 5 × 1 pixels of 4 bytes make the 20 bytes, all 255, so the picture is opaque white.
        const auto png = Detail::EncodePngRgba(5, 1, std::vector<std::uint8_t>(20, 255), error);
        ASSERT_TRUE(png) << error;
        Write("arm_atlas.png", std::string_view(reinterpret_cast<const char*>(png->data()), png->size()));
        Write("arm_atlas.sprites", "arm 0 0 1 1\nhand 1 0 1 1\nhand_n 2 0 1 1\nhand_r 3 0 1 1\nfist 4 0 1 1\n");
        Write("chara_1.template", "Templates/CharaMotion/chara_1\n");
    }

    fs::path m_folder;
};

TEST_F(SkeletonTemplatesTest, BundleTemplateBuildsTheGraphicOfItsSkeleton) {
    WriteModel(SkeletalTest::kArm);
    auto bundle = AssetBundle::LoadFromMemory(BundlePack::PackFolder(m_folder.string(), "chara/chara_1"));
    ASSERT_TRUE(bundle);
    // Folder and name join to "Templates/CharaMotion/chara_1", the path that WriteModel put into
    // the .template file. The two must agree for the bundle's asset to lead to the registered
    // template.
    ASSERT_TRUE(
        SkeletonTemplates::RegisterFromBundle(*bundle, "Templates/CharaMotion", "chara_1", {"reverse", "Swing", true}));
    const Template model = bundle->LoadAsset<GameObject>("chara_1");
    ASSERT_TRUE(model);
    auto instance = Instantiate(model);
    auto graphic = instance->GetComponentInChildren<SkeletonGraphic>();
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic->skeletonDataAsset()->data()->name(), "chara_1");
    EXPECT_EQ(graphic->skeleton()->SlotAttachment(1)->sprite, "hand_r");
    // Track 0 must already be occupied straight after Instantiate; no frame is run here first.
    ASSERT_TRUE(graphic->animationState()->GetCurrent(0));
    EXPECT_TRUE(instance->transform()->Find("Tip"));
    EXPECT_EQ(graphic->GetMesh().size(), 12u);
    // The next test expects this same path to be unregistered, so the entry is taken out here.
    Templates::Unregister("Templates/CharaMotion/chara_1");
}

TEST_F(SkeletonTemplatesTest, RefusedSkeletonsNeitherPackNorRegister) {
    // The packer refuses what the reader refuses, naming the file.
    WriteModel(R"({"format": "quarn-skeleton", "version": 1, "width": 1, "height": 1, "bones": []})");
    try {
        BundlePack::PackFolder(m_folder.string(), "chara/chara_1");
        ADD_FAILURE() << "packed";
    } catch (const BundlePack::PackError& error) {
        EXPECT_NE(std::string(error.what()).find("chara_1.skeleton"), std::string::npos) << error.what();
    }

    // A bundle whose skeleton text is corrupt (packed as plain text) or
    // lacks its atlas: one error, nothing registered.
    fs::remove(m_folder / "skeleton/chara_1.skeleton");
    // The closing brace is missing. Under the name .json the text gets past the packer, so the
    // error first shows at registration. The atlas and the template entry from WriteModel are
    // still in the folder, which leaves the skeleton text as the one thing wrong.
    Write("skeleton/chara_1.json", "{\"format\": \"quarn-skeleton\"");
    auto corrupt = AssetBundle::LoadFromMemory(BundlePack::PackFolder(m_folder.string(), "chara/corrupt"));
    ASSERT_TRUE(corrupt);
    // The .json has to go before the sound skeleton is written, or the folder would hold two
    // candidates named chara_1.
    fs::remove(m_folder / "skeleton/chara_1.json");
    fs::remove(m_folder / "arm_atlas.png");
    fs::remove(m_folder / "arm_atlas.sprites");
    std::string arm = SkeletalTest::kArm;
    // Done by hand because WriteModel would also write the atlas files back.
    arm.insert(arm.find('{') + 1, R"("atlas": "arm_atlas",)");
    Write("skeleton/chara_1.skeleton", arm);
    auto atlasless = AssetBundle::LoadFromMemory(BundlePack::PackFolder(m_folder.string(), "chara/atlasless"));
    ASSERT_TRUE(atlasless);
    for (AssetBundle* bundle : {corrupt.get(), atlasless.get()}) {
        // A new capture for each bundle, so that the expected count of one applies to each
        // separately.
        TestSupport::LogCapture log;
        EXPECT_FALSE(SkeletonTemplates::RegisterFromBundle(*bundle, "Templates/CharaMotion", "chara_1"));
        const auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u) << bundle->name();
        EXPECT_EQ(entries[0].type, LogType::Error);
        EXPECT_FALSE(Templates::IsRegistered("Templates/CharaMotion/chara_1"));
    }
}

TEST(SkeletonResourcesTest, BuiltInSkeletonsAreJsonResources) {
    const fs::path root = fs::temp_directory_path() / ("quarn-skeletal-res-" + std::to_string(std::random_device()()));
    fs::create_directories(root / "Skeletons");
    // The temporary stream closes the file before the Runtime below can read it.
    std::ofstream(root / "Skeletons/arm.json") << SkeletalTest::kArm;
    // Format and version are right, but size and bones are absent, so the refusal comes from the
    // content and not from the header.
    std::ofstream(root / "Skeletons/broken.json") << R"({"format": "quarn-skeleton", "version": 1})";
    {
        // The inner block ends the Runtime before its resource folder is deleted.
        ManualClock clock;
        Runtime runtime(clock, RuntimeOptions{root.string()});
        const auto asset = SkeletonDataAsset::LoadFromResources("Skeletons/arm", {});
        ASSERT_TRUE(asset);
        EXPECT_EQ(asset->data()->name(), "arm");
        EXPECT_EQ(asset->data()->bones().size(), 4u);
        // One path leads to a file that cannot be accepted, the other to no file; both must give
        // an empty result and end in a logged error.
        for (const char* path : {"Skeletons/broken", "Skeletons/missing"}) {
            TestSupport::LogCapture log;
            EXPECT_FALSE(SkeletonDataAsset::LoadFromResources(path, {}));
            EXPECT_EQ(log.Entries().back().type, LogType::Error) << path;
            EXPECT_TRUE(log.Contains(LogType::Error, "Skeleton")) << path;
        }
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

} // namespace
