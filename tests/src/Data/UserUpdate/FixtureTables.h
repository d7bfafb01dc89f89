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

namespace UserUpdateTests {

namespace Wire = Quarn::Api::Response::User;
using namespace Quarn::Domain::Usecase;

struct StageData {
    std::int32_t ChapterId = 0;
    std::int32_t StageId = 0;
    std::int32_t StageMode = 0;
    std::int32_t ClearRank = 0;
};

class Stage final : public AbstractUserData<StageData> {
public:
    Stage() = default;
    explicit Stage(const Wire::Stage& row) { Reflection(row); }
    void Reflection(const Wire::Stage& row) {
        PrivateData.ChapterId = row.ChapterId;
        PrivateData.StageId = row.StageId;
        PrivateData.StageMode = row.StageMode;
        PrivateData.ClearRank = row.ClearRank;
    }
    std::int32_t ChapterId() const { return PrivateData.ChapterId; }
    std::int32_t StageId() const { return PrivateData.StageId; }
    std::int32_t StageMode() const { return PrivateData.StageMode; }
    std::int32_t ClearRank() const { return PrivateData.ClearRank; }
};

class StageList final : public UserListTable<StageList, Stage, Wire::Stage> {
public:
    std::string GetTableName() const override { return "Stages"; }
    static bool IsSameRow(const Stage& row, const Wire::Stage& wire) {
        return row.ChapterId() == wire.ChapterId && row.StageId() == wire.StageId && row.StageMode() == wire.StageMode;
    }
    std::shared_ptr<Stage> GetStage(int chapterId, int stageId, int stageMode) const {
        return FindRow([&](const Stage& row) {
            return row.ChapterId() == chapterId && row.StageId() == stageId && row.StageMode() == stageMode;
        });
    }
};

struct StageBattleData {
    std::int32_t ChapterId = 0;
    std::int32_t StageId = 0;
    std::int32_t StageMode = 0;
    std::int32_t Slot1 = 0, Slot2 = 0, Slot3 = 0, Slot4 = 0, Slot5 = 0, Slot6 = 0;
};

class StageBattle final : public UserRecordTable<StageBattle, StageBattleData, Wire::StageBattle> {
public:
    std::string GetTableName() const override { return "StageBattle"; }
    void Reflection(const Wire::StageBattle& record) {
        PrivateData = {record.ChapterId, record.StageId, record.StageMode, record.Slot1, record.Slot2,
                       record.Slot3,     record.Slot4,   record.Slot5,     record.Slot6};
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
    std::string GetTableName() const override { return "DayStaminaRecoveryCount"; }
    void Reflection(std::int32_t count) { PrivateData.Step = count; }
    std::int32_t Step() const { return PrivateData.Step; }
};

struct CoinData {
    std::uint64_t Coin = 0;
};

// Reset in place: subscribers keep watching the same object.
class Wallet final : public UserRecordTable<Wallet, CoinData, Wire::Wallet> {
public:
    std::string GetTableName() const override { return "Wallet"; }
    void Reflection(const Wire::Wallet& record) { PrivateData.Coin = record.Coin; }
    void Clear() override { PrivateData.Coin = 0; }
    std::uint64_t Coin() const { return PrivateData.Coin; }
};

} // namespace UserUpdateTests
