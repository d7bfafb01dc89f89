#pragma once
// A recursive merge sort over sequences, with a caller-given comparison.
//
// Sort splits its input at once, recursively down to single elements, and
// returns a lazy merged sequence: the comparisons run only when the result is
// enumerated, and run again on every enumeration. A tie hands out the element
// of the second half first, so the sort is not stable: elements that compare
// equal come out in the reverse of their input order (A, B, C all equal gives
// C, B, A). Nothing in the game relies on this order; use std::stable_sort
// where stability matters.
//
// The comparison is trusted: it returns negative, zero or positive and is not
// checked for consistency.

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

class MergeSort {
public:
    MergeSort() = delete;

    template <class T>
    using Comparison = std::function<int(const T&, const T&)>;

    // An immutable sequence that can be enumerated any number of times: either an
    // array of elements or the lazy merge of two sequences. Copies share it.
    template <class T>
    class Sequence;

    // A sequence of fewer than 2 elements is returned itself (no copy).
    template <class T>
    static Sequence<T> Sort(const Sequence<T>& items, Comparison<T> compare);

    template <class T>
    static Sequence<T> Sort(std::vector<T> items, Comparison<T> compare) {
        return Sort(Sequence<T>(std::move(items)), std::move(compare));
    }

    // The lazy merge of two sequences that are each already ordered.
    template <class T>
    static Sequence<T> Merge(Sequence<T> a1, Sequence<T> a2, Comparison<T> compare);
};

template <class T>
class MergeSort::Sequence {
public:
    // One walk over the sequence: MoveNext() advances and tells whether there is a
    // current element; Current() stays valid until the next MoveNext().
    class Enumerator {
    public:
        virtual ~Enumerator() = default;
        virtual bool MoveNext() = 0;
        virtual const T& Current() const = 0;
    };

    // Each begin() starts a fresh enumeration.
    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(std::shared_ptr<Enumerator> enumerator)
            : m_enumerator(std::move(enumerator)), m_done(!m_enumerator->MoveNext()) {}

        const T& operator*() const { return m_enumerator->Current(); }
        Iterator& operator++() {
            m_done = !m_enumerator->MoveNext();
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it.m_done; }

    private:
        std::shared_ptr<Enumerator> m_enumerator;
        bool m_done = true;
    };

    // An array sequence holding these elements.
    explicit Sequence(std::vector<T> items) : m_node(std::make_shared<const ArrayNode>(std::move(items))) {}

    std::unique_ptr<Enumerator> GetEnumerator() const { return m_node->Open(); }

    Iterator begin() const { return Iterator(GetEnumerator()); }
    std::default_sentinel_t end() const { return {}; }

    // An array knows its count; a merged sequence is walked to count it, which
    // runs its comparisons.
    std::size_t Count() const {
        if (const auto* array = dynamic_cast<const ArrayNode*>(m_node.get())) {
            return array->items.size();
        }
        std::size_t count = 0;
        for (auto e = GetEnumerator(); e->MoveNext();) {
            ++count;
        }
        return count;
    }

    std::vector<T> ToVector() const {
        std::vector<T> out;
        for (auto e = GetEnumerator(); e->MoveNext();) {
            out.push_back(e->Current());
        }
        return out;
    }

    // True when both refer to the same sequence object, not merely equal elements.
    bool IsSameAs(const Sequence& other) const { return m_node == other.m_node; }

private:
    friend class MergeSort;

    struct Node {
        virtual ~Node() = default;
        virtual std::unique_ptr<Enumerator> Open() const = 0;
    };

    struct ArrayNode final : Node {
        explicit ArrayNode(std::vector<T> elements) : items(std::move(elements)) {}
        std::unique_ptr<Enumerator> Open() const override { return std::make_unique<ArrayEnumerator>(items); }
        std::vector<T> items;
    };

    class ArrayEnumerator final : public Enumerator {
    public:
        explicit ArrayEnumerator(const std::vector<T>& items) : m_items(items) {}
        bool MoveNext() override { return ++m_next <= m_items.size(); }
        const T& Current() const override { return m_items[m_next - 1]; }

    private:
        const std::vector<T>& m_items;
        std::size_t m_next = 0;
    };

    struct MergeNode final : Node {
        MergeNode(Sequence first, Sequence second, std::shared_ptr<const Comparison<T>> comparison)
            : a1(std::move(first)), a2(std::move(second)), compare(std::move(comparison)) {}
        std::unique_ptr<Enumerator> Open() const override {
            return std::make_unique<MergeEnumerator>(a1.GetEnumerator(), a2.GetEnumerator(), compare);
        }
        Sequence a1;
        Sequence a2;
        std::shared_ptr<const Comparison<T>> compare;
    };

    // Keeps the two source enumerators, whether each still has a current element,
    // and which one handed out the element last (it advances on the next step).
    class MergeEnumerator final : public Enumerator {
    public:
        MergeEnumerator(std::unique_ptr<Enumerator> e1, std::unique_ptr<Enumerator> e2,
                        std::shared_ptr<const Comparison<T>> compare)
            : m_e1(std::move(e1)), m_e2(std::move(e2)), m_compare(std::move(compare)) {}

        bool MoveNext() override {
            if (m_done) {
                return false;
            }
            if (m_current == nullptr) {
                m_has1 = m_e1->MoveNext();
                m_has2 = m_e2->MoveNext();
            } else if (m_current == m_e1.get()) {
                m_has1 = m_e1->MoveNext();
            } else {
                m_has2 = m_e2->MoveNext();
            }
            if (m_has1 && m_has2) {
                m_current = (*m_compare)(m_e1->Current(), m_e2->Current()) < 0 ? m_e1.get() : m_e2.get();
            } else if (m_has1) {
                m_current = m_e1.get();
            } else if (m_has2) {
                m_current = m_e2.get();
            } else {
                m_done = true;
                return false;
            }
            return true;
        }

        const T& Current() const override { return m_current->Current(); }

    private:
        std::unique_ptr<Enumerator> m_e1;
        std::unique_ptr<Enumerator> m_e2;
        std::shared_ptr<const Comparison<T>> m_compare;
        bool m_has1 = false;
        bool m_has2 = false;
        bool m_done = false;
        Enumerator* m_current = nullptr;
    };

    explicit Sequence(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}

    std::shared_ptr<const Node> m_node;
};

template <class T>
MergeSort::Sequence<T> MergeSort::Sort(const Sequence<T>& items, Comparison<T> compare) {
    if (items.Count() < 2) {
        return items;
    }
    const std::size_t n = items.Count();
    std::vector<T> left;
    std::vector<T> right;
    left.reserve(n / 2);
    right.reserve(n - n / 2);
    auto e = items.GetEnumerator();
    for (std::size_t i = 0; i < n && e->MoveNext(); ++i) {
        (i < n / 2 ? left : right).push_back(e->Current());
    }
    auto sortedLeft = Sort(Sequence<T>(std::move(left)), compare);
    auto sortedRight = Sort(Sequence<T>(std::move(right)), compare);
    return Merge(std::move(sortedLeft), std::move(sortedRight), std::move(compare));
}

template <class T>
MergeSort::Sequence<T> MergeSort::Merge(Sequence<T> a1, Sequence<T> a2, Comparison<T> compare) {
    auto shared = std::make_shared<const Comparison<T>>(std::move(compare));
    return Sequence<T>(
        std::make_shared<const typename Sequence<T>::MergeNode>(std::move(a1), std::move(a2), std::move(shared)));
}
