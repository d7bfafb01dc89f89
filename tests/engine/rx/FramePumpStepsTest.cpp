// The count of a frame pump's steps: one past another node's read only for the
// node called right after it by the same pump.

#include "engine/rx/FrameTimeline.h"
#include "engine/rx/detail/FramePumpSteps.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using Rx::detail::FramePumpSteps;

TEST(FramePumpSteps, OnePastOnlyForTheNodeCalledRightAfter) {
    TestSupport::LogCapture logs;
    Rx::FrameTimeline timeline;
    Rx::FrameTimeline nested;
    std::vector<std::uint64_t> read;
    const auto reads = [&] { read.push_back(FramePumpSteps()); };
    auto first = timeline.Subscribe(reads);
    auto second = timeline.Subscribe(reads);
    // A node that pumps another timeline, whose one node reads too.
    auto inner = nested.Subscribe(reads);
    auto pumping = timeline.Subscribe([&] { nested.Pump(0.1f, 0.1f); });
    auto afterNested = timeline.Subscribe(reads);
    // A node that throws is detached; the node after it still follows it.
    bool thrown = false;
    auto throwing = timeline.Subscribe([&] {
        reads();
        thrown = true;
        throw std::runtime_error("frame node");
    });
    auto afterThrow = timeline.Subscribe(reads);

    timeline.Pump(0.1f, 0.1f);
    ASSERT_TRUE(thrown);
    ASSERT_EQ(read.size(), 6u);
    EXPECT_NE(read[0], 0u);
    EXPECT_EQ(read[1], read[0] + 1) << "called right after the first";
    EXPECT_GT(read[2], read[1] + 1) << "the nested pump's node: the pumping node's call began in between";
    EXPECT_GT(read[3], read[2] + 1) << "after the nested pump, the rest of the pumping node's call ran";
    EXPECT_EQ(read[4], read[3] + 1);
    EXPECT_EQ(read[5], read[4] + 1) << "right after the node that threw";
    first.Dispose();
    second.Dispose();
    inner.Dispose();
    pumping.Dispose();
    afterNested.Dispose();
    throwing.Dispose();
    afterThrow.Dispose();
}

TEST(FramePumpSteps, TheFirstNodeOfAPumpDoesNotFollowTheLastOfThePumpBefore) {
    Rx::FrameTimeline timeline;
    std::vector<std::uint64_t> read;
    auto node = timeline.Subscribe([&] { read.push_back(FramePumpSteps()); });
    timeline.Pump(0.1f, 0.1f);
    timeline.Pump(0.1f, 0.1f);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_GT(read[1], read[0] + 1);
    node.Dispose();
}

} // namespace
