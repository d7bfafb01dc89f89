#pragma once
// The three shapes of user table, so that each table is declared once: its row
// (or record) class, its name, its key and its own lookups.
//
// List table (a list of rows of one row class, payload: a vector of wire rows).
// A row that keeps the wire record as it came is a UserRow of it: the record is
// the row's data, copied whole by each Reflection.
//
//     class Stage final : public UserRow<Wire::Stage> {         // a row
//     public:
//         using UserRow::UserRow;
//         ...read-only getters its callers need...
//     };
//     class StageList final : public UserListTable<StageList, Stage, Wire::Stage> {
//     public:
//         static constexpr std::string_view TableName = "Stages";
//         static bool IsSameRow(const Stage& row, const Wire::Stage& wire);   // the key
//     };
//
// Single-record table (the record is the table, payload: one wire record) and
// counter table (payload: a std::int32_t). A record table whose data is its wire
// record names it once and copies it whole:
//
//     class StageBattle final : public UserRecordTable<StageBattle, Wire::StageBattle> {
//     public:
//         static constexpr std::string_view TableName = "StageBattle";
//     };
//
// A row or record that keeps something else (reactive values, parsed dates, a
// derived map) declares its own data and its own Reflection, which may call
// the base's copy first.
//
// `TableName` is the table's one name: GetTableName answers it and the
// registry's list (UserTableList.cpp) files the table under it.
//
// Clear() installs a new empty table as the instance; a table that is reset in
// place instead (its values are watched) overrides Clear().
//
// Main thread only.

#include "src/Data/UserUpdate/AbstractUserData.h"
#include "src/Data/UserUpdate/IUserReflectionData.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quarn::Domain::Usecase {

// "渡されたデータがIEnumerable<Stage>型ではありません" for a list of wire rows Stage.
std::string WrongListPayloadMessage(std::string_view wireTypeName);
// "渡されたデータがStageBattle型ではありません", "渡されたデータがint型ではありません".
std::string WrongRecordPayloadMessage(std::string_view wireTypeName);

template <class WIRE>
constexpr std::string_view WireTypeName() {
    if constexpr (std::is_same_v<WIRE, std::int32_t>) {
        return "int";
    } else {
        return WIRE::TypeName;
    }
}

// The payload type a table names in its error sentence: its own
// `PayloadTypeName` where it declares one (some tables name the wire type with
// its namespace, "Api.Response.User.SurvivalStage"), else the wire type's name.
template <class TABLE, class WIRE>
constexpr std::string_view PayloadTypeName() {
    if constexpr (requires { TABLE::PayloadTypeName; }) {
        return TABLE::PayloadTypeName;
    } else {
        return WireTypeName<WIRE>();
    }
}

// The process-wide instance of a user table, created empty on first use; Clear
// may install a new one. Whoever keeps an instance across a Clear keeps reading
// the old table, so features ask Instance() each time.
template <class TABLE>
class UserTableInstance {
public:
    static std::shared_ptr<TABLE> Instance() {
        std::shared_ptr<TABLE>& slot = Slot();
        if (!slot) {
            slot = std::make_shared<TABLE>();
        }
        return slot;
    }

protected:
    static void ReplaceInstance(std::shared_ptr<TABLE> table) { Slot() = std::move(table); }

private:
    // Dropped by a process-state reset, so the next use starts empty.
    static std::shared_ptr<TABLE>& Slot() { return s_Instance.Get(); }

    static inline Engine::ProcessGlobal<std::shared_ptr<TABLE>> s_Instance{"user table"};
};

// A row whose data is its wire record, kept as it came.
template <class WIRE>
class UserRow : public AbstractUserData<WIRE> {
public:
    using WireType = WIRE;

    UserRow() = default;
    explicit UserRow(const WIRE& row) { this->PrivateData = row; }

    // Copies the whole record.
    void Reflection(const WIRE& row) { this->PrivateData = row; }
};

template <class TABLE, class ROW, class WIRE>
class UserListTable : public IUserReflectionData, public UserTableInstance<TABLE> {
public:
    using Row = ROW;
    using WireType = WIRE;
    using Rows = std::vector<std::shared_ptr<ROW>>;

    UserListTable() : m_Rows(std::make_shared<Rows>()) {}

    std::string GetTableName() const override { return std::string(TABLE::TableName); }

    // For each wire row in order: the first row with the same key takes its
    // values (staying the same object), or a new row is appended and takes
    // them. Rows the payload does not mention stay; nothing is removed.
    void Update(const std::any& data) override {
        const auto* wires = std::any_cast<std::vector<WIRE>>(&data);
        if (wires == nullptr) {
            Engine::Log::Error(WrongListPayloadMessage(PayloadTypeName<TABLE, WIRE>()));
            return;
        }
        for (const WIRE& wire : *wires) {
            const auto found = std::find_if(m_Rows->begin(), m_Rows->end(), [&](const std::shared_ptr<ROW>& row) {
                return TABLE::IsSameRow(*row, wire);
            });
            ROW* row = nullptr;
            if (found != m_Rows->end()) {
                row = found->get();
            } else {
                row = m_Rows->emplace_back(std::make_shared<ROW>()).get();
            }
            row->Reflection(wire);
        }
    }

    // The list becomes a new list of one new row per wire row, in payload order
    // (repeated keys included). The old row objects and the old list stay as they
    // were for whoever holds them.
    void Refresh(const std::any& data) override {
        const auto* wires = std::any_cast<std::vector<WIRE>>(&data);
        if (wires == nullptr) {
            Engine::Log::Error(WrongListPayloadMessage(PayloadTypeName<TABLE, WIRE>()));
            return;
        }
        auto rows = std::make_shared<Rows>();
        rows->reserve(wires->size());
        for (const WIRE& wire : *wires) {
            rows->push_back(std::make_shared<ROW>(wire));
        }
        m_Rows = std::move(rows);
    }

    void Clear() override { this->ReplaceInstance(std::make_shared<TABLE>()); }

    // The table's own row list: merges change it, a Refresh installs a new one.
    std::shared_ptr<const Rows> GetList() const { return m_Rows; }

protected:
    // The first row for which the predicate holds, or null.
    template <class Predicate>
    std::shared_ptr<ROW> FindRow(Predicate&& predicate) const {
        for (const auto& row : *m_Rows) {
            if (predicate(*row)) {
                return row;
            }
        }
        return nullptr;
    }

    std::shared_ptr<Rows> m_Rows;
};

// DATA is the record's data; by default the wire record itself.
template <class TABLE, class DATA, class WIRE = DATA>
class UserRecordTable : public AbstractUserData<DATA>, public IUserReflectionData, public UserTableInstance<TABLE> {
public:
    using WireType = WIRE;

    std::string GetTableName() const override { return std::string(TABLE::TableName); }

    // Copies the whole record, when the data is the wire record; a table that
    // keeps more declares its own Reflection, which hides this one. (The body
    // tests the constraint again: clang 14 compiles a constrained member in an
    // explicit instantiation even when its constraint does not hold.)
    void Reflection(const WIRE& record) requires std::is_same_v<DATA, WIRE> {
        if constexpr (std::is_same_v<DATA, WIRE>) this->PrivateData = record;
    }

    // Both copy the payload into the current instance (the one Instance()
    // returns now, whichever object they are called on).
    void Update(const std::any& data) override { Apply(data); }
    void Refresh(const std::any& data) override { Apply(data); }

    void Clear() override { this->ReplaceInstance(std::make_shared<TABLE>()); }

protected:
    void Apply(const std::any& data) {
        const auto* wire = std::any_cast<WIRE>(&data);
        if (wire == nullptr) {
            Engine::Log::Error(WrongRecordPayloadMessage(PayloadTypeName<TABLE, WIRE>()));
            return;
        }
        TABLE::Instance()->Reflection(*wire);
    }
};

} // namespace Quarn::Domain::Usecase

// A table's bases are compiled once, in the table's .cpp file: its header says,
// after the namespace, QUARN_EXTERN_USER_LIST_TABLE(T) or
// QUARN_EXTERN_USER_RECORD_TABLE(T), and the .cpp the matching QUARN_INSTANTIATE_
// line, so the files that use or list a table (UserTableList.cpp) call its code
// instead of compiling it again.
#define QUARN_EXTERN_USER_LIST_TABLE(TABLE)                                                                            \
    extern template class Quarn::Domain::Usecase::UserTableInstance<TABLE>;                                            \
    extern template class Quarn::Domain::Usecase::UserListTable<TABLE, TABLE::Row, TABLE::WireType>
#define QUARN_EXTERN_USER_RECORD_TABLE(TABLE)                                                                          \
    extern template class Quarn::Domain::Usecase::UserTableInstance<TABLE>;                                            \
    extern template class Quarn::Domain::Usecase::UserRecordTable<TABLE, TABLE::Data, TABLE::WireType>
#define QUARN_INSTANTIATE_USER_LIST_TABLE(TABLE)                                                                       \
    template class Quarn::Domain::Usecase::UserTableInstance<TABLE>;                                                   \
    template class Quarn::Domain::Usecase::UserListTable<TABLE, TABLE::Row, TABLE::WireType>
#define QUARN_INSTANTIATE_USER_RECORD_TABLE(TABLE)                                                                     \
    template class Quarn::Domain::Usecase::UserTableInstance<TABLE>;                                                   \
    template class Quarn::Domain::Usecase::UserRecordTable<TABLE, TABLE::Data, TABLE::WireType>
