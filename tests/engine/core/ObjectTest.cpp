#include "CoreTestSupport.h"

#include "engine/base/Exceptions.h"
#include "engine/rx/Subject.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>

using namespace Engine;
using CoreTest::Journal;
using CoreTest::Recorder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class Objects : public CoreTest::RuntimeTest {};

class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

class Greeter : public Component, public IGreeter {
public:
    std::string Greet() const override { return "hello from " + name(); }
};

class Plain : public Component {};

TEST_F(Objects, HandleToADeletedObjectStaysNullAfterItsSlotIsReused) {
    auto first = GameObject::Create("First");
    const Handle<Transform> firstTransform = first->transform();
    Object::Destroy(first);
    EXPECT_TRUE(first); // until the end of the frame
    Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(first == nullptr);

    // The table takes the slot freed last first, and a game object gives its
    // slot back after its Transform's: the next game object made takes the
    // old one's slot, and its Transform the old Transform's.
    auto second = GameObject::Create("Second");
    ASSERT_EQ(second.SlotIndex(), first.SlotIndex());
    ASSERT_EQ(second->transform().SlotIndex(), firstTransform.SlotIndex());
    EXPECT_NE(second.Generation(), first.Generation());
    EXPECT_FALSE(first);
    EXPECT_TRUE(first == nullptr);
    EXPECT_FALSE(firstTransform);
    EXPECT_FALSE(first == second);
    EXPECT_EQ(second->name(), "Second");
}

// The table finds nothing for the null handle's generation, for an index
// past its end, or for a slot whose generation ran out: that one starts again
// at 1, never at the null handle's 0.
TEST_F(Objects, TheTableFindsNoObjectForTheNullGenerationOrPastItsEnd) {
    using Detail::ObjectTable;
    auto object = GameObject::Create("Live");
    const std::uint32_t index = object.SlotIndex();
    EXPECT_EQ(ObjectTable::Lookup(index, object.Generation()), object.Get());
    EXPECT_EQ(ObjectTable::Lookup(index, 0), nullptr);
    const auto size = static_cast<std::uint32_t>(ObjectTable::Slots().size());
    for (const std::uint32_t past : {size, size + 1, UINT32_MAX}) {
        EXPECT_EQ(ObjectTable::Lookup(past, 1), nullptr) << past;
    }

    Object::DestroyImmediate(object);
    ObjectTable::Slots()[index].generation = UINT32_MAX; // a free slot at its last generation
    auto last = GameObject::Create("Last");
    ASSERT_EQ(last.SlotIndex(), index);
    ASSERT_EQ(last.Generation(), UINT32_MAX);
    Object::DestroyImmediate(last);
    EXPECT_EQ(ObjectTable::Slots()[index].generation, 1u);
    EXPECT_EQ(ObjectTable::Lookup(index, 0), nullptr);
    EXPECT_FALSE(last);
    auto next = GameObject::Create("Next");
    ASSERT_EQ(next.SlotIndex(), index);
    EXPECT_EQ(ObjectTable::Lookup(index, 1), next.Get());
    EXPECT_EQ(ObjectTable::Lookup(index, 0), nullptr);
    EXPECT_FALSE(Handle<GameObject>());
}

TEST_F(Objects, DereferencingANullOrDeadHandleThrowsNamingTheType) {
    Handle<Greeter> never;
    try {
        never->Greet();
        FAIL() << "no exception";
    } catch (const NullReferenceException& error) {
        EXPECT_THAT(error.what(), HasSubstr("Greeter"));
        EXPECT_THAT(error.what(), HasSubstr("never given an object"));
    }
    auto greeter = GameObject::Create("G")->AddComponent<Greeter>();
    Object::DestroyImmediate(greeter);
    try {
        (void)*greeter;
        FAIL() << "no exception";
    } catch (const NullReferenceException& error) {
        EXPECT_THAT(error.what(), HasSubstr("Greeter"));
        EXPECT_THAT(error.what(), HasSubstr("destroyed"));
    }
    EXPECT_EQ(greeter.Get(), nullptr);
}

TEST_F(Objects, ComponentsAreFoundByClassOrInterfaceInOrder) {
    auto root = GameObject::Create("Root");
    auto child = GameObject::Create("Child", root->transform());
    auto grandChild = GameObject::Create("GrandChild", child->transform());
    auto first = root->AddComponent<Plain>();
    auto second = root->AddComponent<Plain>();
    auto deep = grandChild->AddComponent<Greeter>();

    EXPECT_EQ(root->GetComponent<Plain>(), first);
    EXPECT_THAT(root->GetComponents<Plain>(), ElementsAre(first, second));
    EXPECT_FALSE(root->GetComponent<Greeter>());
    Handle<IGreeter> greeter = root->GetComponentInChildren<IGreeter>();
    ASSERT_TRUE(greeter);
    EXPECT_EQ(greeter->Greet(), "hello from GrandChild");
    EXPECT_EQ(deep->GetComponentInParent<Plain>(), first);

    child->SetActive(false);
    EXPECT_FALSE(root->GetComponentInChildren<IGreeter>());
    EXPECT_TRUE(root->GetComponentInChildren<IGreeter>(true));
    EXPECT_FALSE(Object::FindObjectOfType<Greeter>());
    EXPECT_EQ(Object::FindObjectOfType<Greeter>(true), deep);
    EXPECT_THAT(Object::FindObjectsOfType<Plain>(), ElementsAre(first, second));
}

// Many component classes reaching one interface through a virtual base at
// different places in each, more classes than a type's cast memory has room
// for, so that remembered outcomes collide and are replaced.
class IMarked {
public:
    virtual ~IMarked() = default;
    virtual int Mark() const = 0;
};
class MarkedBase : public virtual IMarked {
public:
    int Mark() const override { return m_mark; }
    int m_mark = 0;
};
template <int N>
class Padded : public Component {
    char m_padding[N * 8 + 1] = {};
};
template <int N>
class Marked : public Padded<N>, public MarkedBase {
public:
    Marked() { m_mark = N; }
};
template <int N>
class Unmarked : public Padded<N> {};

template <int... N>
void AddKinds(GameObject& object, std::integer_sequence<int, N...>) {
    (object.AddComponent<Unmarked<N>>(), ...);
    (object.AddComponent<Marked<N>>(), ...);
}

TEST_F(Objects, LookupsAndCastsAgreeWithDynamicCastForEveryKindOfComponent) {
    constexpr int kKinds = 48;
    auto object = GameObject::Create("Many");
    AddKinds(*object, std::make_integer_sequence<int, kKinds>());
    // The interface is found on the first marked component, whichever order
    // the casts of the others were remembered in.
    for (int round = 0; round < 3; ++round) {
        Handle<IMarked> first = object->GetComponent<IMarked>();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->Mark(), 0);
        const auto all = object->GetComponents<IMarked>();
        ASSERT_EQ(all.size(), static_cast<std::size_t>(kKinds));
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            Component* component = object->GetComponentAt(i).Get();
            IMarked* expected = dynamic_cast<IMarked*>(component);
            EXPECT_EQ(Detail::FastCast<IMarked>(component), expected) << i;
            EXPECT_EQ(Detail::FastCast<const IMarked>(static_cast<const Component*>(component)), expected) << i;
            EXPECT_EQ(Detail::FastCast<MarkedBase>(component), dynamic_cast<MarkedBase*>(component)) << i;
            if (expected != nullptr) {
                // Back from the interface to the component, across the virtual base.
                EXPECT_EQ(Detail::FastCast<Component>(expected), component) << i;
                EXPECT_EQ(HandleCast<IMarked>(object->GetComponentAt(i)).Get(), expected) << i;
            }
        }
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i]->Mark(), static_cast<int>(i)) << "in the order they were added";
        }
    }
    EXPECT_FALSE(object->GetComponent<Greeter>());
    EXPECT_EQ(Detail::FastCast<IMarked>(static_cast<Component*>(nullptr)), nullptr);
}

TEST_F(Objects, ALayerIsANumberFromZeroTo31) {
    TestSupport::LogCapture log;
    auto object = GameObject::Create("Unit");
    EXPECT_EQ(object->layer(), 0);
    object->SetLayer(31);
    EXPECT_EQ(object->layer(), 31);
    for (int refused : {-1, 32}) {
        object->SetLayer(refused);
        EXPECT_EQ(object->layer(), 31);
    }
    EXPECT_EQ(log.Entries().size(), 2u);
    EXPECT_TRUE(log.Contains(LogType::Error, "layer 32"));
}

TEST_F(Objects, FindByNameAndPath) {
    auto canvas = GameObject::Create("Canvas");
    auto dialog = GameObject::Create("Dialog(Clone)", canvas->transform());
    auto window = GameObject::Create("Window", dialog->transform());
    auto button = GameObject::Create("NgButton", window->transform());
    auto hidden = GameObject::Create("Hidden", window->transform());
    hidden->SetActive(false);

    struct Case {
        const char* query;
        Handle<GameObject> expected;
    };
    const std::vector<Case> cases = {
        {"Canvas", canvas},
        {"NgButton", button},
        {"Dialog(Clone)/Window/NgButton", button},
        {"/Canvas/Dialog(Clone)/Window", window},
        {"/Dialog(Clone)", nullptr}, // not a root
        {"Window/Missing", nullptr},
        {"Hidden", nullptr}, // inactive objects are not found
        {"", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameObject::Find(c.query), c.expected) << c.query;
    }
    EXPECT_EQ(canvas->transform()->Find("Dialog(Clone)/Window/Hidden"), hidden->transform());
}

TEST_F(Objects, ActivationRunsEnableAndDisableDownTheTree) {
    auto parent = GameObject::Create("P");
    auto child = GameObject::Create("C", parent->transform());
    parent->AddComponent<Recorder>(journal, "p");
    auto childRecorder = child->AddComponent<Recorder>(journal, "c");
    child->SetActive(false);
    journal.clear();

    parent->SetActive(false);
    EXPECT_THAT(journal, ElementsAre("p.OnDisable"));
    child->SetActive(true); // still inactive below an inactive parent
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    parent->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("p.OnDisable", "p.OnEnable", "c.OnEnable"));
    EXPECT_TRUE(childRecorder->isActiveAndEnabled());

    // Moving under an inactive parent deactivates.
    auto shelf = GameObject::Create("Shelf");
    shelf->SetActive(false);
    journal.clear();
    child->transform()->SetParent(shelf->transform());
    EXPECT_THAT(journal, ElementsAre("c.OnDisable"));
}

TEST_F(Objects, ASwitchPassesOverWhatAnEarlierCallbackOfTheSameSwitchDeleted) {
    auto parent = GameObject::Create("P");
    auto child = GameObject::Create("C", parent->transform());
    auto other = GameObject::Create("O", parent->transform());
    auto first = parent->AddComponent<Recorder>(journal, "p");
    child->AddComponent<Recorder>(journal, "c");
    auto gone = other->AddComponent<Recorder>(journal, "o");
    first->onDisable = [&](Recorder&) { Object::DestroyImmediate(child); };
    journal.clear();

    // The child's object goes (its teardown disables it) before the switch
    // gets to its component; the one after it still hears the switch.
    parent->SetActive(false);
    EXPECT_THAT(journal, ElementsAre("p.OnDisable", "c.OnDisable", "c.OnDestroy", "o.OnDisable"));
    EXPECT_FALSE(child);

    // On again: a component goes, and one that is still to wake is added to
    // the same object, between the switch's collection and its visit.
    first->onEnable = [&](Recorder&) {
        Object::DestroyImmediate(gone);
        other->AddComponent<Recorder>(journal, "later");
    };
    auto waiting = other->AddComponent<Recorder>(journal, "w");
    journal.clear();
    parent->SetActive(true);
    EXPECT_THAT(journal,
                ElementsAre("p.OnEnable", "o.OnDestroy", "later.Awake", "later.OnEnable", "w.Awake", "w.OnEnable"));
    EXPECT_FALSE(gone);
    EXPECT_TRUE(waiting->isActiveAndEnabled());
}

TEST_F(Objects, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    TestSupport::LogCapture log;
    auto go = GameObject::Create("Actor");
    auto thrower = go->AddComponent<Recorder>(journal, "a");
    go->AddComponent<Recorder>(journal, "b");
    thrower->onUpdate = [](Recorder&) { throw std::runtime_error("update failed"); };
    Steps(2);
    EXPECT_EQ(log.Count(LogType::Exception), 2u);
    EXPECT_TRUE(log.Contains(LogType::Exception, "update failed"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.Update"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.LateUpdate"), 2);
}

TEST_F(Objects, SubscriptionsAddedToAComponentEndWithIt) {
    Rx::Subject<int> subject;
    auto go = GameObject::Create("Listener");
    auto listener = go->AddComponent<Plain>();
    std::vector<int> heard;
    subject.Subscribe([&](const int& v) { heard.push_back(v); }).AddTo(*listener);
    subject.OnNext(1);
    Object::Destroy(go);
    subject.OnNext(2); // still subscribed until the flush
    Step();
    subject.OnNext(3);
    EXPECT_THAT(heard, ElementsAre(1, 2));
    EXPECT_FALSE(subject.HasObservers());
}

// Components of every size and alignment get blocks that fit them, again and
// again as objects come and go (the sanitizer sees any write past a block),
// and a component whose construction throws gives its block back.
struct Payload : Component {
    std::array<unsigned char, 1000> bytes{};
};
struct alignas(128) Aligned : Component {
    unsigned char byte = 0;
};
struct Refusing : Component {
    Refusing() { throw std::runtime_error("refused"); }
};

TEST_F(Objects, ComponentsOfEverySizeAndAlignmentGetBlocksThatFitThem) {
    for (int round = 0; round < 3; ++round) {
        auto go = GameObject::Create("Parts");
        const auto plain = go->AddComponent<Plain>();
        const auto payload = go->AddComponent<Payload>();
        const auto aligned = go->AddComponent<Aligned>();
        payload->bytes.fill(static_cast<unsigned char>(round + 1));
        aligned->byte = static_cast<unsigned char>(round + 1);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned.Get()) % alignof(Aligned), 0u);
        EXPECT_THROW(go->AddComponent<Refusing>(), std::runtime_error);
        EXPECT_EQ(go->ComponentCount(), 4u);
        EXPECT_EQ(payload->bytes.back(), round + 1);
        EXPECT_TRUE(plain);
        Object::Destroy(go);
        Step();
        EXPECT_FALSE(payload);
    }
}

// A component aligned to a cache line (as a model's graphic is) comes back
// with that alignment from the blocks kept for it.
struct alignas(64) LineAligned : Component {
    std::array<unsigned char, 300> bytes{};
};

TEST_F(Objects, CacheLineAlignedComponentsKeepTheirAlignmentAsTheyComeAndGo) {
    for (int round = 0; round < 3; ++round) {
        auto go = GameObject::Create("Parts");
        const auto part = go->AddComponent<LineAligned>();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(part.Get()) % alignof(LineAligned), 0u);
        EXPECT_EQ(part->bytes.front(), 0);
        part->bytes.fill(static_cast<unsigned char>(round + 1));
        Object::Destroy(go);
        Step();
    }
}

// The lists of an object (its components, children and subscriptions) are
// made in blocks that earlier objects let go of: each new object starts with
// only its own, and each subscription ends once.
TEST_F(Objects, AnObjectMadeWhereAnotherEndedStartsAsAFreshOne) {
    int ended = 0;
    for (int round = 0; round < 3; ++round) {
        auto go = GameObject::Create("Unit");
        EXPECT_EQ(go->ComponentCount(), 1u) << round;
        EXPECT_EQ(go->transform()->childCount(), 0u) << round;
        go->ReserveComponents(12);
        const auto first = go->AddComponent<Plain>();
        first->ReserveDisposables(32);
        for (int i = 0; i <= round; ++i) {
            go->AddComponent<Plain>()->AddDisposable(Rx::Disposable([&ended] { ++ended; }));
            first->AddDisposable(Rx::Disposable([&ended] { ++ended; }));
            GameObject::Create("Part", go->transform());
        }
        EXPECT_EQ(go->ComponentCount(), static_cast<std::size_t>(round + 3));
        EXPECT_EQ(go->transform()->childCount(), static_cast<std::size_t>(round + 1));
        const int before = ended;
        Object::Destroy(go);
        Step();
        EXPECT_EQ(ended - before, 2 * (round + 1)) << round;
    }
}

TEST_F(Objects, MisuseFailsLoudlyNamingTheMistake) {
    auto root = GameObject::Create("Root");
    auto child = GameObject::Create("Child", root->transform());
    auto recorder = root->AddComponent<Recorder>(journal, "r");

    EXPECT_THROW(root->transform()->SetParent(child->transform()), InvalidOperationException);
    EXPECT_THROW(root->transform()->SetParent(root->transform()), InvalidOperationException);
    EXPECT_THROW(Object::Destroy(root->transform()), InvalidOperationException);

    bool threw = false;
    recorder->onUpdate = [&](Recorder& self) {
        try {
            Object::DestroyImmediate(self.gameObject());
        } catch (const InvalidOperationException& error) {
            threw = std::string(error.what()).find("use Destroy") != std::string::npos;
        }
    };
    Step();
    EXPECT_TRUE(threw);
    EXPECT_TRUE(root);
    EXPECT_EQ(child->transform()->parent(), root->transform());
}

TEST_F(Objects, DestroyingItselfDuringAwakeIsAllowed) {
    GameObject::Create("Bystander")->AddComponent<Recorder>(journal, "s");
    auto go = GameObject::Create("Short-lived");
    go->SetActive(false); // so that Awake runs when the hook is in place
    auto doomed = go->AddComponent<Recorder>(journal, "d");
    doomed->onAwake = [](Recorder& self) { Object::Destroy(self.gameObject()); };
    journal.clear();
    go->SetActive(true);
    Step();
    // Marked in Awake: no OnEnable, Start or Update; OnDestroy at the flush.
    EXPECT_THAT(journal, ElementsAre("d.Awake", "s.Start", "s.Update", "s.LateUpdate", "d.OnDestroy"));
    EXPECT_FALSE(go);
}

TEST_F(Objects, SiblingOrder) {
    auto parent = GameObject::Create("P");
    std::vector<Handle<GameObject>> kids;
    for (const char* name : {"a", "b", "c", "d"}) {
        kids.push_back(GameObject::Create(name, parent->transform()));
    }
    auto names = [&] {
        std::string out;
        for (std::size_t i = 0; i < parent->transform()->childCount(); ++i) {
            out += parent->transform()->GetChild(i)->name();
        }
        return out;
    };
    kids[0]->transform()->SetAsLastSibling();
    EXPECT_EQ(names(), "bcda");
    kids[3]->transform()->SetAsFirstSibling();
    EXPECT_EQ(names(), "dbca");
    kids[1]->transform()->SetSiblingIndex(2);
    EXPECT_EQ(names(), "dcba");
    kids[2]->transform()->SetSiblingIndex(99);
    EXPECT_EQ(names(), "dbac");
    EXPECT_EQ(kids[0]->transform()->GetSiblingIndex(), 2u);
    EXPECT_THROW(parent->transform()->GetChild(4), ArgumentOutOfRangeException);

    parent->transform()->DetachChildren();
    EXPECT_EQ(parent->transform()->childCount(), 0u);
    EXPECT_FALSE(kids[0]->transform()->parent());
}

} // namespace

namespace {

// A transform class of the test's own, to replace a plain one.
class Widened : public Transform {};

TEST_F(Objects, HandlesFromComponentsFollowTheirObjectAndAReplacedTransform) {
    auto holder = GameObject::Create("Holder");
    auto child = GameObject::Create("Child", holder->transform());
    auto early = holder->AddComponent<Plain>();
    const Handle<Transform> plain = holder->transform();
    EXPECT_EQ(early->gameObject(), holder);
    EXPECT_EQ(early->transform(), plain);
    EXPECT_EQ(plain->transform(), plain);
    EXPECT_EQ(plain->gameObject(), holder);
    EXPECT_EQ(&holder->GetTransform(), plain.Get());
    EXPECT_NE(child->transform(), plain);
    EXPECT_EQ(child->transform()->parent(), plain);

    auto widened = holder->AddComponent<Widened>();
    auto late = holder->AddComponent<Plain>();
    // One identity throughout, now read as the replacing transform, by the
    // component added before it, by the one added after and by itself.
    for (const Handle<Transform>& seen : {holder->transform(), early->transform(), late->transform(),
                                          widened->transform(), child->transform()->parent()}) {
        EXPECT_EQ(seen, plain);
        EXPECT_EQ(seen.Get(), widened.Get());
    }
    EXPECT_EQ(&holder->GetTransform(), widened.Get());
    EXPECT_EQ(widened->gameObject(), holder);
    EXPECT_TRUE(HandleCast<Widened>(early->transform()));

    // Another object that takes the freed slots gets its own identities.
    Object::DestroyImmediate(holder);
    EXPECT_FALSE(early);
    auto next = GameObject::Create("Next");
    auto component = next->AddComponent<Plain>();
    EXPECT_EQ(component->gameObject(), next);
    EXPECT_EQ(component->transform(), next->transform());
    EXPECT_NE(component->transform(), plain);
    EXPECT_FALSE(plain);
}

// An object keeps the answers of its last look-ups by class; each change of
// its components is seen by the next one.
TEST_F(Objects, ALookupByClassSeesEveryChangeOfTheComponents) {
    auto object = GameObject::Create("Object");
    auto child = GameObject::Create("Child", object->transform());
    EXPECT_FALSE(object->GetComponent<Greeter>());
    auto greeter = object->AddComponent<Greeter>();
    EXPECT_EQ(object->GetComponent<Greeter>(), greeter);
    auto first = object->AddComponent<Plain>();
    auto second = object->AddComponent<Plain>();
    // More classes asked in turn than the answers an object keeps.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(object->GetComponent<Plain>(), first);
        EXPECT_EQ(object->GetComponent<IGreeter>()->Greet(), "hello from Object");
        EXPECT_EQ(object->GetComponent<Greeter>(), greeter);
        EXPECT_FALSE(object->GetComponent<Widened>());
    }
    Object::DestroyImmediate(first);
    EXPECT_EQ(object->GetComponent<Plain>(), second);
    child->AddComponent<Greeter>();
    EXPECT_EQ(object->GetComponent<Greeter>(), greeter);
    // Marked by Destroy: listed until the end of the frame.
    Object::Destroy(greeter);
    EXPECT_EQ(object->GetComponent<Greeter>(), greeter);
    Step();
    EXPECT_FALSE(object->GetComponent<Greeter>());
    EXPECT_FALSE(object->GetComponent<IGreeter>());
    // A plain transform replaced by a derived one.
    EXPECT_FALSE(object->GetComponent<Widened>());
    auto widened = object->AddComponent<Widened>();
    EXPECT_EQ(object->GetComponent<Widened>(), widened);
    EXPECT_EQ(object->GetComponent<Transform>().Get(), widened.Get());
    // Another object that takes the freed slots answers for itself.
    Object::DestroyImmediate(object);
    auto next = GameObject::Create("Next");
    EXPECT_FALSE(next->GetComponent<Plain>());
    EXPECT_FALSE(next->GetComponent<Widened>());
}

} // namespace
