// The main of every test executable: GoogleTest with GoogleMock, and the
// listener that keeps the tests apart.

#include "tests/support/TestIsolation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestSupport::TestIsolation());
    return RUN_ALL_TESTS();
}
