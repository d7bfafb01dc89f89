/*
 * Checks the small helpers for collections, predicates and floats. Helpers that draw at random
 * take their numbers from the engine's shared source, which the tests replace for a scope with a
 * seeded or scripted one, so that the results repeat and the order of draws can be worked out
 * beforehand. Shuffling is covered in two forms: a view that draws a new order each time it is
 * walked, and an in-place version that works with a key buffer owned by the caller.
 */
#include "engine/base/Random.h"
#include "src/App/Utility/Extention.h"
#include "src/App/Utility/FloatExtension.h"
#include "src/App/Utility/FuncExtensions.h"
#include "src/App/Utility/IEnumerableExtensions.h"
#include "src/App/Utility/ListExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(ExtentionTest, AddOrUpdateReplacesOrAdds) {
    std::map<std::string, int> dictionary{{"a", 1}};
    // The outer call works on what the inner one returns, so both changes reach dictionary only if
    // the same map is handed back and not a copy.
    Extention::AddOrUpdate(Extention::AddOrUpdate(dictionary, "a", 2), "b", 3);
    EXPECT_EQ(dictionary, (std::map<std::string, int>{{"a", 2}, {"b", 3}}));
}

TEST(ExtentionTest, ShuffleDrawsANewPermutationAtEveryEnumeration) {
    Engine::Random::ScopedShared random(42);
    const std::vector<int> source{1, 2, 3, 4, 5, 6, 7, 8};
    const auto shuffled = Extention::Shuffle(source);

    std::vector<std::vector<int>> passes;
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<int> order;
        for (int value : shuffled) order.push_back(value);
        // Sorted and compared with the source, each pass proves to be a permutation, with nothing
        // lost or repeated.
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, source);
        passes.push_back(order);
    }
    // Asks for one difference among the passes and not for all to differ, since a fair shuffle of
    // eight may repeat an order, if only once in 8! = 40320 draws.
    EXPECT_TRUE(passes[0] != passes[1] || passes[1] != passes[2]);
    EXPECT_EQ(source, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(Extention::Shuffle(std::vector<int>{}).ToVector().empty());
}

// Every order of three elements comes up about equally often (seeded, so the counts
// are the same on every run).
TEST(ExtentionTest, ShuffleIsUniform) {
    Engine::Random::ScopedShared random(7);
    const auto shuffled = Extention::Shuffle(std::vector<char>{'a', 'b', 'c'});
    std::map<std::string, int> counts;
    for (int i = 0; i < 6000; ++i) {
        const std::vector<char> order = shuffled.ToVector();
        ++counts[std::string(order.begin(), order.end())];
    }
    // Three elements have 3! = 6 orders, and each of them has to turn up.
    EXPECT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) {
        // 6000 shuffles over 6 orders give about 1000 each, with a standard deviation near 29, so
        // the limits of 150 either way leave room for chance but not for a clear bias.
        EXPECT_GT(count, 850) << order;
        EXPECT_LT(count, 1150) << order;
    }
}

// A source that gives out a fixed run of numbers, over and over.
class FixedDraws : public Engine::Random {
public:
    explicit FixedDraws(std::vector<std::uint32_t> draws) : Engine::Random(1), m_draws(std::move(draws)) {}
    // The index wraps, so a list with the single draw 7 answers 7 to each call. The list must not
    // be empty, as the remainder would then divide by zero.
    std::uint32_t NextUInt32() override { return m_draws[m_next++ % m_draws.size()]; }

private:
    std::vector<std::uint32_t> m_draws;
    std::size_t m_next = 0;
};

// In place, with the keys' room kept by the caller, as a pass orders: the
// elements keyed in order by four draws each of the shared source and ordered
// by their keys, equal keys in their first order; the room is emptied before
// each shuffle.
TEST(ExtentionTest, ShuffleInPlaceOrdersByTheDrawsAsAPassDoes) {
    const std::vector<std::string> source{"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    // Starts with a leftover entry: if the buffer were not emptied, its size after the first
    // shuffle would be 10 and not 9.
    Extention::ShuffleKeys keys{{{9, 9, 9, 9}, 99}};
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        // The order worked out from the same draws, and the draw after them.
        Engine::Random reference(seed);
        std::vector<std::pair<std::array<std::uint32_t, 4>, std::string>> keyed;
        for (const auto& item : source) {
            // Braces evaluate their items from left to right, so the four draws go into the key in
            // a fixed order, which the arguments of a function call would not guarantee.
            const std::array<std::uint32_t, 4> id{reference.NextUInt32(), reference.NextUInt32(),
                                                  reference.NextUInt32(), reference.NextUInt32()};
            keyed.emplace_back(id, item);
        }
        // Compares the keys alone. The pair's own comparison would settle equal keys by the text
        // and hide their first order.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> expected;
        for (const auto& entry : keyed) expected.push_back(entry.second);

        Engine::Random::ScopedShared random(seed);
        std::vector<std::string> items = source;
        Extention::ShuffleInPlace(items, keys);
        EXPECT_EQ(items, expected);
        EXPECT_EQ(keys.size(), source.size());
        // Equal next draws show that the shuffle took exactly 9 * 4 = 36 numbers from the shared
        // source, no more and no fewer.
        EXPECT_EQ(Engine::Random::Shared().NextUInt32(), reference.NextUInt32());
    }

    struct Case {
        const char* name;
        std::vector<std::uint32_t> draws;
        std::vector<std::string> expected;
    };
    // Three elements take twelve draws, four to a key. In the second row the keys differ in their
    // last words, 2 for x, 3 for y and 1 for z, which gives z, x, y.
    const std::vector<Case> cases{
        // Keyed 3, 2, 1: the last first.
        {"falling first words", {3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0}, {"z", "y", "x"}},
        // The first words equal, the last ones order them.
        {"a later word decides", {5, 5, 5, 2, 5, 5, 5, 3, 5, 5, 5, 1}, {"z", "x", "y"}},
        {"equal keys keep the order", {7}, {"x", "y", "z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Random::ScopedShared random(std::make_shared<FixedDraws>(c.draws));
        std::vector<std::string> items{"x", "y", "z"};
        Extention::ShuffleInPlace(items, keys);
        EXPECT_EQ(items, c.expected);
    }
    std::vector<std::string> none;
    // The buffer still holds the entries of the last case, so this also shows that an empty list
    // clears it.
    Extention::ShuffleInPlace(none, keys);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(keys.empty());
}

TEST(IEnumerableExtensionsTest, ForEachPlainAndIndexed) {
    const std::vector<std::string> source{"a", "b", "c"};
    std::string plain;
    IEnumerableExtensions::ForEach(source, [&](const std::string& s) { plain += s; });
    EXPECT_EQ(plain, "abc");

    std::vector<std::pair<int, std::string>> indexed;
    // The same ForEach accepts a callable that takes the index first, counted from 0.
    IEnumerableExtensions::ForEach(source, [&](int i, const std::string& s) { indexed.emplace_back(i, s); });
    EXPECT_EQ(indexed, (std::vector<std::pair<int, std::string>>{{0, "a"}, {1, "b"}, {2, "c"}}));

    int calls = 0;
    // An exception from the callback passes through and ends the walk: a and b are visited, c is
    // not, hence two calls.
    EXPECT_THROW(IEnumerableExtensions::ForEach(source,
                                                [&](const std::string& s) {
                                                    ++calls;
                                                    if (s == "b") throw std::runtime_error("stop");
                                                }),
                 std::runtime_error);
    EXPECT_EQ(calls, 2);
}

TEST(FuncExtensionsTest, AnyStopsAtTheFirstTrue) {
    std::vector<int> called;
    const FuncExtensions::MulticastPredicate handlers = {
        [&] {
            called.push_back(1);
            return false;
        },
        [&] {
            called.push_back(2);
            return true;
        },
        [&] {
            called.push_back(3);
            return true;
        },
    };
    EXPECT_TRUE(FuncExtensions::Any(handlers));
    EXPECT_EQ(called, (std::vector<int>{1, 2}));
    // With no handlers there is no true answer, so the result is false.
    EXPECT_FALSE(FuncExtensions::Any({}));
    EXPECT_FALSE(FuncExtensions::Any({[] { return false; }}));
}

// A source that always picks the last index of a range and records what it was asked.
class LastPick : public Engine::Random {
public:
    LastPick() : Engine::Random(1) {}
    using Engine::Random::Range;
    // The upper bound is exclusive, so b - 1 is the last value a caller may get.
    int Range(int a, int b) override {
        asked = {a, b};
        return b - 1;
    }
    // A pair that a draw from a list would not ask for, so it shows that no draw was made.
    std::pair<int, int> asked{-1, -1};
};

TEST(ListExtensionsTest, GetRandomDrawsAnIndexFromTheGameSource) {
    auto pick = std::make_shared<LastPick>();
    Engine::Random::ScopedShared random(pick);
    // An empty list gives no value and leaves the source untouched, as the unchanged pair on the
    // next line proves.
    EXPECT_FALSE(ZR::ListExtensions::GetRandom(std::vector<int>{}).has_value());
    EXPECT_EQ(pick->asked, (std::pair<int, int>{-1, -1}));
    // Range(0, 3) answers 2 here, the index of 30.
    EXPECT_EQ(ZR::ListExtensions::GetRandom(std::vector<int>{10, 20, 30}), 30);
    EXPECT_EQ(pick->asked, (std::pair<int, int>{0, 3}));
}

TEST(FloatExtensionTest, IsFinite) {
    EXPECT_TRUE(ZR::FloatExtension::IsFinite(1.0f));
    EXPECT_TRUE(ZR::FloatExtension::IsFinite(std::numeric_limits<float>::max()));
    EXPECT_FALSE(ZR::FloatExtension::IsFinite(std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(ZR::FloatExtension::IsFinite(-std::numeric_limits<float>::infinity()));
    // NaN is neither finite nor infinite, so a check against the two infinities alone would let it
    // through.
    EXPECT_FALSE(ZR::FloatExtension::IsFinite(std::numeric_limits<float>::quiet_NaN()));
}

} // namespace
