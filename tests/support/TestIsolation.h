#pragma once
// Keeps the tests of one executable apart. Installed once by the tests' main
// (TestMain.cpp) as a GoogleTest event listener, it acts at the end of every
// test, after the fixture is gone:
//   - it fails the test when engine objects made during it are still alive, or
//     its runtime still is, naming the types left behind;
//   - it resets the process-wide state (singletons, registries, caches,
//     installed services; see engine/base/ProcessState.h), so the next test
//     starts as the first one did, whatever order the tests run in.

#include <gtest/gtest.h>

#include <cstddef>

namespace TestSupport {

class TestIsolation : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    std::size_t m_liveAtStart = 0;
};

} // namespace TestSupport
