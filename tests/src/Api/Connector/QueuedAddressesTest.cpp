// The connector's index of queued records by address: records noted and
// forgotten in any order, with hashes that share places (given here by hand,
// so that runs cross the table's end and entries move back past removals).

#include "src/Api/Connector/QueuedAddresses.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

using Quarn::Api::ConnectOne;
using Quarn::Api::QueuedAddresses;

std::unique_ptr<ConnectOne> RecordFor(const std::string& url) {
    auto record = std::make_unique<ConnectOne>();
    record->SetUrl(url);
    return record;
}

TEST(QueuedAddressesTest, RecordsNotedAndForgottenAreFoundByTheirAddressAlone) {
    // Eight records keep the table at its first 16 places: one run from its
    // last places around past its start, of hashes that meet in one place.
    const std::vector<std::size_t> hashes = {15, 15, 14, 0, 15, 1, 31, 14};
    std::vector<std::unique_ptr<ConnectOne>> records;
    QueuedAddresses index;
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        records.push_back(RecordFor("https://api.test/v1/" + std::to_string(i)));
        index.Add(*records[i], hashes[i]);
    }
    EXPECT_FALSE(index.Contains("https://api.test/v1/9", 15)) << "the same place, another address";
    EXPECT_FALSE(index.Contains("https://api.test/v1/0", 31)) << "the same place, another hash";

    // Forgotten from the middles and ends of the runs; each time every record
    // still noted is found and none forgotten is.
    std::vector<bool> noted(records.size(), true);
    for (const std::size_t gone : {1u, 0u, 3u, 7u, 6u, 2u, 4u, 5u}) {
        index.Remove(*records[gone], hashes[gone]);
        noted[gone] = false;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(index.Contains(records[i]->Url(), hashes[i]), noted[i]) << "record " << i << " after " << gone;
        }
    }
    EXPECT_EQ(index.Count(), 0u);
    index.Remove(*records[0], hashes[0]);
    EXPECT_EQ(index.Count(), 0u) << "a record not noted is not forgotten twice";
}

TEST(QueuedAddressesTest, ARecordNotedTwiceStaysUntilForgottenTwice) {
    const auto record = RecordFor("https://api.test/v1/twice");
    const auto other = RecordFor("https://api.test/v1/twice");
    const std::size_t hash = QueuedAddresses::HashOf(record->Url());
    QueuedAddresses index;
    index.Add(*record, hash);
    index.Add(*record, hash);
    index.Remove(*other, hash);
    EXPECT_EQ(index.Count(), 2u) << "another record of the same address was never noted";
    index.Remove(*record, hash);
    EXPECT_TRUE(index.Contains(record->Url(), hash));
    index.Remove(*record, hash);
    EXPECT_FALSE(index.Contains(record->Url(), hash));
}

TEST(QueuedAddressesTest, ManyRecordsThroughGrowthsAndAClear) {
    std::vector<std::unique_ptr<ConnectOne>> records;
    QueuedAddresses index;
    for (int i = 0; i < 1000; ++i) {
        records.push_back(RecordFor("https://api.test/v1/bench?i=" + std::to_string(i)));
        index.Add(*records.back(), QueuedAddresses::HashOf(records.back()->Url()));
    }
    for (int i = 0; i < 1000; i += 2) index.Remove(*records[i], QueuedAddresses::HashOf(records[i]->Url()));
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(index.Contains(records[i]->Url(), QueuedAddresses::HashOf(records[i]->Url())), i % 2 == 1) << i;
    }
    index.Clear();
    EXPECT_EQ(index.Count(), 0u);
    EXPECT_FALSE(index.Contains(records[1]->Url(), QueuedAddresses::HashOf(records[1]->Url())));
    index.Add(*records[1], 7);
    EXPECT_TRUE(index.Contains(records[1]->Url(), 7)) << "noted anew after the clear";
}

} // namespace
