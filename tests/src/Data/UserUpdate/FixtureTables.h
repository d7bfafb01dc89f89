#pragma once
// A small set of user tables built on the table shapes, as the client's own are:
// a list table keyed by three members, a single-record table with a derived slot
// map, a counter, and a record table that is reset in place.

#include "src/Data/UserUpdate/UserTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace UserUpdateTests {

namespace Wire = Quarn::Api::Response::User;
using namespace Quarn::Domain::Usecase;

// A row that is its wire record.
class Stage final : public UserRow<Wire::Stage> {
public:
    using UserRow::UserRow;
    std::int32_t ChapterId() const { return PrivateData.ChapterId; }
    std::int32_t StageId() const { return PrivateData.StageId; }
    std::int32_t StageMode() const { return PrivateData.StageMode; }
    std::int32_t ClearRank() const { return PrivateData.ClearRank; }
};

class StageList final : public UserListTable<StageList, Stage, Wire::Stage> {
public:
    static constexpr std::string_view TableName = "Stages";
    static bool IsSameRow(const Stage& row, const Wire::Stage& wire) {
        return row.ChapterId() == wire.ChapterId && row.StageId() == wire.StageId && row.StageMode() == wire.StageMode;
    }
    std::shared_ptr<Stage> GetStage(int chapterId, int stageId, int stageMode) const {
        return FindRow([&](const Stage& row) {
            return row.ChapterId() == chapterId && row.StageId() == stageId && row.StageMode() == stageMode;
        });
    }
};

// A record that is its wire record, plus a map derived from it.
class StageBattle final : public UserRecordTable<StageBattle, Wire::StageBattle> {
public:
    static constexpr std::string_view TableName = "StageBattle";
    void Reflection(const Wire::StageBattle& record) {
        UserRecordTable::Reflection(record);
        Slot = std::map<int, int>{{1, record.Slot1}, {2, record.Slot2}, {3, record.Slot3},
                                  {4, record.Slot4}, {5, record.Slot5}, {6, record.Slot6}};
    }
    std::int32_t ChapterId() const { return PrivateData.ChapterId; }
    std::int32_t Slot1() const { return PrivateData.Slot1; }
    std::optional<std::map<int, int>> Slot;
};

struct StepData {
    std::int32_t Step = 0;
};

class StaminaRecovery final : public UserRecordTable<StaminaRecovery, StepData, std::int32_t> {
public:
    static constexpr std::string_view TableName = "DayStaminaRecoveryCount";
    void Reflection(std::int32_t count) { PrivateData.Step = count; }
    std::int32_t Step() const { return PrivateData.Step; }
};

struct CoinData {
    std::uint64_t Coin = 0;
};

// Reset in place: subscribers keep watching the same object.
class Wallet final : public UserRecordTable<Wallet, CoinData, Wire::Wallet> {
public:
    static constexpr std::string_view TableName = "Wallet";
    void Reflection(const Wire::Wallet& record) { PrivateData.Coin = record.Coin; }
    void Clear() override { PrivateData.Coin = 0; }
    std::uint64_t Coin() const { return PrivateData.Coin; }
};

} // namespace UserUpdateTests
