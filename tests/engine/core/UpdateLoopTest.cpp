// The frame's Update and LateUpdate loops: which components they keep visiting,
// and the run flags they read, kept in step with enabling, activation and
// destruction across the lists' compaction.

#include "CoreTestSupport.h"

#include "engine/core/detail/World.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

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

// Notes its number when its Update runs, then runs its action, if any.
class Numbered : public Component {
public:
    Numbered(std::vector<int>& ran, int number) : m_ran(&ran), m_number(number) {}
    std::function<void()> onUpdate;

protected:
    void Update() override {
        m_ran->push_back(m_number);
        if (onUpdate) onUpdate();
    }

private:
    std::vector<int>* m_ran;
    int m_number;
};

// The walk over many entries (more than one word of run bits) calls each
// entry as its flag stands when the walk gets there: an entry switched on by
// an earlier callback of the same walk runs in it, one switched off does
// not, and one switched on behind the walk waits for the next frame; the
// same holds once the lists have closed gaps.
TEST_F(UpdateLoop, ALaterEntrySwitchedDuringTheWalkRunsAsItStandsWhenReached) {
    constexpr int kCount = 150;
    std::vector<int> ran;
    std::vector<Handle<Numbered>> entries;
    for (int i = 0; i < kCount; ++i) {
        entries.push_back(GameObject::Create("Entry")->AddComponent<Numbered>(ran, i));
    }
    Step();
    for (int i : {5, 64, 100}) entries[static_cast<std::size_t>(i)]->SetEnabled(false);
    const auto switchTo = [&](int i, bool on) { entries[static_cast<std::size_t>(i)]->SetEnabled(on); };
    entries[2]->onUpdate = [&] {
        switchTo(5, true);   // later in its word
        switchTo(64, true);  // first of the next word
        switchTo(63, false); // last of its word
        switchTo(70, false);
    };
    entries[66]->onUpdate = [&] {
        switchTo(63, true); // behind the walk
        switchTo(kCount - 1, false);
    };
    entries[127]->onUpdate = [&] { switchTo(100, true); };
    const auto allBut = [&](std::initializer_list<int> left) {
        std::vector<int> expected;
        for (int i = 0; i < kCount; ++i) {
            if (std::find(left.begin(), left.end(), i) == left.end()) expected.push_back(i);
        }
        return expected;
    };
    ran.clear();
    Step();
    EXPECT_EQ(ran, allBut({63, 70, 100, kCount - 1}));
    for (int i : {2, 66, 127}) entries[static_cast<std::size_t>(i)]->onUpdate = nullptr;
    ran.clear();
    Step();
    EXPECT_EQ(ran, allBut({70, kCount - 1}));

    // Gaps before and inside the words close at the end of the frame, and
    // the flags, moved with their entries, still skip 70 and the last.
    for (int i : {0, 1, 3, 64, 65, 128}) Object::DestroyImmediate(entries[static_cast<std::size_t>(i)]->gameObject());
    Step();
    EXPECT_EQ(UpdateListSize(), static_cast<std::size_t>(kCount - 6));
    ran.clear();
    Step();
    EXPECT_EQ(ran, allBut({0, 1, 3, 64, 65, 128, 70, kCount - 1}));
    switchTo(70, true);
    ran.clear();
    Step();
    EXPECT_EQ(ran, allBut({0, 1, 3, 64, 65, 128, kCount - 1}));
}

// Disables itself in its Start, before its first Update: its entries stay to
// be seen to have their callbacks, and every walk meanwhile looks for them.
class DisabledAtStart : public Component {
protected:
    void Start() override { SetEnabled(false); }
    void Update() override {}
};

// The walk of a frame in which some entries are still in their first frame
// (or wait for it) calls each entry as its flag stands when the walk gets
// there, as the steady walk does, and drops the new ones that turn out to
// have no Update of their own.
TEST_F(UpdateLoop, AWalkThatStillLooksForCallbacksRunsEntriesAsTheyStandWhenReached) {
    constexpr int kCount = 130;
    std::vector<int> ran;
    const auto numbered = [&ran](int number) {
        return GameObject::Create("Entry")->AddComponent<Numbered>(ran, number);
    };
    std::vector<Handle<Numbered>> entries;
    while (entries.size() < static_cast<std::size_t>(kCount)) {
        entries.push_back(numbered(static_cast<int>(entries.size())));
    }
    GameObject::Create("Waits")->AddComponent<DisabledAtStart>();
    Step();
    ASSERT_GT(World().updates.probes, 0u);
    const auto switchTo = [&](int i, bool on) { entries[static_cast<std::size_t>(i)]->SetEnabled(on); };
    switchTo(5, false);
    switchTo(64, false);
    entries[2]->onUpdate = [&] {
        switchTo(5, true);   // later in its word
        switchTo(64, true);  // first of the next word
        switchTo(63, false); // last of its word
        Object::DestroyImmediate(entries[80]->gameObject());
    };
    entries[66]->onUpdate = [&] { switchTo(63, true); }; // behind the walk
    // New ones at the end, in their first frame: one that has no Update.
    GameObject::Create("Idle")->AddComponent<Idle>();
    entries.push_back(numbered(kCount));
    const std::size_t listed = UpdateListSize() + 2;
    ran.clear();
    Step();
    std::vector<int> expected;
    for (int i = 0; i <= kCount; ++i) {
        if (i != 63 && i != 80) expected.push_back(i);
    }
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(UpdateListSize(), listed - 2) << "the one destroyed and the one without an Update leave";
    EXPECT_GT(World().updates.probes, 0u) << "the disabled one still waits for its first call";
}

// Waits, disabled from its Start, for its first Update: the walks look for
// its callback until it has run once.
class NumberedDisabledAtStart : public Numbered {
public:
    using Numbered::Numbered;

protected:
    void Start() override { SetEnabled(false); }
};

// An entry still waiting for its first call keeps being looked for where the
// lists' compaction moves it, into the word before: once enabled it runs in
// its place, and the walks then find nothing more to look for.
TEST_F(UpdateLoop, AnEntryWaitingForItsFirstCallIsLookedForWhereCompactionMovesIt) {
    std::vector<int> ran;
    std::vector<Handle<Numbered>> entries;
    for (int i = 0; i < 64; ++i) {
        entries.push_back(GameObject::Create("Entry")->AddComponent<Numbered>(ran, i));
    }
    auto waiting = GameObject::Create("Waits")->AddComponent<NumberedDisabledAtStart>(ran, 64);
    for (int i = 65; i < 70; ++i) {
        entries.push_back(GameObject::Create("Entry")->AddComponent<Numbered>(ran, i));
    }
    Step();
    ASSERT_EQ(World().updates.probes, 1u);
    for (int i : {0, 1}) Object::DestroyImmediate(entries[static_cast<std::size_t>(i)]->gameObject());
    Step();
    ASSERT_EQ(UpdateListSize(), 68u) << "the gaps closed: the waiting entry moved into the first word";
    EXPECT_EQ(World().updates.probes, 1u);
    waiting->SetEnabled(true);
    ran.clear();
    Step();
    std::vector<int> expected;
    for (int i = 2; i < 70; ++i) expected.push_back(i);
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(World().updates.probes, 0u);
    ran.clear();
    Step();
    EXPECT_EQ(ran, expected);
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

// The same bases with no callback of its own.
class MixedIdle : public Counters, public Component {};

// Once components have started, one that starts later joins only the lists of
// the callbacks its class has of its own, wherever the component part sits in
// it, and each of those is called from its first frame on.
TEST_F(UpdateLoop, ALaterComponentJoinsOnlyTheListsOfItsOwnCallbacks) {
    auto checker = GameObject::Create("Checker")->AddComponent<Recorder>(journal, "checker");
    Step();
    ASSERT_EQ(UpdateListSize(), 1u);
    std::size_t updatesSeen = 0;
    std::size_t latesSeen = 0;
    checker->onUpdate = [&](Recorder&) { updatesSeen = UpdateListSize(); };
    checker->onLateUpdate = [&](Recorder&) { latesSeen = LateListSize(); };

    auto go = GameObject::Create("Actor");
    go->AddComponent<Idle>();
    go->AddComponent<MixedIdle>();
    auto update = go->AddComponent<UpdateOnly>();
    auto late = go->AddComponent<LateOnly>();
    auto derived = go->AddComponent<DerivedUpdate>();
    auto mixed = go->AddComponent<MixedBases>();
    auto again = go->AddComponent<OverridesAgain>();
    Step();
#if defined(__GNUC__) && !defined(__clang__)
    // Where the engine tells a class's own callbacks by the code they bind to
    // (GCC's bound calls); elsewhere a new component joins every list and
    // leaves those of its base's callbacks at its first call, so the lists
    // are the same only after the frame.
    EXPECT_EQ(updatesSeen, 5u) << "the checker, UpdateOnly, DerivedUpdate, MixedBases and OverridesAgain";
    EXPECT_EQ(latesSeen, 2u) << "the checker and LateOnly";
    EXPECT_EQ(FixedListSize(), 0u);
#endif
    Steps(2);
    EXPECT_EQ(update->updates, 3);
    EXPECT_EQ(derived->updates, 3);
    EXPECT_EQ(mixed->mixedUpdates, 3);
    EXPECT_EQ(again->ownUpdates, 3);
    EXPECT_EQ(late->lates, 3);
    EXPECT_EQ(UpdateListSize(), 5u);
    EXPECT_EQ(LateListSize(), 2u);
}

} // namespace
