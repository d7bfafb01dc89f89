#pragma once
// Sets an element's pivot from the pivot of its image's sprite (cut from an
// atlas, where each sprite carries its own pivot). AttachPivot sets the own
// rectangle's pivot to the sprite pivot over the sprite size, per axis unless
// that axis's ignore flag keeps the current value; nothing with ignore_pivot_,
// without an image or without a sprite. The rebinding subclass shifts the result
// by rebind_pivot_ − pivot_base_ (and scales the vertical term by the rebind
// pivot's y) and does not consult ignore_pivot_.

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <memory>

class TextureAtlasPivotAttach : public Engine::Component {
public:
    static constexpr Engine::Vector2 kDefaultPivotBase{0.5f, 0.0f};

    Engine::Handle<Engine::Image> image_;
    bool ignore_x_pivot_ = false;
    bool ignore_y_pivot_ = false;
    bool ignore_pivot_ = false;
    Engine::Vector2 pivot_base_ = kDefaultPivotBase;

    virtual void AttachPivot();
    void SetIgnoreFlag(bool iIsIgnore) { ignore_pivot_ = iIsIgnore; }

    // The sprite's size grown by |(1 − pivot) × sprite pivot| per axis (pixels);
    // (0, 0) without a sprite.
    static Engine::Vector2 GetTrimmedTextureSize(const std::shared_ptr<Engine::Sprite>& spr);
    static Engine::Vector2 GetTrimmedTextureSize(const std::shared_ptr<Engine::Sprite>& spr, Engine::Vector2 pivot);
    // For the image's sprite and pivot_base_; (0, 0) without an image.
    Engine::Vector2 GetTrimmedTextureSize();

    // The own rectangle, looked up on first use.
    Engine::Handle<Engine::RectTransform> SelfRectTransform();
    Engine::Vector2 PivotBase() const { return pivot_base_; }

protected:
    // The sprite pivot over the sprite size, or nothing without image or sprite.
    bool SpritePivot(Engine::Vector2& out) const;

private:
    Engine::Handle<Engine::RectTransform> self_rect_transform_;
};

class TextureAtlasPivotAttachRebindPivot : public TextureAtlasPivotAttach {
public:
    static constexpr Engine::Vector2 kDefaultRebindPivot{0.5f, 0.5f};

    Engine::Vector2 rebind_pivot_ = kDefaultRebindPivot;

    void AttachPivot() override;
    void RebindPivot(Engine::Vector2 value) { rebind_pivot_ = value; }
};
