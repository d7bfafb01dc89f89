#pragma once
// A minimal state machine: the owner holds a machine derived from FSM, registers
// one state object per id, switches between them with ChangeState and forwards
// its per-frame update with Update. Driven from the owner's thread only.
//
//     Init(owner) -> AddState(...)... -> ChangeState(first) -> Update() each frame
//     -> Terminate()   (Init again before reuse)

#include "engine/base/Exceptions.h"
#include "src/App/SimpleFiniteStateMachine/FSMState.h"

#include <memory>
#include <utility>
#include <vector>

namespace SimpleFiniteStateMachine {

template <class TId, class TOwner>
class FSM {
public:
    using State = FSMState<TId, TOwner>;

    virtual ~FSM() = default;
    FSM(const FSM&) = delete;
    FSM& operator=(const FSM&) = delete;

    // Sets the owner and starts with no states and no current state.
    FSM& Init(TOwner* iThis) {
        mThis = iThis;
        mState = nullptr;
        mStateDictionary.clear();
        return *this;
    }

    // Makes iStateID the current id (the current state does not change), lets the
    // state take its id and this machine, then registers it. An id registered
    // already throws Engine::DuplicateKeyException, keeping the first state.
    void AddState(TId iStateID, std::unique_ptr<State> iState) {
        mCurrentID = iStateID;
        if (iState == nullptr) {
            throw Engine::ArgumentNullException("iState");
        }
        iState->Init(iStateID, this);
        if (Find(iStateID) != nullptr) {
            throw Engine::DuplicateKeyException();
        }
        mStateDictionary.emplace_back(iStateID, std::move(iState));
    }

    // Makes iStateID the current id (the current state does not change) and
    // returns its state; throws Engine::KeyNotFoundException for an id never added.
    State& GetState(TId iStateID) {
        mCurrentID = iStateID;
        return Get(iStateID);
    }

    // Exits the current state, then enters the state of iStateID. Changing to the
    // current id runs its Exit and then its Enter. An id never added throws
    // Engine::KeyNotFoundException after the old state's Exit: the old state stays
    // current and the current id is unchanged.
    void ChangeState(TId iStateID) {
        if (mState != nullptr) {
            mState->Exit();
        }
        State& next = Get(iStateID);
        mState = &next;
        mCurrentID = iStateID;
        mState->Enter();
    }

    // Updates the current state; throws Engine::NullReferenceException before the
    // first ChangeState.
    void Update() {
        if (mState == nullptr) {
            throw Engine::NullReferenceException("The machine has no current state.");
        }
        mState->Update();
    }

    TId GetCurrentID() const { return mCurrentID; }
    TId GetID() const { return mCurrentID; }
    TOwner* GetThis() const { return mThis; }

    // Terminates every state in the order they were added, then drops them, the
    // owner and the current state. No Exit runs; the current id keeps its value.
    void Terminate() {
        for (auto& [id, state] : mStateDictionary) {
            state->Terminate();
        }
        mStateDictionary.clear();
        mThis = nullptr;
        mState = nullptr;
    }

protected:
    FSM() = default;

private:
    State* Find(const TId& id) const {
        for (const auto& [key, state] : mStateDictionary) {
            if (key == id) {
                return state.get();
            }
        }
        return nullptr;
    }

    State& Get(const TId& id) const {
        State* state = Find(id);
        if (state == nullptr) {
            throw Engine::KeyNotFoundException();
        }
        return *state;
    }

    TOwner* mThis = nullptr;
    // In the order the states were added; a machine has a handful of states, so
    // lookups walk the list.
    std::vector<std::pair<TId, std::unique_ptr<State>>> mStateDictionary;
    State* mState = nullptr;
    TId mCurrentID{};
};

} // namespace SimpleFiniteStateMachine
