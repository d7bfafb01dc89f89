/*
 * Fights one battle without a screen and reports it as text and an exit code: 0 when the run
 * succeeds, 1 when it fails, 2 for bad input. RunBattleCommand parses the arguments and hands them
 * to a BattleRun, whose Run prepares storage, runtime, master data, stage and deck, and whose
 * Fight steps the battle scene in fixed frames until its result or a limit. Online, the sign-in
 * comes before the deck is built and the battle start after it. Much of what a run touches is
 * shared by the whole process (master and user tables, preferences, data path, settings, the
 * hand-off), so runs must not overlap. The BattleRun destructor undoes the tables, the preferences
 * and the path, also when Run throws halfway.
 */
#include "src/Battle/Headless/BattleCommand.h"

#include "src/Api/Client/Account/UserApi.h"
#include "src/Api/Client/BattleStart/BattleStartApi.h"
#include "src/Api/Connector/APIConnector.h"
#include "src/Api/Url/UrlDefine.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Settings/Settings.h"
#include "src/Battle/Engine/Configs/PlayModeConfig.h"
#include "src/Battle/Engine/Event/BattleEventRecorder.h"
#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Judge/IBattleJudge.h"
#include "src/Battle/Engine/Locator/Locator.h"
#include "src/Battle/Engine/Scene/BattleResultSubmission.h"
#include "src/Battle/Engine/Scene/BattleScene.h"
#include "src/Battle/Engine/Scene/BattleSceneManager.h"
#include "src/Battle/Engine/Statistics/IStatistics.h"
#include "src/Battle/Engine/Time/IUpdater.h"
#include "src/Battle/Engine/Time/UpdateType.h"
#include "src/Battle/Engine/UnitData/IUnitDataProvider.h"
#include "src/Battle/Engine/Units/BastionInstanceProvider.h"
#include "src/Battle/Engine/Units/UnitInstanceCreator.h"
#include "src/Battle/Engine/Watcher/IBossHpWatcher.h"
#include "src/Battle/Engine/Watcher/IUnitDeadWatcher.h"
#include "src/Battle/Headless/BattleArguments.h"
#include "src/Battle/Headless/HeadlessModels.h"
#include "src/Battle/Headless/HeadlessNeighbours.h"
#include "src/Battle/Presentation/Translator/BattleStageEnemyTranslator.h"
#include "src/Battle/Presentation/Translator/BattleStageTranslator.h"
#include "src/Battle/Presentation/Translator/IBattleResultTranslator.h"
#include "src/Data/LocalUserData/EncryptedText.h"
#include "src/Data/Master/Base/RecordJson.h"
#include "src/Data/Master/Loader/MasterData.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "src/Data/MasterModel/Skill/SkillTables.h"
#include "src/Data/MasterModel/Stage/EventStageTables.h"
#include "src/Data/MasterModel/Stage/SpecialStageTables.h"
#include "src/Data/MasterModel/Stage/StoryStageTables.h"
#include "src/Data/MasterModel/Stage/SurvivalStageTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/Supporter/SupporterData.h"
#include "src/Data/Unit/UnitDataFactory.h"
#include "src/Data/Unit/UnitDefine.h"
#include "src/Data/User/BattleBase/BattleBaseTables.h"
#include "src/Data/User/Unit/UnitList.h"
#include "src/Data/User/Unit/UserUnitSkills.h"
#include "src/Data/UserUpdate/UserUpdateReflection.h"
#include "tools/local-server/LocalServer.h"

#include "engine/assets/SpriteSheet.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/net/WebRequest.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/skeletal/SkeletonDataAsset.h"
#include "engine/skeletal/SkeletonTemplates.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"

#include <any>
#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace Quarn::Headless {

namespace {

namespace Master = Quarn::Domain::MasterModel;
using QuestType = BattleArguments::QuestType;
using StageEnemyList = BattleDataController::StageEnemyList;

// The manual clock moves by this much per frame whatever the machine's speed, so 60 frames are one
// second to the runtime even if they take milliseconds to compute.
constexpr double kFrameSeconds = 1.0 / 60.0;
// Frames a wait on the server may take at most (each waits for the network for
// up to kNetworkWaitSeconds first): far more than a loopback answer needs.
constexpr int kNetworkFrameCap = 20'000;
// Together with the frame cap this bounds the waiting: 20,000 frames of 0.05 s are at most about
// 1,000 s before an unanswered request is given up.
constexpr double kNetworkWaitSeconds = 0.05;
// The scene the run leaves the battle for at its end, empty.
constexpr const char* kEmptyScene = "HeadlessBattleEnd";

// A failure of the run that is not bad input: exit code 1.
class RunFailure : public std::runtime_error {
public:
    explicit RunFailure(const std::string& message) : std::runtime_error(message) {}
};

// A folder of the run's own for what the client writes while it runs (the
// preferences the play switches save, the persistent data), removed at the end
// so that a headless battle leaves the player's own data as it was.
class ScratchFolder {
public:
    ScratchFolder() {
        // The process id in the name keeps processes running at the same time apart, the counter
        // keeps several runs in one process apart.
        static std::atomic<int> counter{0};
        m_Path = std::filesystem::temp_directory_path() /
                 ("quarn-battle-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // A process that was killed may have left a folder behind and its id may be in use again,
        // so the run starts by clearing the name.
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    ~ScratchFolder() {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

// A file that cannot be opened gives an empty string, not an error, so callers that must tell the
// two apart check for the file first. Binary mode keeps the bytes as they are.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A uuid for the run's account, drawn outside the battle's seeded source.
std::string NewDeviceUuid() {
    std::random_device device;
    std::ostringstream text;
    text << "headless-battle-";
    // The parts are written in hex without padding, so the length varies: draws of 10 and 177 add
    // "a" and "b1".
    for (int part = 0; part < 4; ++part) text << std::hex << device();
    return text.str();
}

// The stage, its enemies and the quest of the hand-off, from master data.
struct StageHandOff {
    std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStage> stage;
    StageEnemyList enemies;
    // For the two event kinds FillHandOff passes this same object a second time as the event
    // stage.
    std::shared_ptr<HeadlessQuest> quest;
};

// Works on the rows of any of the stage enemy tables. Null rows are dropped and the others keep
// their order, so the result can be shorter than the input.
template <class Rows>
StageEnemyList TranslateEnemies(const Rows& rows) {
    const Quarn::Domain::Battle::Translator::BattleStageEnemyTranslator translator;
    StageEnemyList enemies;
    for (const auto& row : rows) {
        if (row) enemies.push_back(translator.Translate(*row));
    }
    return enemies;
}

// Picks the master table by quest kind and fills all three members, or throws. A missing row is an
// ArgumentError because the ids come from the user, which makes the exit code 2.
StageHandOff LookUpStage(const BattleArguments& wanted) {
    const Quarn::Domain::Battle::Translator::BattleStageTranslator translator;
    StageHandOff handOff;
    // Only builds the error; the cases throw it. Story stage 3 of chapter 2 in mode 1 gives "the
    // master data has no story stage of chapter 2 (--chapter), stage 3 (--stage), mode 1
    // (--mode)".
    const auto missing = [&](const std::string& what) {
        return ArgumentError("the master data has no " + std::string(QuestTypeName(wanted.questType)) + " stage " +
                             what);
    };
    const std::string mode = ", mode " + std::to_string(wanted.stageMode) + " (--mode)";
    const std::string stage = "stage " + std::to_string(wanted.stageId) + " (--stage)";
    const std::string event = "event " + std::to_string(wanted.eventId) + " (--event), ";
    switch (wanted.questType) {
    case QuestType::Story: {
        const auto row = Master::Stages::Get(wanted.stageId, wanted.chapterId, wanted.stageMode);
        if (!row) throw missing("of chapter " + std::to_string(wanted.chapterId) + " (--chapter), " + stage + mode);
        handOff.stage = translator.Translate(*row);
        handOff.enemies =
            TranslateEnemies(Master::StageEnemies::GetDataList(wanted.chapterId, wanted.stageId, wanted.stageMode));
        handOff.quest = std::make_shared<HeadlessQuest>(wanted.questType, wanted.chapterId, wanted.stageId,
                                                        wanted.stageMode, 0, row, nullptr);
        break;
    }
    case QuestType::Event: {
        const auto row = Master::EventStages::Get(wanted.eventId, wanted.stageId, wanted.stageMode);
        if (!row) throw missing("of " + event + stage + mode);
        handOff.stage = translator.Translate(*row);
        handOff.enemies =
            TranslateEnemies(Master::EventStageEnemies::GetDataList(wanted.eventId, wanted.stageId, wanted.stageMode));
        // The event id stands where a story quest has its chapter id. This is the one kind that
        // passes its row twice; the others give null as the last argument.
        handOff.quest = std::make_shared<HeadlessQuest>(wanted.questType, wanted.eventId, wanted.stageId,
                                                        wanted.stageMode, wanted.eventId, row, row);
        break;
    }
    case QuestType::EventBoss: {
        // Boss stages are found by event and stage alone. The wanted mode is ignored, and the
        // quest is given mode 1.
        const auto row = Master::EventBossStages::Get(wanted.eventId, wanted.stageId);
        if (!row) throw missing("of " + event + stage);
        handOff.stage = translator.Translate(*row);
        handOff.enemies = TranslateEnemies(Master::EventBossStageEnemies::GetDataList(wanted.eventId, wanted.stageId));
        handOff.quest = std::make_shared<HeadlessQuest>(wanted.questType, wanted.eventId, wanted.stageId, 1,
                                                        wanted.eventId, row, nullptr);
        break;
    }
    case QuestType::Special: {
        // The stage id is the whole key here, so the quest gets 0 for chapter and event and mode 1
        // whatever was asked for.
        const auto row = Master::SpecialStages::Get(wanted.stageId);
        if (!row) throw missing(stage);
        handOff.stage = translator.Translate(*row);
        handOff.enemies = TranslateEnemies(Master::SpecialStageEnemies::GetDataList(wanted.stageId));
        handOff.quest = std::make_shared<HeadlessQuest>(wanted.questType, 0, wanted.stageId, 1, 0, row, nullptr);
        break;
    }
    case QuestType::Survival: {
        const auto row = Master::SurvivalStages::Get(wanted.stageId, wanted.stageMode);
        if (!row) throw missing(stage + mode);
        handOff.stage = translator.Translate(*row);
        handOff.enemies = TranslateEnemies(Master::SurvivalStageEnemies::GetDataList(wanted.stageId, wanted.stageMode));
        handOff.quest =
            std::make_shared<HeadlessQuest>(wanted.questType, 0, wanted.stageId, wanted.stageMode, 0, row, nullptr);
        break;
    }
    // Reached only by a value outside the five kinds. Without the throw the caller would go on
    // with a null stage and quest.
    default:
        throw ArgumentError("option '--quest': no such quest kind");
    }
    return handOff;
}

// What the deck options name: the deck model, and the rows the user tables
// hold for its units.
struct DeckHandOff {
    std::shared_ptr<HeadlessTeamDeck> deck;
    // One row per unit of the player's own deck, and skill rows to match; the borrowed supporter
    // has neither.
    std::vector<Quarn::Api::Response::User::Unit> unitRows;
    std::vector<Quarn::Api::Response::User::UnitSkill> skillRows;
};

// The message starts with the place the unit was named, an option or a field of the hand-off file,
// so the user can find the wrong id among several units.
std::shared_ptr<const Master::UnitsData> UnitRow(const DeckUnitSpec& unit) {
    auto row = Master::Units::Get(unit.unitId);
    if (!row)
        throw ArgumentError(unit.source + ": unit " + std::to_string(unit.unitId) + " has no row in the master data");
    return row;
}

// Builds two views of the same units side by side: the deck the battle reads and the rows for the
// user tables. Online it has to run after the sign-in, because it looks up which units the account
// already owns.
DeckHandOff MakeDeck(const BattleArguments& wanted) {
    DeckHandOff made;
    std::vector<std::shared_ptr<const Quarn::Domain::Chara::IUnitData>> units;
    for (const DeckUnitSpec& unit : wanted.deck) {
        const auto master = UnitRow(unit);
        // Zero means the unit's initial rarity: with an initial rarity of 2, a wanted 0 becomes 2
        // and a wanted 3 stays 3. The result goes into both the deck unit and its row, so the two
        // agree.
        const std::int32_t rarity = unit.rarity > 0 ? unit.rarity : master->InitialRarity;
        units.push_back(Quarn::Domain::Chara::UnitDataFactory::GetUnitByMaster(
            master, unit.level, Quarn::Domain::Chara::UnitDefine::MAX_LEVEL, rarity, unit.rank, false));

        Quarn::Api::Response::User::Unit row;
        const auto owned = Quarn::Domain::User::UnitList::Instance()->GetUnit(unit.unitId);
        // A unit the account owns keeps its id; for any other one is made up from the unit id,
        // such as "headless-1001".
        row.Id = owned ? owned->Id() : "headless-" + std::to_string(unit.unitId);
        row.UnitId = unit.unitId;
        row.UnitLevel = unit.level;
        row.Rarity = rarity;
        row.Rank = unit.rank;
        made.unitRows.push_back(row);
        for (const auto& slot : Master::SkillGroups::GetInstance().Get(master->SkillGroupId)) {
            // Skill numbers count from 1 and the levels from index 0, so skill 3 reads
            // skillLevels[2]. The range check keeps other numbers from reading outside the
            // three-element array.
            if (slot && slot->SkillNumber >= 1 && slot->SkillNumber <= 3) {
                made.skillRows.push_back(
                    {unit.unitId, slot->SkillNumber, slot->SkillId, unit.skillLevels[slot->SkillNumber - 1]});
            }
        }
    }
    std::shared_ptr<const Quarn::Domain::Chara::ISupporterData> supporter;
    // The supporter joins the deck's units as the last one but adds no row for the user tables,
    // since it does not belong to the player.
    if (wanted.supporter) {
        const DeckUnitSpec& unit = wanted.supporter->unit;
        const auto master = UnitRow(unit);
        auto data = std::make_shared<Quarn::Domain::Chara::SupporterData>(
            master, unit.level, unit.rarity > 0 ? unit.rarity : master->InitialRarity, unit.rank, nullptr,
            Quarn::Domain::Chara::EquippedMap{}, wanted.supporter->friendId, std::string(), wanted.supporter->slot,
            false, 0, nullptr);
        // The pointer has to be copied before the next line moves it away; in the other order the
        // deck would get a null supporter.
        supporter = data;
        units.push_back(std::move(data));
    }
    made.deck = std::make_shared<HeadlessTeamDeck>(std::move(units), supporter);
    return made;
}

// The deck as the battle-start bodies read it.
Quarn::Api::Post::TeamDeckMembers Members(const Quarn::Domain::Team::Model::ITeamDeckModel& deck) {
    Quarn::Api::Post::TeamDeckMembers members;
    const auto& cells = deck.TeamCellModels();
    // The request has a fixed number of cells. Deck cells beyond it are left out, and request
    // cells beyond the deck keep their default values.
    for (std::size_t cell = 0; cell < cells.size() && cell < members.TeamCellModels.size(); ++cell) {
        const auto unit = cells[cell] ? cells[cell]->UnitData() : nullptr;
        // An empty cell is sent as unit id 0 and not as a supporter.
        members.TeamCellModels[cell] = {unit ? unit->UnitId() : 0, unit && unit->IsSupporter()};
    }
    // The supporter shows up twice in the request: as a marked cell above, and here by friend id
    // and slot.
    if (const auto supporter = deck.Supporter()) {
        members.Supporter =
            Quarn::Api::Post::TeamDeckSupporter{supporter->SupporterFriendId(), supporter->SupporterSlotNo()};
    }
    return members;
}

// The sheet of parts the built-in sample models draw from.
constexpr std::string_view kModelPartsSheet = "Templates/CharaMotion/chara_parts";

// The models of the battle's units and of the Bastion, from the built-in
// resources: in the client they come with the content's bundles, which a
// battle without a screen does not download. A model already registered stays;
// one the resources lack is left to the battle, which reports it.
void RegisterBuiltInModels(const std::set<std::int32_t>& skeletonImageIds) {
    const std::array<std::string_view, 1> png{".png"};
    const std::array<std::string_view, 1> table{".sprites"};
    const auto image = Engine::Resources::LoadBytes(kModelPartsSheet, png);
    const auto cuts = Engine::Resources::LoadBytes(kModelPartsSheet, table);
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    // The parts need both the picture and its table of cuts. If either is missing the sprite list
    // stays empty and the models are still tried.
    if (image && cuts) {
        const auto& bytes = cuts->bytes();
        sprites = Engine::SpriteSheet::Load("chara_parts", image->bytes(),
                                            Engine::SpriteSheet::ParseTable(std::string(bytes.begin(), bytes.end())));
    }
    // The Bastion is added here because the ids passed in cover only the deck and the stage's
    // enemies.
    std::vector<std::string> paths{AppBattle::Units::BastionInstanceCreator::TemplatePath};
    for (const std::int32_t id : skeletonImageIds) {
        paths.push_back(Engine::Format(AppBattle::Units::UnitInstanceCreator::TemplatePathFormat, id));
    }
    for (const std::string& path : paths) {
        if (Engine::Templates::Find(path)) continue;
        if (auto asset = Engine::SkeletonDataAsset::LoadFromResources(path, sprites)) {
            Engine::SkeletonTemplates::Register(path, std::move(asset));
        }
    }
}

// One run from set-up to clean-up. Run is meant to be called once per object: it fills members
// that the destructor later takes down.
class BattleRun {
public:
    BattleRun(const BattleArguments& wanted, std::ostream& out, std::ostream& err)
        : m_Spec(wanted), m_Out(out), m_Err(err) {}
    ~BattleRun();

    int Run();

private:
    // The clock moves first, so that the tick already sees the new frame's time.
    void Step() {
        m_Clock.Advance(kFrameSeconds);
        m_Runtime->Tick();
    }
    // Frames while waiting on the server, until `done` holds.
    template <class Done>
    bool PumpNetwork(Done done) {
        // The condition is tested before each wait, so one that already holds costs no frame, and
        // once more after the last frame, so that an answer arriving in it still counts. The
        // callers ignore the returned value and judge by their own flags.
        for (int frame = 0; frame < kNetworkFrameCap; ++frame) {
            if (done()) return true;
            Engine::WebRequest::WaitForNetwork(kNetworkWaitSeconds);
            Step();
        }
        return done();
    }
    // A queued request counts as work too; looking only at the running one could report idle
    // between two requests.
    bool ConnectorIdle() const {
        const auto connector = Quarn::Api::APIConnector::Instance();
        return !connector->IsConnecting() && connector->WaitingConnectionCount() == 0;
    }

    void LoadMasterData();
    void ConnectToServer();
    void StartOnServer(const Quarn::Domain::Team::Model::ITeamDeckModel& deck);
    void FillHandOff(StageHandOff stage, DeckHandOff deck);
    int Fight();
    void PrintBody(const AppBattle::BattleResultSubmission::ResultPost& post);

    // A reference, not a copy: the arguments must outlive the run, as they do in RunBattleCommand.
    const BattleArguments& m_Spec;
    std::ostream& m_Out;
    std::ostream& m_Err;
    // Declared before the preference store and the runtime, so it is destroyed after them and the
    // folder is removed only when they no longer use it.
    ScratchFolder m_Scratch;
    std::unique_ptr<Engine::PreferenceStore> m_Preferences;
    Engine::ManualClock m_Clock;
    std::unique_ptr<Engine::Runtime> m_Runtime;
    std::unique_ptr<LocalServer::Server> m_Server;
    std::shared_ptr<HeadlessNeighbours> m_Neighbours;
    // This and the drop count come from the server's battle-start answer. They stay 0 offline,
    // where FillHandOff takes the arguments' numbers instead.
    std::int32_t m_UseCost = 0;
    std::int32_t m_DropCount = 0;
    // Empty when no path was set before the run. The flag below then tells whether the run got as
    // far as setting its own, which is the case that needs a reset.
    std::optional<std::string> m_PreviousPersistentPath;
    bool m_SetPersistentPath = false;
};

// Also runs when Run threw partway, so each step has to cope with members that were never filled:
// a run that failed on its master data, for example, has no server.
BattleRun::~BattleRun() {
    // The battle scene is unloaded as a scene change would (its locator goes
    // with it), then every component goes with the runtime, and the tables the
    // run filled are emptied again.
    if (m_Runtime) {
        // The scene change runs battle code that may throw, and nothing may leave a destructor, so
        // a failure is logged and the clean-up goes on.
        try {
            Engine::SceneManager::LoadScene(kEmptyScene);
            Step();
        } catch (const std::exception& error) {
            Engine::Log::Exception(error);
        }
    }
    m_Runtime.reset();
    for (const auto& entry : App::MasterTableRegistry::Entries()) entry.Instance().DeleteData();
    // These two were filled by ImportLineup and not by the loop over the registry, so they are
    // emptied by name.
    Master::EventStages::GetInstance().DeleteData();
    Master::EventBossStages::GetInstance().DeleteData();
    Quarn::Domain::Usecase::UserUpdateReflection().AllClear();
    // The binding is a plain pointer to the store, so it has to be taken away before the store is
    // destroyed.
    Engine::PlayerPrefs::Bind(nullptr);
    m_Preferences.reset();
    if (m_Server) {
        m_Server.reset();
        Engine::WebRequest::SetExtraCaFile(std::string());
    }
    // The folder goes with the run: nothing may name it afterwards.
    if (m_PreviousPersistentPath) {
        Engine::DataPaths::SetPersistentDataPath(*m_PreviousPersistentPath);
    } else if (m_SetPersistentPath) {
        Engine::DataPaths::Reset();
    }
}

// Reads an event table from the file that bears its name. No file is no error and leaves the table
// as it is; a file that cannot be read ends the run with exit code 1.
template <class TABLE>
void ImportLineup(TABLE& table, const std::filesystem::path& folder) {
    const auto file = folder / (table.GetTableName() + ".json");
    if (!std::filesystem::exists(file)) return;
    typename TABLE::Rows rows;
    App::RecordJson::ReadReport report;
    if (!App::RecordJson::ReadText(ReadText(file), rows, report)) {
        throw RunFailure("the event table " + table.GetTableName() + " in " + file.string() +
                         " could not be read: " + report.error);
    }
    table.Import(std::move(rows));
}

void BattleRun::LoadMasterData() {
    const std::filesystem::path folder = std::filesystem::path(m_Spec.resourcesDir) / "master";
    for (const auto& entry : App::MasterTableRegistry::Entries()) {
        App::IMasterTable& table = entry.Instance();
        const auto file = folder / (table.GetTableName() + ".json");
        // A missing file is let through, because a quest needs only some of the tables; a stage
        // that turns out to lack its row is reported by LookUpStage.
        if (!std::filesystem::exists(file)) continue;
        if (!table.LoadLocalData(ReadText(file))) {
            throw RunFailure("the master table " + table.GetTableName() + " in " + file.string() +
                             " could not be read");
        }
    }
    // The event stages come with the event lineup's answer in the client; here
    // from the resources' rows.
    ImportLineup(Master::EventStages::GetInstance(), folder);
    ImportLineup(Master::EventBossStages::GetInstance(), folder);
    // Since missing files are skipped above, a wrong resources folder would get this far without
    // any error. This check is what stops it.
    if (App::MasterData::IsMastarDataNull()) {
        throw RunFailure("no master data in " + folder.string() + " (the first story stage is missing)");
    }
}

// Settles the addresses, installs settings that carry them and signs in a new account. A server
// started here is kept in a member, not a local, because the result is posted to it after the
// battle.
void BattleRun::ConnectToServer() {
    std::string api;
    std::string content;
    const std::string settingsPath = App::Settings::DefaultPath(m_Spec.resourcesDir);
    const App::Settings file = App::Settings::FromFile(settingsPath);
    if (m_Spec.server) {
        api = *m_Spec.server;
        // A server given by option replaces only the API address; content still comes from the
        // asset server the settings file names, or from the given server when the file names none.
        content = file.Has(App::SettingNames::AssetServerUrl) ? file.GetString(App::SettingNames::AssetServerUrl) : api;
    } else {
        LocalServer::Options options;
        // The local server's files go under the data folder and not the scratch folder, so they
        // are not removed with the run.
        options.dataDir = m_Spec.dataDir + "/local-server";
        options.resourcesDir = m_Spec.resourcesDir;
        // The result is posted a whole battle after the start, on the
        // connection the start used: the server keeps it for longer than any
        // battle's pause, and the run ends its client before its server.
        options.keepAliveSeconds = 125;
        try {
            m_Server = std::make_unique<LocalServer::Server>(options);
        } catch (const LocalServer::ServerError& error) {
            throw RunFailure(std::string("the local server did not start: ") + error.what());
        }
        api = content = m_Server->BaseUrl();
        // The client has to accept the certificate of the server just started, so its CA file is
        // set before the first request.
        Engine::WebRequest::SetExtraCaFile(m_Server->CaFile());
    }
    if (m_Spec.ca) Engine::WebRequest::SetExtraCaFile(*m_Spec.ca);
    App::Settings settings =
        App::Settings::FromText(LocalServer::WithServerAddresses(ReadText(settingsPath), api, content), settingsPath);
    // Checked before the installation, so that incomplete settings never become those of the
    // process.
    settings.CheckRequired();
    App::Settings::Install(std::move(settings));
    // Has to follow the installation: addresses built from the earlier settings would otherwise
    // still be used.
    UrlDefine::ClearUrlDic();
    m_Out << "server: " << api << '\n';

    // A new account for the run, so that no player's account is played with.
    auto& identity = GlobalData::Get().localUserData;
    const std::string uuid = NewDeviceUuid();
    identity.set_uuid(uuid);
    // The check value is derived from the uuid, so the two must be set together.
    identity.set_uuid_check(LocalUserData::UuidCheck(uuid));
    // Emptied so that the id of an account used earlier does not go along with the new uuid.
    identity.set_user_id("");
    bool signedIn = false;
    bool failed = false;
    // The callbacks write to locals of this method, so it waits below for one of them to be
    // called.
    Quarn::Api::UserApi().Connect([&](const Quarn::Api::ResponsePointer&) { signedIn = true; },
                                  [&](int code, const std::string& message) {
                                      m_Err << "quarn battle: the sign-in failed: " << code << " " << message << '\n';
                                      failed = true;
                                      return true;
                                  });
    PumpNetwork([&] { return signedIn || failed; });
    // Lets requests that are still running or queued finish before the battle start uses the
    // connector.
    PumpNetwork([&] { return ConnectorIdle(); });
    // Covers both a refused sign-in and one that was not answered within the frame cap.
    if (!signedIn) throw RunFailure("the server at " + api + " did not sign the run's account in");
}

// Sends the request that fits the quest kind and keeps the two numbers the server decides. It
// needs the signed-in account, and it runs before FillHandOff, which passes those numbers on.
void BattleRun::StartOnServer(const Quarn::Domain::Team::Model::ITeamDeckModel& deck) {
    namespace Post = Quarn::Api::Post;
    const auto members = Members(deck);
    std::optional<Quarn::Api::Response::BattleStartApiResponse::BattleStartApiResponseData> started;
    bool failed = false;
    const auto success = [&](std::shared_ptr<const Quarn::Api::Response::BattleStartApiResponse> answer) {
        // An answer without a result does not count as a start.
        if (answer && answer->Result) started = answer->Result;
    };
    const auto failure = [&] { failed = true; };
    Quarn::Api::BattleStartApi api;
    const auto mode = static_cast<Post::StageMode>(m_Spec.stageMode);
    switch (m_Spec.questType) {
    case QuestType::Story:
        api.BattleStart(Post::BattleStartPost(members, m_Spec.chapterId, m_Spec.stageId, mode), success, failure);
        break;
    case QuestType::Event:
        api.EventBattleStart(Post::EventBattleStartPost(members, m_Spec.eventId, m_Spec.stageId, mode), success,
                             failure);
        break;
    case QuestType::EventBoss:
        api.EventBossBattleStart(Post::EventBossBattleStartPost(members, m_Spec.eventId, m_Spec.stageId), success,
                                 failure);
        break;
    case QuestType::Special:
        api.SpecialBattleStart(Post::SpecialBattleStartPost(members, m_Spec.stageId), success, failure);
        break;
    // Stands for survival alone: LookUpStage has already thrown for any kind outside the five.
    default:
        api.SurvivalBattleStart(Post::SurvivalBattleStartPost(members, mode, m_Spec.stageId), success, failure);
        break;
    }
    PumpNetwork([&] { return started || failed; });
    PumpNetwork([&] { return ConnectorIdle(); });
    if (!started) throw RunFailure("the server did not start the battle (see the log for its answer)");
    m_UseCost = started->UseCost;
    m_DropCount = started->RewardDropCount;
    m_Out << "battle start: use cost " << m_UseCost << ", drop count " << m_DropCount << '\n';
}

// Fills the shared state that the battle scene reads, so it must be done before Fight loads that
// scene. It takes both arguments by value and moves their contents out.
void BattleRun::FillHandOff(StageHandOff stage, DeckHandOff deck) {
    // The deck's units are the player's in the user tables, as the team scene
    // would have found them.
    Quarn::Domain::User::UnitList::Instance()->Update(std::any(std::move(deck.unitRows)));
    Quarn::Domain::User::UserUnitSkills::Instance()->Update(std::any(std::move(deck.skillRows)));
    if (!m_Spec.online) {
        // Offline the player is a new one: the Bastion's training at its first
        // level (online the server's records stand).
        Quarn::Domain::User::BattleBase::Instance()->Update(std::any(Quarn::Api::Response::User::BattleBase{1, 1}));
        Quarn::Domain::User::BattleStrategyAttack::Instance()->Update(
            std::any(Quarn::Api::Response::User::BattleStrategyAttack{1, 1}));
    }

    auto& handOff = BattleDataController::Instance();
    const bool carriesEventStage = m_Spec.questType == QuestType::Event || m_Spec.questType == QuestType::EventBoss;
    try {
        // Only the two event kinds have an event stage; the others pass null.
        handOff.SetStage(stage.stage, std::move(stage.enemies), stage.quest, carriesEventStage ? stage.quest : nullptr);
    } catch (const Engine::Exception& error) {
        // Counted as a failed run (exit code 1) and not as bad input, because the stage's own data
        // is at fault and not the arguments.
        throw RunFailure(std::string("the stage fails its spawn checks:\n") + error.what());
    }
    handOff.SetTeam(deck.deck);
    // Online the server's numbers win and those of the arguments are ignored.
    handOff.SetBattleStartUseCost(m_Spec.online ? m_UseCost : m_Spec.startCost);
    handOff.SetItemDropCount(m_Spec.online ? m_DropCount : m_Spec.dropCount);
}

// Prints the fields as they would be posted, which lets an offline run show its result body too.
void BattleRun::PrintBody(const AppBattle::BattleResultSubmission::ResultPost& post) {
    m_Out << "result body: " << QuestTypeName(post.kind) << '\n';
    for (const auto& [name, value] : post.body->GetPostData()) {
        m_Out << "  " << name << ": " << value << '\n';
    }
}

// Loads the scene, starts the battle as a scene transition would, steps it to its end and prints
// the outcome. Set-up failures throw; a battle without a verdict, a result that is not accepted
// and an unwritten event log are reported and return 1.
int BattleRun::Fight() {
    Engine::SceneManager::LoadScene(std::string(AppBattle::BattleScene::SceneName));
    Step();
    const auto manager = Engine::Object::FindObjectOfType<AppBattle::BattleSceneManager>();
    const auto setUpFailure = [&] {
        // The manager may itself be missing when set-up failed, so it is tested before its reason
        // is read; without a reason the message points to the log.
        const bool told = manager && !manager->SetUpFailure().empty();
        return RunFailure("the battle could not be set up" +
                          (told ? ": " + manager->SetUpFailure() : std::string(" (see the log)")));
    };
    if (!manager || manager->IsSetUpFailed()) throw setUpFailure();
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<AppBattle::Locator>();
    if (!locator) throw setUpFailure();

    const auto bus = locator->Resolve<AppBattle::IEventBus>();
    const auto judge = locator->Resolve<AppBattle::IBattleJudge>();
    const auto statistics = locator->Resolve<AppBattle::IStatistics>();
    AppBattle::BastionPtr bastion;
    Rx::CompositeDisposable subscriptions;
    // Subscribed before Initialize is started, so that a Bastion made during it is not missed. The
    // result post below needs it.
    subscriptions.Add(bus->OnCreatedBastion().Subscribe([&](const AppBattle::BastionPtr& made) { bastion = made; }));
    double gameTime = 0.0;
    // This updater starts to count only after the opening animation, so the opening does not use
    // up the time limit.
    subscriptions.Add(locator->Resolve<AppBattle::IUpdater>(AppBattle::UpdateType::BattleStartAnimationComplete)
                          ->OnUpdate()
                          .Subscribe([&](float seconds) { gameTime += seconds; }));
    std::unique_ptr<AppBattle::BattleEventRecorder> recorder;
    // Made before Initialize, so that the log also holds the events of the set-up.
    if (m_Spec.eventLog) recorder = std::make_unique<AppBattle::BattleEventRecorder>(*bus);

    // As the scene transition does once the scene has loaded.
    manager->StartCoroutine(manager->Initialize());
    // No frame is stepped between the start of the coroutine and this test: Initialize has to
    // finish within the starting call, and anything else counts as a failed set-up. The active
    // scene is tested because a failing battle may already have left for another one.
    if (manager->IsSetUpFailed() || !manager->IsInitialized() ||
        Engine::SceneManager::GetActiveScene().name() != AppBattle::BattleScene::SceneName) {
        throw setUpFailure();
    }

    // The frames the battle may take: its game-time limit at the slowest
    // speed, with the opening and the end.
    const std::int64_t frameCap = static_cast<std::int64_t>((m_Spec.timeLimit + 60.0) * 60.0);
    std::int64_t frames = 0;
    // The comparison is "at least", so the states after the opening of the result count as well.
    const auto atResult = [&] {
        return manager->GameEndState() >= AppBattle::BattleSceneManager::eGameEndState::OpenResult;
    };
    // Game time can stand still, for instance during the opening, and then only the frame cap ends
    // the loop. With the default limit of 600 s it is (600 + 60) * 60 = 39,600 frames.
    while (!atResult() && gameTime < m_Spec.timeLimit && frames < frameCap) {
        Step();
        ++frames;
        // The handle turns null when the scene is destroyed. The loop has to end here, before its
        // condition reads the manager's state again.
        if (!manager) break;
    }
    if (!manager) {
        throw RunFailure("the battle scene was left before its end (see the log)");
    }

    const bool decided = judge->IsJudged();
    // The verdict can be there before the result opens, so a run cut off in between prints "win"
    // or "lose" and still returns 1.
    m_Out << "outcome: " << (!decided ? "undecided" : judge->IsWin() ? "win" : "lose") << '\n';
    int exitCode = 0;
    if (atResult()) {
        AppBattle::BattleResultSubmission submission(AppBattle::BattleResultSubmission::Services{
            judge, m_Neighbours, locator->Resolve<Quarn::Domain::Battle::Translator::IBattleResultTranslator>(),
            locator->Resolve<AppBattle::IUnitDataProvider>(), locator->Resolve<AppBattle::IBossHpWatcher>(),
            locator->Resolve<AppBattle::IUnitDeadWatcher>(), [&] { return bastion; }});
        // Only builds the post and sends nothing. It is empty for an outcome that posts nothing,
        // and the clear rank is then printed as 0.
        const auto post = submission.OutcomePost();
        m_Out << "clear rank: " << (post ? post->body->ClearRank() : 0) << '\n';
        m_Out << "game time: " << gameTime << " s\n";
        m_Out << "frames: " << frames << '\n';
        // The statistics count by unit id: 3 of one enemy and 4 of another make 7.
        std::int32_t defeated = 0;
        for (const auto& [unitId, count] : statistics->DeadEnemyCountDict()) defeated += count;
        m_Out << "defeated enemies: " << defeated << '\n';
        if (post) {
            PrintBody(*post);
        } else {
            m_Out << "result body: none (this outcome posts nothing)\n";
        }
        // Offline with a post due, no further frame is stepped, because the manager would send the
        // result in it.
        if (m_Spec.online || !post) {
            // The manager posts where one is due and opens the end dialog.
            Step();
            ++frames;
            // A refused post leaves the connector idle with the dialog still closed, which ends
            // the wait and is reported below. Where nothing is posted the connector is idle at
            // once, so the dialog has to have opened in the frame just stepped.
            PumpNetwork([&] { return m_Neighbours->IsEndDialogOpen() || ConnectorIdle(); });
            if (!m_Neighbours->IsEndDialogOpen()) {
                m_Err << "quarn battle: the battle result was not accepted (see the log)\n";
                exitCode = 1;
            }
        } else {
            m_Out << "result: not posted (offline; --online posts it)\n";
        }
    } else {
        m_Out << "game time: " << gameTime << " s\n";
        m_Out << "frames: " << frames << '\n';
        m_Err << "quarn battle: no verdict within " << m_Spec.timeLimit << " s of game time\n";
        exitCode = 1;
    }
    // The handlers write to locals of this method while the scene lives on until the destructor,
    // so they must end before the return.
    subscriptions.Dispose();
    if (recorder) {
        recorder->Stop();
        try {
            // Saved for undecided battles as well. A failure to write changes the exit code but
            // not the outcome already printed.
            recorder->Save(*m_Spec.eventLog);
        } catch (const std::exception& error) {
            m_Err << "quarn battle: the event log could not be written: " << error.what() << '\n';
            exitCode = 1;
        }
    }
    m_Out.flush();
    return exitCode;
}

int BattleRun::Run() {
    // Remembered before the next line replaces it, so that the destructor can put it back.
    if (Engine::DataPaths::HasPersistentDataPath()) m_PreviousPersistentPath = Engine::DataPaths::PersistentDataPath();
    Engine::DataPaths::SetPersistentDataPath((m_Scratch.Path() / "persistent").string());
    m_SetPersistentPath = true;
    m_Preferences = std::make_unique<Engine::PreferenceStore>((m_Scratch.Path() / "preferences.db").string());
    // Has to come before the play switches are set further down, since setting them saves
    // preferences, which belong in the scratch folder.
    Engine::PlayerPrefs::Bind(m_Preferences.get());
    m_Runtime = std::make_unique<Engine::Runtime>(m_Clock, Engine::RuntimeOptions{m_Spec.resourcesDir});
    // Where a battle leaves to: nothing is shown there.
    for (const char* name : {"Title", "QuestSelect", "Home", kEmptyScene}) {
        Engine::SceneManager::RegisterScene(name, [](Engine::Scene) {});
    }

    LoadMasterData();
    // Looked up before any connection is made, so a wrong stage id fails without starting a server
    // or making an account.
    StageHandOff stage = LookUpStage(m_Spec);
    if (m_Spec.online) ConnectToServer();
    DeckHandOff deck = MakeDeck(m_Spec);
    if (m_Spec.online) StartOnServer(*deck.deck);

    auto& playMode = AppBattle::Configs::PlayModeConfig::Instance();
    // All three switches are set, also those that are off, so that nothing carries over from an
    // earlier battle in the process.
    playMode.SetIsAutoSortie(m_Spec.autoSortie);
    playMode.SetIsAutoStrategy(m_Spec.autoStrategy);
    playMode.SetIsFastMode(m_Spec.fastMode);

    m_Neighbours = std::make_shared<HeadlessNeighbours>(m_Out);
    // The factory holds its own reference, so the scene and Fight share one object, and it stays
    // alive for as long as the scene registration keeps the factory.
    AppBattle::BattleScene::Register([neighbours = m_Neighbours] { return neighbours; });

    m_Out << "quest: " << QuestTypeName(m_Spec.questType) << ", chapter " << m_Spec.chapterId << ", stage "
          << m_Spec.stageId << ", mode " << m_Spec.stageMode << ", event " << m_Spec.eventId << ", seed " << m_Spec.seed
          << '\n';
    // A set, because units often share a model: three enemies with one picture ask for it once.
    std::set<std::int32_t> models;
    for (const auto& cell : deck.deck->TeamCellModels()) {
        if (const auto unit = cell->UnitData()) models.insert(unit->SkeletonImageId());
    }
    for (const auto& enemy : stage.enemies) {
        // An enemy without a unit row adds no model here and does not stop the run.
        if (const auto row = Master::UnitEnemies::Get(enemy->EnemyId())) models.insert(row->SkeletonImageId);
    }
    // The models are gathered and registered before the next call, which moves the stage and the
    // deck away and leaves nothing to read them from.
    RegisterBuiltInModels(models);
    FillHandOff(std::move(stage), std::move(deck));
    // The battle's draws, from the seed: one hand-off and seed fight one battle.
    Engine::Random::ScopedShared random(m_Spec.seed);
    // The seeded source is set up only after all preparation, so draws made earlier cannot shift
    // its sequence, and it stays in place until Fight returns.
    return Fight();
}

} // namespace

// Bad arguments are answered before a BattleRun exists, so they touch none of the shared state.
// Exceptions of the run end here as a message and an exit code.
int RunBattleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    BattleArguments wanted;
    try {
        wanted = ParseBattleArguments(args);
    } catch (const ArgumentError& error) {
        err << "quarn battle: " << error.what() << "\n(quarn battle --help lists the options)\n";
        return 2;
    }
    if (wanted.help) {
        out << BattleUsage;
        return 0;
    }
    try {
        // When Run throws, this object is destroyed before a handler below is entered, so the
        // clean-up is done by the time the error is printed.
        BattleRun run(wanted, out, err);
        return run.Run();
    } catch (const ArgumentError& error) {
        // Bad input that shows only once the master data is loaded, such as a unit id without a
        // row. ArgumentError is a std::exception too, so this handler must stay ahead of the
        // general one or the exit code would become 1.
        err << "quarn battle: " << error.what() << '\n';
        return 2;
    } catch (const std::exception& error) {
        Engine::Log::Exception(error);
        err << "quarn battle: " << error.what() << '\n';
        return 1;
    }
}

int RunBattleCommand(int argc, char** argv) {
    std::vector<std::string> args;
    // Counting starts at 0, so argv must begin with the first argument after "battle" and not with
    // the program's name.
    for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
    return RunBattleCommand(args, std::cout, std::cerr);
}

} // namespace Quarn::Headless
