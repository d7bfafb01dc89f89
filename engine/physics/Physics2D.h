#pragma once
// The 2D physics: settings and steps of the trigger colliders.
//
// Each loaded scene has a world of its own, holding the enabled colliders of
// its active objects. A step, in every world:
//   1. places each collider's box where its object is now (Collider2D.h);
//   2. finds the overlapping pairs whose layers collide and of which one at
//      least is a trigger (a broad phase over the boxes' bounds, then an exact
//      test of the oriented boxes);
//   3. computes the reports: Enter and Stay for a pair that began to overlap,
//      Stay for one that goes on, Exit for one that ended or lost a collider
//      (disabled, deactivated, destroyed, or moved to another scene);
//   4. delivers them in ascending order of the pair's collider creation
//      numbers (the lower one, then the higher one), Enter before Stay, each
//      to the lower collider's object first, then to the other's
//      (TriggerHandler2D.h). A report is dropped when an earlier report of the
//      step disabled, deactivated or destroyed one of its colliders or their
//      objects: a projectile stopped by its first hit touches nothing else in
//      that step. A dropped report is made again by the next step if it still
//      holds (a dropped Exit comes then; a dropped Enter comes again while the
//      two overlap).
// So the order is the same whatever order the colliders were enabled in.
//
// Steps run in every fixed step of the runtime, after FixedUpdate, unless the
// simulation mode is Script: then only Simulate steps, at the caller's pace.
// Main thread only.

namespace Engine {

enum class SimulationMode2D {
    FixedUpdate, // a step in each of the runtime's fixed steps
    Script,      // a step in each Simulate call
};

class Physics2D {
public:
    // Whether colliders on the two layers (0 to 31) meet; every pair does until
    // told otherwise. Symmetric. A layer outside 0 to 31 throws
    // ArgumentOutOfRangeException.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static SimulationMode2D simulationMode();
    static void SetSimulationMode(SimulationMode2D mode);

    // One step now (see above). The bodies here are moved by their objects,
    // not by the physics, so the length of the step changes nothing; it is the
    // caller's game time. Returns false, doing nothing, when the simulation
    // mode is not Script (logged as an error) or when called from inside a
    // step's callbacks (steps do not nest).
    static bool Simulate(float step);
};

} // namespace Engine
