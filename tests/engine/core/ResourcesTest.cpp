/*
 * Checks how text assets are loaded and folders listed from a resources folder on disk, and how
 * registered builders become object trees. The file tests write real files into a temporary folder
 * that the fixture's runtime was given as its root, then ask for them by relative path. The
 * template tests look up a builder by its path and instantiate it; what Cell saw in Awake tells
 * whether waking came after wiring. Refused requests show as null or empty results, captured
 * warnings or exceptions.
 */
#include "CoreTestSupport.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

using namespace Engine;
using CoreTest::Journal;
using CoreTest::Recorder;
using ::testing::ElementsAre;

namespace {

namespace fs = std::filesystem;

// A resources folder of its own for each test.
class TempFolder {
public:
    TempFolder() {
        std::random_device seed;
        m_path = fs::temp_directory_path() / ("quarn-core-" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(m_path);
    }
    // The overload with an error code reports failure without throwing, which matters because an
    // exception leaving a destructor ends the process.
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    // Binary mode keeps the bytes exactly as given, with no newline translation. The stream is a
    // temporary, so it is flushed and closed by the end of the statement and the file can be
    // loaded straight afterwards.
    void Write(const std::string& relative, const std::string& content) const {
        fs::create_directories((m_path / relative).parent_path());
        std::ofstream(m_path / relative, std::ios::binary) << content;
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// The folder is static because the base class is constructed before any ordinary member, and its
// options already need the path. It is therefore shared by the tests of this fixture in one
// process, and files written by one test are still there for the next.
class TextResources : public CoreTest::RuntimeTest {
public:
    TextResources() : CoreTest::RuntimeTest(Engine::RuntimeOptions{folder.Path().string()}) {}
    static inline TempFolder folder;
};

TEST_F(TextResources, LoadsTextFilesByPathWithoutExtension) {
    folder.Write("Text/Strings.txt", "\xEF\xBB\xBFKey,値\n");
    folder.Write("Data/table.json", "{\"a\":1}");
    // The explicit length is needed: the literal begins with a zero byte, so a string built from
    // the pointer alone would be empty.
    folder.Write("Data/blob.bytes", std::string("\x00\x01\x02", 3));

    auto strings = Resources::Load<TextAsset>("Text/Strings");
    ASSERT_TRUE(strings);
    EXPECT_EQ(strings->name(), "Strings");
    EXPECT_EQ(strings->text(), "Key,値\n");                         // without the byte-order mark
    EXPECT_EQ(strings->bytes().size(), strings->text().size() + 3); // the bytes as stored

    auto table = Resources::Load<TextAsset>("Data/table");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->text(), "{\"a\":1}");
    auto blob = Resources::Load<TextAsset>("Data/blob");
    ASSERT_TRUE(blob);
    EXPECT_THAT(blob->bytes(), ElementsAre(0, 1, 2));
}

TEST_F(TextResources, MissingOrOutsideFilesGiveNullAndAWarning) {
    // The file exists at the root, so "./secret" would reach it if dots were resolved; the load is
    // refused because of the path's form. Each of the seven paths must give one warning of its
    // own.
    folder.Write("secret.txt", "outside");
    TestSupport::LogCapture log;
    for (const char* path :
         {"Text/Missing", "", "../secret", "Text/../../secret", "/etc/passwd", "Text\\x", "./secret"}) {
        EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr) << path;
    }
    EXPECT_EQ(log.Count(LogType::Warning), 7u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no text asset at 'Text/Missing'"));
    EXPECT_TRUE(Resources::Load<TextAsset>("secret")); // inside the folder it is found
}

TEST_F(TextResources, ListFolderNamesTheFilesDirectlyInAFolderByExtension) {
    folder.Write("Sheets/b.png", "");
    folder.Write("Sheets/b.bytes", "");
    folder.Write("Sheets/a.bytes", "");
    folder.Write("Sheets/notes.txt", "");
    folder.Write("Sheets/.hidden.png", "");
    folder.Write("Sheets/deeper/c.png", "");
    // Gives the root a matching file, so that "" and "Sheets/.." would have something to list if
    // they were accepted.
    folder.Write("secret.png", "");
    constexpr std::string_view kinds[] = {".bytes", ".png"};
    // The two files named b give one entry, and a comes first although it was written later. The
    // text file, the hidden file and the one in the deeper folder are left out.
    EXPECT_THAT(Resources::ListFolder("Sheets", kinds), ElementsAre("a", "b"));
    for (const char* path : {"Missing", "Sheets/a.bytes", "", "Sheets/..", "../", "/etc", "Sheets/"}) {
        EXPECT_TRUE(Resources::ListFolder(path, kinds).empty()) << path;
    }
}

TEST(BuiltInResources, TheGameStringsTableIsAText) {
    ManualClock clock;
    Runtime runtime(clock, RuntimeOptions{QUARN_RESOURCES_DIR});
    auto strings = Resources::Load<TextAsset>("Text/GameStrings");
    ASSERT_TRUE(strings);
    EXPECT_FALSE(strings->text().empty());
}

// -- object templates ---------------------------------------------------------

class Cell : public Component {
public:
    Handle<GameObject> label; // wired by the template's builder
    std::string seenInAwake;

protected:
    void Awake() override { seenInAwake = label ? label->name() : "unwired"; }
};

class Templated : public CoreTest::RuntimeTest {
public:
    Templated() {
        // The component is added before its label exists, so Awake sees the label only if waking
        // is put off until the builder has returned.
        Templates::Register("Templates/List/Cell", [](const Handle<GameObject>& root) {
            auto cell = root->AddComponent<Cell>();
            cell->label = GameObject::Create("Label", root->transform());
        });
    }
};

TEST_F(Templated, InstantiateBuildsAFreshTreeUnderTheParentAndWakesItAfterTheBuild) {
    auto list = GameObject::Create("List");
    Template cellTemplate = Resources::Load<GameObject>("Templates/List/Cell");
    ASSERT_TRUE(cellTemplate);
    EXPECT_EQ(cellTemplate.name(), "Cell");

    auto first = Instantiate(cellTemplate, list->transform());
    auto second = Instantiate(cellTemplate, list->transform());
    EXPECT_EQ(first->name(), "Cell(Clone)");
    EXPECT_EQ(first->transform()->parent(), list->transform());
    EXPECT_EQ(list->transform()->childCount(), 2u);
    EXPECT_NE(first->GetComponent<Cell>()->label, second->GetComponent<Cell>()->label);
    EXPECT_EQ(first->GetComponent<Cell>()->seenInAwake, "Label"); // the wiring was in place
    EXPECT_EQ(GameObject::Find("List/Cell(Clone)/Label"), first->GetComponent<Cell>()->label);

    // Another instance of what built an object, or of a component.
    auto third = Instantiate(first);
    // With no parent argument the copy becomes a root in the same scene, even though the object it
    // was made from has a parent.
    EXPECT_EQ(third->scene(), list->scene());
    EXPECT_FALSE(third->transform()->parent());
    Handle<Cell> fourth = Instantiate(first->GetComponent<Cell>(), list->transform());
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->seenInAwake, "Label");
}

// Every copy's root shows the name its template keeps until it is renamed,
// and keeps it after the template is unregistered.
TEST_F(Templated, ACopyKeepsItsNameUntilRenamedAndAfterItsTemplateGoes) {
    Templates::Register("Templates/A/RatherLongUnitModelName", [](const Handle<GameObject>&) {});
    auto first = Instantiate(Templates::Find("Templates/A/RatherLongUnitModelName"));
    auto second = Instantiate(first);
    EXPECT_EQ(first->name(), "RatherLongUnitModelName(Clone)");
    first->SetName("Renamed");
    EXPECT_EQ(first->name(), "Renamed");
    EXPECT_EQ(second->name(), "RatherLongUnitModelName(Clone)");
    // The first copy no longer matches this name after its renaming, so the search can only mean
    // the second.
    EXPECT_EQ(GameObject::Find("RatherLongUnitModelName(Clone)"), second);

    Templates::Unregister("Templates/A/RatherLongUnitModelName");
    EXPECT_EQ(second->name(), "RatherLongUnitModelName(Clone)");
    // The name is made from the template's name again, so a copy of a copy has one "(Clone)" and
    // not two.
    EXPECT_EQ(Instantiate(second)->name(), "RatherLongUnitModelName(Clone)");
    second->SetName("");
    EXPECT_EQ(second->name(), "");
}

TEST_F(Templated, MissingAndFailingTemplates) {
    TestSupport::LogCapture log;
    Template missing = Resources::Load<GameObject>("Templates/Nothing");
    EXPECT_FALSE(missing);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no object template at 'Templates/Nothing'"));
    EXPECT_THROW(Instantiate(missing), ArgumentException);
    EXPECT_THROW(Instantiate(GameObject::Create("Hand-made")), NotSupportedException);
    EXPECT_THROW(Templates::Register("Templates/List/Cell", [](const Handle<GameObject>&) {}), DuplicateKeyException);

    Templates::Register("Templates/Broken", [this](const Handle<GameObject>& root) {
        root->AddComponent<Recorder>(journal, "broken");
        throw std::runtime_error("builder failed");
    });
    // Counted after the hand-made object was created, so only the failed build could change the
    // number.
    const std::size_t before = Runtime::LiveObjectCount();
    EXPECT_THROW(Instantiate(Templates::Find("Templates/Broken")), std::runtime_error);
    EXPECT_EQ(Runtime::LiveObjectCount(), before); // the half-built tree is gone
    EXPECT_TRUE(journal.empty());                  // and nothing of it woke
}

TEST_F(Templated, ObjectsBuiltByASceneWakeOnceTheSceneIsBuilt) {
    SceneManager::RegisterScene("List", [](Scene) {
        auto list = GameObject::Create("List");
        auto cell = list->AddComponent<Cell>();
        // As in the template's builder, the label is set after AddComponent; an Awake run inside
        // that call would have noted "unwired".
        cell->label = GameObject::Create("Label", list->transform());
    });
    SceneManager::LoadScene("List");
    Step();
    auto list = GameObject::Find("List");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetComponent<Cell>()->seenInAwake, "Label");
}

} // namespace
