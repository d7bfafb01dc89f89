/*
 * Simulates particles on the CPU and turns them into one draw item per camera. Update scales the
 * frame time and hands it to Step, which ages, removes and moves the living particles, then walks
 * the elapsed time through the emission rounds. EmitInRound works out how many particles a slice
 * of a round owes, and Emit creates them. Draw reads the same particle list without changing it,
 * called from the source registered in Awake.
 */
#include "engine/anim/ParticleSystem.h"

#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr float kGravity = 9.81f;

// Equal bounds take nothing from the shared random source, so turning a constant into a real range
// shifts the numbers that later draws get.
float Pick(const ParticleRange& range) {
    return range.min == range.max ? range.min : Random::Shared().Range(range.min, range.max);
}

Color Pick(const ParticleColorRange& range) {
    if (range.min == range.max) {
        return range.min;
    }
    // One random number serves all four channels, so the result lies on the straight line between
    // the two colours instead of mixing channels independently.
    const float t = Random::Shared().Value();
    const auto mix = [t](float a, float b) { return a * (1.0f - t) + b * t; };
    return {mix(range.min.r, range.max.r), mix(range.min.g, range.max.g), mix(range.min.b, range.max.b),
            mix(range.min.a, range.max.a)};
}

// Expects keys in ascending time. Before the first key its colour holds, and after the last key
// that one does. With keys at 0.2 and 0.6, t = 0.3 gives f = 0.25, a quarter of the way to the
// second colour.
Color Evaluate(const std::vector<ParticleColorKey>& keys, float t) {
    if (keys.empty()) {
        return Color::white();
    }
    if (t <= keys.front().time) {
        return keys.front().color;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const ParticleColorKey& a = keys[i - 1];
            const ParticleColorKey& b = keys[i];
            const float span = b.time - a.time;
            const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
            const auto mix = [f](float x, float y) { return x * (1.0f - f) + y * f; };
            return {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                    mix(a.color.a, b.color.a)};
        }
    }
    return keys.back().color;
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Vector3 Normalized(Vector3 v) {
    const float length = v.Magnitude();
    return length > 0.0f ? v / length : v;
}

Vector3 Cross(Vector3 a, Vector3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

} // namespace

void ParticleSystem::Awake() {
    // The callback captures this, so the registration must not outlive the component; m_drawSource
    // holds its handle. The active check sits inside because the source stays registered while the
    // component is disabled.
    m_drawSource = Renderer::AddDrawSource([this](const Camera& camera, DrawList& list) {
        if (isActiveAndEnabled()) {
            Draw(camera, list);
        }
    });
}

void ParticleSystem::Play() {
    // Resuming keeps the round time and the emission carry. A system paused after its emission
    // ended only lets its particles finish; a new round needs another Play.
    if (m_paused) {
        m_paused = false;
        return;
    }
    if (m_emitting) {
        return;
    }
    m_emitting = true;
    m_time = 0.0f;
    m_emitCarry = 0.0f;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    m_emitting = false;
    m_paused = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
        m_particles.clear();
    }
}

void ParticleSystem::Pause() {
    // Pausing an idle system is ignored, so isStopped() stays true for it.
    if (m_emitting || !m_particles.empty()) {
        m_paused = true;
    }
}

void ParticleSystem::Clear() { m_particles.clear(); }

void ParticleSystem::Update() { Step(Time::DeltaTime() * m_main.simulationSpeed); }

void ParticleSystem::Step(float seconds) {
    if (m_paused || !(seconds > 0.0f) || (!m_emitting && m_particles.empty())) {
        return;
    }
    // Age, kill, then move what lives on.
    const float fall = m_main.gravityModifier * kGravity * seconds;
    // Ageing comes before emission, so new particles start at age 0 and first move in the next
    // step.
    std::erase_if(m_particles, [seconds](Particle& p) {
        p.age += seconds;
        return p.age >= p.lifetime;
    });
    for (Particle& p : m_particles) {
        // Velocity changes before position, so a particle falls already in its first step: with
        // gravityModifier 1 and 0.1 s, vy drops by 0.981 and that alone moves it 0.0981 down.
        p.velocity.y -= fall;
        p.position += p.velocity * seconds;
    }
    if (!m_emitting) {
        return;
    }
    // Emit over [time, time + seconds) of the round, into the next round when it loops.
    const float duration = std::max(m_main.duration, 0.0001f);
    float from = m_time;
    float left = seconds;
    // Splits the step at round ends. With duration 5, m_time 4.9 and a step of 0.3, a looping
    // system emits over [4.9, 5) and then about [0, 0.2), leaving m_time near 0.2. Without looping
    // it stops at 5 and m_time returns to 0.
    while (left > 0.0f && m_emitting) {
        const float to = std::min(from + left, duration);
        if (to <= from && to < duration) {
            // What is left is below the float step at `from`: it cannot move
            // the round on (and would never be used up).
            break;
        }
        EmitInRound(from, to);
        left -= to - from;
        if (to >= duration) {
            if (m_main.loop) {
                from = 0.0f;
            } else {
                m_emitting = false;
            }
        } else {
            from = to;
        }
    }
    m_time = m_emitting ? from : 0.0f;
}

void ParticleSystem::EmitInRound(float from, float to) {
    if (!m_emission.enabled) {
        return;
    }
    // The fraction of a particle left over is carried to the next slice, so low rates are not
    // rounded away. At 30 a second and slices of 0.05 s, the first owes 1.5 and emits 1; the
    // second owes 2.0 and emits 2.
    m_emitCarry += std::max(m_emission.rateOverTime, 0.0f) * (to - from);
    const float whole = std::floor(m_emitCarry);
    m_emitCarry -= whole;
    int count = static_cast<int>(whole);
    for (const ParticleBurst& burst : m_emission.bursts) {
        // The interval is half open, so a burst on the border of two slices fires once. A burst at
        // exactly the duration does not fire, since a round's last slice ends there.
        if (burst.time >= from && burst.time < to) {
            count += std::max(burst.count, 0);
        }
    }
    Emit(count);
}

void ParticleSystem::Emit(int count) {
    const Transform& transform = *this->transform().Get();
    const bool world = m_main.simulationSpace == ParticleSystemSimulationSpace::World;
    // Reaching maxParticles drops the rest of the count; it is not made up later.
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < m_main.maxParticles; ++i) {
        Random& random = Random::Shared();
        const float arc = std::clamp(m_shape.arc, 0.0f, 360.0f) * std::numbers::pi_v<float> / 180.0f;
        const float heading = arc > 0.0f ? random.Range(-arc / 2.0f, arc / 2.0f) : 0.0f;
        // Heading 0 points along +y and positive headings turn towards -x. An arc of 90 gives
        // headings from -45 to 45 degrees.
        const Vector3 direction{-std::sin(heading), std::cos(heading), 0.0f};
        Vector3 position{};
        if (m_shape.radius > 0.0f) {
            const float angle = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
            // The square root spreads the points evenly over the disc; a plain random distance
            // would crowd them at the centre. A value of 0.25 gives half the radius, which
            // encloses a quarter of the area.
            const float distance = m_shape.radius * std::sqrt(random.Value());
            position = {distance * std::cos(angle), distance * std::sin(angle), 0.0f};
        }
        Particle particle;
        // The lower bound keeps the division by lifetime in Draw away from zero.
        particle.lifetime = std::max(Pick(m_main.startLifetime), 0.0001f);
        const float speed = Pick(m_main.startSpeed);
        particle.size = Pick(m_main.startSize);
        particle.color = Pick(m_main.startColor);
        if (world) {
            // Subtracting the transformed origin removes the object's translation, and normalizing
            // removes its scale, so startSpeed is in world units per second here. In local space
            // the object's transform acts at draw time instead.
            const Vector3 origin = transform.TransformPoint(Vector3{});
            particle.position = transform.TransformPoint(position);
            particle.velocity = Normalized(transform.TransformPoint(direction) - origin) * speed;
        } else {
            particle.position = position;
            particle.velocity = direction * speed;
        }
        m_particles.push_back(particle);
    }
}

void ParticleSystem::Draw(const Camera& camera, DrawList& list) const {
    if (m_particles.empty()) {
        return;
    }
    const Transform& eye = *camera.transform().Get();
    const Vector3 eyeOrigin = eye.TransformPoint(Vector3{});
    Vector3 right = Normalized(eye.TransformPoint(Vector3{1, 0, 0}) - eyeOrigin);
    Vector3 up = Normalized(eye.TransformPoint(Vector3{0, 1, 0}) - eyeOrigin);
    // A camera transform that collapses an axis falls back to the world x and y axes.
    if (right.Magnitude() == 0.0f || up.Magnitude() == 0.0f) {
        right = {1, 0, 0};
        up = {0, 1, 0};
    }
    // Keep the quads square even under a skewed camera.
    up = Normalized(Cross(Cross(right, up), right));
    const Transform& own = *transform().Get();
    const bool world = m_main.simulationSpace == ParticleSystemSimulationSpace::World;

    DrawItem item;
    item.material = m_material;
    item.sortingOrder = m_sortingOrder;
    item.sortPoint = own.position();
    item.triangles.reserve(m_particles.size() * 6);
    for (const Particle& p : m_particles) {
        // Stays below 1, because Step removes a particle once its age reaches its lifetime.
        const float life = p.age / p.lifetime;
        Color color = p.color;
        if (m_colorOverLifetime.enabled) {
            color = Multiply(color, Evaluate(m_colorOverLifetime.color, life));
        }
        float size = p.size;
        if (m_sizeOverLifetime.enabled && !m_sizeOverLifetime.size.keys().empty()) {
            size *= m_sizeOverLifetime.size.Evaluate(life);
        }
        // Only the centre goes through the object's transform, so the object's scale spreads local
        // particles apart but does not enlarge their quads.
        const Vector3 centre = world ? p.position : own.TransformPoint(p.position);
        const Vector3 r = right * (size / 2.0f);
        const Vector3 u = up * (size / 2.0f);
        const WorldVertex bottomLeft{centre - r - u, color, {0, 0}};
        const WorldVertex bottomRight{centre + r - u, color, {1, 0}};
        const WorldVertex topRight{centre + r + u, color, {1, 1}};
        const WorldVertex topLeft{centre - r + u, color, {0, 1}};
        // Two triangles share the diagonal from bottom left to top right, hence the six vertices
        // reserved per particle.
        item.triangles.insert(item.triangles.end(), {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft});
    }
    list.Add(std::move(item));
}

} // namespace Engine
