/*
 * Checks a lazy merge sort whose order among equal elements is the reverse of the input, unlike a
 * stable sort. Sort and Merge return a Sequence that does its comparing while it is walked, so
 * several tests count calls of the comparison to see when work happens. Labels walks a sequence
 * once and turns it into names that can be compared.
 */
#include "src/App/MergeSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// An element with a sort value and a label that tells equal elements apart.
struct Item {
    int value;
    std::string label;
    // Compares the value and the label, so whole vectors of items can be checked without confusing
    // equal elements.
    bool operator==(const Item&) const = default;
};

std::vector<std::string> Labels(const MergeSort::Sequence<Item>& sequence) {
    std::vector<std::string> labels;
    for (const Item& item : sequence) {
        labels.push_back(item.label);
    }
    return labels;
}

// Negative, zero or positive gives the order. Subtraction is enough because the values here are
// small and cannot overflow.
const MergeSort::Comparison<Item> kAscending = [](const Item& a, const Item& b) { return a.value - b.value; };

TEST(MergeSortTest, OrdersByTheComparisonAndReversesEqualElements) {
    struct Case {
        const char* name;
        std::vector<Item> input;
        std::vector<std::string> expected;
    };
    // The equal cases fix the reversal: A1 and A2 both have value 1, and A2, which came later, is
    // expected first.
    const std::vector<Case> cases = {
        {"distinct", {{3, "3"}, {1, "1"}, {2, "2"}}, {"1", "2", "3"}},
        {"all equal", {{0, "A"}, {0, "B"}, {0, "C"}}, {"C", "B", "A"}},
        {"equal pair around a larger one", {{1, "A1"}, {2, "B"}, {1, "A2"}}, {"A2", "A1", "B"}},
        {"two", {{2, "b"}, {1, "a"}}, {"a", "b"}},
        {"already sorted", {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}}, {"a", "b", "c", "d"}},
        {"descending", {{5, "e"}, {4, "d"}, {3, "c"}, {2, "b"}, {1, "a"}}, {"a", "b", "c", "d", "e"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Labels(MergeSort::Sort(c.input, kAscending)), c.expected);
    }
}

TEST(MergeSortTest, SortsALongerSequenceLikeTheStandardSort) {
    std::vector<int> values;
    for (int i = 0; i < 257; ++i) {
        // 263 is prime and does not divide 7919, so the 257 indexes give 257 different values.
        // Without ties, the reversal of equal elements cannot make the result differ from
        // std::sort.
        values.push_back((i * 7919) % 263); // distinct, scrambled
    }
    const auto sorted = MergeSort::Sort<int>(values, [](const int& a, const int& b) { return a - b; }).ToVector();
    std::sort(values.begin(), values.end());
    EXPECT_EQ(sorted, values);
}

TEST(MergeSortTest, FewerThanTwoElementsComeBackAsTheSameSequence) {
    int comparisons = 0;
    const MergeSort::Comparison<Item> counting = [&](const Item& a, const Item& b) {
        ++comparisons;
        return a.value - b.value;
    };
    for (const auto& items : {std::vector<Item>{}, std::vector<Item>{{1, "only"}}}) {
        // Built as a Sequence first, so that IsSameAs has an original to compare the result with.
        const MergeSort::Sequence<Item> input(items);
        const auto result = MergeSort::Sort(input, counting);
        EXPECT_TRUE(result.IsSameAs(input));
        EXPECT_EQ(result.ToVector(), items);
    }
    EXPECT_EQ(comparisons, 0);
}

TEST(MergeSortTest, ComparesOnlyWhenEnumeratedAndAgainOnEveryEnumeration) {
    int comparisons = 0;
    const MergeSort::Comparison<Item> counting = [&](const Item& a, const Item& b) {
        ++comparisons;
        return a.value - b.value;
    };
    const auto sorted = MergeSort::Sort<Item>({{3, "c"}, {1, "a"}, {2, "b"}, {0, "z"}}, counting);
    EXPECT_EQ(comparisons, 0);

    const auto first = Labels(sorted);
    const int perEnumeration = comparisons;
    EXPECT_GT(perEnumeration, 0);
    EXPECT_EQ(Labels(sorted), first);
    // Nothing is cached: the second walk costs exactly as many comparisons as the first.
    EXPECT_EQ(comparisons, 2 * perEnumeration);
    EXPECT_EQ(first, (std::vector<std::string>{"z", "a", "b", "c"}));
}

TEST(MergeSortTest, MergesTwoOrderedSequencesTakingTheSecondOnATie) {
    const MergeSort::Sequence<Item> a1({{1, "a1"}, {3, "a3"}, {5, "a5"}});
    const MergeSort::Sequence<Item> a2({{1, "b1"}, {2, "b2"}, {6, "b6"}, {7, "b7"}});
    // At the tie on 1 the second sequence goes first, giving b1, a1. Then 2 goes before 3, and 3
    // and 5 before 6; once a1 has run out, b6 and b7 follow as they are.
    EXPECT_EQ(Labels(MergeSort::Merge(a1, a2, kAscending)),
              (std::vector<std::string>{"b1", "a1", "b2", "a3", "a5", "b6", "b7"}));
    const MergeSort::Sequence<Item> empty(std::vector<Item>{});
    EXPECT_EQ(Labels(MergeSort::Merge(empty, a1, kAscending)), (std::vector<std::string>{"a1", "a3", "a5"}));
}

TEST(MergeSortTest, SortingASortedResultWalksItAgain) {
    int comparisons = 0;
    const MergeSort::Comparison<Item> counting = [&](const Item& a, const Item& b) {
        ++comparisons;
        return a.value - b.value;
    };
    const auto once = MergeSort::Sort<Item>({{2, "b"}, {1, "a"}, {3, "c"}}, counting);
    // A merged sequence cannot tell its count, so sorting it enumerates it.
    const auto twice = MergeSort::Sort(once, counting);
    // Checked before twice is walked, so these comparisons come from the Sort call itself.
    EXPECT_GT(comparisons, 0);
    EXPECT_EQ(Labels(twice), (std::vector<std::string>{"a", "b", "c"}));
}

} // namespace
