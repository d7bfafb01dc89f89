/*
 * Keeps accounts, their table rows, take-over passwords and open battles in one SQLite database.
 * The constructor opens the file, creates the tables that do not exist yet and seeds the id
 * counter, so the other methods can rely on the schema. Each query goes through a short-lived
 * Statement that throws ServerError on failure, and changes that span several statements run
 * inside a Transaction that rolls back unless committed. All methods share the one connection, and
 * transactions cannot nest on it, so a method holding one must not call another that begins its
 * own.
 */
#include "tools/local-server/AccountStore.h"

#include "tools/local-server/LocalServer.h"

#include <sqlite3.h>

namespace LocalServer {

namespace {

// One prepared statement; values are bound, never written into the SQL.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : m_db(db) {
        // When preparing fails SQLite leaves the handle null, so there is nothing to finalize
        // although the destructor does not run.
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK) Fail();
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameter indexes start at 1, as in ?1, while the column indexes of the readers below start
    // at 0. The returned reference allows chained binds.
    Statement& Bind(int index, std::int64_t value) {
        if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK) Fail();
        return *this;
    }
    Statement& Bind(int index, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite copy the value during the call, so a temporary may be
        // bound. The explicit length keeps embedded zero bytes.
        if (sqlite3_bind_text(m_statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK)
            Fail();
        return *this;
    }
    Statement& Bind(int index, const std::vector<std::uint8_t>& value) {
        if (sqlite3_bind_blob(m_statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK)
            Fail();
        return *this;
    }
    // True while there is a row.
    bool Step() {
        // Anything but a row or a normal end throws, so false means the statement completed.
        // Statements that change data take effect here, not when they are bound.
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW) return true;
        if (result != SQLITE_DONE) Fail();
        return false;
    }
    std::int64_t Int(int column) { return sqlite3_column_int64(m_statement, column); }
    std::string Text(int column) {
        // The text is fetched before its byte count, since fetching may convert the value and
        // change its size. A NULL column reads as an empty string, which is how an account without
        // a device shows its uuid.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                    : std::string();
    }
    std::vector<std::uint8_t> Blob(int column) {
        // SQLite returns a null pointer for NULL and for a blob of length zero; both become an
        // empty vector.
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_statement, column));
        return data ? std::vector<std::uint8_t>(data, data + sqlite3_column_bytes(m_statement, column))
                    : std::vector<std::uint8_t>();
    }

private:
    // The message is the connection's latest error, so this must be called before any other SQLite
    // call on the same connection.
    [[noreturn]] void Fail() { throw ServerError(std::string("local server accounts: ") + sqlite3_errmsg(m_db)); }

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

// BEGIN IMMEDIATE .. COMMIT, rolled back when left by an exception.
class Transaction {
public:
    // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
    // halfway through the changes.
    explicit Transaction(sqlite3* db) : m_db(db) { Statement(db, "BEGIN IMMEDIATE").Step(); }
    ~Transaction() {
        // The result is ignored because this runs while an exception is already on its way, and a
        // destructor must not throw a second one.
        if (!m_done) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        Statement(m_db, "COMMIT").Step();
        // Set after COMMIT has succeeded; if COMMIT throws, the destructor still rolls back.
        m_done = true;
    }

private:
    sqlite3* m_db;
    bool m_done = false;
};

// The first user id handed out; ids below are never used.
constexpr std::int64_t kFirstUserId = 100001;

} // namespace

AccountStore::AccountStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the reason and must be closed;
        // it is null when memory ran out. The message is copied before closing, as it belongs to
        // the handle.
        const std::string why = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw ServerError("local server accounts: cannot open " + path + ": " + why);
    }
    try {
        // Waits up to 5000 milliseconds for a lock held by another connection before reporting
        // that the database is busy.
        sqlite3_busy_timeout(m_db, 5000);
        Execute("PRAGMA journal_mode=WAL");
        // SQLite keeps this setting per connection, so it has to be set at every open for the
        // REFERENCES clauses to be enforced.
        Execute("PRAGMA foreign_keys=ON");
        // AUTOINCREMENT never hands out an id twice. UNIQUE still allows many NULL uuids, so
        // several accounts can be without a device.
        Execute("CREATE TABLE IF NOT EXISTS accounts(user_id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT UNIQUE, "
                "created_at TEXT NOT NULL)");
        Execute("CREATE TABLE IF NOT EXISTS user_rows(user_id INTEGER NOT NULL REFERENCES accounts(user_id), "
                "table_name TEXT NOT NULL, rows TEXT NOT NULL, PRIMARY KEY(user_id, table_name))");
        Execute("CREATE TABLE IF NOT EXISTS take_overs(user_id INTEGER PRIMARY KEY REFERENCES accounts(user_id), "
                "salt BLOB NOT NULL, hash BLOB NOT NULL, misses INTEGER NOT NULL, used INTEGER NOT NULL)");
        Execute("CREATE TABLE IF NOT EXISTS moved_uuids(uuid TEXT PRIMARY KEY, user_id INTEGER NOT NULL)");
        Execute("CREATE TABLE IF NOT EXISTS open_battles(user_id INTEGER PRIMARY KEY REFERENCES accounts(user_id), "
                "battle TEXT NOT NULL)");
        // SQLite keeps the last id given in sqlite_sequence, a table that exists once an
        // AUTOINCREMENT table has been created, so this must follow the accounts table. Seeding
        // 100000 makes the first account 100001; later opens find the row and leave the counter
        // alone.
        Statement seed(m_db, "INSERT INTO sqlite_sequence(name, seq) SELECT 'accounts', ?1 WHERE NOT EXISTS "
                             "(SELECT 1 FROM sqlite_sequence WHERE name = 'accounts')");
        seed.Bind(1, kFirstUserId - 1).Step();
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the connection is
        // closed here.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

AccountStore::~AccountStore() { sqlite3_close(m_db); }

void AccountStore::Execute(const char* sql) {
    Statement statement(m_db, sql);
    while (statement.Step()) {
    }
}

std::optional<Account> AccountStore::FindByUuid(const std::string& uuid) {
    Statement find(m_db, "SELECT user_id, uuid, created_at FROM accounts WHERE uuid = ?1");
    find.Bind(1, uuid);
    // A NULL uuid equals nothing in SQL, so an account left without a device is not found this
    // way, not even with an empty string.
    if (!find.Step()) return std::nullopt;
    return Account{find.Int(0), find.Text(1), find.Text(2)};
}

std::optional<Account> AccountStore::FindById(std::int64_t userId) {
    Statement find(m_db, "SELECT user_id, uuid, created_at FROM accounts WHERE user_id = ?1");
    find.Bind(1, userId);
    if (!find.Step()) return std::nullopt;
    return Account{find.Int(0), find.Text(1), find.Text(2)};
}

bool AccountStore::IsMovedAway(const std::string& uuid) {
    Statement find(m_db, "SELECT 1 FROM moved_uuids WHERE uuid = ?1");
    find.Bind(1, uuid);
    return find.Step();
}

Account AccountStore::Create(const std::string& uuid, const std::string& createdAt, const TableRows& rows) {
    // Declared before the statements so that it is destroyed after them: on an exception they are
    // finalized first, then the changes are rolled back. A uuid already in use breaks UNIQUE and
    // ends that way.
    Transaction transaction(m_db);
    Statement insert(m_db, "INSERT INTO accounts(uuid, created_at) VALUES(?1, ?2)");
    insert.Bind(1, uuid).Bind(2, createdAt).Step();
    // The new id must be read before the loop, because each insert into user_rows replaces the
    // last insert rowid.
    Account account{sqlite3_last_insert_rowid(m_db), uuid, createdAt};
    for (const auto& [table, json] : rows) {
        Statement row(m_db, "INSERT INTO user_rows(user_id, table_name, rows) VALUES(?1, ?2, ?3)");
        row.Bind(1, account.userId).Bind(2, table).Bind(3, json).Step();
    }
    transaction.Commit();
    return account;
}

TableRows AccountStore::Rows(std::int64_t userId) {
    // Rows come back in the order they were first inserted. Updating a table through SaveBattle
    // keeps its rowid and so its place.
    Statement rows(m_db, "SELECT table_name, rows FROM user_rows WHERE user_id = ?1 ORDER BY rowid");
    rows.Bind(1, userId);
    TableRows found;
    while (rows.Step()) found.emplace_back(rows.Text(0), rows.Text(1));
    return found;
}

std::optional<std::string> AccountStore::OpenBattle(std::int64_t userId) {
    Statement find(m_db, "SELECT battle FROM open_battles WHERE user_id = ?1");
    find.Bind(1, userId);
    if (!find.Step()) return std::nullopt;
    return find.Text(0);
}

void AccountStore::SaveBattle(std::int64_t userId, const TableRows& rows,
                              const std::optional<std::string>& openBattle) {
    Transaction transaction(m_db);
    for (const auto& [table, json] : rows) {
        // Inserts the table or overwrites its stored text; tables of the account that are not in
        // the list stay as they are.
        Statement row(m_db, "INSERT INTO user_rows(user_id, table_name, rows) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(user_id, table_name) DO UPDATE SET rows = excluded.rows");
        row.Bind(1, userId).Bind(2, table).Bind(3, json).Step();
    }
    if (openBattle) {
        Statement set(m_db, "INSERT INTO open_battles(user_id, battle) VALUES(?1, ?2) "
                            "ON CONFLICT(user_id) DO UPDATE SET battle = excluded.battle");
        set.Bind(1, userId).Bind(2, *openBattle).Step();
    } else {
        // Deleting is harmless when no battle is open, so ending one twice succeeds.
        Statement end(m_db, "DELETE FROM open_battles WHERE user_id = ?1");
        end.Bind(1, userId).Step();
    }
    transaction.Commit();
}

void AccountStore::SetTakeOver(std::int64_t userId, const TakeOverRecord& record) {
    // An account has at most one record, and saving replaces all of it, including the miss count
    // and the used flag.
    Statement set(m_db, "INSERT INTO take_overs(user_id, salt, hash, misses, used) VALUES(?1, ?2, ?3, ?4, ?5) "
                        "ON CONFLICT(user_id) DO UPDATE SET salt = excluded.salt, hash = excluded.hash, "
                        "misses = excluded.misses, used = excluded.used");
    set.Bind(1, userId).Bind(2, record.salt).Bind(3, record.hash).Bind(4, record.misses).Bind(5, record.used ? 1 : 0);
    set.Step();
}

std::optional<TakeOverRecord> AccountStore::FindTakeOver(std::int64_t userId) {
    Statement find(m_db, "SELECT salt, hash, misses, used FROM take_overs WHERE user_id = ?1");
    find.Bind(1, userId);
    if (!find.Step()) return std::nullopt;
    return TakeOverRecord{find.Blob(0), find.Blob(1), static_cast<int>(find.Int(2)), find.Int(3) != 0};
}

int AccountStore::CountMiss(std::int64_t userId) {
    // The database does the adding and returns the new value in the same statement: with 2 misses
    // stored, 3 is stored and returned. An account without a record changes nothing and gives 0.
    Statement count(m_db, "UPDATE take_overs SET misses = misses + 1 WHERE user_id = ?1 RETURNING misses");
    count.Bind(1, userId);
    const int misses = count.Step() ? static_cast<int>(count.Int(0)) : 0;
    // Steps past the returned row to the end, so that the update completes and an error at that
    // point still throws.
    while (count.Step()) {
    }
    return misses;
}

void AccountStore::MoveAccount(std::int64_t userId, const std::string& newUuid) {
    // For example, when 100001 moves from uuid A to B while 100002 holds B: A is recorded as moved
    // away, 100002 is left with NULL, and 100001 gets B.
    Transaction transaction(m_db);
    const auto account = FindById(userId);
    if (!account) throw ServerError("local server accounts: no account " + std::to_string(userId));
    // An account that lost its device to an earlier move has no old uuid to record.
    if (!account->uuid.empty()) {
        Statement moved(m_db, "INSERT OR REPLACE INTO moved_uuids(uuid, user_id) VALUES(?1, ?2)");
        moved.Bind(1, account->uuid).Bind(2, userId).Step();
    }
    // UNIQUE allows one holder per uuid, so the present holder must give it up before the account
    // can take it.
    Statement release(m_db, "UPDATE accounts SET uuid = NULL WHERE uuid = ?1");
    release.Bind(1, newUuid).Step();
    // The new uuid is in use again, so an old mark must go or IsMovedAway would still report it.
    // Coming after the insert above, this also clears the mark when an account moves to the uuid
    // it already has.
    Statement forget(m_db, "DELETE FROM moved_uuids WHERE uuid = ?1");
    forget.Bind(1, newUuid).Step();
    Statement move(m_db, "UPDATE accounts SET uuid = ?1 WHERE user_id = ?2");
    move.Bind(1, newUuid).Bind(2, userId).Step();
    Statement used(m_db, "UPDATE take_overs SET used = 1 WHERE user_id = ?1");
    used.Bind(1, userId).Step();
    transaction.Commit();
}

} // namespace LocalServer
