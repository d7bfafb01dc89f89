/*
 * Ties a component to the game object it is built for and passes enable changes and coroutine work
 * on to the world. The owner is read at construction, while the adding game object has itself set
 * as constructing owner. Destruction unlists the component and stops its routines before its
 * disposables are released.
 */
#include "engine/core/Component.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/World.h"

#include <algorithm>

namespace Engine {

// With no constructing owner set, the pointer and both ids stay null, so name() gives an empty
// string and SetName does nothing.
Component::Component() : m_gameObject(Detail::ConstructingOwner()) {
    if (m_gameObject) {
        m_gameObjectId = m_gameObject->m_id;
        // None yet while the object's own transform is being made; the
        // engine sets it once the transform is in place.
        m_transformId = m_gameObject->m_transformId;
    }
}

Component::~Component() {
    if (Detail::World* world = Detail::World::Current()) {
        world->Unlist(*this);
        world->StopRoutines(*this);
    }
    // Anything still held (a component deleted without the flush) goes now.
    auto disposables = std::move(m_disposables);
    // Cleared from a local, so a dispose callback that reaches the member list does not touch the
    // one being cleared.
    disposables.clear();
}

const std::string& Component::name() const {
    static const std::string none;
    return m_gameObject ? m_gameObject->name() : none;
}

void Component::SetName(std::string name) {
    if (m_gameObject) {
        m_gameObject->SetName(std::move(name));
    }
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    if (!m_isTransform) {
        Detail::World::Require("Component::SetEnabled").Sync(*this);
    }
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (!routine) {
        throw ArgumentNullException("routine");
    }
    return Detail::World::Require("Component::StartCoroutine").StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& coroutine) {
    auto record = coroutine.m_record.lock();
    // An expired record, or one another component owns, ends the call before a world is required.
    if (!record || record->owner != this) {
        return;
    }
    Detail::World::Require("Component::StopCoroutine").StopRoutine(*record);
}

void Component::StopAllCoroutines() { Detail::World::Require("Component::StopAllCoroutines").StopRoutines(*this); }

void Component::AddDisposable(Rx::Disposable disposable) {
    if (m_destroying) {
        disposable.Dispose();
        return;
    }
    m_disposables.push_back(std::move(disposable));
}

} // namespace Engine
