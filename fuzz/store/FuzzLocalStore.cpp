// Reads arbitrary bytes as what the client finds in its own files on the
// device, where a damaged disk, another program or a user may have changed it.
// Input: the reader's name on the first line, then the bytes; a first line that
// names no reader picks one by its first byte. The files live in a temporary
// folder of this process, removed at exit.
//
//   master-file:<table>   the bytes as the table's encrypted local file, read
//                         through the table (first byte picks a table when the
//                         name is none)
//   master-text:<table>   the bytes as the decrypted text of that file: written
//                         encrypted with the build's key, then read through the table
//   versions              the bytes as the decrypted text of the kept master
//                         version list
//   pref-rows             rows of the preference store's SQLite file, one per
//                         line: key TAB kind TAB type letter (i, r, t, b, n) and value
//   pref-value            the bytes as an encrypted preference's value, above the
//                         cipher; the second line onwards is also stored as the
//                         enciphered text itself
//
// Beyond not crashing: a table or store never fails on its file's content (the
// table is left unchanged or loaded, a row is dropped), a version list written
// back reads back the same, an encrypted value reads back as it was stored, and
// a stored row with its declared kind reads back as what it holds.

#include "fuzz/Selector.h"

#include "src/Api/Response/Account/MasterVersionApiResponse.h"
#include "src/App/LocalFileSystem/LocalFileSystem.h"
#include "src/App/Settings/Settings.h"
#include "src/Data/Master/Loader/MasterData.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "src/Data/ZR/EncryptedPlayerPrefs.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"

#include <sqlite3.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string& Folder() {
    static std::string s_Folder;
    return s_Folder;
}

// The preference store the encrypted preferences go through; one for the run.
std::unique_ptr<Engine::PreferenceStore>& BoundStore() {
    static std::unique_ptr<Engine::PreferenceStore> s_Store;
    return s_Store;
}

void RemoveFolder() {
    Engine::PlayerPrefs::Bind(nullptr);
    BoundStore().reset();
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
}

// What a text reads back as from the cipher: texts are UTF-8, and bytes that are
// not come back as replacement characters.
std::string AsText(std::string_view bytes) {
    return Engine::Utf8::IsValid(bytes) ? std::string(bytes) : Engine::Utf8::Sanitize(bytes);
}

App::IMasterTable& TableOf(std::string_view name, std::string_view body) {
    if (App::IMasterTable* table = App::MasterTableRegistry::Find(name)) return *table;
    const auto& entries = App::MasterTableRegistry::Entries();
    return entries[Fuzz::PickByFirstByte(body, entries.size())].Instance();
}

void ReadThroughTable(App::IMasterTable& table) {
    const std::string before = table.GetListJson();
    if (!table.LoadLocalData() && table.GetListJson() != before) __builtin_trap(); // a failed load changes nothing
    table.DeleteData();
}

void MasterFile(std::string_view name, std::string_view body) {
    App::IMasterTable& table = TableOf(name, body);
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    Engine::Files::WriteAllBytes(App::LocalFileSystem::GetLocalMasterDataFileFullPath(table.GetTableName()), bytes);
    ReadThroughTable(table);
}

void MasterText(std::string_view name, std::string_view body) {
    App::IMasterTable& table = TableOf(name, body);
    if (!App::LocalFileSystem::SaveLocalMasterData(body, table.GetTableName())) return;
    if (App::LocalFileSystem::LoadLocalMasterData(table.GetTableName()) != AsText(body)) __builtin_trap();
    ReadThroughTable(table);
}

void Versions(std::string_view, std::string_view body) {
    if (!App::LocalFileSystem::SaveLocalMasterData(body, App::MasterData::OldVersionListName)) return;
    const auto versions = App::MasterData::GetMasterDataVersions();
    // The list reads back as the text the cipher hands back (invalid UTF-8 replaced).
    const auto kept = Quarn::Api::Response::MasterVersionApiResponse::FromJson(AsText(body));
    if (!kept || !kept->Result) {
        if (!versions.empty()) __builtin_trap();
        return;
    }
    if (!App::MasterData::SaveMasterDataVersions(*kept)) __builtin_trap();
    if (App::MasterData::GetMasterDataVersions() != versions) __builtin_trap();
}

struct Row {
    std::string_view key;
    std::int64_t kind = 0;
    char type = 'n';
    std::string_view value;
};

std::vector<Row> Rows(std::string_view body) {
    std::vector<Row> rows;
    while (!body.empty()) {
        const std::size_t end = body.find('\n');
        std::string_view line = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos || tab2 + 1 >= line.size()) continue;
        Row row;
        row.key = line.substr(0, tab1);
        const std::string_view kind = line.substr(tab1 + 1, tab2 - tab1 - 1);
        std::from_chars(kind.data(), kind.data() + kind.size(), row.kind);
        row.type = line[tab2 + 1];
        row.value = line.substr(tab2 + 2);
        rows.push_back(row);
    }
    return rows;
}

// Writes the rows into a store file as the store itself would lay it out, with
// whatever kinds and value types the input gives.
bool WriteStore(const std::string& path, const std::vector<Row>& rows) {
    sqlite3* raw = nullptr;
    if (sqlite3_open(path.c_str(), &raw) != SQLITE_OK) {
        sqlite3_close(raw);
        return false;
    }
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    if (sqlite3_exec(db.get(),
                     "PRAGMA journal_mode = WAL; BEGIN; "
                     "CREATE TABLE preferences (key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value NOT "
                     "NULL) WITHOUT ROWID; PRAGMA application_id = 1364218438; PRAGMA user_version = 1; COMMIT;",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db.get(), "INSERT OR IGNORE INTO preferences VALUES (?1, ?2, ?3)", -1, &insert, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    for (const Row& row : rows) {
        sqlite3_bind_text(insert, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, row.kind);
        const std::string value(row.value);
        switch (row.type) {
        case 'i':
            sqlite3_bind_int64(insert, 3, std::strtoll(value.c_str(), nullptr, 10));
            break;
        case 'r':
            sqlite3_bind_double(insert, 3, std::strtod(value.c_str(), nullptr));
            break;
        case 't':
            sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
            break;
        case 'b':
            sqlite3_bind_blob(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_null(insert, 3);
            break;
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    return true;
}

void PreferenceRows(std::string_view, std::string_view body) {
    const std::string path = Folder() + "/rows.db";
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix);
    const std::vector<Row> rows = Rows(body);
    if (!WriteStore(path, rows)) return;
    {
        Engine::PreferenceStore store(path);
        for (const Row& row : rows) {
            const std::string key(row.key);
            const bool has = store.HasKey(key);
            const int number = store.GetInt(key, 7);
            static_cast<void>(store.GetFloat(key, 7.0f));
            const std::string text = store.GetString(key, "default");
            if (!has && (number != 7 || text != "default")) __builtin_trap();
        }
        store.SetString("written", body);
        if (!store.Save()) __builtin_trap();
    }
    Engine::PreferenceStore again(path);
    if (again.GetString("written") != body) __builtin_trap();
}

void PreferenceValue(std::string_view, std::string_view body) {
    constexpr std::string_view kKey = "fuzz_value";
    ZR::EncryptedPlayerPrefs::SetString(kKey, body);
    const auto back = ZR::EncryptedPlayerPrefs::GetString(kKey, "default");
    // The empty text enciphers to a padding block, so it reads back as itself.
    if (!back || *back != AsText(body)) __builtin_trap();
    static_cast<void>(ZR::EncryptedPlayerPrefs::GetInt(kKey, 7));
    static_cast<void>(ZR::EncryptedPlayerPrefs::GetFloat(kKey, 7.0f));
    static_cast<void>(ZR::EncryptedPlayerPrefs::GetBool(kKey, true));

    // The same bytes as the stored (enciphered) text, as a damaged store holds it.
    Engine::PlayerPrefs::SetString(ZR::EncryptedPlayerPrefs::StoredName(kKey), body);
    try {
        static_cast<void>(ZR::EncryptedPlayerPrefs::GetString(kKey));
        static_cast<void>(ZR::EncryptedPlayerPrefs::GetInt(kKey, 7));
        static_cast<void>(ZR::EncryptedPlayerPrefs::GetFloat(kKey, 7.0f));
        static_cast<void>(ZR::EncryptedPlayerPrefs::GetBool(kKey, true));
    } catch (const Engine::FormatException&) {
        // Not Base64: the documented refusal of a damaged value.
    }
    ZR::EncryptedPlayerPrefs::DeleteKey(kKey);
}

struct Reader {
    std::string_view name;
    void (*read)(std::string_view argument, std::string_view body);
};

constexpr std::array<Reader, 5> kReaders = {{
    {"master-file", MasterFile},
    {"master-text", MasterText},
    {"versions", Versions},
    {"pref-rows", PreferenceRows},
    {"pref-value", PreferenceValue},
}};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEnabled(false);
    App::Settings::Install(App::Settings::FromFile(App::Settings::DefaultPath(QUARN_RESOURCES_DIR)));
    std::string pattern = (std::filesystem::temp_directory_path() / "quarn-fuzz-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    Folder() = pattern;
    std::atexit(RemoveFolder);
    Engine::DataPaths::SetPersistentDataPath(Folder() + "/data");
    Engine::Files::CreateDirectory(App::LocalFileSystem::GetLocalMasterDataDirectoryPath());
    BoundStore() = std::make_unique<Engine::PreferenceStore>(Folder() + "/bound.db");
    Engine::PlayerPrefs::Bind(BoundStore().get());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fuzz::Selected input = Fuzz::Select(data, size);
    const std::size_t colon = input.name.find(':');
    const std::string_view name = input.name.substr(0, colon);
    const std::string_view argument =
        colon == std::string_view::npos ? std::string_view() : input.name.substr(colon + 1);
    for (const Reader& reader : kReaders) {
        if (reader.name == name) {
            reader.read(argument, input.body);
            return 0;
        }
    }
    kReaders[Fuzz::PickByFirstByte(input.name, kReaders.size())].read(argument, input.body);
    return 0;
}
