/*
 * Runs the bundle packer on small folders written for each test and checks its exit code, its
 * messages and the bundles it makes. BundlePack::Run is the command line entry: 0 means done, 1
 * means the input was at fault, 2 means the arguments were, with messages sent to the two streams
 * passed in. PackFolder is called directly where the PackError text matters.
 */
#include "AssetsTestSupport.h"

#include "engine/assets/AssetBundle.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <sstream>

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

TEST(BundlePack, LeavesHiddenFilesOutAndNamesTheBundleAfterTheOutputFile) {
    AssetsTest::TempFolder folder;
    folder.Write("in/readme.md", "notes");
    // A leading dot hides a file, and on a folder such as .git it hides everything below.
    folder.Write("in/.DS_Store", "junk");
    folder.Write("in/.git/config", "junk");
    folder.Write("in/data/table.json", "{}");
    folder.Write("in/noextension", "raw");
    const std::string output = folder.Path("out/nested/Chara_Icon.bundle");
    std::ostringstream out, err;
    ASSERT_EQ(BundlePack::Run({folder.Path("in"), output}, out, err), 0) << err.str();
    // Without --name the bundle is called after the output file, in lower case and without its
    // extension.
    EXPECT_THAT(out.str(), HasSubstr("bundle 'chara_icon'"));

    auto bundle = AssetBundle::LoadFromFile(output);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "chara_icon");
    EXPECT_THAT(bundle->GetAllAssetNames(), ElementsAre("data/table", "noextension", "readme"));
    EXPECT_EQ(bundle->LoadText("noextension")->text(), "raw");
}

TEST(BundlePack, FolderProblemsStopThePackWithTheFileNamed) {
    struct Case {
        const char* what;
        // Pairs of file name and content, written under "in" in a fresh folder for each case.
        std::vector<std::pair<std::string, std::string>> files;
        const char* message;
    };
    const auto png = AssetsTest::ReadFixture("icons/itemicon.png"); // 4x2
    const std::string pngText(png.begin(), png.end());
    const std::vector<Case> cases = {
        {"two files, one name", {{"icon.txt", "a"}, {"Icon.png", pngText}}, "both become the asset 'icon'"},
        {"a sprite table without image", {{"atlas.sprites", "a 0 0 1 1\n"}}, "cuts no image"},
        {"a sprite line of four numbers", {{"atlas.png", pngText}, {"atlas.sprites", "# ok\na 0 0 1\n"}}, "line 2"},
        {"a negative sprite number", {{"atlas.png", pngText}, {"atlas.sprites", "a -1 0 1 1\n"}}, "line 1"},
        {"a sprite outside the image", {{"atlas.png", pngText}, {"atlas.sprites", "a 3 0 2 1\n"}}, "reaches outside"},
        {"a damaged PNG", {{"atlas.png", pngText.substr(0, 45)}}, "cannot be packed"},
        {"an empty template", {{"cell.template", " \n"}}, "must hold one line"},
        {"a template of two lines", {{"cell.template", "Templates/A\nTemplates/B\n"}}, "must hold one line"},
        {"an empty scene", {{"title.scene", ""}}, "must hold one line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssetsTest::TempFolder folder;
        for (const auto& [name, content] : c.files) {
            folder.Write("in/" + name, content);
        }
        try {
            BundlePack::PackFolder(folder.Path("in"), "bundle");
            // Reached only when the pack went through. A different kind of exception is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "packed";
        } catch (const BundlePack::PackError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
    EXPECT_THROW(BundlePack::PackFolder("/nonexistent/folder", "bundle"), BundlePack::PackError);
    EXPECT_THROW(BundlePack::PackFolder(AssetsTest::kFixtureFolder, "bad//name"), BundlePack::PackError);
}

TEST(BundlePack, ManifestsNeedValidBundlesAndKnownDependencies) {
    AssetsTest::TempFolder folder;
    folder.Write("in/a.txt", "a");
    const std::string needsCommon = folder.Path("b");
    std::ostringstream out, err;
    // Packing accepts a dependency it has not seen; whether "common" exists is first asked when a
    // manifest is made.
    ASSERT_EQ(BundlePack::Run({folder.Path("in"), needsCommon, "--depend", "common"}, out, err), 0) << err.str();
    const std::string notABundle = folder.Write("c", "plain text");

    TestSupport::LogCapture log;
    EXPECT_EQ(BundlePack::Run({"--manifest", folder.Path("m"), needsCommon}, out, err), 1);
    // err is shared by all the runs in this test and keeps the earlier messages, so each expected
    // text has to be one that no earlier run printed.
    EXPECT_THAT(err.str(), HasSubstr("needs 'common', which the manifest does not list"));
    EXPECT_EQ(BundlePack::Run({"--manifest", folder.Path("m"), notABundle}, out, err), 1);
    EXPECT_THAT(err.str(), HasSubstr("is not a valid asset bundle"));
    EXPECT_EQ(BundlePack::Run({"--manifest", folder.Path("m"), needsCommon, needsCommon}, out, err), 1);
    EXPECT_THAT(err.str(), HasSubstr("listed twice"));
    // None of the three failed runs may leave a manifest behind, not even a partial one.
    EXPECT_FALSE(Files::Exists(folder.Path("m")));
}

TEST(BundlePack, CommandLineMistakesAreUsageErrors) {
    const std::vector<std::vector<std::string>> mistakes = {
        {},
        {"folder"},
        {"folder", "out", "extra"},
        {"folder", "out", "--name"},
        {"folder", "out", "--bogus"},
        {"--manifest", "out"},
        {"--manifest", "out", "bundle", "--depend", "x"},
    };
    for (const auto& arguments : mistakes) {
        // Fresh streams for each case, so the usage text must come from this very run.
        std::ostringstream out, err;
        EXPECT_EQ(BundlePack::Run(arguments, out, err), 2) << ::testing::PrintToString(arguments);
        EXPECT_THAT(err.str(), HasSubstr("usage: bundle-pack"));
    }
    std::ostringstream out, err;
    // Asking for help is no mistake: the text goes to the normal output and the exit code is 0.
    EXPECT_EQ(BundlePack::Run({"--help"}, out, err), 0);
    EXPECT_THAT(out.str(), HasSubstr("--manifest"));
}

} // namespace
