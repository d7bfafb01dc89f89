/*
 * Checks that master data texts are stored under digest names, encrypted, and come back unchanged.
 * The installed settings supply the key, and the fixture gives each test its own folder. Because a
 * file's path follows from its readable name, a test can write raw content to the very place a
 * load reads, which is how damaged files and those of earlier clients are set up. The table
 * classes load and save through the same files. Development builds also test the way from plain
 * source files to encrypted resources.
 */
#include "src/App/LocalFileSystem/LocalFileSystem.h"

#include "tests/src/App/LocalFileSystem/LocalFolderFixture.h"
#include "tests/src/Data/Master/Base/TestTables.h"

#include "src/App/Settings/Settings.h"
#include "src/Data/ZR/Encrypt.h"

#include "engine/storage/Files.h"
#include "tests/support/LogCapture.h"

#if QUARN_DEVELOPMENT_BUILD
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using App::LocalFileSystem;
using MasterBaseTests::LocalFolderTest;

// The key and IV every client version has written its master files with.
constexpr const char* kEarlierKey = "Tb5xNc2qWe9rKv4sPm7zHd3yLg8uFa6j";
// Written out here instead of read from the settings, so a changed setting fails the comparisons
// rather than moving both sides along.
constexpr const char* kEarlierIv = "Rf8kGu3nBq6tXw2vMe9sJc4yPd7zHa5m";

using LocalFileSystemTest = LocalFolderTest;

// The digests are fixed literals because existing files are found only by these names: a change in
// the digest or in the text it is made from would leave them unread. Passing false gives the
// readable form, in which a slash becomes three underscores.
TEST_F(LocalFileSystemTest, FolderAndFileNamesAreDigestsOfTheReadableNames) {
    const std::string folder = Persistent() + "/f03bde11d261f185cbacfa32c1c6538c";
    EXPECT_EQ(LocalFileSystem::GetLocalMasterDataDirectoryPath(), folder);
    EXPECT_EQ(LocalFileSystem::GetLocalMasterDataDirectoryPath(false), Persistent() + "/Master");
    EXPECT_EQ(LocalFileSystem::GetLocalMasterDataName("Chapters"), "dbb77931db994dbdc62c0d5ff37ac71b");
    EXPECT_EQ(LocalFileSystem::GetLocalMasterDataName("Stage/Enemies"), "0231a6a10b124e3341fe42a10d1de773");
    EXPECT_EQ(LocalFileSystem::GetLocalMasterDataName("Stage/Enemies", false), "Stage___Enemies");
    EXPECT_EQ(LocalFileSystem::GetLocalMasterDataFileFullPath("OldVersionList"),
              folder + "/f49523693c4115100dbf632fa0eb4293");
}

TEST_F(LocalFileSystemTest, ASavedTextComesBackUnchangedAndIsStoredAsCipherText) {
    // The name has characters of three and four bytes in UTF-8, which would show any conversion or
    // cut on the way through encryption.
    const std::string text = R"([{"ChapterId":1,"Name":"序章 😀"}])";
    ASSERT_TRUE(LocalFileSystem::SaveLocalMasterData(text, "Chapters"));
    EXPECT_EQ(LocalFileSystem::LoadLocalMasterData("Chapters"), text);

    // Reads the file without the loader. The comparison works because encryption is repeatable:
    // the same text, key and IV give the same output.
    const auto stored = Engine::Files::ReadAllText(LocalFileSystem::GetLocalMasterDataFileFullPath("Chapters"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, ZR::Encrypt::encryptData(text, kEarlierKey, kEarlierIv))
        << "the files stay readable by earlier and later client versions";
}

TEST_F(LocalFileSystemTest, FilesWrittenByEarlierClientsAreRead) {
    const std::string text = R"([{"Name":"user_coin_max","Description":"","LimitValue":999999999}])";
    // No save has made the folder in this test, so it is created before the raw write.
    Engine::Files::CreateDirectory(LocalFileSystem::GetLocalMasterDataDirectoryPath());
    Engine::Files::WriteAllText(LocalFileSystem::GetLocalMasterDataFileFullPath("LimitSettings"),
                                ZR::Encrypt::encryptData(text, kEarlierKey, kEarlierIv));
    EXPECT_EQ(LocalFileSystem::LoadLocalMasterData("LimitSettings"), text);
}

TEST_F(LocalFileSystemTest, SavingTwiceLeavesOneFileWithTheSecondText) {
    ASSERT_TRUE(LocalFileSystem::SaveLocalMasterData("[1]", "Chapters"));
    ASSERT_TRUE(LocalFileSystem::SaveLocalMasterData("[2]", "Chapters"));
    EXPECT_EQ(LocalFileSystem::LoadLocalMasterData("Chapters"), "[2]");
    // One file in the folder means that the replaced version is gone and no temporary file is left
    // over.
    EXPECT_EQ(Engine::Files::ListFiles(LocalFileSystem::GetLocalMasterDataDirectoryPath()).size(), 1u);
}

TEST_F(LocalFileSystemTest, MissingFilesReadAsTheEmptyTextAndDeletingAllKeepsSubFolders) {
    TestSupport::LogCapture log;
    EXPECT_EQ(LocalFileSystem::LoadLocalMasterData("Chapters"), "");
    EXPECT_NO_THROW(LocalFileSystem::DeleteLocalMasterDataAll()) << "no folder yet";
    EXPECT_NO_THROW(LocalFileSystem::DeleteLocalMasterData("Chapters"));

    ASSERT_TRUE(LocalFileSystem::SaveLocalMasterData("[]", "Chapters"));
    ASSERT_TRUE(LocalFileSystem::SaveLocalMasterData("[]", "OldVersionList"));
    // The folder exists by now and only the file is missing; the answer is the same empty text as
    // without a folder.
    EXPECT_EQ(LocalFileSystem::LoadLocalMasterData("Units"), "");

    LocalFileSystem::DeleteLocalMasterData("Chapters");
    EXPECT_EQ(LocalFileSystem::LoadLocalMasterData("Chapters"), "");
    EXPECT_EQ(LocalFileSystem::LoadLocalMasterData("OldVersionList"), "[]");

    const std::string sub = LocalFileSystem::GetLocalMasterDataDirectoryPath() + "/kept";
    Engine::Files::CreateDirectory(sub);
    LocalFileSystem::DeleteLocalMasterDataAll();
    EXPECT_EQ(LocalFileSystem::LoadLocalMasterData("OldVersionList"), "");
    EXPECT_TRUE(Engine::Files::DirectoryExists(sub));
    EXPECT_TRUE(Engine::Files::DirectoryExists(LocalFileSystem::GetLocalMasterDataDirectoryPath()));
    // A missing file is a normal state and logs nothing, whereas a damaged one leaves a warning.
    EXPECT_TRUE(log.Entries().empty());
}

// One unreadable file. The name becomes part of the test's name, so it must be unique and free of
// spaces and punctuation; the content is written to the file as it stands.
struct Damaged {
    const char* name;
    std::string content;
};

class LocalFileSystemDamaged : public LocalFolderTest, public ::testing::WithParamInterface<Damaged> {};

// A caller gets the same empty text for a damaged file as for a missing one, and only the log
// tells them apart.
TEST_P(LocalFileSystemDamaged, FileReadsAsMissingAndTheTableKeepsItsRows) {
    Engine::Files::CreateDirectory(LocalFileSystem::GetLocalMasterDataDirectoryPath());
    Engine::Files::WriteAllText(LocalFileSystem::GetLocalMasterDataFileFullPath("Chapters"), GetParam().content);

    TestSupport::LogCapture log;
    EXPECT_EQ(LocalFileSystem::LoadLocalMasterData("Chapters"), "");
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "counts as missing"));
    // The warning may describe the failure but must not give away the key.
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find(kEarlierKey), std::string::npos);
    }

    MasterBaseTests::ChapterTable table;
    // Loading from a given text fills the table first, so that the failed load from the file has a
    // row to lose. The row has no Name, which is why the list shows an empty one.
    ASSERT_TRUE(table.LoadLocalData(R"([{"ChapterId":9}])"));
    EXPECT_FALSE(table.LoadLocalData());
    EXPECT_EQ(table.GetListJson(), R"([{"ChapterId":9,"Name":""}])");
}

std::string CutShort() {
    // 44 characters are 11 whole Base64 groups, so the piece still decodes, to 33 bytes. That is
    // no multiple of 16 or 32, so it cannot be whole cipher blocks of either size.
    const std::string whole = ZR::Encrypt::encryptData(std::string(100, 'x'), kEarlierKey, kEarlierIv);
    return whole.substr(0, 44);
}

// The cases fail at different stages: on reading, on decoding Base64, on the length in blocks, or
// on decryption. The one with a line break is good Base64 apart from its last character, so the
// decoder must not skip white space.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalFileSystemDamaged,
    ::testing::Values(Damaged{"Empty", ""}, Damaged{"NotBase64", "[{\"ChapterId\":1}]"},
                      Damaged{"Base64WithALineBreak", ZR::Encrypt::encryptData("[]", kEarlierKey, kEarlierIv) + "\n"},
                      Damaged{"NotWholeBlocks", "AAECAwQFBgcICQ=="}, Damaged{"ABadPadding", std::string(43, 'A') + "="},
                      Damaged{"AnotherKey",
                              ZR::Encrypt::encryptData("[]", "0123456789abcdef0123456789abcdef", kEarlierIv)},
                      Damaged{"CutShort", CutShort()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalFileSystemTest, ASaveThatCannotEncryptKeepsThePreviousFile) {
    ASSERT_TRUE(LocalFileSystem::SaveLocalMasterData("[1]", "Chapters"));

    const std::string path = App::Settings::DefaultPath(QUARN_RESOURCES_DIR);
    auto text = Engine::Files::ReadAllText(path);
    ASSERT_TRUE(text.has_value());
    const auto at = text->find(kEarlierKey);
    ASSERT_NE(at, std::string::npos);
    // Swaps the 32 characters of the key for five. The settings still load, and the wrong length
    // comes to light only when the save wants to encrypt.
    text->replace(at, 32, "short");
    App::Settings::Install(App::Settings::FromText(*text, "broken.json"));
    try {
        LocalFileSystem::SaveLocalMasterData("[2]", "Chapters");
        FAIL() << "saved with a key of the wrong length";
    } catch (const App::SettingsException& error) {
        EXPECT_NE(std::string(error.what()).find("LocalFileSystemKey"), std::string::npos);
        EXPECT_EQ(std::string(error.what()).find("short"), std::string::npos) << "the value is never shown";
    }

    // The proper key has to be back before the load, since the short one could not decrypt the
    // earlier file either.
    App::Settings::Install(App::Settings::FromFile(path));
    EXPECT_EQ(LocalFileSystem::LoadLocalMasterData("Chapters"), "[1]");
}

TEST_F(LocalFileSystemTest, ATableRoundTripsThroughItsFileWithTheSameText) {
    MasterBaseTests::StageTable table;
    // The second row repeats the ids and mode of the first, and the third leaves out ChapterId.
    // Its Point is 2^64 - 1, the largest unsigned 64-bit number, which would lose digits if it
    // passed through a double.
    ASSERT_TRUE(table.LoadLocalData(
        R"([{"ChapterId":1,"StageId":2,"StageMode":2,"Pattern":"a"},{"ChapterId":1,"StageId":2,"StageMode":2,"Pattern":"dup"},)"
        R"({"StageId":3,"IsBoss":true,"Point":18446744073709551615,"Rate":2.5}])"));
    ASSERT_TRUE(table.SaveLocalData());
    EXPECT_EQ(LocalFileSystem::LoadLocalMasterData("Stages"), table.GetListJson());
    // The first row was given four fields and is written with nine; the ones left out appear with
    // their default values.
    const std::string first = R"([{"ChapterId":1,"StageId":2,"StageMode":2,"IsBoss":false,"TotalExp":0,"Point":0,)"
                              R"("Rate":0,"Pattern":"a","m_Secret":0},)";
    EXPECT_EQ(table.GetListJson().substr(0, first.size()), first) << "fields in declaration order";

    // A new table has no rows of its own, so what it lists can only come from the file.
    MasterBaseTests::StageTable cached;
    ASSERT_TRUE(cached.LoadLocalData());
    EXPECT_EQ(cached.GetListJson(), table.GetListJson());
    EXPECT_EQ(cached.GetList().size(), 3u) << "repeated keys survive the cache";
}

TEST_F(LocalFileSystemTest, CopyAllCopiesTheFilesNotIgnored) {
    const std::string from = Root() + "/from";
    const std::string to = Root() + "/to";
    LocalFileSystem::CopyLocalDataAll(from, to, {});
    EXPECT_FALSE(Engine::Files::DirectoryExists(to)) << "nothing without a source folder";

    ASSERT_TRUE(LocalFileSystem::SaveLocalData(from, from + "/a", "A", false));
    ASSERT_TRUE(LocalFileSystem::SaveLocalData(from, from + "/b.meta", "B", false));
    // The target already holds an older file of the same name, so the copy has to overwrite it,
    // not skip it.
    ASSERT_TRUE(LocalFileSystem::SaveLocalData(to, to + "/a", "old", false));
    Engine::Files::CreateDirectory(from + "/sub");
    // The ignore list keeps b.meta out, and the folder sub is left behind because the copy does
    // not descend into folders.
    LocalFileSystem::CopyLocalDataAll(from, to, {".meta"});

    EXPECT_EQ(LocalFileSystem::LoadLocalData(to, to + "/a", false), "A");
    EXPECT_FALSE(Engine::Files::Exists(to + "/b.meta"));
    EXPECT_FALSE(Engine::Files::DirectoryExists(to + "/sub"));
}

#if QUARN_DEVELOPMENT_BUILD

TEST_F(LocalFileSystemTest, DevelopmentCopiesAreEncryptedIntoTheResourcesAndReadBack) {
    const std::string data = Root() + "/Assets";
    // The slash at the end is gone when the path is read back, so parts can be appended with one
    // of their own.
    LocalFileSystem::SetApplicationDataPath(data + "/");
    EXPECT_EQ(LocalFileSystem::GetApplicationDataPath(), data);

    const std::string local = data + "/LocalData/Master";
    ASSERT_TRUE(LocalFileSystem::SaveLocalData(local, local + "/Chapters", R"([{"ChapterId":1}])", false));
    ASSERT_TRUE(LocalFileSystem::SaveLocalData(local, local + "/Chapters.meta", "meta", false));
    ASSERT_TRUE(LocalFileSystem::SaveLocalData(local, local + "/.DS_Store", "x", false));
    // Of the three source files only Chapters becomes a resource. It gets the same digest name as
    // its local file, with .txt added.
    LocalFileSystem::CreateDebugLocalMaster();

    const std::string resources = data + "/Resources";
    const auto made = Engine::Files::ListFiles(resources + "/DebugLocalMaster");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], resources + "/DebugLocalMaster/dbb77931db994dbdc62c0d5ff37ac71b.txt");

    {
        // The runtime takes its resources from the folder just filled. The block ends its life
        // before that folder is deleted.
        Engine::ManualClock clock;
        Engine::RuntimeOptions options;
        options.resourcesRoot = resources;
        Engine::Runtime runtime(clock, options);
        TestSupport::LogCapture log;
        EXPECT_EQ(LocalFileSystem::LoadDebugLocalMasterData("Chapters"), R"([{"ChapterId":1}])");
        EXPECT_EQ(LocalFileSystem::LoadDebugLocalMasterData("Units"), "");
    }

    // Removes only the generated copies; the plain source stays, so they can be made again.
    LocalFileSystem::DeleteDebugLocalMaster();
    EXPECT_FALSE(Engine::Files::DirectoryExists(resources + "/DebugLocalMaster"));
    EXPECT_TRUE(Engine::Files::Exists(local + "/Chapters"));

    // The path is shared by the whole process, so it is cleared at the end. Without a path,
    // creating the copies is refused with an exception.
    LocalFileSystem::SetApplicationDataPath("");
    EXPECT_THROW(LocalFileSystem::CreateDebugLocalMaster(), Engine::InvalidOperationException);
}

#endif

} // namespace
