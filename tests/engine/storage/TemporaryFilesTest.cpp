/*
 * Checks that the temporary files of interrupted writes are recognised by name and cleared away. A
 * parameterised suite feeds file names to WriterOf, which reads the writer's process id out of a
 * name or refuses it. The sweep tests fill a folder by hand, or let a forked child die inside
 * WriteAllText, then compare Sweep's file count, byte total and what is left on disk with what
 * they planted. Each sweep test has its own TempFolder, so leftovers of one cannot change the
 * counts of another.
 */
#include "engine/storage/TemporaryFiles.h"

#include "engine/storage/Files.h"
#include "engine/storage/IOException.h"
#include "tests/engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Engine::TemporaryFiles;
using StorageTest::ReadRaw;
using StorageTest::WriteRaw;

namespace fs = std::filesystem;

// No process can have this id (Linux ids stay below 2^22).
constexpr long kGonePid = 99999999;

// Sorted, because directory_iterator gives entries in no fixed order. Hidden files, folders and
// links are listed too, but not what a sub-folder holds.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The label becomes part of the test's name, so it must be unique and made of letters and digits.
// A writer of nullopt means the name must not be taken for a temporary file.
struct NameCase {
    const char* label;
    std::string name;
    std::optional<long> writer;
};

class TemporaryFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(TemporaryFileName, IsReadForItsWriter) {
    EXPECT_EQ(TemporaryFiles::WriterOf(GetParam().name), GetParam().writer);
}

// An accepted name is a dot, a name, .tmp-, the process id, a dash and a number, with nothing
// after it. The last marker counts: .unit.motion.tmp-1.tmp-9-3 gives 9, not 1. An id too large for
// a long gives LONG_MAX, not a refusal. NameFor cuts a name of 200 characters so that WriterOf
// still reads it, while a name of 65 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemporaryFileName,
    ::testing::Values(
        NameCase{"Plain", ".table.tmp-123-0", 123}, NameCase{"Made", TemporaryFiles::NameFor("CRCList", 7, 42), 7},
        NameCase{"LongNameCut", TemporaryFiles::NameFor(std::string(200, 'n'), 5, 1), 5},
        NameCase{"DotsInName", ".unit.motion.tmp-1.tmp-9-3", 9},
        NameCase{"HugePid", ".a.tmp-99999999999999999999999-0", LONG_MAX},
        NameCase{"NameTooLong", "." + std::string(65, 'n') + ".tmp-5-1", std::nullopt},
        NameCase{"NoLeadingDot", "table.tmp-123-0", std::nullopt}, NameCase{"NoName", ".tmp-123-0", std::nullopt},
        NameCase{"NoNumber", ".table.tmp-123-", std::nullopt}, NameCase{"NoPid", ".table.tmp--0", std::nullopt},
        NameCase{"LetterInNumber", ".table.tmp-123-0x", std::nullopt},
        NameCase{"LetterInPid", ".table.tmp-12a-0", std::nullopt},
        NameCase{"Suffix", ".table.tmp-123-0.bak", std::nullopt},
        NameCase{"OtherMarker", ".table.temp-123-0", std::nullopt}, NameCase{"PlainFile", "table", std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(TemporaryFiles, SweepRemovesOnlyLeftoversOfGoneWriters) {
    StorageTest::TempFolder folder;
    const std::string gone1 = TemporaryFiles::NameFor("table", kGonePid, 0);
    const std::string gone2 = TemporaryFiles::NameFor("CRCList", kGonePid, 7);
    // This test process is alive, so its file counts as a write in progress and must survive.
    const std::string ours = TemporaryFiles::NameFor("table", ::getpid(), 3);
    WriteRaw(folder.File(gone1), std::string(1000, 'a'));
    WriteRaw(folder.File(gone2), std::string(24, 'b'));
    WriteRaw(folder.File(ours), "a write in progress");
    WriteRaw(folder.File("table"), "kept");
    WriteRaw(folder.File(".table.tmp"), "kept");
    // Only regular files directly in the folder: not a folder, a link or what a
    // sub-folder holds.
    const std::string goneFolder = TemporaryFiles::NameFor("folder", kGonePid, 1);
    const std::string goneLink = TemporaryFiles::NameFor("link", kGonePid, 2);
    fs::create_directory(folder.File(goneFolder));
    // The link points to a regular file, so a check that followed links would wrongly count it.
    fs::create_symlink(folder.File("table"), folder.File(goneLink));
    fs::create_directory(folder.File("inner"));
    WriteRaw(folder.File("inner/" + gone1), "kept");

    const TemporaryFiles::Swept swept = TemporaryFiles::Sweep(folder.Path());
    EXPECT_EQ(swept.files, 2u);
    // The two leftovers hold 1000 and 24 bytes.
    EXPECT_EQ(swept.bytes, 1024u);
    std::vector<std::string> left = {".table.tmp", goneFolder, goneLink, ours, "inner", "table"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Names(folder.Path()), left);
    EXPECT_EQ(ReadRaw(folder.File("table")), "kept");
    EXPECT_EQ(Names(folder.File("inner")), std::vector<std::string>{gone1});

    // Nothing more to do the second time, nor in a folder that does not exist.
    EXPECT_EQ(TemporaryFiles::Sweep(folder.Path()).files, 0u);
    EXPECT_EQ(TemporaryFiles::Sweep(folder.File("missing")).files, 0u);
    // A missing folder is an empty sweep, but a path that exists and is not a folder is an error.
    EXPECT_THROW(TemporaryFiles::Sweep(folder.File("table")), Engine::IOException);
}

TEST(TemporaryFiles, AWriteKilledHalfWayLeavesAFileTheSweepRemoves) {
    StorageTest::TempFolder folder;
    const std::string target = folder.File("bundle");
    Engine::Files::WriteAllText(target, "previous");

    // The child dies of its file-size limit in the middle of writing the content.
    const int status = StorageTest::RunInChild([&] {
        // SIGXFSZ dumps core by default; a limit of 0 keeps the child from leaving a core file.
        rlimit core{0, 0};
        ::setrlimit(RLIMIT_CORE, &core);
        rlimit size{};
        ::getrlimit(RLIMIT_FSIZE, &size);
        // Only the soft limit is lowered. The first 4096 bytes of the 1 MiB still reach the disk,
        // and writing past them raises the signal. The returns 1 and 2 are ordinary exits, so
        // either one fails the WIFSIGNALED check below.
        size.rlim_cur = 4096;
        if (::setrlimit(RLIMIT_FSIZE, &size) != 0) return 1;
        Engine::Files::WriteAllText(target, std::string(1 << 20, 'n'));
        return 2;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    ASSERT_EQ(WTERMSIG(status), SIGXFSZ);
    ASSERT_EQ(Names(folder.Path()).size(), 2u) << "the killed write left its temporary file";

    // RunInChild has already waited for the child, so its process id is no longer in use and the
    // file counts as a leftover.
    const TemporaryFiles::Swept swept = TemporaryFiles::Sweep(folder.Path());
    EXPECT_EQ(swept.files, 1u);
    EXPECT_EQ(swept.bytes, 4096u);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"bundle"});
    EXPECT_EQ(ReadRaw(target), "previous");
}

} // namespace
