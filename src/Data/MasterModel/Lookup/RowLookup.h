#pragma once
// The lookups the master tables build on their rows: a scan in table order where
// the first match wins, and the list of every match in table order. No index:
// tables are small and read on the main thread.

#include "src/Data/Master/Base/RowList.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Quarn::Domain::MasterModel::RowLookup {

template <class DATA>
using RowPtr = std::shared_ptr<const DATA>;

template <class DATA>
using RowPtrList = std::vector<std::shared_ptr<const DATA>>;

// The first row, in table order, for which pred holds; null when none does.
template <class DATA, class Pred>
RowPtr<DATA> First(const App::RowList<DATA>& rows, Pred&& pred) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (pred(rows[i])) {
            return rows.Share(i);
        }
    }
    return nullptr;
}

// A new list of every row for which pred holds, in table order (empty when none).
template <class DATA, class Pred>
RowPtrList<DATA> All(const App::RowList<DATA>& rows, Pred&& pred) {
    RowPtrList<DATA> found;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (pred(rows[i])) {
            found.push_back(rows.Share(i));
        }
    }
    return found;
}

} // namespace Quarn::Domain::MasterModel::RowLookup
