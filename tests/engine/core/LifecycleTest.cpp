#include "CoreTestSupport.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/rx/FrameClock.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <stdexcept>

using namespace Engine;
using CoreTest::Journal;
using CoreTest::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class Lifecycle : public CoreTest::RuntimeTest {};

// A component whose routine notes each resumption.
class Looper : public Component {
public:
    explicit Looper(Journal& journal) : m_journal(journal) {}
    Routine Loop() {
        for (;;) {
            m_journal.push_back("routine");
            co_await NextFrame{};
        }
    }

protected:
    void Start() override { StartCoroutine(Loop()); }
    void LateUpdate() override { m_journal.push_back("late"); }

private:
    Journal& m_journal;
};

TEST_F(Lifecycle, FrameRunsCallbacksInOrder) {
    auto go = GameObject::Create("Actor");
    auto recorder = go->AddComponent<Recorder>(journal, "a");
    // Awake and OnEnable run inside AddComponent on an active object.
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
    journal.clear();

    auto frameTimer = Rx::FrameClock::Subscribe([this] { journal.push_back("frame clock"); });
    go->AddComponent<Looper>(journal);

    Step();
    // Start of both, Update, the routine started in Start ran to its first
    // suspension inside Start, then frame clock, then LateUpdate.
    EXPECT_THAT(journal, ElementsAre("a.Start", "routine", "a.Update", "frame clock", "a.LateUpdate", "late"));
    journal.clear();

    Step();
    EXPECT_THAT(journal, ElementsAre("a.Update", "routine", "frame clock", "a.LateUpdate", "late"));
    journal.clear();

    Object::Destroy(go);
    EXPECT_THAT(journal, IsEmpty()); // marked only
    EXPECT_TRUE(go);
    Step();
    // Marked objects get no more callbacks; the flush disables and destroys.
    EXPECT_THAT(journal, ElementsAre("frame clock", "a.OnDisable", "a.OnDestroy"));
    EXPECT_FALSE(go);
    EXPECT_FALSE(recorder);
    frameTimer.Dispose();
}

TEST_F(Lifecycle, DisabledComponentStartsWhenFirstEnabled) {
    auto go = GameObject::Create("Actor");
    go->SetActive(false);
    auto recorder = go->AddComponent<Recorder>(journal, "a");
    recorder->SetEnabled(false);
    Step();
    EXPECT_THAT(journal, IsEmpty()); // no Awake on an inactive object

    go->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("a.Awake")); // awake, but not enabled
    Step();
    recorder->SetEnabled(true);
    Step();
    Step();
    recorder->SetEnabled(false);
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                     "a.LateUpdate", "a.OnDisable"));
}

// Switching a tree on or off inside another tree's OnEnable or OnDisable:
// the inner switch runs to its end within the outer one, and the outer one
// still reaches every component of its own tree, over repeated cycles.
TEST_F(Lifecycle, ASwitchInsideAnotherSwitchReachesBothTrees) {
    auto outer = GameObject::Create("Outer");
    auto outerChild = GameObject::Create("OuterChild", outer->transform());
    auto inner = GameObject::Create("Inner");
    auto first = outer->AddComponent<Recorder>(journal, "o1");
    outerChild->AddComponent<Recorder>(journal, "o2");
    inner->AddComponent<Recorder>(journal, "i1");
    GameObject::Create("InnerChild", inner->transform())->AddComponent<Recorder>(journal, "i2");
    first->onEnable = [inner](Recorder&) { inner->SetActive(true); };
    first->onDisable = [inner](Recorder&) { inner->SetActive(false); };
    inner->SetActive(false);
    outer->SetActive(false);
    journal.clear();

    for (int cycle = 0; cycle < 3; ++cycle) {
        outer->SetActive(true);
        outer->SetActive(false);
        EXPECT_THAT(journal, ElementsAre("o1.OnEnable", "i1.OnEnable", "i2.OnEnable", "o2.OnEnable", "o1.OnDisable",
                                         "i1.OnDisable", "i2.OnDisable", "o2.OnDisable"))
            << "cycle " << cycle;
        journal.clear();
    }
}

// The inner switch's tree is much larger than the outer one's: the outer
// switch still reaches the rest of its own tree, in order, after the inner
// one took the room the engine keeps for switches.
TEST_F(Lifecycle, ASwitchOfALargeTreeInsideAnotherSwitchLeavesTheOuterWhole) {
    constexpr int kInnerComponents = 300;
    auto outer = GameObject::Create("Outer");
    auto first = outer->AddComponent<Recorder>(journal, "o1");
    outer->AddComponent<Recorder>(journal, "o2");
    GameObject::Create("OuterChild", outer->transform())->AddComponent<Recorder>(journal, "o3");
    auto inner = GameObject::Create("Inner");
    for (int i = 0; i < kInnerComponents; ++i) {
        inner->AddComponent<Recorder>(journal, "i");
    }
    first->onEnable = [inner](Recorder&) { inner->SetActive(true); };
    first->onDisable = [inner](Recorder&) { inner->SetActive(false); };
    inner->SetActive(false);
    outer->SetActive(false);
    journal.clear();

    for (const bool on : {true, false, true}) {
        outer->SetActive(on);
        const std::string callback = on ? ".OnEnable" : ".OnDisable";
        Journal expected{"o1" + callback};
        expected.insert(expected.end(), kInnerComponents, "i" + callback);
        expected.push_back("o2" + callback);
        expected.push_back("o3" + callback);
        EXPECT_EQ(journal, expected) << (on ? "on" : "off");
        journal.clear();
    }
}

TEST_F(Lifecycle, ATeardownInsideAnotherTeardownFinishesBoth) {
    // a's OnDestroy tears down b's tree at once, in the middle of a's; over
    // several rounds, so that the engine's kept lists are reused.
    for (int round = 0; round < 3; ++round) {
        auto a = GameObject::Create("A");
        a->AddComponent<Recorder>(journal, "a1");
        auto inner = GameObject::Create("A2", a->transform())->AddComponent<Recorder>(journal, "a2");
        auto b = GameObject::Create("B");
        b->AddComponent<Recorder>(journal, "b1");
        GameObject::Create("B2", b->transform())->AddComponent<Recorder>(journal, "b2");
        a->GetComponent<Recorder>()->onDestroy = [b](Recorder&) { Object::DestroyImmediate(b); };
        journal.clear();

        Object::DestroyImmediate(a);
        EXPECT_THAT(journal, ElementsAre("a1.OnDisable", "a2.OnDisable", "a1.OnDestroy", "b1.OnDisable", "b2.OnDisable",
                                         "b1.OnDestroy", "b2.OnDestroy", "a2.OnDestroy"))
            << "round " << round;
        EXPECT_FALSE(a);
        EXPECT_FALSE(b);
        EXPECT_FALSE(inner);
        journal.clear();
    }
}

TEST_F(Lifecycle, ABuildInsideTheWakingOfAnotherWakesEachInItsOrder) {
    Templates::Register("Templates/Inner", [this](const Handle<GameObject>& root) {
        root->AddComponent<Recorder>(journal, "i1");
        GameObject::Create("I2", root->transform())->AddComponent<Recorder>(journal, "i2");
    });
    Templates::Register("Templates/Outer", [this](const Handle<GameObject>& root) {
        auto first = root->AddComponent<Recorder>(journal, "o1");
        first->onAwake = [](Recorder&) { Instantiate(Templates::Find("Templates/Inner")); };
        GameObject::Create("O2", root->transform())->AddComponent<Recorder>(journal, "o2");
    });
    for (int round = 0; round < 3; ++round) {
        auto outer = Instantiate(Templates::Find("Templates/Outer"));
        EXPECT_THAT(journal, ElementsAre("o1.Awake", "i1.Awake", "i1.OnEnable", "i2.Awake", "i2.OnEnable",
                                         "o1.OnEnable", "o2.Awake", "o2.OnEnable"))
            << "round " << round;
        journal.clear();
        Object::DestroyImmediate(outer);
        journal.clear();
    }
}

// Changes of the tree inside Update: each case is set up as two siblings
// under a parent; the acting sibling "a" does something in its first Update.
struct TreeCase {
    const char* name;
    std::function<void(Recorder& self, Engine::Handle<GameObject> sibling, Engine::Handle<GameObject> parent)> act;
    Journal expected;
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class TreeChanges : public CoreTest::RuntimeTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(TreeChanges, TakeEffectSafely) {
    auto parent = GameObject::Create("Parent");
    auto a = GameObject::Create("A", parent->transform());
    auto b = GameObject::Create("B", parent->transform());
    auto actor = a->AddComponent<Recorder>(journal, "a");
    b->AddComponent<Recorder>(journal, "b");
    Step(); // both started
    journal.clear();
    bool acted = false;
    actor->onUpdate = [&](Recorder& self) {
        if (!acted) {
            acted = true;
            GetParam().act(self, b, parent);
        }
    };
    Steps(2);
    EXPECT_EQ(journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    InsideUpdate, TreeChanges,
    ::testing::Values(
        TreeCase{"DestroysItself",
                 [](Recorder& self, auto, auto) { Object::Destroy(self.gameObject()); },
                 // b still updates this frame; a gets no LateUpdate.
                 {"a.Update", "b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy", "b.Update", "b.LateUpdate"}},
        TreeCase{"DestroysSibling",
                 [](Recorder&, Engine::Handle<GameObject> sibling, auto) { Object::Destroy(sibling); },
                 {"a.Update", "a.LateUpdate", "b.OnDisable", "b.OnDestroy", "a.Update", "a.LateUpdate"}},
        TreeCase{"DestroysParent",
                 [](Recorder&, auto, Engine::Handle<GameObject> parent) { Object::Destroy(parent); },
                 // The whole tree: OnDisable of all, then OnDestroy of all.
                 {"a.Update", "a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}},
        TreeCase{"CreatesChild",
                 [](Recorder& self, auto, auto) {
                     auto child = GameObject::Create("Child", self.transform());
                     child->AddComponent<Recorder>(self.journal(), "c");
                 },
                 {"a.Update", "c.Awake", "c.OnEnable", "b.Update", "a.LateUpdate", "b.LateUpdate", //
                  "c.Start", "a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
