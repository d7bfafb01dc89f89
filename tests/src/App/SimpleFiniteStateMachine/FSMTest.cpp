#include "src/App/SimpleFiniteStateMachine/FSM.h"

#include "engine/base/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using SimpleFiniteStateMachine::FSM;
using SimpleFiniteStateMachine::FSMState;

enum class StateId { None, A, B, C };

struct Owner {
    std::vector<std::string> log;
};

class Machine : public FSM<StateId, Owner> {};

// Writes every call into the owner's log (reached through the machine, so the
// state also checks GetThis on every call).
class RecordingState : public FSMState<StateId, Owner> {
public:
    explicit RecordingState(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    FSMState& Init(StateId id, Machine* fsm) override {
        m_log.push_back(m_name + ".Init");
        return FSMState::Init(id, fsm);
    }
    void Terminate() override {
        m_log.push_back(m_name + ".Terminate");
        FSMState::Terminate();
    }
    void Enter() override { GetThis()->log.push_back(m_name + ".Enter"); }
    void Update() override { GetThis()->log.push_back(m_name + ".Update"); }
    void Exit() override { GetThis()->log.push_back(m_name + ".Exit"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class FSMTest : public ::testing::Test {
protected:
    void SetUp() override {
        machine.Init(&owner);
        machine.AddState(StateId::A, std::make_unique<RecordingState>("A", owner.log));
        machine.AddState(StateId::B, std::make_unique<RecordingState>("B", owner.log));
        owner.log.clear();
    }

    Owner owner;
    Machine machine;
};

using Log = std::vector<std::string>;

TEST_F(FSMTest, ChangingStatesExitsTheOldOneBeforeEnteringTheNew) {
    struct Case {
        const char* name;
        std::vector<StateId> changes;
        Log expected;
    };
    const std::vector<Case> cases = {
        {"first change only enters", {StateId::A}, {"A.Enter"}},
        {"A then B", {StateId::A, StateId::B}, {"A.Enter", "A.Exit", "B.Enter"}},
        {"to the current id again", {StateId::A, StateId::A}, {"A.Enter", "A.Exit", "A.Enter"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (StateId id : c.changes) machine.ChangeState(id);
        machine.Update();
        Log expected = c.expected;
        expected.push_back(expected.back().substr(0, 1) + ".Update");
        EXPECT_EQ(owner.log, expected);
        EXPECT_EQ(machine.GetCurrentID(), c.changes.back());
        EXPECT_EQ(machine.GetID(), c.changes.back());
    }
}

TEST_F(FSMTest, ChangingToAnUnknownIdFailsAfterTheOldStateExited) {
    machine.ChangeState(StateId::A);
    EXPECT_THROW(machine.ChangeState(StateId::C), Engine::KeyNotFoundException);
    EXPECT_EQ(machine.GetCurrentID(), StateId::A);
    machine.Update();
    EXPECT_EQ(owner.log, (Log{"A.Enter", "A.Exit", "A.Update"}));
}

TEST_F(FSMTest, AddAndGetMoveTheCurrentIdButNotTheCurrentState) {
    machine.ChangeState(StateId::A);
    machine.AddState(StateId::C, std::make_unique<RecordingState>("C", owner.log));
    EXPECT_EQ(machine.GetCurrentID(), StateId::C);
    machine.Update(); // A still runs

    EXPECT_EQ(machine.GetState(StateId::B).GetID(), StateId::B);
    EXPECT_EQ(machine.GetCurrentID(), StateId::B);
    EXPECT_THROW(machine.GetState(StateId::None), Engine::KeyNotFoundException);
    EXPECT_EQ(machine.GetCurrentID(), StateId::None);
    machine.Update();
    EXPECT_EQ(owner.log, (Log{"A.Enter", "C.Init", "A.Update", "A.Update"}));
}

TEST_F(FSMTest, AddingAnIdTwiceKeepsTheFirstState) {
    auto& first = machine.GetState(StateId::A);
    EXPECT_THROW(machine.AddState(StateId::A, std::make_unique<RecordingState>("A2", owner.log)),
                 Engine::DuplicateKeyException);
    EXPECT_EQ(owner.log, (Log{"A2.Init"}));
    EXPECT_EQ(&machine.GetState(StateId::A), &first);
}

TEST_F(FSMTest, StatesReachTheOwnerThroughTheMachine) {
    EXPECT_EQ(machine.GetThis(), &owner);
    EXPECT_EQ(machine.GetState(StateId::B).GetThis(), &owner);
    EXPECT_EQ(machine.GetState(StateId::B).GetFSM(), &machine);
}

TEST_F(FSMTest, TerminateEndsEveryStateOnceWithoutExit) {
    machine.ChangeState(StateId::B);
    owner.log.clear();
    machine.Terminate();
    EXPECT_EQ(owner.log, (Log{"A.Terminate", "B.Terminate"}));
    EXPECT_EQ(machine.GetThis(), nullptr);
    EXPECT_EQ(machine.GetCurrentID(), StateId::B);
    EXPECT_THROW(machine.Update(), Engine::NullReferenceException);
    EXPECT_THROW(machine.GetState(StateId::A), Engine::KeyNotFoundException);
}

TEST(FSMUnstartedTest, UpdateBeforeTheFirstChangeFails) {
    Owner owner;
    Machine machine;
    machine.Init(&owner);
    machine.AddState(StateId::A, std::make_unique<RecordingState>("A", owner.log));
    EXPECT_THROW(machine.Update(), Engine::NullReferenceException);
    EXPECT_THROW(machine.AddState(StateId::B, nullptr), Engine::ArgumentNullException);
}

} // namespace
