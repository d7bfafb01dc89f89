// The master data loader with the sample master data set served by the loopback
// API server: first run, unchanged and changed versions, damaged local files, a
// server that keeps failing, and what the kept version list records.

#include "tests/src/Data/Master/Loader/LoaderFixture.h"

#include "src/Common/Modal/ModalErrorMessage.h"
#include "src/Data/MasterModel/Stage/StoryStageTables.h"

#include "engine/storage/Files.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <sys/stat.h>

namespace LoaderTests {
namespace {

using App::LocalFileSystem;
using App::MasterData;

// Drives the master data loader through whole runs against the loopback server and checks what
// each run leaves behind: the requests sent, the rows in the tables, the local copies and the kept
// version list. A test typically seeds local copies, starts a run with a version list, and then
// either lets it finish or steps frames while a held server or a gated one-worker pool keeps it
// waiting. The thread pool and the table source are set on MasterData itself, so a test that names
// a pool of its own points the loader back at the fixture's pool. Recorded downloads add up over
// the runs of one test, so later runs are judged by what was added after a count taken beforehand.
TEST_F(LoaderTest, EveryTableOfTheLoadListIsThereWithItsSampleData) {
    EXPECT_TRUE(App::MasterTableRegistry::MissingLoadListNames().empty());
    for (const std::string& name : names) {
        EXPECT_FALSE(SampleTable(name).empty()) << name;
    }
}

TEST_F(LoaderTest, AFirstRunDownloadsEveryTableInOrderAndKeepsEncryptedCopies) {
    EXPECT_TRUE(MasterData::IsMastarDataNull());
    // The outcome is held by reference: it is still empty here, and the frames run below fill it
    // in.
    const RunOutcome& run = Start(Versions());
    Frame();
    // This has to be read before Finish, because the run lowers the pool's maximum only for its
    // own duration: 2 here, and 4 again at the end of the test.
    EXPECT_EQ(pool.MaxThreads(), 2) << "max(minimum, processors - 2) during the run";
    Finish();

    EXPECT_EQ(run.finished, std::vector<bool>{true});
    // Comparing whole vectors checks the order as well, and shows that no table was asked for
    // twice.
    EXPECT_EQ(Downloads(), names);
    for (const std::string& name : names) {
        EXPECT_EQ(RowCount(name), SampleRowCount(name)) << name;
        const std::string stored = ReadFile(LocalFileSystem::GetLocalMasterDataFileFullPath(name));
        EXPECT_FALSE(stored.empty()) << name;
        // A plain row list would contain '[', a character that Base64 text never has.
        EXPECT_EQ(stored.find('['), std::string::npos) << name << " is kept encrypted, not as plain JSON";
        // Reading the copy back through the decrypting load shows that it is usable by a later run
        // and not merely unreadable.
        EXPECT_EQ(TestSupport::JsonSize(LocalFileSystem::LoadLocalMasterData(name)), SampleRowCount(name)) << name;
    }
    std::map<std::string, int> expected;
    for (const std::string& name : names) expected[name] = 1;
    EXPECT_EQ(KeptVersions(), expected);
    EXPECT_FALSE(MasterData::IsMastarDataNull());

    // The download panel: N tables to go, the details text, and a full gauge.
    ASSERT_FALSE(run.progress.empty());
    const int N = static_cast<int>(names.size());
    EXPECT_EQ(run.progress.front().LoadMax, N);
    EXPECT_EQ(run.progress.front().GaugeMax, 1.0f);
    EXPECT_EQ(run.progress.front().DetailsText, GameStrings::GetString(GameStrings::Key::DownloadChecks));
    EXPECT_EQ(run.progress.back().LoadCount, N);
    EXPECT_FLOAT_EQ(run.progress.back().GaugeValue, 1.0f);
    EXPECT_EQ(pool.MaxThreads(), 4) << "the pool's maximum is restored";
}

// Seeded copies with matching versions leave nothing to download, so every table becomes a job for
// the pool. Closing the gate splits the run in two: first the checks on a run that waits, then the
// checks on its result.
TEST_F(LoaderTest, ASecondRunWithTheSameVersionsParsesTheLocalCopiesOnThePoolAndSendsNothing) {
    SeedLocalCopies();

    // One worker, held at a gate, so that the run is seen waiting for its parses.
    GatedPool gated;
    Engine::ThreadPool& single = gated.pool;
    MasterData::SetThreadPool(&single);

    const RunOutcome& run = Start(Versions());
    const int N = static_cast<int>(names.size());
    // The gated worker takes no table, so the pending count can reach the full number of tables
    // and stay there.
    PumpUntil([&] { return single.PendingCount() == names.size(); }, "every table queued for a worker");
    // The extra frames give a run that does not wait properly the chance to finish early and be
    // noticed.
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_TRUE(run.finished.empty()) << "the run waits for its workers";
    EXPECT_EQ(run.progress.back().LoadCount, 0);
    // With all N tables still parsing the gauge is (N - N) / N = 0; it would reach N / N = 1 once
    // none is left.
    EXPECT_FLOAT_EQ(run.progress.back().GaugeValue, 0.0f) << "(N - tables still parsing) / N";
    EXPECT_EQ(run.progress.back().LoadMax, N);

    // The gate must open before Finish, which otherwise waits for parses that cannot begin.
    gated.Open();
    Finish();
    // The gated pool is local to this test, so the loader must not be left pointing at it.
    MasterData::SetThreadPool(&pool);
    EXPECT_EQ(run.finished, std::vector<bool>{true});
    EXPECT_TRUE(server.Requests().empty()) << "no table request";
    for (const std::string& name : names) EXPECT_EQ(RowCount(name), SampleRowCount(name)) << name;
    EXPECT_FALSE(MasterData::IsMastarDataNull());
}

TEST_F(LoaderTest, OnlyTablesWhoseVersionIsNewOrUnknownAreDownloaded) {
    struct Case {
        const char* what;
        std::map<std::string, int> server; // changes to the server's list
        std::vector<std::string> dropped;  // names the server no longer lists
        std::vector<std::string> downloads;
    };
    // The expected downloads are compared as an exact list, so each case also rules out extra
    // requests and fixes their order. In the second case Stages goes from 1 to 9 and StoreItems
    // from 1 to 3, and the load list decides which comes first.
    const std::vector<Case> cases = {
        {"one version changed", {{"Units", 2}}, {}, {"Units"}},
        {"two changed, in load order", {{"StoreItems", 3}, {"Stages", 9}}, {}, {"Stages", "StoreItems"}},
        {"a table the server no longer lists is not touched", {}, {"Skills"}, {}},
    };
    SeedLocalCopies();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a finished run with every table at version 1.
        MasterData::SaveMasterDataVersions(*Versions());
        // The cases add 1, 2 and 0 downloads, so this is 0, then 1, then 3, and the slice taken
        // after the run holds only the current case's requests.
        const std::size_t before = Downloads().size();
        std::vector<std::string> listed;
        for (const std::string& name : names) {
            if (std::find(c.dropped.begin(), c.dropped.end(), name) == c.dropped.end()) listed.push_back(name);
        }
        // By the time Skills is dropped, the earlier cases have filled it, so an unchanged count
        // shows that the run did not empty it.
        const std::size_t skillsRows = RowCount("Skills");
        Run(VersionsOf(listed, c.server));
        const std::vector<std::string> all = Downloads();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.downloads);
        for (const std::string& name : listed) EXPECT_EQ(RowCount(name), SampleRowCount(name)) << name;
        if (!c.dropped.empty()) {
            EXPECT_EQ(RowCount("Skills"), skillsRows) << "neither emptied nor read";
        }
    }

    // A table the kept list does not know is downloaded even at an old version.
    auto withoutUnits = Versions();
    std::erase_if(withoutUnits->Result->VersionList,
                  [](const MasterVersionApiResponseVersion& entry) { return entry.Name == "Units"; });
    MasterData::SaveMasterDataVersions(*withoutUnits);
    const std::size_t before = Downloads().size();
    Run(Versions());
    // Exactly one more download means that the tables still in the kept list were read from their
    // copies.
    EXPECT_EQ(Downloads().size(), before + 1);
    EXPECT_EQ(Downloads().back(), "Units");
}

// The file's identity: a write replaces the file by a new one (a new inode,
// made while the old one still exists).
ino_t FileIdentity(const std::string& path) {
    struct stat info {};
    // A path that cannot be examined fails the test but does not stop it, so the caller still gets
    // a value back.
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

// Equal contents cannot tell a skipped write from a repeated one, so the test compares file
// identities: the same after a run with unchanged versions, different after Units moves from 1 to
// 2.
TEST_F(LoaderTest, TheKeptVersionListIsWrittenOnlyWhenItChanges) {
    SeedLocalCopies();
    const std::string list = LocalFileSystem::GetLocalMasterDataFileFullPath(MasterData::OldVersionListName);
    const ino_t seeded = FileIdentity(list);

    Run(Versions());
    EXPECT_EQ(FileIdentity(list), seeded) << "the same versions: the file already holds the list";
    EXPECT_EQ(KeptVersions().at("Units"), 1);

    Run(Versions({{"Units", 2}}));
    EXPECT_NE(FileIdentity(list), seeded);
    EXPECT_EQ(KeptVersions().at("Units"), 2);

    // A list that cannot be read is written again in full.
    Engine::Files::WriteAllText(list, "garbage");
    // The versions equal those of the run before, so only the damage can cause a write. An
    // unreadable list counts as none, which makes this run download every table, and the full size
    // shows that no entry was lost.
    Run(Versions({{"Units", 2}}));
    EXPECT_EQ(KeptVersions().size(), names.size());
}

// The kept list still has Units at version 1 in each case, so the version alone would call the
// copy current. The download has to come from the failed load, and the run must leave a good copy
// behind, which the next case then damages.
TEST_F(LoaderTest, ADamagedLocalCopyIsDownloadedAgain) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> damage;
    };
    const std::vector<Case> cases = {
        {"not Base64 text",
         [](const std::string& path) { Engine::Files::WriteAllText(path, "%%% not a cipher text"); }},
        {"cut short",
         [](const std::string& path) {
             const std::string text = ReadFile(path);
             // Half the text, rounded down to a multiple of four: 1010 characters give 1010 / 2 =
             // 505, 505 / 4 = 126 and 126 * 4 = 504. Base64 works in groups of four characters, so
             // the cut leaves whole groups and the damage has to show after decoding.
             Engine::Files::WriteAllText(path, text.substr(0, text.size() / 2 / 4 * 4));
         }},
        {"decrypts, but not to a row list",
         [](const std::string&) { LocalFileSystem::SaveLocalMasterData("{\"not\": \"rows\"}", "Units"); }},
        {"decrypts, but not to JSON",
         [](const std::string&) { LocalFileSystem::SaveLocalMasterData("[{\"Id\":", "Units"); }},
        {"deleted", [](const std::string& path) { std::filesystem::remove(path); }},
    };
    SeedLocalCopies();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage(LocalFileSystem::GetLocalMasterDataFileFullPath("Units"));
        // Without this the rows of the previous run would still be in memory, and the row count
        // below would pass even if nothing had been loaded.
        EmptyAllTables();
        const std::size_t before = Downloads().size();
        const RunOutcome& run = Run(Versions());
        EXPECT_EQ(run.finished, std::vector<bool>{true});
        const std::vector<std::string> all = Downloads();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
                  std::vector<std::string>{"Units"});
        EXPECT_EQ(RowCount("Units"), SampleRowCount("Units"));
        EXPECT_EQ(TestSupport::JsonSize(LocalFileSystem::LoadLocalMasterData("Units")), SampleRowCount("Units"));
        EXPECT_EQ(KeptVersions().count("Units"), 1u);
    }
}

// The main thread only looks whether a local copy is there; the worker reads
// it. A copy that goes between the two, or turns out empty, is downloaded.
TEST_F(LoaderTest, ALocalCopyGoneBeforeItsWorkerReadsItIsDownloaded) {
    SeedLocalCopies();
    const std::string units = LocalFileSystem::GetLocalMasterDataFileFullPath("Units");
    const std::string skills = LocalFileSystem::GetLocalMasterDataFileFullPath("Skills");
    GatedPool gated;
    Engine::ThreadPool& single = gated.pool;
    MasterData::SetThreadPool(&single);
    const std::size_t before = Downloads().size();
    const RunOutcome& run = Start(Versions());
    PumpUntil([&] { return single.PendingCount() == names.size(); }, "every table queued for a worker");
    // Every table is queued by now, so the main thread has already found these copies; the change
    // can only be met by the worker's own read.
    std::filesystem::remove(units);
    // An empty file still exists, so it takes a different path from the removed one: the read
    // succeeds but gives no text.
    Engine::Files::WriteAllText(skills, "");
    gated.Open();
    Finish();
    MasterData::SetThreadPool(&pool);

    EXPECT_EQ(run.finished, std::vector<bool>{true});
    const std::vector<std::string> all = Downloads();
    std::vector<std::string> downloaded(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    // Sorting keeps the check independent of which copy failed first.
    std::sort(downloaded.begin(), downloaded.end());
    EXPECT_EQ(downloaded, (std::vector<std::string>{"Skills", "Units"}));
    for (const std::string& name : names) EXPECT_EQ(RowCount(name), SampleRowCount(name)) << name;
    EXPECT_EQ(TestSupport::JsonSize(LocalFileSystem::LoadLocalMasterData("Units")), SampleRowCount("Units"));
    EXPECT_EQ(KeptVersions().count("Skills"), 1u);
}

// The copies are seeded and intact, yet without a readable list their versions are unknown, so
// none of them may be used. Three tables are enough to show it and keep the run short.
TEST_F(LoaderTest, AnUnreadableVersionListCountsAsNoneAndEveryTableIsDownloaded) {
    const std::vector<std::string> three = {"Chapters", "Stages", "Units"};
    // The source reads the name list by reference, so that list has to outlive the runs that call
    // it.
    MasterData::SetTableListSource([&] {
        std::vector<App::IMasterTable*> tables;
        for (const std::string& name : three) tables.push_back(App::MasterTableRegistry::Find(name));
        return tables;
    });
    SeedLocalCopies();
    Engine::Files::WriteAllText(LocalFileSystem::GetLocalMasterDataFileFullPath(MasterData::OldVersionListName),
                                "garbage");
    EXPECT_TRUE(MasterData::GetMasterDataVersions().empty());
    Run(VersionsOf(three));
    EXPECT_EQ(Downloads(), three);

    // This text decrypts and is valid JSON, but VersionList is a string where a list belongs. It
    // must count as no list, just like the garbage above.
    LocalFileSystem::SaveLocalMasterData("{\"Result\":{\"VersionList\":\"nope\"}}", MasterData::OldVersionListName);
    EXPECT_TRUE(MasterData::GetMasterDataVersions().empty());
}

TEST_F(LoaderTest, AnAnswerWithoutTheTableIsSentAgainAndTheSixthInARowEndsInTheShutDownDialog) {
    MasterData::SetTableListSource([] {
        return std::vector<App::IMasterTable*>{App::MasterTableRegistry::Find("Chapters"),
                                               App::MasterTableRegistry::Find("Units")};
    });
    AnswerTableWith("Units", "{\"Code\":0,\"Message\":\"\",\"Result\":{}}");
    const RunOutcome& run = Start(Versions());
    // The run never reports an end here, so the test waits for the dialog instead of calling
    // Finish.
    PumpUntil([&] { return modal->Count() >= 1; }, "the shut-down dialog");
    // Further frames would bring out a seventh request or a second dialog if the loader went on
    // after giving up.
    for (int frame = 0; frame < 20; ++frame) Frame();

    const std::vector<std::string> asked = Downloads();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "Units"), 6) << "the request and five re-sends";
    EXPECT_EQ(modal->Count(), 1u);
    EXPECT_EQ(modal->Last().kind, DialogKind::ErrorMessage);
    EXPECT_EQ(modal->LastTitle(), "");
    EXPECT_EQ(modal->LastMessage(), "通信が不安定です\n時間をおいてお試し下さい。");
    EXPECT_TRUE(run.finished.empty()) << "the loader waits until the application quits";
    // A table that never arrived must not be recorded, or a later run would take it for current.
    EXPECT_EQ(KeptVersions().count("Units"), 0u);

    modal->CloseLast();
    // The quit follows from closing the dialog and is looked for after one more frame.
    Frame();
    EXPECT_EQ(neighbours->quitCount, 1);
}

// Five failures are within the limit and a sixth is not. If the count ran on from one table to the
// next, the first failure of the second table would be the sixth and open the dialog. With a fresh
// count both arrive after 2 x (5 + 1) = 12 requests.
TEST_F(LoaderTest, EachTableThatArrivesStartsTheResendCountAfresh) {
    MasterData::SetTableListSource([] {
        return std::vector<App::IMasterTable*>{App::MasterTableRegistry::Find("Chapters"),
                                               App::MasterTableRegistry::Find("Units")};
    });
    // Each table fails five times in a row, then arrives.
    std::map<std::string, int> failures;
    // Guards the failure counts, which the handler reads and changes on each request.
    std::mutex mutex;
    server.Handle("GET", "/v1/Masterdata", [&](const LoopbackRequest& request) {
        // The 6 is the length of "?Name=", so "/v1/Masterdata?Name=Units" gives "Units". The name
        // has to be the last part of the target.
        const std::string name = request.target.substr(request.target.find("?Name=") + 6);
        std::lock_guard lock(mutex);
        // A new map entry starts at 0 and the old value is compared, so the values 0 to 4 fail and
        // the sixth request, which sees 5, is answered.
        if (failures[name]++ < 5) return LoopbackReply{200, "{\"Code\":0,\"Result\":{\"Other\":[]}}"};
        return LoopbackReply{200, "{\"Code\":0,\"Result\":{\"" + name + "\":" + SampleTable(name) + "}}"};
    });
    const RunOutcome& run = Run(Versions());
    EXPECT_EQ(run.finished, std::vector<bool>{true});
    EXPECT_EQ(modal->Count(), 0u);
    EXPECT_EQ(Downloads().size(), 12u);
    EXPECT_EQ(RowCount("Units"), SampleRowCount("Units"));
    EXPECT_EQ(RowCount("Chapters"), SampleRowCount("Chapters"));
}

// Failing to save is not a failed run: the rows are in memory and the run reports success. The
// version must stay out of the kept list, though, because recording it would mark a table as
// current that has no copy on disk.
TEST_F(LoaderTest, ATableWhoseCopyCannotBeWrittenIsNotRecordedAsCurrent) {
    // A folder where the table's file belongs: the download arrives, the file
    // cannot be written.
    SeedLocalCopies({"Units"});
    std::filesystem::create_directories(LocalFileSystem::GetLocalMasterDataFileFullPath("Units"));
    const RunOutcome& run = Run(Versions());
    EXPECT_EQ(Downloads(), std::vector<std::string>{"Units"});
    EXPECT_EQ(run.finished, std::vector<bool>{true});
    EXPECT_EQ(RowCount("Units"), SampleRowCount("Units")) << "the table itself is usable in this run";
    const std::map<std::string, int> kept = KeptVersions();
    EXPECT_EQ(kept.count("Units"), 0u);
    EXPECT_EQ(kept.count("Stages"), 1u);

    std::filesystem::remove_all(LocalFileSystem::GetLocalMasterDataFileFullPath("Units"));
    const std::size_t before = Downloads().size();
    // With the folder gone the same versions lead to one more download, since Units was left
    // unrecorded, and this time the copy and its version are both kept.
    Run(Versions());
    EXPECT_EQ(Downloads().size(), before + 1);
    EXPECT_EQ(Downloads().back(), "Units");
    EXPECT_EQ(KeptVersions().count("Units"), 1u);
}

TEST_F(LoaderTest, ARunCutShortLeavesTheNextOneFreshFlags) {
    SeedLocalCopies();
    // A run cut short while a download is outstanding: its component goes away.
    server.Hold();
    Start(Versions(std::map<std::string, int>{{"Units", 2}}));
    // The run may only be cut short once the request has reached the server; otherwise there might
    // be no outstanding download to test.
    PumpUntil([&] { return server.HeldCount() >= 1; }, "the held download");
    Engine::Object::Destroy(host);
    Frame();
    // Joining it waits for workers, not for the server: none is busy, so it
    // returns while the download is still held.
    MasterData::JoinCutShortRun();
    // The reply is still held after the join, which shows that the join did not wait for it.
    EXPECT_EQ(server.HeldCount(), 1u);
    // The held reply has to be let go before waiting for everything to become idle.
    server.Release();
    PumpUntilIdle();
    EXPECT_EQ(pool.MaxThreads(), 4) << "a run cut short restores the pool too";

    // The next run needs no download; it still keeps its version list.
    auto versions = Versions();
    // No table of the load list has this name, so it causes no download, but it makes the list
    // differ from the kept one. Finding it in the file afterwards shows that this run wrote its
    // list.
    versions->Result->VersionList.push_back({"TableOfALaterClient", 7});
    const RunOutcome& run = Run(versions);
    EXPECT_EQ(run.finished, std::vector<bool>{true});
    EXPECT_EQ(KeptVersions().count("TableOfALaterClient"), 1u);
}

// The tables are queued on a pool that the loader no longer names when the join is called. The
// join must therefore deal with the pool the run started on, and return only when each queued
// table is filled and no worker will touch it again.
TEST_F(LoaderTest, JoiningARunCutShortWhileItsWorkersAreBusyLeavesEveryQueuedTableFilledAndStable) {
    SeedLocalCopies();
    MasterData::JoinCutShortRun(); // no run yet: returns at once

    // One worker, held at a gate: every table is queued and none is read yet.
    GatedPool gated;
    Engine::ThreadPool& single = gated.pool;
    MasterData::SetThreadPool(&single);
    const RunOutcome& run = Start(Versions());
    PumpUntil([&] { return single.PendingCount() == names.size(); }, "every table queued for a worker");

    // The scene goes with the run's routine; the next scene may name another pool.
    Engine::Object::Destroy(host);
    Frame();
    ASSERT_FALSE(host);
    MasterData::SetThreadPool(&pool);
    // The join waits for busy workers, so the gate has to be open before it is called.
    gated.Open();
    MasterData::JoinCutShortRun();

    EXPECT_EQ(single.PendingCount(), 0u) << "no table is left for a worker";
    std::map<std::string, std::string> filled;
    for (const std::string& name : names) {
        EXPECT_EQ(RowCount(name), SampleRowCount(name)) << name;
        // The full text is kept, not only the row count, so that a table filled a second time with
        // other contents would be noticed.
        filled[name] = App::MasterTableRegistry::Find(name)->GetListJson();
    }
    // What the workers still hold goes; no table changes after the join.
    while (single.WaitForProgress(1.0)) {
    }
    for (const std::string& name : names) {
        EXPECT_EQ(App::MasterTableRegistry::Find(name)->GetListJson(), filled[name]) << name;
    }
    EXPECT_TRUE(run.finished.empty()) << "a run cut short reports nothing";
    EXPECT_EQ(single.MaxThreads(), 1) << "its pool's maximum is restored";
    MasterData::JoinCutShortRun(); // its workers are done: returns at once
}

TEST_F(LoaderTest, AVersionListNamingATableTwiceKeepsItsFirstVersion) {
    SeedLocalCopies();
    auto versions = Versions(std::map<std::string, int>{{"Units", 2}});
    // The first entry gives Units version 2 and this one gives 1, the version already kept. If the
    // last entry won, 1 would match 1 and nothing would be downloaded, so the single download
    // proves which entry counts.
    versions->Result->VersionList.push_back({"Units", 1});
    const std::size_t before = Downloads().size();
    Run(versions);
    EXPECT_EQ(Downloads().size(), before + 1);
    EXPECT_EQ(KeptVersions().at("Units"), 2);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Units is listed twice"));
}

TEST_F(LoaderTest, AnAnswerThatIsNoVersionListTouchesNoTable) {
    SeedLocalCopies();
    const std::map<std::string, int> kept = KeptVersions();
    // The base response type carries no version list. The run still has to report its end, or
    // whoever started it would wait for ever.
    const RunOutcome& run = Run(std::make_shared<Quarn::ApiBase::Response::JsonResponseBase>());
    EXPECT_EQ(run.finished, std::vector<bool>{true});
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(RowCount("Units"), 0u) << "neither read nor downloaded";
    EXPECT_EQ(KeptVersions(), kept) << "the kept list stays";
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "not a master version list"));
}

// Tables of the test's own, for a worker that fails in ways the real tables do
// not.
class ThrowingTable final : public App::IMasterTable {
public:
    explicit ThrowingTable(std::string name) : m_Name(std::move(name)) {}
    std::string GetTableName() const override { return m_Name; }
    // Notes that the downloaded value reached the table, which is what the test looks at after the
    // run.
    bool Import(const App::JsonValue& obj) override {
        imported = obj.HasValue();
        return imported;
    }
    // Writes a real copy under the table's own name, so that saving after the download succeeds.
    bool SaveLocalData() override { return LocalFileSystem::SaveLocalMasterData("[]", m_Name); }
    bool LoadLocalData() override { return false; }
    // This overload receives the text of the local copy, so the exception is raised while a worker
    // is loading the table.
    bool LoadLocalData(std::string_view) override { throw std::runtime_error("the parser fell over"); }
    void DeleteData() override { imported = false; }
    std::string GetListJson() const override { return "[]"; }

    bool imported = false;

private:
    std::string m_Name;
};

TEST_F(LoaderTest, AWorkerThatThrowsStillCountsDownAndItsTableIsDownloaded) {
    ThrowingTable first("FirstTestTable");
    ThrowingTable second("SecondTestTable");
    MasterData::SetTableListSource([&] { return std::vector<App::IMasterTable*>{&first, &second}; });
    const auto versions = VersionsOf({"FirstTestTable", "SecondTestTable"});
    // Matching versions and existing copies are both needed to bring the tables to a worker; with
    // either missing they would be downloaded without the throwing load being called.
    MasterData::SaveMasterDataVersions(*versions);
    LocalFileSystem::SaveLocalMasterData("[]", "FirstTestTable");
    LocalFileSystem::SaveLocalMasterData("[]", "SecondTestTable");
    AnswerTableWith("FirstTestTable", "{\"Code\":0,\"Result\":{\"FirstTestTable\":[]}}");
    AnswerTableWith("SecondTestTable", "{\"Code\":0,\"Result\":{\"SecondTestTable\":[]}}");

    // The run ends only when its count of parsing tables reaches zero, so an exception that
    // skipped the count-down would leave it waiting here.
    const RunOutcome& run = Run(versions);
    EXPECT_EQ(run.finished, std::vector<bool>{true});
    // Downloaded in the order their workers failed.
    const std::vector<std::string> asked = Downloads();
    // A multiset ignores the order but still counts, so each table must have been asked for
    // exactly once.
    EXPECT_EQ(std::multiset<std::string>(asked.begin(), asked.end()),
              (std::multiset<std::string>{"FirstTestTable", "SecondTestTable"}));
    EXPECT_TRUE(first.imported);
    EXPECT_TRUE(second.imported);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "the parser fell over"));
}

TEST_F(LoaderTest, MasterDataCountsAsMissingUntilStageOneOfChapterOneInModeOneExists) {
    using Quarn::Domain::MasterModel::Stages;
    struct Case {
        const char* rows;
        bool missing;
    };
    // One row has to match all three values. In the second case the first row misses on the mode
    // and the second on the chapter, so the data counts as missing although each value occurs
    // somewhere.
    const Case cases[] = {
        {"[]", true},
        {"[{\"ChapterId\":1,\"StageId\":1,\"StageMode\":2},{\"ChapterId\":2,\"StageId\":1,\"StageMode\":1}]", true},
        {"[{\"ChapterId\":1,\"StageId\":2,\"StageMode\":1}]", true},
        {"[{\"ChapterId\":1,\"StageId\":2,\"StageMode\":1},{\"ChapterId\":1,\"StageId\":1,\"StageMode\":1}]", false},
    };
    for (const Case& c : cases) {
        // Clears the rows of the previous case, so that only the current rows can decide the
        // result.
        Stages::GetInstance().DeleteData();
        Stages::GetInstance().LoadLocalData(std::string_view(c.rows));
        EXPECT_EQ(MasterData::IsMastarDataNull(), c.missing) << c.rows;
    }
}

} // namespace
} // namespace LoaderTests
