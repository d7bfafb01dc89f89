#pragma once
// A read-only view of a table's live row list: the rows in table order, readable
// but not changeable through the view. It shows the list as it is when read, so
// it follows later imports; it must not outlive its table.

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace App {

template <class DATA>
class RowList {
public:
    using Rows = std::vector<std::shared_ptr<DATA>>;

    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = DATA;
        using difference_type = std::ptrdiff_t;
        using pointer = const DATA*;
        using reference = const DATA&;

        Iterator() = default;
        explicit Iterator(typename Rows::const_iterator at) : m_At(at) {}

        reference operator*() const { return **m_At; }
        pointer operator->() const { return m_At->get(); }
        reference operator[](difference_type n) const { return *m_At[n]; }
        Iterator& operator++() {
            ++m_At;
            return *this;
        }
        Iterator operator++(int) {
            Iterator was = *this;
            ++m_At;
            return was;
        }
        Iterator& operator--() {
            --m_At;
            return *this;
        }
        Iterator operator--(int) {
            Iterator was = *this;
            --m_At;
            return was;
        }
        Iterator& operator+=(difference_type n) {
            m_At += n;
            return *this;
        }
        Iterator& operator-=(difference_type n) {
            m_At -= n;
            return *this;
        }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.m_At - b.m_At; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_At == b.m_At; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.m_At <=> b.m_At; }

    private:
        typename Rows::const_iterator m_At;
    };

    explicit RowList(const Rows& rows) noexcept : m_Rows(&rows) {}

    std::size_t size() const noexcept { return m_Rows->size(); }
    bool empty() const noexcept { return m_Rows->empty(); }
    const DATA& operator[](std::size_t i) const { return *(*m_Rows)[i]; }
    // The row object itself, shared: it stays valid after the table lets it go.
    std::shared_ptr<const DATA> Share(std::size_t i) const { return (*m_Rows)[i]; }

    Iterator begin() const { return Iterator(m_Rows->cbegin()); }
    Iterator end() const { return Iterator(m_Rows->cend()); }

private:
    const Rows* m_Rows;
};

} // namespace App
