/*
 * Tests coroutines that pause while their component is disabled or its object inactive, and later
 * go on from the step they had reached. A counter routine notes its step and frame in the journal,
 * so a pause shows as a gap in the frames but not in the steps. The Alive guard inside the routine
 * shows when its frame is destroyed, which must happen on a stop or on the destruction of the
 * component.
 */
#include "CoreTestSupport.h"

#include "engine/core/ResumableRoutine.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <gmock/gmock.h>

#include <string>

using namespace Engine;
using CoreTest::Journal;
using ::testing::ElementsAre;

namespace {

struct Alive {
    explicit Alive(int& count_) : count(count_) { ++count; }
    ~Alive() { --count; }
    int& count;
};

class Host : public Component {};

class ResumableRoutines : public CoreTest::RuntimeTest {
public:
    ResumableRoutines() : host(GameObject::Create("Host")->AddComponent<Host>()) {}

    // Notes "<tag><step>@<frame>" once a frame, for ever.
    static Routine Counter(std::string tag, Journal& out, int& alive) {
        Alive guard(alive);
        for (int step = 0;; ++step) {
            out.push_back(tag + std::to_string(step) + "@" + std::to_string(Time::FrameCount()));
            co_await NextFrame{};
        }
    }

    Handle<Host> host;
    int alive = 0;
};

TEST_F(ResumableRoutines, DisablingSuspendsAndEnablingGoesOnFromTheSameStep) {
    Step(); // frame 1
    auto handle = StartResumableCoroutine(*host, Counter("r", journal, alive));
    Step(); // frame 2
    host->SetEnabled(false);
    Steps(3); // frames 3 to 5: nothing
    EXPECT_THAT(journal, ElementsAre("r0@1", "r1@2"));
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(1, alive);

    host->SetEnabled(true);
    // Three frames passed while disabled, yet the counter moves from step 1 to step 2; missed
    // frames are not made up.
    Step(); // frame 6
    EXPECT_THAT(journal, ElementsAre("r0@1", "r1@2", "r2@6"));

    // Deactivating the object ends an ordinary routine; the resumable one waits.
    journal.clear();
    int plainAlive = 0;
    auto plain = host->StartCoroutine(Counter("p", journal, plainAlive));
    host->gameObject()->SetActive(false);
    EXPECT_TRUE(plain.IsDone());
    EXPECT_EQ(0, plainAlive);
    Steps(2); // frames 7, 8
    host->gameObject()->SetActive(true);
    Step(); // frame 9
    EXPECT_THAT(journal, ElementsAre("p0@6", "r3@9"));

    // Destroying the component ends it, suspended or not.
    host->SetEnabled(false);
    // The component is disabled first, so the routine is destroyed while suspended and never gets
    // another resume in which to end itself.
    Object::Destroy(host);
    Step();
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(0, alive);
}

TEST_F(ResumableRoutines, TimeSpentSuspendedDoesNotCountTowardsAWait) {
    auto waits = [](Journal& out) -> Routine {
        co_await WaitForSeconds(1.0);
        out.push_back("waited " + std::to_string(Time::GetTime()));
    };
    // Quarter seconds are exact in binary, so the sums carry no rounding. The wait begins at 0.25
    // and needs 1.0 active second; with 2.0 seconds suspended it ends at 3.25.
    Step(0.25); // t = 0.25
    StartResumableCoroutine(*host, waits(journal));
    Steps(2, 0.25); // t = 0.75: half of it waited
    host->SetEnabled(false);
    Steps(8, 0.25); // t = 2.75
    host->SetEnabled(true);
    Steps(1, 0.25); // t = 3.0
    EXPECT_TRUE(journal.empty());
    Steps(1, 0.25); // t = 3.25: the other half
    EXPECT_THAT(journal, ElementsAre("waited 3.250000"));
}

TEST_F(ResumableRoutines, StartedOnADisabledComponentWaitsForItAndStopsOnRequest) {
    Step(); // frame 1
    host->SetEnabled(false);
    // Nothing runs inside this call, unlike on an enabled component; step 0 comes in the first
    // frame after enabling.
    auto handle = StartResumableCoroutine(*host, Counter("r", journal, alive));
    Steps(2);
    EXPECT_TRUE(journal.empty());
    host->SetEnabled(true);
    Step(); // frame 4
    EXPECT_THAT(journal, ElementsAre("r0@4"));

    host->SetEnabled(false);
    host->StopCoroutine(handle);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(0, alive);
    host->SetEnabled(true);
    Steps(2);
    EXPECT_THAT(journal, ElementsAre("r0@4"));
}

} // namespace
