// Guids: ordered, hashed, and repeated by a seeded random source.

#include "engine/base/Guid.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>
#include <vector>

namespace {

// Each block installs its own shared source seeded with 42, so the second run starts from the same
// state as the first.
TEST(GuidTest, SeededSourceRepeatsAndIdsDiffer) {
    std::vector<Engine::Guid> first;
    std::vector<Engine::Guid> second;
    {
        Engine::Random::ScopedShared seeded(42);
        for (int i = 0; i < 8; ++i) first.push_back(Engine::NewGuid());
    }
    {
        Engine::Random::ScopedShared seeded(42);
        for (int i = 0; i < 8; ++i) second.push_back(Engine::NewGuid());
    }
    EXPECT_EQ(first, second);
    const std::set<Engine::Guid> ordered(first.begin(), first.end());
    const std::unordered_set<Engine::Guid> hashed(first.begin(), first.end());
    // A repeated id would collapse in both containers and leave fewer than eight entries.
    EXPECT_EQ(ordered.size(), 8u);
    EXPECT_EQ(hashed.size(), 8u);
    EXPECT_FALSE(first[0].IsEmpty());
    EXPECT_TRUE(Engine::Guid{}.IsEmpty());
    // The first part decides before the second: 0 sorts below 1 although 5 is above 0.
    EXPECT_LT((Engine::Guid{0, 5}), (Engine::Guid{1, 0}));
}

} // namespace
