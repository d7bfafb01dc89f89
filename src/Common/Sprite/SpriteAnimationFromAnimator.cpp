/*
 * Plays the named sprites with a countdown: m_LastUpdateTime holds the seconds left for the
 * current sprite, and m_Index counts the sprites shown since enabling. Each time the countdown
 * falls below zero, Update fetches the next sprite through SetSprite and refills it.
 */
#include "src/Common/Sprite/SpriteAnimationFromAnimator.h"

#include "src/Data/Sprite/SpriteManager.h"

#include "engine/base/Log.h"
#include "engine/core/Time.h"

void SpriteAnimationFromAnimator::Awake() {
    if (m_AtlasName.find("sprites") == std::string::npos) {
        m_AtlasName = "sprites/" + m_AtlasName;
    }
    if (m_SpriteNames.empty()) {
        Engine::Log::ErrorFormat("SpriteAnimationFromAnimator on '{0}' has no sprite names", name());
        return;
    }
    // Loads every sprite of the animation now rather than on its first frame.
    for (const std::string& spriteName : m_SpriteNames) {
        SetSprite(spriteName);
    }
    SetSprite(m_SpriteNames.front());
}

void SpriteAnimationFromAnimator::OnEnable() {
    m_Index = 0;
    // Zero does not pass the "below zero" test, so the first Update only subtracts its frame time
    // and a later one shows the first name.
    m_LastUpdateTime = 0.0f;
}

void SpriteAnimationFromAnimator::SetSprite(const std::string& spriteName) {
    if (m_Image) {
        m_Image->SetSprite(SpriteManager::GetSprite(SpriteManager::Atlas::None, spriteName, m_AtlasName));
    }
}

void SpriteAnimationFromAnimator::Update() {
    const int count = static_cast<int>(m_SpriteNames.size());
    if (count == 0 || (!m_IsLoop && m_Index >= count)) {
        return;
    }
    if (m_LastUpdateTime < 0.0f) {
        // While looping, m_Index keeps growing and the remainder wraps it: with 3 names, index 4
        // shows name 1.
        SetSprite(m_SpriteNames[static_cast<std::size_t>(m_Index % count)]);
        if (m_IsNativeSize && m_Image) {
            m_Image->SetNativeSize();
        }
        // Refilled, not added to, so the overshoot of the last sprite is lost.
        m_LastUpdateTime = m_AnimationDeltaTime;
        ++m_Index;
    }
    m_LastUpdateTime -= Engine::Time::DeltaTime();
}
