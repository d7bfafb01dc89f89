#pragma once
// Particle systems: sprites emitted over time from the system's object,
// moving, falling and fading, drawn as quads that face the camera.
//
//   auto particles = object->AddComponent<Engine::ParticleSystem>();
//   particles->main().startLifetime = {0.5f, 0.8f};
//   particles->main().startSpeed = {1.0f, 2.0f};
//   particles->emission().rateOverTime = 30.0f;
//   particles->emission().bursts = {{0.0f, 10}};
//   particles->Play();
//
// A system is stopped until Play. Playing, it emits for `duration` seconds
// of its own time (again and again when it loops): `rateOverTime` a second
// while emission is enabled, and each burst once per round when the round
// reaches the burst's time. Each frame (in the update step, while the
// component is enabled and active) it advances by the scaled frame time ×
// simulationSpeed: the living particles age, die at the end of their
// lifetime and move (gravity pulls along -y of the simulation space), then
// the new ones are emitted. Start values are drawn, each between its two
// bounds, from the game's random source (Engine::Random::Shared()), so a
// seeded source gives the same particles every run. Particles live in the
// system's local space (they move with its object) or in world space (they
// stay where they were emitted).
//
// Stop ends the emission and lets the living particles finish (or clears
// them); isPlaying() is true while it emits or particles are alive, and not
// while paused. The renderer draws a system that is enabled and active, for
// each camera, through its draw sources (engine/render/DrawList.h).
// Main thread only.

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/Color.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

class Camera;
class DrawList;
class Material;

enum class ParticleSystemSimulationSpace { Local, World };

enum class ParticleSystemStopBehavior {
    // Emission ends; the living particles finish their lives.
    StopEmitting,
    // Emission ends and the living particles are removed.
    StopEmittingAndClear,
};

// A value drawn between two bounds (a constant when they are equal).
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
    ParticleRange() = default;
    ParticleRange(float constant) : min(constant), max(constant) {} // NOLINT: a constant reads as a range
    ParticleRange(float low, float high) : min(low), max(high) {}
};

struct ParticleColorRange {
    Color min = Color::white();
    Color max = Color::white();
    ParticleColorRange() = default;
    ParticleColorRange(Color constant) : min(constant), max(constant) {} // NOLINT: as above
    ParticleColorRange(Color low, Color high) : min(low), max(high) {}
};

struct ParticleBurst {
    float time = 0.0f; // seconds into a round
    int count = 0;
};

struct ParticleColorKey {
    float time = 0.0f; // fraction of a particle's life
    Color color = Color::white();
};

struct ParticleMainSettings {
    float duration = 5.0f;
    bool loop = true;
    ParticleRange startLifetime{5.0f};
    ParticleRange startSpeed{5.0f};
    ParticleRange startSize{1.0f};
    ParticleColorRange startColor;
    // Multiples of 9.81 units per second squared, along -y.
    float gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    // No particle is emitted while this many are alive.
    int maxParticles = 1000;
};

struct ParticleEmissionSettings {
    bool enabled = true;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
};

// Particles start at a random point of a disc of `radius` in the object's
// x-y plane, heading within `arc` degrees around its +y (360: any way).
struct ParticleShapeSettings {
    float radius = 0.0f;
    float arc = 360.0f;
};

// Multiplies the start colour by a gradient over the particle's life.
struct ParticleColorOverLifetime {
    bool enabled = false;
    std::vector<ParticleColorKey> color;
};

// Multiplies the start size by a curve over the particle's life (0 to 1).
struct ParticleSizeOverLifetime {
    bool enabled = false;
    AnimationCurve size;
};

class ParticleSystem final : public Component {
public:
    struct Particle {
        Vector3 position{}; // in the simulation space
        Vector3 velocity{};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        Color color = Color::white();
    };

    ParticleMainSettings& main() noexcept { return m_main; }
    ParticleEmissionSettings& emission() noexcept { return m_emission; }
    ParticleShapeSettings& shape() noexcept { return m_shape; }
    ParticleColorOverLifetime& colorOverLifetime() noexcept { return m_colorOverLifetime; }
    ParticleSizeOverLifetime& sizeOverLifetime() noexcept { return m_sizeOverLifetime; }

    // How it is drawn: null draws the particles' colours without a texture.
    const std::shared_ptr<Material>& material() const noexcept { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }
    int sortingOrder() const noexcept { return m_sortingOrder; }
    void SetSortingOrder(int order) noexcept { m_sortingOrder = order; }

    // Stopped: starts a round from time 0 (living particles stay). Paused:
    // goes on. Emitting: nothing.
    void Play();
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause();
    void Clear();

    bool isPlaying() const noexcept { return !m_paused && (m_emitting || !m_particles.empty()); }
    bool isEmitting() const noexcept { return m_emitting; }
    bool isPaused() const noexcept { return m_paused; }
    bool isStopped() const noexcept { return !m_paused && !isPlaying(); }
    std::size_t particleCount() const noexcept { return m_particles.size(); }
    const std::vector<Particle>& particles() const noexcept { return m_particles; }
    // Seconds into the current round.
    float time() const noexcept { return m_time; }

    // The draw source: one item of camera-facing quads, in world space.
    void Draw(const Camera& camera, DrawList& list) const;

protected:
    void Awake() override;
    void Update() override;

private:
    // Advances by `seconds` of the system's own time.
    void Step(float seconds);
    void Emit(int count);
    void EmitInRound(float from, float to);

    ParticleMainSettings m_main;
    ParticleEmissionSettings m_emission;
    ParticleShapeSettings m_shape;
    ParticleColorOverLifetime m_colorOverLifetime;
    ParticleSizeOverLifetime m_sizeOverLifetime;
    std::shared_ptr<Material> m_material;
    int m_sortingOrder = 0;

    std::vector<Particle> m_particles;
    bool m_emitting = false;
    bool m_paused = false;
    float m_time = 0.0f;
    float m_emitCarry = 0.0f;
    Rx::Disposable m_drawSource;
};

} // namespace Engine
