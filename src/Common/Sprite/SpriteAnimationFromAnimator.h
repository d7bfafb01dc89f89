#pragma once
// A flip-book of sprites loaded by name from one atlas, one sprite every
// m_AnimationDeltaTime seconds.
//
// When it wakes, an atlas name without "sprites" in it gets the prefix
// "sprites/"; every named sprite is then set on the image once in list order
// (loading each through the sprite manager) and the first set again. Each
// enabling starts from the first name, which shows in the second frame after
// it; a non-looping animation stops on its last sprite. Without any sprite
// name it does nothing (logged when it wakes).
//
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

class SpriteAnimationFromAnimator : public Engine::Component {
public:
    // Set in the template.
    Engine::Handle<Engine::Image> m_Image;
    std::string m_AtlasName;
    std::vector<std::string> m_SpriteNames;
    float m_AnimationDeltaTime = 0.1f;
    bool m_IsLoop = true;
    bool m_IsNativeSize = true;

    int Index() const noexcept { return m_Index; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void SetSprite(const std::string& spriteName);

    int m_Index = 0;
    float m_LastUpdateTime = -1.0f;
};
