#pragma once
// A routine that pauses with its component instead of ending.
//
//   Engine::Coroutine cycle = Engine::StartResumableCoroutine(*this, Cycle());
//
// It runs only while its owner is enabled and active: disabling the component,
// or deactivating its game object, suspends the routine in the wait it is in;
// enabling it again resumes that same routine from there, in the frame's
// routine pass (so never twice at once, and never from the start again). The
// time it spent suspended does not count towards a wait for seconds, nor does
// a fixed step. Started on a component that is not enabled and active (in its
// Awake, for one), its first step waits for it as well; otherwise it runs at
// once up to its first suspension, as StartCoroutine does.
//
// It ends when its body ends, with StopCoroutine or StopAllCoroutines, or when
// the component is destroyed. Main thread only.

#include "engine/core/Routine.h"

namespace Engine {

class Component;

// An empty handle (and an error logged) for a component being destroyed.
Coroutine StartResumableCoroutine(Component& owner, Routine routine);

} // namespace Engine
