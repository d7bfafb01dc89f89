#pragma once
// The key of a table row. Every row class of a table implements it; the table's
// lookups and its merge import compare rows by the key's value equality
// (integers by value, texts by exact characters, tuple keys component by
// component).

#include <type_traits>

namespace App {

template <class T_KEY>
class IHavePrimaryKey {
public:
    using KeyType = T_KEY;
    // Integer keys come by value; texts and tuples by reference to the row's own
    // field or kept tuple, so a lookup copies nothing.
    using KeyResult = std::conditional_t<std::is_scalar_v<T_KEY>, T_KEY, const T_KEY&>;

    virtual ~IHavePrimaryKey() = default;
    virtual KeyResult GetPrimaryKey() const = 0;

protected:
    IHavePrimaryKey() = default;
    IHavePrimaryKey(const IHavePrimaryKey&) = default;
    IHavePrimaryKey(IHavePrimaryKey&&) noexcept = default;
    IHavePrimaryKey& operator=(const IHavePrimaryKey&) = default;
    IHavePrimaryKey& operator=(IHavePrimaryKey&&) noexcept = default;
};

} // namespace App
