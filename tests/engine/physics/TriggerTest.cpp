#include "engine/base/Exceptions.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerHandler2D.h"
#include "engine/physics/detail/OrientedBox.h"
#include "engine/physics/detail/PhysicsState.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

// Writes "Self.Enter(Other)", "Self.Stay(Other)", "Self.Exit(Other)" (Other is
// "-" once deleted) and runs a test's reaction to each.
class Recorder : public Component, public TriggerHandler2D {
public:
    // Only the address is kept, so the journal must outlive every recorder that may still be
    // called.
    explicit Recorder(Journal& journal) : m_journal(&journal) {}

    // Reactions run after the callback has been noted, so the journal shows the report even if the
    // reaction disables, destroys or throws. There is none for Exit.
    std::function<void(Recorder&, Collider2D&)> onEnter, onStay;

    void OnTriggerEnter2D(Collider2D& other) override {
        Note("Enter", &other);
        if (onEnter) {
            onEnter(*this, other);
        }
    }
    void OnTriggerStay2D(Collider2D& other) override {
        Note("Stay", &other);
        if (onStay) {
            onStay(*this, other);
        }
    }
    // Exit takes a pointer where Enter and Stay take references, because the other collider may
    // already be deleted when the pair ends; it is then null.
    void OnTriggerExit2D(Collider2D* other) override { Note("Exit", other); }

private:
    // For a recorder on "A" and a collider on "B" this writes "A.Enter(B)". Two recorders on one
    // object write identical lines, which is how tests count the handlers told.
    void Note(const char* what, const Collider2D* other) {
        m_journal->push_back(name() + "." + what + "(" + (other ? other->name() : std::string("-")) + ")");
    }
    Journal* m_journal;
};

class Triggers : public ::testing::Test {
protected:
    Triggers() : m_runtime(m_clock) { Physics2D::SetSimulationMode(SimulationMode2D::Script); }

    // A trigger box with a recorder, `size` wide and high, at `position`.
    Handle<BoxCollider2D> Box(const std::string& name, Vector2 position, Vector2 size = {10, 10}, int layer = 0) {
        auto object = GameObject::Create(name);
        object->SetLayer(layer);
        object->GetTransform().SetLocalPosition(Vector3(position));
        object->AddComponent<Recorder>(journal);
        auto box = object->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return box;
    }
    static void Place(const Handle<BoxCollider2D>& box, Vector2 position) {
        box->gameObject()->GetTransform().SetLocalPosition(Vector3(position));
    }
    // Applies each change in turn and steps after it; then every box is
    // where its collider's own placement puts it.
    void StepThroughChanges(std::span<const std::function<void()>> changes,
                            const std::vector<Handle<BoxCollider2D>>& boxes) {
        const auto same = [](const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; };
        int change = 0;
        for (const auto& apply : changes) {
            apply();
            Step();
            const auto& world = *Detail::PhysicsState::Get().worlds.at(0);
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const auto placed = world.PlacedBox(*boxes[i]);
                ASSERT_TRUE(placed.has_value()) << "change " << change << ", box " << i;
                const Detail::OrientedBox own = boxes[i]->WorldShape();
                EXPECT_TRUE(same(placed->centre, own.centre) && same(placed->halfX, own.halfX) &&
                            same(placed->halfY, own.halfY))
                    << "change " << change << ", box " << i;
            }
            ++change;
        }
    }
    // One scripted step; what it reported.
    Journal Step() {
        journal.clear();
        EXPECT_TRUE(Physics2D::Simulate(0.02f));
        return journal;
    }
    void Frame() {
        m_clock.Advance(1.0 / 60);
        m_runtime.Tick();
    }

    // Declared before the clock and the runtime, so it is destroyed after them: recorders that die
    // with the runtime still point at a live journal. The runtime likewise goes before the clock
    // it was built on.
    Journal journal;
    ManualClock m_clock;
    Runtime m_runtime;
};

// Walks one box past another along x and checks each kind of transition, including leaving and
// meeting again from the other side.
TEST_F(Triggers, BoxesThatMeetOverlapAndPartEnterStayAndExit) {
    Box("A", {0, 0});
    auto b = Box("B", {30, 0});
    struct Case {
        float bx;
        Journal expected;
    };
    // The rows are one continuous walk, not separate cases: each expectation depends on the row
    // before. Both boxes are 10 wide, so they meet while the centres are at most 10 apart. At 10,
    // A ends at 5 where B begins; at 10.5 there is a gap of 0.5; at -9 B spans -14 to -4 and
    // overlaps A by 1.
    const Case steps[] = {
        {30, {}},
        {10, {"A.Enter(B)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)"}}, // edges touch
        {5, {"A.Stay(B)", "B.Stay(A)"}},
        {0, {"A.Stay(B)", "B.Stay(A)"}},
        {10.5f, {"A.Exit(B)", "B.Exit(A)"}},
        {20, {}},
        {-9, {"A.Enter(B)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)"}},
    };
    for (const Case& step : steps) {
        Place(b, {step.bx, 0});
        EXPECT_EQ(Step(), step.expected) << "B at " << step.bx;
    }
}

// Crosses body kinds and trigger flags over the same overlap, to show that only the flags decide
// whether the pair is reported.
TEST_F(Triggers, BodiesOfAnyKindMeetAndOneTriggerIsEnough) {
    struct Case {
        const char* name;
        int bodyA; // -1: no body, else a RigidbodyType2D
        int bodyB;
        bool triggerA;
        bool triggerB;
        bool reported;
    };
    // Stands for having no Rigidbody2D at all, which is a different case from a body of the Static
    // type.
    const int none = -1;
    const int kinematic = static_cast<int>(RigidbodyType2D::Kinematic);
    const int dynamic = static_cast<int>(RigidbodyType2D::Dynamic);
    const int fixed = static_cast<int>(RigidbodyType2D::Static);
    const Case cases[] = {
        {"kinematic with kinematic", kinematic, kinematic, true, true, true},
        {"kinematic with no body", kinematic, none, true, true, true},
        {"no bodies", none, none, true, true, true},
        {"static with dynamic", fixed, dynamic, true, true, true},
        {"one trigger", kinematic, kinematic, false, true, true},
        {"no trigger", kinematic, kinematic, false, false, false},
    };
    for (const Case& c : cases) {
        auto a = Box("A", {0, 0});
        auto b = Box("B", {5, 5});
        // Applies the same setup to both sides. The tuples hold copies of the handles, which still
        // refer to the same two boxes.
        for (auto [box, body, trigger] : {std::tuple{a, c.bodyA, c.triggerA}, std::tuple{b, c.bodyB, c.triggerB}}) {
            box->SetIsTrigger(trigger);
            if (body != none) {
                box->gameObject()->AddComponent<Rigidbody2D>()->SetBodyType(static_cast<RigidbodyType2D>(body));
            }
        }
        // Four is Enter and Stay for both sides. Both objects carry recorders even when their own
        // collider is no trigger, so the one-trigger case also gives four.
        EXPECT_EQ(Step().size(), c.reported ? 4u : 0u) << c.name;
        Object::DestroyImmediate(a->gameObject());
        Object::DestroyImmediate(b->gameObject());
        // Lets the world drop the deleted pair, so that the next case starts with nothing left
        // over to report.
        Step();
    }
}

TEST_F(Triggers, AnIgnoredLayerPairIsSilentAndTheOthersStillMeet) {
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(13, 14));
    // Leaving out the third argument means ignore, as the next check shows. A layer can be paired
    // with itself, which silences objects that share it without touching its other pairs.
    Physics2D::IgnoreLayerCollision(13, 13);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(13, 13));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(13, 14));

    Box("Ally", {0, 0}, {10, 10}, 13);
    Box("Friend", {2, 0}, {10, 10}, 13);
    Box("Enemy", {4, 0}, {10, 10}, 14);
    // The boxes span -5 to 5, -3 to 7 and -1 to 9, so all three overlap one another. Ally with
    // Friend is missing only because of the layer matrix, not because of distance.
    EXPECT_EQ(Step(),
              (Journal{"Ally.Enter(Enemy)", "Enemy.Enter(Ally)", "Ally.Stay(Enemy)", "Enemy.Stay(Ally)",
                       "Friend.Enter(Enemy)", "Enemy.Enter(Friend)", "Friend.Stay(Enemy)", "Enemy.Stay(Friend)"}));

    // Ignoring a pair that overlaps ends it on the next step; the matrix is symmetric.
    Physics2D::IgnoreLayerCollision(14, 13, true);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(13, 14));
    // The pairs end with ordinary Exit reports to both sides although nothing moved and no
    // collider was switched off.
    EXPECT_EQ(Step(), (Journal{"Ally.Exit(Enemy)", "Enemy.Exit(Ally)", "Friend.Exit(Enemy)", "Enemy.Exit(Friend)"}));
    EXPECT_EQ(Step(), Journal{});
    Physics2D::IgnoreLayerCollision(13, 14, false);
    // Two pairs begin afresh once the layers may meet again: 2 x 4 reports.
    EXPECT_EQ(Step().size(), 8u);

    // Valid layers are 0 to 31; 32 and -1 are the nearest values outside, tried once in each
    // argument position and once through each function.
    EXPECT_THROW(Physics2D::IgnoreLayerCollision(32, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(Physics2D::GetIgnoreLayerCollision(0, -1), ArgumentOutOfRangeException);
}

// A still box whose object changes layer between steps meets by its new
// layer from the next step on.
TEST_F(Triggers, AnObjectMovedToAnotherLayerMeetsByItFromTheNextStep) {
    Physics2D::IgnoreLayerCollision(13, 13);
    Box("Ally", {0, 0}, {10, 10}, 13);
    auto friendly = Box("Friend", {4, 0}, {10, 10}, 13);
    struct Case {
        int layer;
        Journal expected;
    };
    // Friend never moves and overlaps Ally throughout, spanning -1 to 9 against -5 to 5, so every
    // change in the reports comes from the layer. The rows run in sequence; the repeated layers
    // show that a pair then just goes on, or stays silent.
    const Case steps[] = {
        {13, {}},
        {14, {"Ally.Enter(Friend)", "Friend.Enter(Ally)", "Ally.Stay(Friend)", "Friend.Stay(Ally)"}},
        {14, {"Ally.Stay(Friend)", "Friend.Stay(Ally)"}},
        {13, {"Ally.Exit(Friend)", "Friend.Exit(Ally)"}},
        {13, {}},
    };
    for (const Case& step : steps) {
        friendly->gameObject()->SetLayer(step.layer);
        EXPECT_EQ(Step(), step.expected) << "Friend on layer " << step.layer;
    }
}

TEST_F(Triggers, ExitComesOnTheStepAfterAColliderIsDisabledDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        std::function<void(const Handle<BoxCollider2D>&)> end;
        bool frame; // a frame between: the destroyed object is deleted
        Journal exit;
    };
    const Case cases[] = {
        {"collider disabled",
         [](const Handle<BoxCollider2D>& b) { b->SetEnabled(false); },
         false,
         {"A.Exit(B)", "B.Exit(A)"}},
        {"object deactivated",
         [](const Handle<BoxCollider2D>& b) { b->gameObject()->SetActive(false); },
         false,
         {"A.Exit(B)"}},
        {"collider destroyed",
         [](const Handle<BoxCollider2D>& b) { Object::Destroy(b); },
         true,
         {"A.Exit(-)", "B.Exit(A)"}},
        {"object destroyed",
         [](const Handle<BoxCollider2D>& b) { Object::Destroy(b->gameObject()); },
         false,
         {"A.Exit(B)"}},
        {"object destroyed, then deleted",
         [](const Handle<BoxCollider2D>& b) { Object::Destroy(b->gameObject()); },
         true,
         {"A.Exit(-)"}},
        {"parent destroyed",
         [](const Handle<BoxCollider2D>& b) {
             auto parent = GameObject::Create("Parent");
             b->gameObject()->GetTransform().SetParent(parent->transform());
             Object::Destroy(parent);
         },
         false,
         {"A.Exit(B)"}},
        {"moved under an inactive parent",
         [](const Handle<BoxCollider2D>& b) {
             auto parent = GameObject::Create("Parent");
             parent->SetActive(false);
             b->gameObject()->GetTransform().SetParent(parent->transform());
         },
         false,
         {"A.Exit(B)"}},
        {"collider disabled as another object comes and goes",
         [](const Handle<BoxCollider2D>& b) {
             Object::DestroyImmediate(GameObject::Create("Passer"));
             b->SetEnabled(false);
         },
         false,
         {"A.Exit(B)", "B.Exit(A)"}},
    };
    for (const Case& c : cases) {
        auto a = Box("A", {0, 0});
        auto b = Box("B", {5, 0});
        EXPECT_EQ(Step().size(), 4u) << c.name;
        c.end(b);
        if (c.frame) {
            Frame();
        }
        EXPECT_EQ(Step(), c.exit) << c.name;
        EXPECT_EQ(Step(), Journal{}) << c.name;
        Object::DestroyImmediate(a->gameObject());
        if (b) {
            Object::DestroyImmediate(b->gameObject());
        }
    }
}

// Pairs that part in the step where earlier colliders leave, whose places
// the later ones take, still end at their own objects' handlers, as those
// objects have them then.
TEST_F(Triggers, PairsPartingWhileOthersLeaveEndAtTheirOwnHandlers) {
    // These two are made first and far from everything, so they come before the paired boxes in
    // creation order but never take part in a pair themselves.
    auto first = Box("X0", {-500, 0});
    auto second = Box("X1", {-300, 0});
    Box("A", {0, 0});
    auto b = Box("B", {5, 0});
    Box("C", {100, 0});
    auto d = Box("D", {105, 0});
    EXPECT_EQ(Step().size(), 8u);
    first->SetEnabled(false);
    second->gameObject()->SetActive(false);
    // B at 50 spans 45 to 55, clear of A, which ends at 5, and of C, which begins at 95. Both real
    // pairs therefore part in the very step in which the two early boxes vanish.
    Place(b, {50, 0});
    Place(d, {150, 0});
    // Added after the pair began. The second recorder must still hear the Exit, hence B.Exit(A)
    // twice in the next list.
    b->gameObject()->AddComponent<Recorder>(journal);
    EXPECT_EQ(Step(), (Journal{"A.Exit(B)", "B.Exit(A)", "B.Exit(A)", "C.Exit(D)", "D.Exit(C)"}));
    Place(b, {0, 0});
    // All handlers of one side are told before the other side's, and every Enter of a pair comes
    // before its first Stay, which is why B's doubled lines stand next to each other.
    EXPECT_EQ(Step(), (Journal{"A.Enter(B)", "B.Enter(A)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)", "B.Stay(A)"}));
}

// Only the state found at a step counts: switching off and on again between two steps gives
// neither an Exit nor a second Enter.
TEST_F(Triggers, ACollderDisabledAndEnabledAgainBetweenStepsKeepsItsPair) {
    Box("A", {0, 0});
    auto b = Box("B", {5, 0});
    Step();
    b->SetEnabled(false);
    b->SetEnabled(true);
    EXPECT_EQ(Step(), (Journal{"A.Stay(B)", "B.Stay(A)"}));
}

// Colliders switched off between steps, alone or with others: those still
// off when the step comes are forgotten and the rest go on, whether the last
// entry is among them, an entry forgotten leaves its number to one switched
// off as well, one is switched on again, an object is deactivated, or more
// are switched off than a step notes.
TEST_F(Triggers, CollidersSwitchedOffBetweenStepsLeaveAndTheRestGoOn) {
    struct Case {
        int boxes;
        std::vector<int> off;
        std::vector<int> onAgain;
        bool deactivate = false;
    };
    const Case cases[] = {
        {6, {5}, {}},
        {6, {0, 5}, {}},
        {6, {1, 3}, {3}},
        {6, {2, 4}, {}, true},
        {20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, {}},
    };
    float x = 0;
    for (const Case& c : cases) {
        x += 1000;
        std::vector<Handle<BoxCollider2D>> boxes;
        for (int i = 0; i < c.boxes; ++i) {
            boxes.push_back(Box("B" + std::to_string(i), {x, 0}));
        }
        Step();
        for (const int i : c.off) {
            if (c.deactivate) {
                boxes[static_cast<std::size_t>(i)]->gameObject()->SetActive(false);
            } else {
                boxes[static_cast<std::size_t>(i)]->SetEnabled(false);
            }
        }
        for (const int i : c.onAgain) {
            boxes[static_cast<std::size_t>(i)]->SetEnabled(true);
        }
        Step();
        const auto& world = *Detail::PhysicsState::Get().worlds.at(0);
        std::size_t live = 0;
        for (int i = 0; i < c.boxes; ++i) {
            const bool on = std::find(c.off.begin(), c.off.end(), i) == c.off.end() ||
                            std::find(c.onAgain.begin(), c.onAgain.end(), i) != c.onAgain.end();
            live += on ? 1 : 0;
            EXPECT_EQ(world.PlacedBox(*boxes[static_cast<std::size_t>(i)]).has_value(), on)
                << c.boxes << " boxes, box " << i;
        }
        const Journal next = Step();
        EXPECT_EQ(next.size(), live * (live - 1)) << c.boxes << " boxes";
        EXPECT_TRUE(std::all_of(next.begin(), next.end(),
                                [](const std::string& line) { return line.find(".Stay(") != std::string::npos; }));
        for (const auto& box : boxes) {
            Object::DestroyImmediate(box->gameObject());
        }
        Step();
    }
}

// Whether a pair meets follows the trigger flags as they are at each step.
TEST_F(Triggers, ATriggerFlagSwitchedBetweenStepsCountsFromTheNextStep) {
    auto a = Box("A", {0, 0});
    auto b = Box("B", {5, 0});
    EXPECT_EQ(Step().size(), 4u);
    // B is still a trigger, so the pair goes on without a new Enter; it ends only once both flags
    // are off.
    a->SetIsTrigger(false);
    EXPECT_EQ(Step(), (Journal{"A.Stay(B)", "B.Stay(A)"})) << "one trigger is enough";
    b->SetIsTrigger(false);
    EXPECT_EQ(Step(), (Journal{"A.Exit(B)", "B.Exit(A)"}));
    EXPECT_EQ(Step(), Journal{});
    a->SetIsTrigger(true);
    EXPECT_EQ(Step(), (Journal{"A.Enter(B)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)"}));
}

// Runs the same crowd with three activation orders and demands identical journals, so the delivery
// order cannot depend on how colliders entered the world.
TEST_F(Triggers, ACrowdedStepIsDeliveredInCreationOrderWhateverTheOrderOfEnabling) {
    // Indices into P, Q, R, S in the order they are created: forward, backward and mixed.
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}};
    std::vector<Journal> seen;
    for (const auto& order : orders) {
        std::vector<Handle<BoxCollider2D>> boxes;
        for (const char* name : {"P", "Q", "R", "S"}) {
            // The count of boxes made so far is the x position: 0, 1, 2 and 3. At 10 wide, all
            // four overlap one another.
            auto box = Box(name, {static_cast<float>(boxes.size()), 0});
            // Each box is switched off as soon as it is made, so no step sees it before the loop
            // below activates it in the order under test.
            box->gameObject()->SetActive(false);
            boxes.push_back(box);
        }
        for (int index : order) {
            boxes[static_cast<std::size_t>(index)]->gameObject()->SetActive(true);
        }
        seen.push_back(Step());
        for (const auto& box : boxes) {
            Object::DestroyImmediate(box->gameObject());
        }
        // Flushes the deleted boxes, so the next order starts from an empty world and reports
        // Enter again.
        Step();
    }
    ASSERT_EQ(seen[0].size(), 24u); // six pairs, four reports each
    // Pairs are sorted by their earlier member, then by their later one: P with Q, then P with R.
    // Each pair's Enter and Stay are delivered together before the next pair starts, so the last
    // four lines belong to R with S.
    EXPECT_EQ(std::vector<std::string>(seen[0].begin(), seen[0].begin() + 8),
              (Journal{"P.Enter(Q)", "Q.Enter(P)", "P.Stay(Q)", "Q.Stay(P)", "P.Enter(R)", "R.Enter(P)", "P.Stay(R)",
                       "R.Stay(P)"}));
    EXPECT_EQ(std::vector<std::string>(seen[0].end() - 4, seen[0].end()),
              (Journal{"R.Enter(S)", "S.Enter(R)", "R.Stay(S)", "S.Stay(R)"}));
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);
}

// Uses a long thin box with an offset centre, because mirroring or turning such a shape moves it
// visibly, where a centred square could hide a wrong sign.
TEST_F(Triggers, MirroredAndRotatedBoxesOverlapWhereTheirPicturesDo) {
    struct Case {
        const char* name;
        Vector3 scale;
        Vector3 turn; // Euler angles in degrees
        Vector2 probe;
        bool overlaps;
    };
    // The shape: 100 x 2 with its centre 30 to the right of the object's origin.
    const Case cases[] = {
        {"plain, at its offset", {1, 1, 1}, {0, 0, 0}, {30, 0}, true},
        {"plain, mirrored side", {1, 1, 1}, {0, 0, 0}, {-30, 0}, false},
        {"mirrored, at its offset", {-1, 1, 1}, {0, 0, 0}, {30, 0}, false},
        {"mirrored, mirrored side", {-1, 1, 1}, {0, 0, 0}, {-30, 0}, true},
        {"upside down keeps the side", {1, -1, 1}, {0, 0, 0}, {30, 0}, true},
        {"rotated 45, along the box", {1, 1, 1}, {0, 0, 45}, {21.2f, 21.2f}, true},
        {"rotated 45, inside the bounds only", {1, 1, 1}, {0, 0, 45}, {35, 5}, false},
        {"rotated 90, above", {1, 1, 1}, {0, 0, 90}, {0, 30}, true},
        {"rotated 90 and mirrored, below", {-1, 1, 1}, {0, 0, 90}, {0, -30}, true},
        {"turned 180 about the vertical, mirrored", {1, 1, 1}, {0, 180, 0}, {-30, 0}, true},
        {"half size", {0.5f, 1, 1}, {0, 0, 0}, {44, 0}, false},
    };
    for (const Case& c : cases) {
        // Unscaled, the shape spans -20 to 80 in x, so a probe at -30 misses it; mirrored it spans
        // -80 to 20 and the answers swap. At half width the offset shrinks too: centre 15, half
        // width 25, span -10 to 40, so the probe at 44 misses.
        auto shape = Box("Shape", {0, 0}, {100, 2});
        shape->SetOffset({30, 0});
        auto& placement = shape->gameObject()->GetTransform();
        placement.SetLocalScale(c.scale);
        placement.SetLocalEulerAngles(c.turn);
        auto probe = Box("Probe", c.probe, {1, 1});
        // The probe at (35, 5) separates a true rotated test from one on bounds. Turned by 45
        // degrees the box is centred near (21.2, 21.2) and its bounds reach from about -15 to 57
        // on both axes, yet the probe lies about 21 from the box's long axis, whose half thickness
        // is 1.
        EXPECT_EQ(Step().size(), c.overlaps ? 4u : 0u) << c.name;
        Object::DestroyImmediate(shape->gameObject());
        Object::DestroyImmediate(probe->gameObject());
        Step();
    }
}

// A box's world shape maps its centre and its sides' middles as the chain's
// transforms map points, whatever each level does: moved only, scaled or
// mirrored, turned about the screen normal, turned about another axis.
// A chain that throws a point out of the finite range places the box
// nowhere: it meets nothing, not even a probe at its object's origin.
TEST_F(Triggers, ABoxIsPlacedThroughEveryKindOfLevelOfItsChain) {
    // Local values of one transform; empty braces for the turn in the rows below mean zero angles.
    struct Level {
        Vector3 position;
        Vector3 turn;
        Vector3 scale;
    };
    struct Case {
        const char* name;
        Level levels[3]; // the unit, its parent, the root
    };
    // A level that changes nothing, used to fill a chain so that the level under test stands alone
    // at a chosen depth.
    const Level still{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}};
    const Case cases[] = {
        {"moved only", {{{3, 4, 0}, {}, {1, 1, 1}}, {{-667, -375, 0}, {}, {1, 1, 1}}, {{667, 375, 0}, {}, {1, 1, 1}}}},
        {"mirrored unit under moved parents",
         {{{4048.6f, 135, 0}, {}, {-1, 1, 1}}, still, {{667, 375, 0}, {}, {1, 1, 1}}}},
        {"scaled parent", {{{10, 0, 0}, {}, {1, 1, 1}}, {{5, 5, 0}, {}, {2, -3, 1}}, still}},
        {"turned parent", {{{10, 2, 0}, {}, {-1, 1, 1}}, {{1, 0, 0}, {0, 0, 30}, {1.5f, 1, 1}}, still}},
        {"turned root", {{{10, 2, 0}, {0, 0, -90}, {1, 1, 1}}, still, {{0, 7, 0}, {0, 0, 135}, {1, 1, 1}}}},
        {"tilted parent", {{{10, 2, 0}, {}, {1, 1, 1}}, {{0, 0, 0}, {0, 40, 0}, {1, 1, 1}}, still}},
    };
    for (const Case& c : cases) {
        auto root = GameObject::Create("Root");
        auto parent = GameObject::Create("Parent", root->transform());
        auto unit = GameObject::Create("Unit", parent->transform());
        const Handle<GameObject> chain[3] = {unit, parent, root};
        for (int i = 0; i < 3; ++i) {
            Transform& level = chain[i]->GetTransform();
            level.SetLocalPosition(c.levels[i].position);
            level.SetLocalEulerAngles(c.levels[i].turn);
            level.SetLocalScale(c.levels[i].scale);
        }
        // This box gets no recorder and no step runs on it: the loop compares the collider's own
        // world shape with the transform's point mapping.
        auto box = unit->AddComponent<BoxCollider2D>();
        box->SetSize({40, 20});
        box->SetOffset({5, 10});
        // With size 40 x 20 and offset (5, 10), the half extents are 20 and 10. The middles of two
        // sides are therefore (25, 10) and (5, 20) in local space, the points mapped below.
        const Detail::OrientedBox shape = box->WorldShape();
        const Transform& placement = unit->GetTransform();
        const Vector3 centre = placement.TransformPoint({5, 10, 0});
        const Vector3 sideX = placement.TransformPoint({25, 10, 0});
        const Vector3 sideY = placement.TransformPoint({5, 20, 0});
        // The allowance grows with the distance from the origin, since float rounding does too.
        // The moved-only chain puts the centre at (8, 14), giving 0.023; the mirrored unit lands
        // near x = 4711 and is allowed about 5.
        const float tolerance = 1e-3f * (1 + std::fabs(centre.x) + std::fabs(centre.y));
        EXPECT_NEAR(shape.centre.x, centre.x, tolerance) << c.name;
        EXPECT_NEAR(shape.centre.y, centre.y, tolerance) << c.name;
        // The half axes are vectors from the centre to a side's middle, so they carry direction as
        // well as length: a mirrored level turns halfX round, and a turned one gives it a y part.
        EXPECT_NEAR(shape.halfX.x, sideX.x - centre.x, tolerance) << c.name;
        EXPECT_NEAR(shape.halfX.y, sideX.y - centre.y, tolerance) << c.name;
        EXPECT_NEAR(shape.halfY.x, sideY.x - centre.x, tolerance) << c.name;
        EXPECT_NEAR(shape.halfY.y, sideY.y - centre.y, tolerance) << c.name;
        Object::DestroyImmediate(root);
    }

    auto root = GameObject::Create("Huge");
    // Each scale fits in a float, but their product, 1e60, does not: the largest float is about
    // 3.4e38. The overflow appears only when the chain is combined.
    root->GetTransform().SetLocalScale({1e30f, 1, 1});
    auto unit = GameObject::Create("Unit", root->transform());
    unit->GetTransform().SetLocalScale({1e30f, 1, 1});
    unit->AddComponent<Recorder>(journal);
    auto box = unit->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
    Box("Probe", {0, 0}, {1, 1});
    EXPECT_FALSE(std::isfinite(box->WorldShape().Bounds().max.x));
    EXPECT_EQ(Step(), Journal{});
    // The unit keeps its own scale of 1e30, so the box is enormous but finite and covers the probe
    // at the origin. The object was not rebuilt, so leaving the finite range must not drop the
    // collider for good.
    root->GetTransform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(Step().size(), 4u) << "placed again once its chain is finite";
}

// Boxes under shared parents are placed through what a step reads of those
// parents once for all of them: after every kind of change to a shared level
// (or to a box's own), each box is where its collider's own placement puts it.
TEST_F(Triggers, BoxesUnderSharedParentsArePlacedAsTheirOwnPlacementHasThem) {
    auto grand = GameObject::Create("Grand");
    grand->GetTransform().SetLocalPosition({5, 7});
    auto left = GameObject::Create("Left", grand->transform());
    left->GetTransform().SetLocalPosition({-40, 3});
    auto right = GameObject::Create("Right", grand->transform());
    right->GetTransform().SetLocalPosition({40, 0}); // then moved to zero, a level that changes nothing
    auto deep = GameObject::Create("Deep", left->transform());
    deep->GetTransform().SetLocalPosition({1.5f, -2});
    std::vector<Handle<BoxCollider2D>> boxes;
    const auto add = [&](const Handle<GameObject>& parent, Vector3 at, Vector3 scale, float turn) {
        auto unit = GameObject::Create("Unit", parent->transform());
        unit->GetTransform().SetLocalPosition(at);
        unit->GetTransform().SetLocalScale(scale);
        unit->GetTransform().SetLocalEulerAngles({0, 0, turn});
        auto box = unit->AddComponent<BoxCollider2D>();
        box->SetSize({12, 30});
        box->SetOffset({0.25f, 15});
        boxes.push_back(box);
    };
    for (int i = 0; i < 3; ++i) {
        add(left, {static_cast<float>(10 * i), 1}, {i == 1 ? -1.0f : 1.0f, 1, 1}, 0);
        add(right, {static_cast<float>(-7 * i), 2}, {1, 1, 1}, i == 2 ? 15.0f : 0.0f);
    }
    add(deep, {0.3f, 0.1f}, {0.5f, 2, 1}, 0);
    add(grand, {3, 3}, {1, 1, 1}, 0);
    const std::function<void()> changes[] = {
        [] {},
        [&] {
            left->GetTransform().SetLocalPosition({-41.5f, 3.25f});
        },
        [&] {
            right->GetTransform().SetLocalPosition({0, 0});
        },
        [&] {
            grand->GetTransform().SetLocalEulerAngles({0, 0, 33});
        },
        [&] {
            left->GetTransform().SetLocalScale({2, 0.75f, 1});
        },
        [&] {
            deep->GetTransform().SetLocalScale({-1, 1, 1});
        },
        [&] {
            grand->GetTransform().SetLocalEulerAngles({20, 0, 33});
        }, // tilted: the general path
        [&] {
            grand->GetTransform().SetLocalEulerAngles({0, 0, 0});
        },
        [&] {
            boxes[0]->gameObject()->GetTransform().SetLocalPosition({-3, 9});
        },
        [&] { boxes[1]->gameObject()->GetTransform().SetParent(left->transform(), false); },
        [&] {
            right->GetTransform().SetLocalScale({1, -1, 1});
        },
        // A box's own level tilted, then turned about the screen normal only,
        // then with no turn but zeros of either sign.
        [&] {
            boxes[4]->gameObject()->GetTransform().SetLocalEulerAngles({0, 25, 0});
        },
        [&] {
            boxes[4]->gameObject()->GetTransform().SetLocalEulerAngles({-0.0f, 0, -30});
        },
        [&] {
            boxes[4]->gameObject()->GetTransform().SetLocalEulerAngles({-0.0f, 0, -0.0f});
        },
    };
    StepThroughChanges(changes, boxes);
}

// Lane units (under two levels that only move them) whose own placement
// stands while the levels above them change: a row moved under another lane
// and back, a collider added to an object made long before, each lane moved
// after that; every step places each box as its collider's own placement has
// it, those of steps that change nothing too.
TEST_F(Triggers, LaneUnitsFollowChangesAboveThemWhileTheirOwnPlacementStands) {
    const auto lane = [](float x) {
        auto level = GameObject::Create("Lane");
        level->GetTransform().SetLocalPosition({x, 2});
        return level;
    };
    auto laneA = lane(-30);
    auto laneB = lane(45);
    auto rowA = GameObject::Create("RowA", laneA->transform());
    rowA->GetTransform().SetLocalPosition({3, -1});
    auto rowB = GameObject::Create("RowB", laneB->transform());
    rowB->GetTransform().SetLocalPosition({-6, 4});
    std::vector<Handle<BoxCollider2D>> boxes;
    const auto add = [&](const Handle<GameObject>& unit) {
        auto box = unit->AddComponent<BoxCollider2D>();
        box->SetSize({8, 20});
        box->SetOffset({0.5f, 10});
        boxes.push_back(box);
    };
    for (int i = 0; i < 6; ++i) {
        auto unit = GameObject::Create("Unit", (i % 2 == 0 ? rowA : rowB)->transform());
        unit->GetTransform().SetLocalPosition({static_cast<float>(7 * i), 0.5f});
        add(unit);
    }
    auto late = GameObject::Create("Late", rowB->transform()); // its collider comes after the lanes moved
    late->GetTransform().SetLocalPosition({11, 3});
    const std::function<void()> changes[] = {
        [] {},
        [&] { rowA->GetTransform().SetParent(laneB->transform(), false); },
        [] {},
        [&] {
            laneB->GetTransform().SetLocalPosition({60, -5});
        },
        [&] { add(late); },
        [] {},
        [&] {
            laneA->GetTransform().SetLocalPosition({-20, 1});
        },
        [&] { rowA->GetTransform().SetParent(laneA->transform(), false); },
        [] {},
        [&] {
            laneB->GetTransform().SetLocalPosition({50, 0});
        },
    };
    StepThroughChanges(changes, boxes);
}

// Past the number of parents a world shares, boxes are placed up their own
// chains; the shared ones stay right while later chains are found in the
// same step, and after the trees change shape: elsewhere, by rows moved under
// others, and by rows deleted and made again.
TEST_F(Triggers, BoxesUnderMoreParentsThanAreSharedArePlacedAsTheirOwnPlacementHasThem) {
    auto lane = GameObject::Create("Lane");
    lane->GetTransform().SetLocalPosition({-3, 2});
    std::vector<Handle<GameObject>> rows;
    std::vector<Handle<BoxCollider2D>> boxes;
    // Each row holds a single unit, so 24 boxes have 24 different parents, all below Lane. Every
    // third row is mirrored, so that mixing up two rows' placements would show.
    for (int i = 0; i < 24; ++i) {
        rows.push_back(GameObject::Create("Row", lane->transform()));
        rows.back()->GetTransform().SetLocalPosition({0.5f * static_cast<float>(i), -1});
        rows.back()->GetTransform().SetLocalScale({i % 3 == 0 ? -1.0f : 1.0f, 1.5f, 1});
        auto unit = GameObject::Create("Unit", rows.back()->transform());
        unit->GetTransform().SetLocalPosition({static_cast<float>(i), 0.25f});
        auto box = unit->AddComponent<BoxCollider2D>();
        box->SetSize({3, 7});
        box->SetOffset({0.5f, 3.5f});
        boxes.push_back(box);
    }
    // Runs a step, then compares each stored box with its collider's own shape, float for float. A
    // failed ASSERT leaves only this lambda, so the later changes are still applied and checked.
    const auto check = [&](const char* after) {
        Step();
        const auto& world = *Detail::PhysicsState::Get().worlds.at(0);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const auto placed = world.PlacedBox(*boxes[i]);
            ASSERT_TRUE(placed.has_value()) << after << ", box " << i;
            const Detail::OrientedBox own = boxes[i]->WorldShape();
            EXPECT_TRUE(placed->centre.x == own.centre.x && placed->centre.y == own.centre.y &&
                        placed->halfX.x == own.halfX.x && placed->halfX.y == own.halfX.y &&
                        placed->halfY.x == own.halfY.x && placed->halfY.y == own.halfY.y)
                << after << ", box " << i;
        }
    };
    check("the first step");
    // Moves rows 0, 5, 10, 15 and 20 and leaves the ones between alone, so changed and unchanged
    // parents mix within one step.
    for (std::size_t i = 0; i < rows.size(); i += 5) {
        rows[i]->GetTransform().SetLocalPosition({-2, 4});
    }
    check("rows moved");
    lane->GetTransform().SetLocalEulerAngles({0, 0, 90});
    check("the lane turned");
    GameObject::Create("Other", lane->transform());
    // Passing false keeps the local values, so box 20 really jumps to row 2's place. The empty
    // object made just before changes the tree without adding a box.
    boxes[20]->gameObject()->GetTransform().SetParent(rows[2]->transform(), false);
    check("the trees changed shape");
    rows[1]->GetTransform().SetParent(rows[3]->transform(), false);
    // 30 % 24 is 6, so row 6 leaves Lane and becomes a root, while row 1 has just gone one level
    // deeper under row 3.
    rows[30 % rows.size()]->GetTransform().SetParent(nullptr, false);
    check("rows moved under others");
    // Rows deleted with their boxes, and new ones made in their place (a new
    // object may take the memory of one deleted), under another level.
    auto deeper = GameObject::Create("Deeper", rows[4]->transform());
    deeper->GetTransform().SetLocalScale({2, -1, 1});
    for (std::size_t i = 10; i < 16; ++i) {
        // Deleting and remaking within the same pass gives a new row the chance to land where the
        // old one was. The row and box entries are both replaced, so the check compares the new
        // objects and never touches a deleted one.
        Object::DestroyImmediate(rows[i]);
        rows[i] = GameObject::Create("Row", deeper->transform());
        rows[i]->GetTransform().SetLocalPosition({static_cast<float>(i), 2});
        auto unit = GameObject::Create("Unit", rows[i]->transform());
        boxes[i] = unit->AddComponent<BoxCollider2D>();
        boxes[i]->SetSize({2, 5});
    }
    check("rows made again");
}

// Lane units (boxes under two shared levels that only move them) thrown
// past the finite range meet nothing while they are out there, whether only
// their bounds left the range (a mirrored box whose far side did) or a point
// of theirs did too; their neighbours placed in the same steps meet as ever,
// and the units meet again once they are back.
TEST_F(Triggers, LaneUnitsPastTheFiniteRangeMeetNothingUntilTheyAreBack) {
    // Lane at (-3, 2), the row at (1, -2) and a unit at (2, 0) add up to the world origin, where
    // the probe stands.
    auto lane = GameObject::Create("Lane");
    lane->GetTransform().SetLocalPosition({-3, 2});
    auto row = GameObject::Create("Row", lane->transform());
    row->GetTransform().SetLocalPosition({1, -2});
    const auto unit = [&](const std::string& name, float mirror) {
        auto object = GameObject::Create(name, row->transform());
        object->GetTransform().SetLocalPosition({2, 0});
        object->GetTransform().SetLocalScale({mirror, 1, 1});
        object->AddComponent<Recorder>(journal);
        auto box = object->AddComponent<BoxCollider2D>();
        box->SetSize({4, 4});
        box->SetIsTrigger(true);
        return box;
    };
    auto near = unit("Near", 1);
    auto mirrored = unit("Mirrored", -1);
    auto plain = unit("Plain", 1);
    Box("Probe", {0, 0}, {1, 1});
    // Counts the probe's own Stay line for that name; exactly one is demanded, so a pair delivered
    // twice fails as well as a missing one.
    const auto probeMeets = [](const Journal& journal, const std::string& name) {
        return std::count(journal.begin(), journal.end(), "Probe.Stay(" + name + ")") == 1;
    };
    Journal seen = Step();
    EXPECT_TRUE(probeMeets(seen, "Near") && probeMeets(seen, "Mirrored") && probeMeets(seen, "Plain"));

    mirrored->SetSize({1e38f, 4});
    plain->SetSize({1e38f, 4});
    // Lets the new sizes settle while the boxes are still near the origin, so the next step has to
    // deal with the moves alone.
    Step();
    // The mirrored box's sides stay in range while its right edge does not;
    // both of the plain box's leave it.
    mirrored->gameObject()->GetTransform().SetLocalPosition({3e38f, 0});
    // The half width is 5e37. Plain reaches 3.3e38 + 5e37 = 3.8e38, past the float limit of about
    // 3.4e38. Mirrored has its halfX pointing left, so centre plus halfX is 2.5e38 and finite,
    // while its right edge at 3.5e38 overflows.
    plain->gameObject()->GetTransform().SetLocalPosition({3.3e38f, 0});
    // A small move that keeps Near over the probe but forces it to be placed again together with
    // the two that are thrown out.
    near->gameObject()->GetTransform().SetLocalPosition({2.5f, 0});
    EXPECT_FALSE(std::isfinite(mirrored->WorldShape().Bounds().max.x));
    EXPECT_TRUE(std::isfinite(mirrored->WorldShape().centre.x + mirrored->WorldShape().halfX.x));
    EXPECT_FALSE(std::isfinite(plain->WorldShape().centre.x + plain->WorldShape().halfX.x));
    seen = Step();
    EXPECT_TRUE(probeMeets(seen, "Near"));
    // Leaving the finite range ends the pairs like any parting, with one Exit for each partner:
    // the probe and Near are both checked.
    for (const std::string gone : {"Mirrored", "Plain"}) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "Probe.Exit(" + gone + ")"), 1) << gone;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), gone + ".Exit(Near)"), 1) << gone;
    }
    // Mirrored and Plain are also silent about each other, though both are far out on the same
    // side.
    seen = Step();
    EXPECT_EQ(seen, (Journal{"Near.Stay(Probe)", "Probe.Stay(Near)"})) << "nothing meets them out there";

    mirrored->gameObject()->GetTransform().SetLocalPosition({2, 0});
    plain->gameObject()->GetTransform().SetLocalPosition({2, 0});
    mirrored->SetSize({4, 4});
    plain->SetSize({4, 4});
    seen = Step();
    EXPECT_TRUE(probeMeets(seen, "Near") && probeMeets(seen, "Mirrored") && probeMeets(seen, "Plain"));
    // The old pairs ended, so coming back begins new ones with an Enter instead of resuming with a
    // Stay.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Probe.Enter(Mirrored)"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Probe.Enter(Plain)"), 1);
}

// Checks that position, mirroring and scale of a parent all reach the child's box, first unturned,
// then with a quarter turn.
TEST_F(Triggers, AChildBoxFollowsItsParentsPlacement) {
    auto parent = GameObject::Create("Lane");
    parent->GetTransform().SetLocalPosition({100, 0});
    parent->GetTransform().SetLocalScale({-2, 1, 1});
    auto child = GameObject::Create("Unit", parent->transform());
    child->GetTransform().SetLocalPosition({10, 0});
    child->AddComponent<Recorder>(journal);
    auto box = child->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
    auto probe = Box("Probe", {80, 0}, {1, 1}); // 100 - 2 x 10
    EXPECT_EQ(Step().size(), 4u);
    // 120 is where the child would stand if the parent's scale were 2 instead of -2, so an Exit
    // here shows that the mirroring counts.
    Place(probe, {120, 0});
    EXPECT_EQ(Step(), (Journal{"Unit.Exit(Probe)", "Probe.Exit(Unit)"}));

    // Turned a quarter: the child's (-20, 0) from the lane's origin turns to (0, -20).
    parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
    Place(probe, {100, -20});
    EXPECT_EQ(Step().size(), 4u);
}

// A box is kept between steps and placed again only after a change of its
// placement: each change here, anywhere up the chain or of the box itself,
// moves the unit's box off the probe by the next step.
TEST_F(Triggers, AKeptBoxFollowsAnyChangeUpItsChainByTheNextStep) {
    struct Chain {
        Handle<GameObject> grand, parent, unit, other;
        Handle<BoxCollider2D> box;
    };
    struct Case {
        const char* name;
        std::function<void(Chain&)> change;
        Journal reported;
    };
    const Journal exit{"Unit.Exit(Probe)", "Probe.Exit(Unit)"};
    const Case cases[] = {
        {"grandparent moved",
         [](Chain& c) {
             c.grand->GetTransform().SetLocalPosition({100, 0});
         },
         exit},
        {"grandparent turned",
         [](Chain& c) {
             c.grand->GetTransform().SetLocalEulerAngles({0, 0, 90});
         },
         exit},
        {"grandparent scaled",
         [](Chain& c) {
             c.grand->GetTransform().SetLocalScale({3, 1, 1});
         },
         exit},
        {"grandparent turned by world",
         [](Chain& c) {
             c.grand->GetTransform().SetEulerAngles({0, 0, 180});
         },
         exit},
        {"parent mirrored",
         [](Chain& c) {
             c.parent->GetTransform().SetLocalScale({-1, 1, 1});
         },
         exit},
        {"parent placed in world",
         [](Chain& c) {
             c.parent->GetTransform().SetPosition({200, 0});
         },
         exit},
        {"parent re-parented, local values kept",
         [](Chain& c) { c.parent->GetTransform().SetParent(c.other->transform(), false); }, exit},
        {"unit re-parented, local values kept",
         [](Chain& c) { c.unit->GetTransform().SetParent(c.other->transform(), false); }, exit},
        {"parent's children detached", [](Chain& c) { c.parent->GetTransform().DetachChildren(); }, exit},
        {"offset",
         [](Chain& c) {
             c.box->SetOffset({50, 0});
         },
         exit},
        {"size",
         [](Chain& c) {
             c.box->SetSize({1, 1});
         },
         exit},
        {"disabled, moved and enabled",
         [](Chain& c) {
             c.box->SetEnabled(false);
             c.grand->GetTransform().SetLocalPosition({100, 0});
             c.box->SetEnabled(true);
         },
         exit},
        {"moved and moved back",
         [](Chain& c) {
             c.grand->GetTransform().SetLocalPosition({100, 0});
             c.grand->GetTransform().SetLocalPosition({0, 0});
         },
         {"Unit.Stay(Probe)", "Probe.Stay(Unit)"}},
        {"moved as another object comes and goes",
         [](Chain& c) {
             Object::DestroyImmediate(GameObject::Create("Passer"));
             c.grand->GetTransform().SetLocalPosition({100, 0});
         },
         exit},
        {"an object with a box comes and goes",
         [](Chain&) {
             auto passer = GameObject::Create("Passer");
             passer->AddComponent<BoxCollider2D>();
             Object::DestroyImmediate(passer);
         },
         {"Unit.Stay(Probe)", "Probe.Stay(Unit)"}},
        {"re-parented as an object with a box comes and goes",
         [](Chain& c) {
             auto passer = GameObject::Create("Passer");
             passer->AddComponent<BoxCollider2D>();
             Object::DestroyImmediate(passer);
             c.unit->GetTransform().SetParent(c.other->transform(), false);
         },
         exit},
    };
    for (const Case& c : cases) {
        // The unit's box spans 15 to 25 in x, the probe 23.5 to 24.5.
        Chain chain;
        chain.grand = GameObject::Create("Grand");
        chain.parent = GameObject::Create("Parent", chain.grand->transform());
        chain.parent->GetTransform().SetLocalPosition({10, 0});
        chain.unit = GameObject::Create("Unit", chain.parent->transform());
        chain.unit->GetTransform().SetLocalPosition({10, 0});
        chain.unit->AddComponent<Recorder>(journal);
        chain.box = chain.unit->AddComponent<BoxCollider2D>();
        chain.box->SetIsTrigger(true);
        chain.box->SetSize({10, 10});
        chain.other = GameObject::Create("Other");
        chain.other->GetTransform().SetLocalPosition({300, 0});
        auto probe = Box("Probe", {24, 0}, {1, 1});
        EXPECT_EQ(Step().size(), 4u) << c.name;
        EXPECT_EQ(Step(), (Journal{"Unit.Stay(Probe)", "Probe.Stay(Unit)"})) << c.name;
        c.change(chain);
        EXPECT_EQ(Step(), c.reported) << c.name;
        for (const auto& object : {chain.grand, chain.other, chain.unit, probe->gameObject()}) {
            if (object) {
                Object::DestroyImmediate(object);
            }
        }
        Step();
    }
}

TEST_F(Triggers, ABoxIsComputedAgainOnlyAfterAChangeOfItsPlacement) {
    auto lane = GameObject::Create("Lane");
    auto unit = GameObject::Create("Unit", lane->transform());
    unit->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto still = Box("Still", {100, 0});
    // Reads a running total kept by the world. The tests compare it with an earlier reading, so
    // only the shapes computed since then matter.
    const auto computed = [] { return Detail::PhysicsState::Get().worlds.at(0)->ShapesComputed(); };
    Step();
    const std::uint64_t first = computed();
    Step();
    EXPECT_EQ(computed(), first) << "nothing moved";
    still->gameObject()->GetTransform().SetLocalPosition({100, 0});
    Step();
    EXPECT_EQ(computed(), first) << "a write of the same position";
    // Exactly one more: the unit has to follow its parent although nothing on the unit was
    // written, and the unrelated box must not be computed along with it.
    lane->GetTransform().SetLocalPosition({5, 0});
    Step();
    EXPECT_EQ(computed(), first + 1) << "the unit's parent moved, the other box did not";
}

// A lane unit's box read anew (its size written) after its levels moved is
// placed at the placement of its levels too: a later step that reads another
// lane's moved levels finds it unchanged.
TEST_F(Triggers, ABoxReadAnewUnderMovedLevelsIsNotComputedAgainLater) {
    struct Lane {
        Handle<GameObject> grand;
        Handle<GameObject> parent;
        Handle<BoxCollider2D> box;
    };
    const auto lane = [](const char* name, float y) {
        Lane made;
        made.grand = GameObject::Create(name);
        made.grand->GetTransform().SetLocalPosition({0, y});
        made.parent = GameObject::Create("Parent", made.grand->transform());
        made.parent->GetTransform().SetLocalPosition({1, 0});
        auto unit = GameObject::Create("Unit", made.parent->transform());
        made.box = unit->AddComponent<BoxCollider2D>();
        made.box->SetIsTrigger(true);
        return made;
    };
    const Lane first = lane("First", 10);
    const Lane second = lane("Second", 300);
    const auto computed = [] { return Detail::PhysicsState::Get().worlds.at(0)->ShapesComputed(); };
    Step();
    first.parent->GetTransform().SetLocalPosition({5, 0});
    Step();
    first.box->SetSize({4, 4});
    Step();
    const std::uint64_t before = computed();
    second.parent->GetTransform().SetLocalPosition({5, 0});
    Step();
    EXPECT_EQ(computed(), before + 1) << "only the second lane's box";
}

// Writing a collider's size, offset or trigger flag with the value it holds
// changes nothing to read again; another value is read from the next step.
TEST_F(Triggers, AShapeWrittenWithTheSameValuesIsNotReadAgain) {
    // A spans -5 to 5 and B 15 to 25, so they start apart and any report comes from a later change
    // of shape.
    auto a = Box("A", {0, 0});
    auto b = Box("B", {20, 0});
    const auto computed = [] { return Detail::PhysicsState::Get().worlds.at(0)->ShapesComputed(); };
    EXPECT_EQ(Step(), Journal{});
    const std::uint64_t first = computed();
    a->SetSize({10, 10});
    a->SetOffset({0, 0});
    a->SetIsTrigger(true);
    b->SetIsTrigger(true);
    EXPECT_EQ(Step(), Journal{});
    EXPECT_EQ(computed(), first) << "the same values";
    a->SetSize({10, 10});
    // A now spans 7 to 17 and reaches into B. Writing the same size just before does not add to
    // the count: one step computes the changed box once.
    a->SetOffset({12, 0}); // now reaching B
    EXPECT_EQ(Step(), (Journal{"A.Enter(B)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)"}));
    EXPECT_EQ(computed(), first + 1);
    // Around the kept offset of 12 the smaller box spans 11 to 13, short of B's edge at 15.
    a->SetSize({2, 2}); // away again
    EXPECT_EQ(Step(), (Journal{"A.Exit(B)", "B.Exit(A)"}));
    EXPECT_EQ(computed(), first + 2);
}

// The handlers told are the live ones on the object when its report comes,
// also while the pair is kept from step to step: one added or deleted
// between steps, or by a callback of the same step, counts at once.
TEST_F(Triggers, TheHandlersToldAreThoseOnTheObjectWhenTheReportComes) {
    auto a = Box("A", {0, 0});
    Box("B", {5, 0});
    const Journal plain{"A.Stay(B)", "B.Stay(A)"};
    EXPECT_EQ(Step().size(), 4u);
    EXPECT_EQ(Step(), plain);

    // The pair is already two steps old, so the extra recorder hears a Stay with no Enter before
    // it.
    auto extra = a->gameObject()->AddComponent<Recorder>(journal);
    EXPECT_EQ(Step(), (Journal{"A.Stay(B)", "A.Stay(B)", "B.Stay(A)"})) << "added between steps";
    extra->SetEnabled(false);
    EXPECT_EQ(Step(), plain) << "disabled";
    Object::DestroyImmediate(extra);
    EXPECT_EQ(Step(), plain) << "deleted between steps";

    // Kept outside the callbacks, so that one can create the recorder and a later one can delete
    // it.
    Handle<Recorder> added;
    // A has only its first recorder again at this point. The reference stays usable because
    // nothing below removes that component.
    auto& first = *a->gameObject()->GetComponent<Recorder>();
    // A is told before B, so the recorder that A's callback puts on B is there in time for B's
    // half of the same report and writes the second B.Stay(A).
    first.onStay = [&](Recorder&, Collider2D& other) { added = other.gameObject()->AddComponent<Recorder>(journal); };
    EXPECT_EQ(Step(), (Journal{"A.Stay(B)", "B.Stay(A)", "B.Stay(A)"})) << "added by the report's first callback";
    // The deletion also happens during A's half, so B's half already runs without the extra
    // recorder.
    first.onStay = [&](Recorder&, Collider2D&) { Object::DestroyImmediate(added); };
    EXPECT_EQ(Step(), plain) << "deleted by the report's first callback";
    // Removes the reaction before the next step, which would otherwise run it again on a handle
    // that is now empty.
    first.onStay = nullptr;
    EXPECT_FALSE(added);
    EXPECT_EQ(Step(), plain);
}

// A callback that takes a collider out of the step (switched off,
// deactivated, destroyed or deleted at once) stops the rest of that step's
// reports on it: the pairs it would have begun are not begun, and the one
// whose report ran the callback is delivered whole.
TEST_F(Triggers, AColliderTakenOutByACallbackHearsNoMoreOfTheStep) {
    // One way of removing a collider in mid-step; all of them must have the same effect on the
    // pairs still to come.
    struct Case {
        const char* name;
        std::function<void(const Handle<BoxCollider2D>&)> takeOut;
    };
    const Case cases[] = {
        {"collider disabled", [](const Handle<BoxCollider2D>& c) { c->SetEnabled(false); }},
        {"object deactivated", [](const Handle<BoxCollider2D>& c) { c->gameObject()->SetActive(false); }},
        {"object destroyed", [](const Handle<BoxCollider2D>& c) { Object::Destroy(c->gameObject()); }},
        {"collider deleted", [](const Handle<BoxCollider2D>& c) { Object::DestroyImmediate(c); }},
    };
    for (const Case& c : cases) {
        // A, B and C all overlap, and creation order makes the pairs come as A with B, A with C, B
        // with C. Removing C during the first pair therefore stops the two others before they
        // begin.
        auto a = Box("A", {0, 0});
        auto b = Box("B", {5, 0});
        auto late = Box("C", {2, 0});
        a->gameObject()->GetComponent<Recorder>()->onStay = [&](Recorder&, Collider2D& other) {
            // The reaction runs again in the second step, where C may be deleted already, so the
            // handle is tested first.
            if (other.name() == "B" && late) {
                c.takeOut(late);
            }
        };
        EXPECT_EQ(Step(), (Journal{"A.Enter(B)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)"})) << c.name;
        // C gets no Exit either: a pair that was never begun has no end to report.
        EXPECT_EQ(Step(), (Journal{"A.Stay(B)", "B.Stay(A)"})) << c.name << ": no pair of C was begun";
        Object::DestroyImmediate(a->gameObject());
        Object::DestroyImmediate(b->gameObject());
        if (late) {
            Object::DestroyImmediate(late->gameObject());
        }
        Frame();
    }
}

TEST_F(Triggers, AProjectileStoppedByItsFirstHitTouchesNoSecondUnit) {
    auto projectile = Box("Shot", {0, 0});
    auto first = Box("First", {4, 0});
    // First and Second overlap each other as well, spanning -1 to 9 and -9 to 1. Their pair shows
    // that the step goes on for units the shot has nothing to do with.
    Box("Second", {-4, 0});
    projectile->gameObject()->GetComponent<Recorder>()->onStay = [](Recorder& self, Collider2D&) {
        // Called during Shot.Stay(First). First still hears its Stay of that report, but the
        // shot's pair with Second is not begun.
        self.gameObject()->SetActive(false); // back to its pool
    };
    EXPECT_EQ(Step(),
              (Journal{"Shot.Enter(First)", "First.Enter(Shot)", "Shot.Stay(First)", "First.Stay(Shot)",
                       "First.Enter(Second)", "Second.Enter(First)", "First.Stay(Second)", "Second.Stay(First)"}));
    // Only First is told of the end, because the shot's object is inactive and its own handler
    // stays silent.
    EXPECT_EQ(Step(), (Journal{"First.Exit(Shot)", "First.Stay(Second)", "Second.Stay(First)"}));

    // Out again: the unit never told of the shot hears nothing of it now either.
    projectile->gameObject()->GetComponent<Recorder>()->onStay = nullptr;
    projectile->gameObject()->SetActive(true);
    // First leaves both others, so the shot can now begin the pair with Second that it was kept
    // from earlier.
    Place(first, {100, 0});
    EXPECT_EQ(Step(), (Journal{"Shot.Enter(Second)", "Second.Enter(Shot)", "Shot.Stay(Second)", "Second.Stay(Shot)",
                               "First.Exit(Second)", "Second.Exit(First)"}));
}

TEST_F(Triggers, ADestroyInsideAStayCallbackEndsThePairOnTheNextStep) {
    auto unit = Box("Unit", {0, 0});
    auto enemy = Box("Enemy", {4, 0});
    Box("Other", {-4, 0});
    // Reacts to Enemy only, so the pair with Other runs its course. Enemy and Other overlap too,
    // but that pair comes after the destruction and never begins.
    unit->gameObject()->GetComponent<Recorder>()->onStay = [](Recorder&, Collider2D& hit) {
        if (hit.name() == "Enemy") {
            Object::Destroy(hit.gameObject());
        }
    };
    // A destroyed object's callbacks stop at once, so the enemy does not hear
    // the rest of the report that destroyed it; the unit's other pair goes on.
    EXPECT_EQ(Step(), (Journal{"Unit.Enter(Enemy)", "Enemy.Enter(Unit)", "Unit.Stay(Enemy)", "Unit.Enter(Other)",
                               "Other.Enter(Unit)", "Unit.Stay(Other)", "Other.Stay(Unit)"}));
    Frame(); // the enemy is deleted
    // Enemy has been deleted, so the unit hears of "-", and there is nobody left on the other side
    // to tell.
    EXPECT_EQ(Step(), (Journal{"Unit.Exit(-)", "Unit.Stay(Other)", "Other.Stay(Unit)"}));
    EXPECT_FALSE(enemy);
}

// Destroys a fresh relay when it is destroyed, `left` times, and `last` after
// that: each pass of the destroy flush reaches one more relay, so `last`,
// marked in the flush's last pass, is deleted without its callbacks.
class Relay : public Component {
public:
    int left = 0;
    Handle<GameObject> last;
    void OnDestroy() override {
        if (left == 0) {
            Object::Destroy(last);
            return;
        }
        auto next = GameObject::Create("Relay");
        auto relay = next->AddComponent<Relay>();
        relay->left = left - 1;
        relay->last = last;
        Object::Destroy(next);
    }
};

TEST_F(Triggers, AColliderDeletedWithoutItsCallbacksEndsItsPairsOnTheNextStep) {
    TestSupport::LogCapture log;
    Box("A", {0, 0});
    auto b = Box("B", {5, 0});
    EXPECT_EQ(Step().size(), 4u);
    auto relay = GameObject::Create("Relay")->AddComponent<Relay>();
    relay->left = Runtime::kDestroyFlushPasses - 1;
    relay->last = b->gameObject();
    Object::Destroy(relay->gameObject());
    Frame();
    ASSERT_TRUE(log.Contains(LogType::Error, "The destroy flush gave up"));
    ASSERT_FALSE(b);
    EXPECT_EQ(Step(), Journal{"A.Exit(-)"});
    EXPECT_EQ(Step(), Journal{});
}

TEST_F(Triggers, ACallbacksMovesCountFromTheNextStep) {
    auto a = Box("A", {0, 0});
    Box("B", {5, 0});
    auto c = Box("C", {-6, 0});
    // C spans -11 to -1 and overlaps A but not B, so there are two pairs. The move happens in the
    // first of them, before the pair with C has been reported.
    a->gameObject()->GetComponent<Recorder>()->onEnter = [&](Recorder&, Collider2D& other) {
        if (other.name() == "B") {
            Place(c, {500, 0}); // computed already: C's reports of this step stand
        }
    };
    EXPECT_EQ(Step().size(), 8u);
    // C's Enter and Stay were still delivered in the step that moved it; the Exit follows one step
    // later.
    EXPECT_EQ(Step(), (Journal{"A.Stay(B)", "B.Stay(A)", "A.Exit(C)", "C.Exit(A)"}));
}

TEST_F(Triggers, StepsDoNotNestAndScriptedStepsNeedTheScriptMode) {
    TestSupport::LogCapture log;
    auto a = Box("A", {0, 0});
    Box("B", {5, 0});
    // Starts as true, so the false checked later must have come from the refused inner call.
    bool nested = true;
    a->gameObject()->GetComponent<Recorder>()->onEnter = [&](Recorder&, Collider2D&) {
        nested = Physics2D::Simulate(0.02f);
    };
    // The refused inner step does not disturb the outer one, which still delivers all its reports.
    EXPECT_EQ(Step().size(), 4u);
    EXPECT_FALSE(nested);
    EXPECT_TRUE(log.Contains(LogType::Error, "steps do not nest"));

    // With steps tied to the fixed update, a call from a script is refused with a logged error and
    // returns false, just like a nested one.
    Physics2D::SetSimulationMode(SimulationMode2D::FixedUpdate);
    EXPECT_FALSE(Physics2D::Simulate(0.02f));
    EXPECT_TRUE(log.Contains(LogType::Error, "Script"));
}

TEST_F(Triggers, ACallbackThatThrowsIsLoggedAndTheStepGoesOn) {
    TestSupport::LogCapture log;
    auto a = Box("A", {0, 0});
    Box("B", {5, 0});
    // The recorder notes Enter before it throws, so all four lines are expected: the exception
    // must cost neither the other side's Enter nor the Stays. It is caught by the step and reaches
    // only the log.
    a->gameObject()->GetComponent<Recorder>()->onEnter = [](Recorder&, Collider2D&) {
        throw InvalidOperationException("the shot has no owner");
    };
    EXPECT_EQ(Step(), (Journal{"A.Enter(B)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)"}));
    EXPECT_TRUE(log.Contains(LogType::Exception, "the shot has no owner"));
}

// Colliders pair only within their scene, so changing scene ends pairs and starts others without
// any movement.
TEST_F(Triggers, AnObjectMovedToAnotherSceneLeavesItsPairs) {
    Box("A", {0, 0});
    auto b = Box("B", {5, 0});
    Step();
    // Moves B to the scene that survives loading, away from A. The two still overlap in space.
    Object::DontDestroyOnLoad(b->gameObject());
    EXPECT_EQ(Step(), (Journal{"A.Exit(B)", "B.Exit(A)"}));
    EXPECT_EQ(Step(), Journal{});
    auto c = Box("C", {5, 5});
    Object::DontDestroyOnLoad(c->gameObject());
    // A overlaps C as well but is in the first scene, so only B and C report.
    EXPECT_EQ(Step(), (Journal{"B.Enter(C)", "C.Enter(B)", "B.Stay(C)", "C.Stay(B)"}));
    // Under a parent of the other scene and back, then with its parent.
    auto d = Box("D", {0, 5});
    EXPECT_EQ(Step(), (Journal{"A.Enter(D)", "D.Enter(A)", "A.Stay(D)", "D.Stay(A)", "B.Stay(C)", "C.Stay(B)"}));
    // The first scene's reports come before those of the other. D ends its pair with A, then meets
    // B and C, whose own pair goes on between the two groups.
    const Journal movedAway{"A.Exit(D)", "D.Exit(A)", "B.Stay(C)",  "C.Stay(B)",  "B.Enter(D)", "D.Enter(B)",
                            "B.Stay(D)", "D.Stay(B)", "C.Enter(D)", "D.Enter(C)", "C.Stay(D)",  "D.Stay(C)"};
    d->gameObject()->GetTransform().SetParent(b->gameObject()->transform());
    EXPECT_EQ(Step(), movedAway);
    auto holder = GameObject::Create("Holder");
    // The holder is a new root in the first scene, so hanging D under it brings D back to A and
    // ends its pairs with B and C.
    d->gameObject()->GetTransform().SetParent(holder->transform());
    EXPECT_EQ(Step(), (Journal{"A.Enter(D)", "D.Enter(A)", "A.Stay(D)", "D.Stay(A)", "B.Stay(C)", "C.Stay(B)",
                               "B.Exit(D)", "D.Exit(B)", "C.Exit(D)", "D.Exit(C)"}));
    // Only the holder is named, but D changes scene along with it and the same twelve reports
    // follow.
    Object::DontDestroyOnLoad(holder);
    EXPECT_EQ(Step(), movedAway) << "with its parent";
}

// Counts the physics steps it hears and the fixed updates around them.
class StepWatcher : public Component, public TriggerHandler2D {
public:
    // Set by the test after the component has been added, and needed before the first tick, since
    // every callback writes through it unchecked.
    Journal* journal = nullptr;
    void FixedUpdate() override { journal->push_back("FixedUpdate"); }
    void Update() override { journal->push_back("Update"); }
    void OnTriggerStay2D(Collider2D&) override { journal->push_back("Stay"); }
};

// Builds its own runtime instead of using the fixture, because here physics must follow the fixed
// updates and not the script.
TEST(TriggersInFixedSteps, StepAfterFixedUpdateOnEachRuntime) {
    // Clock, runtime and journal belong to the loop body, so the second pass shows that stepping
    // works again on a fresh runtime.
    for (int run = 0; run < 2; ++run) { // a second runtime after the first has gone
        ManualClock clock;
        Runtime runtime(clock, RuntimeOptions{{}, 1.0f / 3.0f, 0.02f});
        Journal journal;
        auto a = GameObject::Create("A");
        auto watcher = a->AddComponent<StepWatcher>();
        watcher->journal = &journal;
        a->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
        // B has neither a trigger nor a watcher. A's flag is enough for the pair, and the journal
        // gets one Stay for each step instead of two.
        GameObject::Create("B")->AddComponent<BoxCollider2D>();
        clock.Advance(0.01);
        runtime.Tick(); // Start; no fixed step yet
        // Drops what the first tick wrote, so the comparison covers only the second one.
        journal.clear();
        // Together with the 0.01 left from the first tick this makes 0.04 seconds, enough for two
        // steps of 0.02.
        clock.Advance(0.03);
        runtime.Tick(); // two fixed steps
        // Each physics step comes right after its own FixedUpdate, and both are done before the
        // frame's single Update.
        EXPECT_EQ(journal, (Journal{"FixedUpdate", "Stay", "FixedUpdate", "Stay", "Update"})) << "run " << run;
    }
}

} // namespace
