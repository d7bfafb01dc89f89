#pragma once
// The accounts of the local server in SQLite ("accounts.db" in its data
// folder): each account's user id, device uuid and creation date, its user
// table rows (one JSON text per table, as the delta sends them), its take-over
// password as a salted hash with the count of wrong tries, the uuids moved
// away from by a take-over, and the battle each account has started and not
// yet ended (a JSON text of the battle endpoints). Every statement is prepared
// with bound values.
// Not thread-safe: the server calls it under its own lock.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace LocalServer {

struct Account {
    std::int64_t userId = 0;
    std::string uuid;
    std::string createdAt;
};

struct TakeOverRecord {
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> hash;
    int misses = 0;
    bool used = false;
};

// A table's rows as the delta's member value (JSON text).
using TableRows = std::vector<std::pair<std::string, std::string>>;

class AccountStore {
public:
    // Opens (or makes) the database. ServerError when it cannot.
    explicit AccountStore(const std::string& path);
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    std::optional<Account> FindByUuid(const std::string& uuid);
    std::optional<Account> FindById(std::int64_t userId);
    // The uuid was moved away from by a take-over.
    bool IsMovedAway(const std::string& uuid);

    // A new account for the uuid with its first rows, in one transaction.
    Account Create(const std::string& uuid, const std::string& createdAt, const TableRows& rows);
    TableRows Rows(std::int64_t userId);

    // The battle the account started and has not ended, or none.
    std::optional<std::string> OpenBattle(std::int64_t userId);
    // Replaces the given tables of the account and sets its open battle (none
    // ends it), in one transaction.
    void SaveBattle(std::int64_t userId, const TableRows& rows, const std::optional<std::string>& openBattle);

    void SetTakeOver(std::int64_t userId, const TakeOverRecord& record);
    std::optional<TakeOverRecord> FindTakeOver(std::int64_t userId);
    // Counts a wrong password; returns the count.
    int CountMiss(std::int64_t userId);
    // Moves the account to the uuid, in one transaction: the account's old uuid
    // is recorded as moved away, an account the uuid had before is left without
    // a device, and the take-over password is used up.
    void MoveAccount(std::int64_t userId, const std::string& newUuid);

private:
    void Execute(const char* sql);

    sqlite3* m_db = nullptr;
};

} // namespace LocalServer
