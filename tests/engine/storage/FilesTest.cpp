/*
 * Exercises Files against a real temporary folder: whole-file reads and writes, appends, and
 * folder operations. Besides the results, the tests check what a failure leaves behind, comparing
 * content through ReadRaw and the folder listing through Entries, so that neither a damaged target
 * nor a stray temporary file goes unnoticed. Failures caused by lack of space are produced in a
 * child process with a lowered file-size limit, and the parent judges them by the child's wait
 * status and the files on disk.
 */
#include "engine/storage/Files.h"

#include "engine/storage/IOException.h"
#include "tests/engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using Engine::Files;
using Engine::IOException;
using StorageTest::ReadRaw;
using StorageTest::RunInChild;
using StorageTest::WriteRaw;

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    StorageTest::TempFolder m_folder;
    std::string m_target = m_folder.File("table");

    // Every entry of the folder, so a temporary file left behind would show.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder.Path())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Writing in a child whose file-size limit the content exceeds, as on a full disk.
// The child's exit code: 0 when the write threw IOException.
int WriteBeyondSizeLimit(const std::function<void()>& write, rlim_t limit) {
    // The limit and the signal setting apply to a whole process, so they are changed in a child
    // and the test process keeps its own.
    return RunInChild([&] {
        // By default SIGXFSZ kills the process that passes the limit. Ignored, it lets the write
        // call fail with an error instead, which Files can then report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit value{};
        ::getrlimit(RLIMIT_FSIZE, &value);
        value.rlim_cur = limit;
        // Exit code 1 means the limit could not be set, and 2 below that the write returned
        // without throwing.
        if (::setrlimit(RLIMIT_FSIZE, &value) != 0) return 1;
        try {
            write();
        } catch (const IOException&) {
            return 0;
        }
        return 2;
    });
}

TEST_F(FilesTest, WholeFilesRoundTripAndAReplaceLeavesOnlyTheNewContent) {
    // A missing file gives nullopt, not an exception, even when its parent folders are missing
    // too.
    EXPECT_EQ(Files::ReadAllBytes(m_target), std::nullopt);
    EXPECT_EQ(Files::ReadAllText(m_target), std::nullopt);
    EXPECT_EQ(Files::ReadAllText(m_folder.File("no/such/folder/file")), std::nullopt);

    std::vector<std::uint8_t> bytes;
    // 768 bytes, each value from 0 to 255 three times, so zero bytes and line-end bytes must pass
    // through unchanged.
    for (int i = 0; i < 256 * 3; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
    Files::WriteAllBytes(m_target, bytes);
    EXPECT_EQ(Files::ReadAllBytes(m_target), bytes);

    ::chmod(m_target.c_str(), 0640);
    const std::string text = "[{\"name\":\"ユニット\"}]\r\nsecond line";
    Files::WriteAllText(m_target, text); // shorter than before: no old tail may remain
    EXPECT_EQ(Files::ReadAllText(m_target), text);
    struct stat info {};
    ASSERT_EQ(::stat(m_target.c_str(), &info), 0);
    // The permissions set before the replace must carry over to the new content. The mask drops
    // the file-type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    Files::WriteAllText(m_target, "");
    // An empty file reads as an empty string, distinct from the nullopt of a missing one.
    EXPECT_EQ(Files::ReadAllText(m_target), "");
    EXPECT_EQ(Entries(), std::vector<std::string>{"table"});
}

// A file whose size is not known beforehand (a pipe, a file of /proc) is read
// to its end, past the first guess of its size.
TEST_F(FilesTest, AFileOfUnknownSizeIsReadToItsEnd) {
    const std::string pipe = m_folder.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string sent;
    for (int i = 0; sent.size() < 200'000; ++i) sent += "row " + std::to_string(i) + "\n";
    // Opening a pipe blocks until its other end is opened, and a write blocks once the pipe is
    // full. With writer and reader on one thread the test would hang.
    std::thread writer([&] {
        std::ofstream out(pipe, std::ios::binary);
        out << sent;
    });
    const std::optional<std::string> read = Files::ReadAllText(pipe);
    writer.join();
    EXPECT_EQ(read, sent);
}

TEST_F(FilesTest, FailedWriteLeavesThePreviousFileWholeAndNoTemporaryFile) {
    Files::WriteAllText(m_target, "previous content");

    // The content does not fit: the temporary file cannot be written in full.
    const int status = WriteBeyondSizeLimit([&] { Files::WriteAllText(m_target, std::string(1 << 20, 'n')); }, 4096);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not report its failure";
    EXPECT_EQ(ReadRaw(m_target), "previous content");
    EXPECT_EQ(Entries(), std::vector<std::string>{"table"});

    // The target is a folder: the rename fails after the temporary file is written.
    const std::string folderTarget = m_folder.File("folder");
    // The inner folder makes the target non-empty and shows afterwards that its content was left
    // alone.
    fs::create_directories(folderTarget + "/inside");
    EXPECT_THROW(Files::WriteAllText(folderTarget, "x"), IOException);
    EXPECT_TRUE(fs::is_directory(folderTarget + "/inside"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"folder", "table"}));

    // The folder does not exist: nothing is created.
    EXPECT_THROW(Files::WriteAllText(m_folder.File("missing/file"), "x"), IOException);
    EXPECT_FALSE(fs::exists(m_folder.File("missing")));
}

TEST_F(FilesTest, WriteIntoAReadOnlyFolderFailsAndKeepsTheFile) {
    if (StorageTest::RunningAsRoot()) GTEST_SKIP() << "permissions do not bind root";
    Files::WriteAllText(m_target, "previous content");
    ::chmod(m_folder.Path().c_str(), 0500);
    // Mode 0500 allows reading and entering the folder but not creating entries. The target itself
    // is still writable, so the failure shows that the new content is not written into it in
    // place.
    EXPECT_THROW(Files::WriteAllText(m_target, "new content"), IOException);
    ::chmod(m_folder.Path().c_str(), 0700);
    EXPECT_EQ(ReadRaw(m_target), "previous content");
    EXPECT_EQ(Entries(), std::vector<std::string>{"table"});
}

TEST_F(FilesTest, AppendExtendsTheFileAndAFailedAppendIsUndone) {
    const std::string list = m_folder.File("CRCList");
    Files::AppendAllText(list, "a,1\n");
    Files::AppendAllText(list, "b,2\n");
    EXPECT_EQ(Files::ReadAllText(list), "a,1\nb,2\n");

    // Part of the text fits under the limit and is written before the failure.
    const int status = WriteBeyondSizeLimit([&] { Files::AppendAllText(list, std::string(100, 'c')); }, 20);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Files::ReadAllText(list), "a,1\nb,2\n");

    EXPECT_THROW(Files::AppendAllText(m_folder.File("missing/CRCList"), "x"), IOException);
}

TEST_F(FilesTest, FoldersAreCreatedListedAndDeleted) {
    const std::string master = m_folder.File("data/master");
    Files::CreateDirectory(master);
    Files::CreateDirectory(master); // already there
    EXPECT_TRUE(Files::DirectoryExists(master));
    // Exists answers for files; a folder does not count.
    EXPECT_FALSE(Files::Exists(master));

    Files::WriteAllText(master + "/b", "2");
    Files::WriteAllText(master + "/a", "1");
    Files::WriteAllText(master + "/.hidden", "3");
    Files::CreateDirectory(master + "/sub");
    Files::WriteAllText(master + "/sub/c", "4");
    // The result is sorted, carries the folder's path in front and includes hidden files, but
    // neither "sub" nor the file inside it.
    EXPECT_EQ(Files::ListFiles(master), (std::vector<std::string>{master + "/.hidden", master + "/a", master + "/b"}));
    EXPECT_TRUE(Files::Exists(master + "/a"));
    // A folder that does not exist lists as empty, while a file in the place of a folder is an
    // error.
    EXPECT_TRUE(Files::ListFiles(m_folder.File("never-made")).empty());
    EXPECT_THROW(Files::ListFiles(master + "/a"), IOException);
    EXPECT_THROW(Files::CreateDirectory(master + "/a/below-a-file"), IOException);
    EXPECT_THROW(Files::ReadAllText(master + "/sub"), IOException);

    EXPECT_TRUE(Files::Delete(master + "/a"));
    EXPECT_FALSE(Files::Exists(master + "/a"));
    // Deleting what is already gone returns false. Delete throws on a folder, which needs
    // DeleteDirectory.
    EXPECT_FALSE(Files::Delete(master + "/a"));
    EXPECT_FALSE(Files::Delete(m_folder.File("never-made/a")));
    EXPECT_THROW(Files::Delete(master + "/sub"), IOException);

    // "data" still holds master with files and a subfolder, so the removal has to be recursive.
    EXPECT_TRUE(Files::DeleteDirectory(m_folder.File("data")));
    EXPECT_FALSE(Files::DirectoryExists(master));
    EXPECT_FALSE(Files::DeleteDirectory(m_folder.File("data")));
}

} // namespace
