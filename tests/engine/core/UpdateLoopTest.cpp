// The frame's Update and LateUpdate loops: which components they keep visiting,
// and the run flags they read, kept in step with enabling, activation and
// destruction across the lists' compaction.

#include "CoreTestSupport.h"

#include "engine/core/detail/World.h"

#include <gmock/gmock.h>

using namespace Engine;
using CoreTest::Journal;
using CoreTest::Recorder;
using ::testing::ElementsAre;

namespace {

class UpdateLoop : public CoreTest::RuntimeTest {
public:
    static Detail::World& World() { return *Detail::World::Current(); }
    static std::size_t UpdateListSize() { return World().updates.size(); }
    static std::size_t LateListSize() { return World().lateUpdates.size(); }
    static std::size_t FixedListSize() { return World().fixedUpdates.size(); }
};

class Idle : public Component {};

class UpdateOnly : public Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

class LateOnly : public Component {
public:
    int lates = 0;

protected:
    void LateUpdate() override { ++lates; }
};

// Inherits its Update from a base class of the game's own.
class DerivedUpdate : public UpdateOnly {};

TEST_F(UpdateLoop, KeepsOnlyComponentsThatHaveTheirOwnCallback) {
    auto go = GameObject::Create("Actor");
    go->AddComponent<Idle>();
    auto update = go->AddComponent<UpdateOnly>();
    auto late = go->AddComponent<LateOnly>();
    auto derived = go->AddComponent<DerivedUpdate>();
    Step();
    EXPECT_EQ(UpdateListSize(), 2u) << "UpdateOnly and DerivedUpdate";
    EXPECT_EQ(LateListSize(), 1u) << "LateOnly";

    Steps(3);
    EXPECT_EQ(update->updates, 4);
    EXPECT_EQ(derived->updates, 4);
    EXPECT_EQ(late->lates, 4);
    EXPECT_EQ(UpdateListSize(), 2u);
    EXPECT_EQ(LateListSize(), 1u);
    EXPECT_EQ(FixedListSize(), 0u) << "none has a FixedUpdate, and fixed steps have run";

    // A component that left the lists stays out of them across a disable and
    // an enable, and one that has a callback keeps it.
    update->SetEnabled(false);
    Step();
    EXPECT_EQ(update->updates, 4);
    update->SetEnabled(true);
    Step();
    EXPECT_EQ(update->updates, 5);
    EXPECT_EQ(UpdateListSize(), 2u);
}

TEST_F(UpdateLoop, ManyIdleComponentsLeaveTheLoopsAfterTheirFirstFrame) {
    for (int i = 0; i < 100; ++i) {
        GameObject::Create("Idle")->AddComponent<Idle>();
    }
    auto go = GameObject::Create("Actor");
    auto recorder = go->AddComponent<Recorder>(journal, "a");
    Steps(2);
    EXPECT_EQ(UpdateListSize(), 1u);
    EXPECT_EQ(LateListSize(), 1u);
    EXPECT_EQ(World().updates.components.front(), recorder.Get());
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                     "a.LateUpdate"));
}

// After the lists close their gaps, each component's run flag still follows
// that component: the flags move with their entries.
TEST_F(UpdateLoop, RunFlagsFollowTheirComponentsAcrossCompaction) {
    std::vector<Handle<Recorder>> recorders;
    for (const char* tag : {"a", "b", "c", "d"}) {
        recorders.push_back(GameObject::Create(tag)->AddComponent<Recorder>(journal, tag));
    }
    recorders[2]->SetEnabled(false); // "c" starts later, at the end of the lists
    Step();
    recorders[2]->SetEnabled(true);
    Step();
    journal.clear();

    // "a" goes now (its entries are gaps that the end of this frame closes)
    // and "b" destroys "d" at once from its Update, after "a" was visited.
    recorders[1]->onUpdate = [&](Recorder&) {
        if (recorders[3]) Object::DestroyImmediate(recorders[3]->gameObject());
    };
    Object::Destroy(recorders[0]->gameObject());
    Step();
    EXPECT_THAT(journal, ElementsAre("b.Update", "d.OnDisable", "d.OnDestroy", "c.Update", "b.LateUpdate",
                                     "c.LateUpdate", "a.OnDisable", "a.OnDestroy"));
    EXPECT_EQ(UpdateListSize(), 2u);
    journal.clear();

    // The lists are now "b", "c", each a place nearer the front: disabling
    // "c" must silence it, not "b".
    recorders[2]->SetEnabled(false);
    Step();
    EXPECT_THAT(journal, ElementsAre("c.OnDisable", "b.Update", "b.LateUpdate"));
    journal.clear();

    recorders[1]->gameObject()->SetActive(false);
    recorders[2]->SetEnabled(true);
    Step();
    EXPECT_THAT(journal, ElementsAre("b.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"));
    journal.clear();

    Object::Destroy(recorders[2]->gameObject());
    Step();
    EXPECT_THAT(journal, ElementsAre("c.OnDisable", "c.OnDestroy"));
    journal.clear();
    recorders[1]->gameObject()->SetActive(true);
    Step();
    EXPECT_THAT(journal, ElementsAre("b.OnEnable", "b.Update", "b.LateUpdate"));
    EXPECT_EQ(UpdateListSize(), 1u);
}

// Gaps in the middle of the lists, left in one frame in any order, are all
// closed at its end, and every component's run flag still follows it, before
// the first gap as after it.
TEST_F(UpdateLoop, GapsLeftInAnyOrderAreAllClosed) {
    std::vector<Handle<Recorder>> recorders;
    for (const char* tag : {"a", "b", "c", "d", "e", "f"}) {
        recorders.push_back(GameObject::Create(tag)->AddComponent<Recorder>(journal, tag));
    }
    Step();
    // "d" goes first, then "b" before it, then "f" after it.
    Object::DestroyImmediate(recorders[3]->gameObject());
    Object::DestroyImmediate(recorders[1]->gameObject());
    Object::DestroyImmediate(recorders[5]->gameObject());
    Step();
    EXPECT_EQ(UpdateListSize(), 3u);
    EXPECT_EQ(LateListSize(), 3u);
    journal.clear();

    recorders[0]->SetEnabled(false);
    recorders[4]->SetEnabled(false);
    Step();
    EXPECT_THAT(journal, ElementsAre("a.OnDisable", "e.OnDisable", "c.Update", "c.LateUpdate"));
    journal.clear();
    recorders[4]->SetEnabled(true);
    recorders[2]->gameObject()->SetActive(false);
    Step();
    EXPECT_THAT(journal, ElementsAre("e.OnEnable", "c.OnDisable", "e.Update", "e.LateUpdate"));
}

// A game class whose first base is not the component.
struct Counters {
    virtual ~Counters() = default;
    long padding[3] = {};
    int mixedUpdates = 0;
};

class MixedBases : public Counters, public Component {
protected:
    void Update() override { ++mixedUpdates; }
};

// Overrides an Update that its base class overrides already.
class OverridesAgain : public UpdateOnly {
public:
    int ownUpdates = 0;

protected:
    void Update() override { ++ownUpdates; }
};

// Once a component has been seen to have its callback, the loops call that
// callback for its class in every later frame: the final override, on the
// component itself wherever the component part sits in it, beside components
// still in their first frame.
TEST_F(UpdateLoop, LaterFramesCallEachClassesOwnCallbackOnItsComponent) {
    auto go = GameObject::Create("Actor");
    auto mixed = go->AddComponent<MixedBases>();
    auto again = go->AddComponent<OverridesAgain>();
    auto plain = go->AddComponent<UpdateOnly>();
    Steps(3);
    EXPECT_EQ(mixed->mixedUpdates, 3);
    EXPECT_EQ(again->ownUpdates, 3);
    EXPECT_EQ(again->updates, 0);
    EXPECT_EQ(plain->updates, 3);

    auto late = GameObject::Create("Late")->AddComponent<MixedBases>();
    go->AddComponent<Idle>();
    Steps(2);
    EXPECT_EQ(mixed->mixedUpdates, 5);
    EXPECT_EQ(late->mixedUpdates, 2);
    EXPECT_EQ(again->ownUpdates, 5);
    EXPECT_EQ(plain->updates, 5);
    EXPECT_EQ(UpdateListSize(), 4u);
}

} // namespace
