#pragma once
// A keyed table of rows: the rows in import order, lookups that scan them in that
// order (the first match wins), and an import that replaces the rows or merges
// them into the existing ones.
//
//   TABLE  the concrete table class (default-constructible)
//   DATA   its row class: implements IHavePrimaryKey<T_KEY> and lists its
//          serialised fields (RecordFields.h)
//   T_KEY  int, std::string or a TupleKey of row fields
//
// Rows are shared objects: a row taken from the table stays valid after the table
// lets it go, and a merge import overwrites the existing row objects in place, so
// whoever holds one sees the new values.
//
// No lookup index: every lookup is a linear scan, and the merge is quadratic in
// the table's size. No locks: one thread at a time uses a table.

#include "src/Data/Master/Base/IHavePrimaryKey.h"
#include "src/Data/Master/Base/ITable.h"
#include "src/Data/Master/Base/RecordFields.h"
#include "src/Data/Master/Base/RowList.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"

#include <algorithm>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace App {

template <class TABLE, class DATA, class T_KEY>
class AbstractTable : public virtual ITable {
    static_assert(std::is_base_of_v<IHavePrimaryKey<T_KEY>, DATA>,
                  "a row implements IHavePrimaryKey of the table's key");
    static_assert(HasFields<DATA>, "a row lists its serialised fields in Fields()");

public:
    using Data = DATA;
    using Key = T_KEY;
    using RowPtr = std::shared_ptr<DATA>;
    using Rows = std::vector<RowPtr>;

    AbstractTable() = default;
    ~AbstractTable() override = default;
    AbstractTable(const AbstractTable&) = delete;
    AbstractTable& operator=(const AbstractTable&) = delete;

    // The table's one instance, created on first use and kept for the run (a
    // process-state reset drops it, and the next use creates it anew). A
    // table that declares `static constexpr std::string_view InstanceLogName`
    // writes "Instance is Null " followed by that name when it is created.
    static TABLE& GetInstance() {
        if (TABLE* table = s_Instance.TryGet()) {
            return *table;
        }
        TABLE& table = s_Instance.Emplace();
        if constexpr (requires { TABLE::InstanceLogName; }) {
            Engine::Log::Info("Instance is Null " + std::string(TABLE::InstanceLogName));
        }
        return table;
    }

    // force true: the rows become exactly the given rows, in order, repeated keys
    // included. force false: merge (see the .h comment of MergeImport). Null row
    // pointers are dropped.
    virtual void Import(Rows keyList, bool force = true) {
        std::erase(keyList, nullptr);
        if (force) {
            m_list = std::move(keyList);
        } else {
            MergeImport(std::move(keyList));
        }
    }

    // Removes every row (rows held elsewhere stay valid).
    virtual void DeleteData() { m_list.clear(); }

    // The live rows, read-only.
    RowList<DATA> GetList() const noexcept { return RowList<DATA>(m_list); }

    // The first row in table order whose key equals `key`; null when there is
    // none. A missing row is no error: nothing is logged, whatever ignoreError.
    std::shared_ptr<const DATA> GetData(const T_KEY& key, bool ignoreError = false) const {
        static_cast<void>(ignoreError);
        return Find(key);
    }

    bool Contains(const T_KEY& key) const { return FindSlot(key) != nullptr; }

    // The row GetData gives, read in place without a share of it, for callers
    // that ask often; valid until the table's rows change.
    const DATA* Row(const T_KEY& key) const noexcept {
        const RowPtr* slot = FindSlot(key);
        return slot ? slot->get() : nullptr;
    }

protected:
    // The first row with that key, changeable, for the table's own operations.
    RowPtr Find(const T_KEY& key) const {
        const RowPtr* slot = FindSlot(key);
        return slot ? *slot : nullptr;
    }

    // Where the first row with that key is held; null when there is none.
    const RowPtr* FindSlot(const T_KEY& key) const noexcept {
        for (const RowPtr& row : m_list) {
            if (row->GetPrimaryKey() == key) {
                return &row;
            }
        }
        return nullptr;
    }

    // The merge:
    // 1. Every existing row, walked from the last to the first, takes over the
    //    serialised fields of the first incoming row with an equal key, staying
    //    the same object; an existing row whose key no incoming row has is
    //    removed.
    // 2. Each incoming row whose key the table does not hold yet (rows appended
    //    earlier in this walk included) is appended, in incoming order.
    // So the survivors keep their order, followed by the rows of new keys; of
    // several incoming rows with one key only the first counts, and existing rows
    // sharing a key all survive, each overwritten from that first incoming row.
    void MergeImport(Rows incoming) {
        for (std::size_t i = m_list.size(); i-- > 0;) {
            const RowPtr& existing = m_list[i];
            const auto key = existing->GetPrimaryKey();
            const auto found = std::find_if(incoming.begin(), incoming.end(),
                                            [&](const RowPtr& row) { return row->GetPrimaryKey() == key; });
            if (found != incoming.end()) {
                if (found->get() != existing.get()) {
                    OverwriteFields(*existing, **found);
                }
            } else {
                m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        for (RowPtr& row : incoming) {
            if (!Contains(row->GetPrimaryKey())) {
                m_list.push_back(std::move(row));
            }
        }
    }

    // In import order; the order of every search.
    Rows m_list;

private:
    static inline Engine::ProcessGlobal<TABLE> s_Instance{"master table"};
};

} // namespace App

// A table's base is compiled once, in the table's own .cpp file, not in every
// file that uses the table: the table's header declares it, after the class and
// outside any namespace, with
//
//     QUARN_EXTERN_TABLE(Quarn::Domain::MasterModel::EventStages);
//
// and the .cpp file defines it with QUARN_INSTANTIATE_TABLE(...) of the same
// table. Master tables use the pair in AbstractMaster.h instead.
#define QUARN_EXTERN_TABLE(TABLE) extern template class App::AbstractTable<TABLE, TABLE::Data, TABLE::Key>
#define QUARN_INSTANTIATE_TABLE(TABLE) template class App::AbstractTable<TABLE, TABLE::Data, TABLE::Key>
