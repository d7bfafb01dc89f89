#include "src/App/Locator/Startup.h"

#include "src/App/LocalFileSystem/LocalFileSystem.h"
#include "tests/src/App/LocalFileSystem/LocalFolderFixture.h"
#include "tests/support/LogCapture.h"

#include "engine/storage/Files.h"
#include "engine/storage/TemporaryFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using App::LocalFileSystem;

namespace fs = std::filesystem;

// Two versions of each file the child writes over and over, of different sizes, so
// that what is read afterwards shows which version (if any) is whole.
const std::string kMasterA(300'000, 'a');
const std::string kMasterB(200'000, 'b');
const std::vector<std::uint8_t> kBundleA(3 << 20, 'x');
const std::vector<std::uint8_t> kBundleB(2 << 20, 'y');
constexpr const char* kMasterName = "Chapters";

class StartupSweepTest : public MasterBaseTests::LocalFolderTest {
protected:
    std::string Bundle() const { return Persistent() + "/unit___motion___chara_100101"; }

    // Writes the master file and a bundle in turns, sending a byte down `progress`
    // after each completed write, until it is killed. With `sizeLimit` set the
    // child dies of its file-size limit in the middle of the first write that
    // exceeds it.
    pid_t StartWriter(int progress, rlim_t sizeLimit = RLIM_INFINITY) const {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        rlimit core{0, 0};
        ::setrlimit(RLIMIT_CORE, &core);
        if (sizeLimit != RLIM_INFINITY) {
            rlimit size{};
            ::getrlimit(RLIMIT_FSIZE, &size);
            size.rlim_cur = sizeLimit;
            if (::setrlimit(RLIMIT_FSIZE, &size) != 0) ::_exit(3);
        }
        try {
            for (std::uint64_t round = 0;; ++round) {
                const bool a = round % 2 == 0;
                LocalFileSystem::SaveLocalMasterData(a ? kMasterA : kMasterB, kMasterName);
                if (progress >= 0 && ::write(progress, "m", 1) != 1) ::_exit(4);
                Engine::Files::WriteAllBytes(Bundle(), a ? kBundleA : kBundleB);
                if (progress >= 0 && ::write(progress, "b", 1) != 1) ::_exit(4);
            }
        } catch (...) {
        }
        ::_exit(5);
    }

    // Every temporary file below the persistent data folder, sub-folders included.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(Persistent())) {
            if (Engine::TemporaryFiles::WriterOf(entry.path().filename().string())) found.push_back(entry.path());
        }
        return found;
    }

    // What a new start finds: no temporary file, and each file whole in one of its
    // versions (or not written yet).
    void ExpectCleanAndWholeAfterTheNextStart(const std::string& round) {
        App::Startup::SweepInterruptedWrites();
        EXPECT_EQ(Leftovers(), std::vector<std::string>{}) << round;
        const std::string master = LocalFileSystem::LoadLocalMasterData(kMasterName);
        EXPECT_TRUE(master.empty() || master == kMasterA || master == kMasterB)
            << round << ": a master file of " << master.size() << " bytes";
        const auto bundle = Engine::Files::ReadAllBytes(Bundle());
        EXPECT_TRUE(!bundle || *bundle == kBundleA || *bundle == kBundleB)
            << round << ": a bundle of " << bundle->size() << " bytes";
    }
};

// Waits until a temporary file of a write is created in a watched folder; false
// when the writer stopped instead. Progress bytes sent meanwhile are passed over.
bool WaitForAWriteInProgress(int watch, int progress) {
    for (;;) {
        pollfd fds[2] = {{watch, POLLIN, 0}, {progress, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) return false;
        if (fds[0].revents & POLLIN) {
            alignas(inotify_event) char buffer[4096];
            const ssize_t got = ::read(watch, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && Engine::TemporaryFiles::WriterOf(event->name)) return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char byte;
            if (::read(progress, &byte, 1) != 1) return false;
        }
    }
}

TEST_F(StartupSweepTest, AWriterKilledDuringRepeatedWritesLeavesNoTemporaryFileAfterTheNextStart) {
    TestSupport::LogCapture log;
    Engine::Files::CreateDirectory(LocalFileSystem::GetLocalMasterDataDirectoryPath());
    // Each round the writer runs for a different number of completed writes, and is
    // then killed as soon as its next write has begun, in the master folder or the
    // bundle folder, at whatever point that write has come to.
    for (int round = 0; round < 8; ++round) {
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, Persistent().c_str(), IN_CREATE), 0);
        ASSERT_GE(::inotify_add_watch(watch, LocalFileSystem::GetLocalMasterDataDirectoryPath().c_str(), IN_CREATE), 0);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = StartWriter(pipeFds[1]);
        ASSERT_GT(child, 0);
        ::close(pipeFds[1]);
        char byte;
        for (int done = 0; done < 1 + round % 4 + round / 4; ++done) {
            ASSERT_EQ(::read(pipeFds[0], &byte, 1), 1) << "the writer stopped in round " << round;
        }
        // Creations seen so far belong to writes that are done.
        char drained[4096];
        while (::read(watch, drained, sizeof drained) > 0) {
        }
        const bool inProgress = WaitForAWriteInProgress(watch, pipeFds[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipeFds[0]);
        ::close(watch);
        ASSERT_TRUE(inProgress) << "the writer stopped in round " << round;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        ExpectCleanAndWholeAfterTheNextStart("round " + std::to_string(round));
    }
}

TEST_F(StartupSweepTest, TheStartRemovesWhatAWriteCutShortLeftInEachFolderAndLogsIt) {
    // A limit below the encrypted master file cuts the first master write; one
    // between the two files cuts the first bundle write.
    struct Cut {
        const char* where;
        rlim_t limit;
        std::string folder;
    };
    for (const Cut& cut : {Cut{"master", 64 << 10, LocalFileSystem::GetLocalMasterDataDirectoryPath()},
                           Cut{"bundle", 1 << 20, Persistent()}}) {
        const pid_t child = StartWriter(-1, cut.limit);
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << cut.where << ": " << status;
        const std::vector<std::string> left = Leftovers();
        ASSERT_EQ(left.size(), 1u) << cut.where;
        EXPECT_EQ(fs::path(left[0]).parent_path().string(), cut.folder);

        TestSupport::LogCapture log;
        const Engine::TemporaryFiles::Swept swept = App::Startup::SweepInterruptedWrites();
        EXPECT_EQ(swept.files, 1u) << cut.where;
        EXPECT_EQ(swept.bytes, cut.limit) << cut.where;
        EXPECT_TRUE(log.Contains(Engine::LogType::Log, "Start-up: removed 1 temporary file(s) of " +
                                                           std::to_string(cut.limit) + " bytes (" +
                                                           (cut.limit == (1 << 20) ? "1.0" : "0.1") +
                                                           " MiB) left by interrupted writes in " + cut.folder))
            << cut.where;
        ExpectCleanAndWholeAfterTheNextStart(cut.where);
    }
}

} // namespace
