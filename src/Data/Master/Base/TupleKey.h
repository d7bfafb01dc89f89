#pragma once
// Keys made of two or three row fields in a fixed order, for example
// (ChapterId, StageId, StageMode). Tuples compare component by component by
// value, so (1, 2) and (2, 1) are different keys.
//
// A row builds its tuple on its first GetPrimaryKey() and keeps it in a member
// that is not serialised (`_uniqueKey`); later calls return the kept tuple, also
// after a merge import has overwritten the row's fields (the key being equal).
//
//     App::KeptKey<int, int, int> _uniqueKey;
//     const App::TupleKey<int, int, int>& GetPrimaryKey() const override {
//         return _uniqueKey.Get([this] { return App::TupleKey<int, int, int>(ChapterId, StageId, StageMode); });
//     }
//
// A row is used by one thread at a time (see AbstractTable), so the lazy kept key
// needs no lock.

#include <optional>
#include <tuple>
#include <utility>

namespace App {

template <class... T>
using TupleKey = std::tuple<T...>;

template <class... T>
class KeptKey {
public:
    template <class Make>
    const TupleKey<T...>& Get(Make&& make) const {
        if (!m_Key) {
            m_Key.emplace(std::forward<Make>(make)());
        }
        return *m_Key;
    }

    bool IsKept() const noexcept { return m_Key.has_value(); }

private:
    mutable std::optional<TupleKey<T...>> m_Key;
};

} // namespace App
