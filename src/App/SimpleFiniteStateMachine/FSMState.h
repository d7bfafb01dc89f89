#pragma once
// A state of an FSM: derive one class per state and override Enter, Update and
// Exit. The machine that registers the state owns it.

#include "engine/base/Exceptions.h"

namespace SimpleFiniteStateMachine {

template <class TId, class TOwner>
class FSM;

template <class TId, class TOwner>
class FSMState {
public:
    using Machine = FSM<TId, TOwner>;

    virtual ~FSMState() = default;
    FSMState(const FSMState&) = delete;
    FSMState& operator=(const FSMState&) = delete;

    // Called by the machine when it registers this state; returns the state itself.
    virtual FSMState& Init(TId iID, Machine* iFSM) {
        mID = iID;
        mFSM = iFSM;
        return *this;
    }

    // Called by the machine's Terminate: forgets the id and the machine.
    virtual void Terminate() {
        mID = TId{};
        mFSM = nullptr;
    }

    virtual void Enter() {}
    virtual void Update() {}
    virtual void Exit() {}

    TId GetID() const { return mID; }
    Machine* GetFSM() const { return mFSM; }

    // The owner of the machine this state is registered with. Throws
    // Engine::NullReferenceException while the state is not registered.
    TOwner* GetThis() const {
        if (mFSM == nullptr) {
            throw Engine::NullReferenceException("The state is not registered with a machine.");
        }
        return mFSM->GetThis();
    }

protected:
    FSMState() = default;

    TId mID{};
    Machine* mFSM = nullptr;
};

} // namespace SimpleFiniteStateMachine

#include "src/App/SimpleFiniteStateMachine/FSM.h"
