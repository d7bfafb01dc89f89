#pragma once
// What the end of a battle sent to the API server.

#include "tests/src/Api/Client/ClientsFixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace ClientsATests {

// The server's requests from the `before`-th on: none when `path` is empty,
// else exactly one, to "/v1/" + path with `fields` in order.
inline void ExpectPosted(std::vector<LoopbackRequest> requests, std::size_t before, const std::string& path,
                         const FieldList& fields) {
    requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(before));
    if (path.empty()) {
        EXPECT_TRUE(requests.empty());
        return;
    }
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/v1/" + path);
    EXPECT_EQ(FieldsOf(requests[0]), fields);
}

} // namespace ClientsATests
