#include "engine/storage/PreferenceStore.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/IOException.h"
#include "engine/storage/PlayerPrefs.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <variant>
#include <vector>

namespace Engine {

namespace {

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "preferences hold 32-bit integers and floats");

// Marks the file as this client's preference store ("QPRF" in the database header).
constexpr std::int32_t kApplicationId = 0x51505246;
constexpr std::int64_t kSchemaVersion = 1;
// The one table. Its text is compared with the one SQLite keeps for it, so any file
// whose tables were made otherwise counts as another schema.
constexpr const char* kCreateTable =
    "CREATE TABLE preferences (key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";

// The stored kind of a value; the numbers are in the file, never renumber them.
// Floats are stored as their 32-bit pattern in an integer, which keeps every float
// exactly (SQLite would turn a NaN bound as a real into NULL).
enum Kind : std::int64_t { KindInt = 0, KindFloat = 1, KindString = 2 };
// The variant's index is the Kind.
using Value = std::variant<int, float, std::string>;

// A file that is not a usable preference store; the constructor moves it aside.
struct DamagedStore {
    std::string reason;
};

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsLocked(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool PathExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The files SQLite may keep beside the store; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// Equal type and equal value; floats bit for bit (0.0 and -0.0 are stored apart,
// and a NaN is kept as it was written).
bool SameValue(const Value& stored, const Value& written) {
    if (stored.index() != written.index()) return false;
    if (const float* value = std::get_if<float>(&stored)) {
        return std::bit_cast<std::uint32_t>(*value) == std::bit_cast<std::uint32_t>(std::get<float>(written));
    }
    return stored == written;
}

} // namespace

struct PreferenceStore::Impl {
    std::string path;
    // Declared before the statements, so they are finalised before it closes.
    Database db;
    Statement upsert;
    Statement remove;
    Statement removeAll;

    std::map<std::string, Value, std::less<>> values;
    // Keys set or deleted since the last successful save.
    std::set<std::string, std::less<>> dirty;
    // DeleteAll since the last successful save: the save empties the table first.
    bool clearAll = false;

    std::string Message(int rc) const {
        return db ? std::string(sqlite3_errmsg(db.get())) : std::string(sqlite3_errstr(rc));
    }

    // While opening: a damaged file throws DamagedStore, anything else IOException.
    void Check(int rc, std::string_view action) const {
        if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
        const std::string detail = std::string(action) + ": " + Message(rc);
        if (IsDamage(rc)) throw DamagedStore{detail};
        if (IsLocked(rc)) {
            throw IOException("The preference store \"" + path + "\" is in use by another process (" + detail + ").");
        }
        throw IOException("Opening the preference store \"" + path + "\" failed (" + detail + ").");
    }

    Statement Prepare(const char* sql) const {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v2(db.get(), sql, -1, &raw, nullptr);
        Statement statement(raw);
        Check(rc, sql);
        return statement;
    }

    void Execute(const char* sql) const { Check(sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr), sql); }

    // The first row's first column of a query, as text (empty without a row).
    std::string QueryText(const char* sql) const {
        Statement statement = Prepare(sql);
        const int rc = sqlite3_step(statement.get());
        Check(rc, sql);
        if (rc != SQLITE_ROW) return {};
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 0))) : "";
    }

    std::int64_t QueryInteger(const char* sql) const {
        Statement statement = Prepare(sql);
        const int rc = sqlite3_step(statement.get());
        Check(rc, sql);
        return rc == SQLITE_ROW ? sqlite3_column_int64(statement.get(), 0) : 0;
    }

    void Open() {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(path.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
        db.reset(raw);
        Check(rc, "open");

        // Nothing may change the file before it is known to be a preference store:
        // a foreign or damaged file is moved aside exactly as it was found. So the
        // checks below only read, and closing does not fold a log into the file.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Exclusive before the first access, so the log needs no shared-memory file
        // and no other process can open the store while this one lives.
        Execute("PRAGMA locking_mode = EXCLUSIVE");

        const std::string check = QueryText("PRAGMA quick_check");
        if (check != "ok") throw DamagedStore{"integrity check: " + check};

        const std::int64_t applicationId = QueryInteger("PRAGMA application_id");
        const std::int64_t version = QueryInteger("PRAGMA user_version");
        std::vector<std::string> schema;
        {
            Statement tables = Prepare("SELECT type || ' ' || name || ' ' || coalesce(sql, '') FROM sqlite_schema");
            int step;
            while ((step = sqlite3_step(tables.get())) == SQLITE_ROW) {
                schema.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0)));
            }
            Check(step, "reading the schema");
        }
        const bool empty = schema.empty() && applicationId == 0 && version == 0;
        if (!empty) {
            if (applicationId != kApplicationId) throw DamagedStore{"not a preference store"};
            if (version != kSchemaVersion) {
                throw DamagedStore{"unknown preference store version " + std::to_string(version)};
            }
            if (schema.size() != 1 || schema[0] != std::string("table preferences ") + kCreateTable) {
                throw DamagedStore{"unexpected tables in the preference store"};
            }
        }

        const std::string mode = QueryText("PRAGMA journal_mode = WAL");
        if (mode != "wal") {
            throw IOException("The preference store \"" + path + "\" cannot keep a write-ahead log (journal mode \"" +
                              mode + "\").");
        }
        // FULL flushes the log at every commit: a Save() that returned is durable.
        Execute("PRAGMA synchronous = FULL");
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (empty) Create();

        upsert = Prepare("INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)");
        remove = Prepare("DELETE FROM preferences WHERE key = ?1");
        removeAll = Prepare("DELETE FROM preferences");
        Load();
    }

    void Create() const {
        Execute("BEGIN IMMEDIATE");
        Execute(kCreateTable);
        Execute(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
        Execute(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
        Execute("COMMIT");
    }

    void Load() {
        Statement select = Prepare("SELECT key, kind, value FROM preferences");
        sqlite3_stmt* row = select.get();
        int rc;
        while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
            const std::int64_t kind = sqlite3_column_int64(row, 1);
            const int type = sqlite3_column_type(row, 2);
            const std::int64_t number = sqlite3_column_int64(row, 2);

            if (kind == KindInt && type == SQLITE_INTEGER && number >= std::numeric_limits<int>::min() &&
                number <= std::numeric_limits<int>::max()) {
                values.emplace(std::move(key), static_cast<int>(number));
            } else if (kind == KindFloat && type == SQLITE_INTEGER && number >= 0 &&
                       number <= std::numeric_limits<std::uint32_t>::max()) {
                values.emplace(std::move(key), std::bit_cast<float>(static_cast<std::uint32_t>(number)));
            } else if (kind == KindString && type == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
                values.emplace(std::move(key),
                               std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
            } else {
                // Only a file changed behind the store's back holds such a row; the
                // other values are still good, so only this one is dropped.
                Log::Error("The preference store \"" + path + "\" holds an unreadable value under the key \"" + key +
                           "\"; it reads as absent.");
            }
        }
        Check(rc, "reading the preferences");
    }

    void Close() {
        upsert.reset();
        remove.reset();
        removeAll.reset();
        db.reset();
    }

    // Renames the damaged file and its companions to "<file>.corrupt-<n>" (the
    // first n free for all of them), so the set still opens as one database.
    void MoveAside(const std::string& reason) {
        Close();
        std::string target;
        for (int n = 1;; ++n) {
            target = path + ".corrupt-" + std::to_string(n);
            bool free = !PathExists(target);
            for (const char* suffix : kCompanionSuffixes) free = free && !PathExists(target + suffix);
            if (free) break;
        }
        std::error_code error;
        std::filesystem::rename(path, target, error);
        for (const char* suffix : kCompanionSuffixes) {
            if (error) break;
            if (PathExists(path + suffix)) std::filesystem::rename(path + suffix, target + suffix, error);
        }
        if (error) {
            throw IOException("The preference store \"" + path + "\" could not be read (" + reason +
                              ") and could not be moved aside: " + error.message());
        }
        Log::Error("The preference store \"" + path + "\" could not be read (" + reason +
                   "); it was moved aside to \"" + target + "\" and a fresh store was started.");
    }

    bool BindValue(const std::string& key, const Value& value) const {
        sqlite3_stmt* statement = upsert.get();
        int rc = sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement, 2, static_cast<std::int64_t>(value.index()));
        if (rc == SQLITE_OK) {
            if (const int* number = std::get_if<int>(&value)) {
                rc = sqlite3_bind_int64(statement, 3, *number);
            } else if (const float* real = std::get_if<float>(&value)) {
                rc = sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(*real));
            } else {
                const std::string& text = std::get<std::string>(value);
                rc = sqlite3_bind_text64(statement, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        return rc == SQLITE_OK;
    }

    // Runs a bound statement once and makes it ready for the next use.
    bool Run(sqlite3_stmt* statement) const {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    }

    bool Commit() const {
        if (sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        if (clearAll && !Run(removeAll.get())) return false;
        for (const std::string& key : dirty) {
            const auto found = values.find(key);
            if (found != values.end()) {
                if (!BindValue(key, found->second) || !Run(upsert.get())) return false;
            } else {
                if (sqlite3_bind_text64(remove.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) !=
                        SQLITE_OK ||
                    !Run(remove.get())) {
                    return false;
                }
            }
        }
        return sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    bool Save() {
        if (!clearAll && dirty.empty()) return true;
        if (Commit()) {
            dirty.clear();
            clearAll = false;
            return true;
        }
        Log::Error("Saving the preference store \"" + path + "\" failed (" + sqlite3_errmsg(db.get()) +
                   "); the changes are kept and saved with the next Save.");
        if (sqlite3_get_autocommit(db.get()) == 0) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    template <typename T>
    const T* Find(std::string_view key) const {
        const auto found = values.find(key);
        return found == values.end() ? nullptr : std::get_if<T>(&found->second);
    }

    void Set(std::string_view key, Value value) {
        const auto found = values.find(key);
        if (found != values.end()) {
            // The same value again changes nothing: a key that was saved stays
            // saved, so a Save() after rewriting unchanged settings commits
            // (and syncs) nothing.
            if (SameValue(found->second, value)) return;
            found->second = std::move(value);
        } else {
            values.emplace(std::string(key), std::move(value));
        }
        dirty.emplace(key);
    }
};

PreferenceStore::PreferenceStore(const std::string& filePath) : m_impl(std::make_unique<Impl>()) {
    if (filePath.empty()) throw ArgumentException("The preference store needs a file path.");
    m_impl->path = filePath;
    const std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
    if (!folder.empty()) Files::CreateDirectory(folder.string());

    std::string reason;
    try {
        m_impl->Open();
        return;
    } catch (const DamagedStore& damaged) {
        reason = damaged.reason;
    }
    m_impl->MoveAside(reason);
    try {
        m_impl->Open();
    } catch (const DamagedStore& damaged) {
        throw IOException("A fresh preference store could not be started at \"" + filePath + "\" (" + damaged.reason +
                          ").");
    }
}

PreferenceStore::~PreferenceStore() {
    if (PlayerPrefs::Bound() == this) PlayerPrefs::Bind(nullptr);
    if (HasUnsavedChanges()) {
        Log::Warning("The preference store \"" + m_impl->path +
                     "\" was closed with unsaved changes; they are dropped.");
    }
    m_impl->Close();
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = m_impl->Find<int>(key);
    return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = m_impl->Find<float>(key);
    return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = m_impl->Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) { m_impl->Set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { m_impl->Set(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) { m_impl->Set(key, std::string(value)); }

bool PreferenceStore::HasKey(std::string_view key) const { return m_impl->values.find(key) != m_impl->values.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto found = m_impl->values.find(key);
    if (found == m_impl->values.end()) return;
    m_impl->values.erase(found);
    m_impl->dirty.emplace(key);
}

void PreferenceStore::DeleteAll() {
    m_impl->values.clear();
    m_impl->dirty.clear();
    m_impl->clearAll = true;
}

bool PreferenceStore::Save() { return m_impl->Save(); }

bool PreferenceStore::HasUnsavedChanges() const { return m_impl->clearAll || !m_impl->dirty.empty(); }

const std::string& PreferenceStore::FilePath() const { return m_impl->path; }

} // namespace Engine
