/*
 * Checks when a group of disposables runs its members: on Dispose, on Clear, on destruction, or at
 * once when the group is already disposed. Each member made by the probe adds its name to a list,
 * so the list shows both order and repeats.
 */
#include "engine/rx/CompositeDisposable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Probe {
    std::vector<std::string> disposed;
    // The action keeps a pointer to the probe, so the probe is declared before the group and
    // outlives it.
    Rx::Disposable Make(std::string name) {
        return Rx::Disposable([this, name] { disposed.push_back(name); });
    }
};

TEST(CompositeDisposable, DisposesMembersOnceInOrderAndLaterAdditionsAtOnce) {
    Probe probe;
    Rx::CompositeDisposable group;
    group.Add(probe.Make("a"));
    probe.Make("b").AddTo(group);
    group.Dispose();
    group.Dispose();
    EXPECT_EQ(probe.disposed, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(group.IsDisposed());

    group.Add(probe.Make("late"));
    EXPECT_EQ(probe.disposed.back(), "late");
    EXPECT_EQ(group.Count(), 0u);
}

TEST(CompositeDisposable, ClearDisposesMembersAndStaysUsable) {
    Probe probe;
    {
        Rx::CompositeDisposable group;
        group.Add(probe.Make("a"));
        group.Clear();
        EXPECT_EQ(probe.disposed, std::vector<std::string>{"a"});
        group.Add(probe.Make("b"));
        EXPECT_EQ(group.Count(), 1u);
        EXPECT_FALSE(group.IsDisposed());
    }
    EXPECT_EQ(probe.disposed, (std::vector<std::string>{"a", "b"})) << "destruction disposes the rest";
}

TEST(CompositeDisposable, MemberAddedWhileTheGroupIsBeingDisposedIsDisposedAtOnce) {
    Probe probe;
    Rx::CompositeDisposable group;
    // The group must already count as disposed while its members run, or this addition would stay
    // in it unrun.
    group.Add(Rx::Disposable([&] { group.Add(probe.Make("added during dispose")); }));
    group.Dispose();
    EXPECT_EQ(probe.disposed, std::vector<std::string>{"added during dispose"});
    EXPECT_EQ(group.Count(), 0u);
}

} // namespace
