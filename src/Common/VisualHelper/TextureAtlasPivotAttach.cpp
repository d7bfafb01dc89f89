/*
 * Converts a sprite's pivot from pixels into a fraction of its size and writes it to the element's
 * rectangle. Both versions of AttachPivot read it through SpritePivot and write through
 * SelfRectTransform, and leave the element alone when either has nothing to give. The size
 * functions stand apart from this and only calculate.
 */
#include "src/Common/VisualHelper/TextureAtlasPivotAttach.h"

#include <cmath>

Engine::Vector2 TextureAtlasPivotAttach::GetTrimmedTextureSize(const std::shared_ptr<Engine::Sprite>& spr) {
    return GetTrimmedTextureSize(spr, kDefaultPivotBase);
}

Engine::Vector2 TextureAtlasPivotAttach::GetTrimmedTextureSize(const std::shared_ptr<Engine::Sprite>& spr,
                                                               Engine::Vector2 pivot) {
    if (!spr) {
        return {0.0f, 0.0f};
    }
    const auto& rect = spr->rect();
    const Engine::Vector2 spritePivot = spr->pivot();
    // A 100 × 80 sprite with its pivot at (40, 10) and the default base (0.5, 0) gives 100 + 20 by
    // 80 + 10, so (120, 90).
    return {static_cast<float>(rect.width) + std::fabs((1.0f - pivot.x) * spritePivot.x),
            static_cast<float>(rect.height) + std::fabs((1.0f - pivot.y) * spritePivot.y)};
}

Engine::Vector2 TextureAtlasPivotAttach::GetTrimmedTextureSize() {
    const Engine::Image* image = image_.Get();
    if (image == nullptr) {
        return {0.0f, 0.0f};
    }
    return GetTrimmedTextureSize(image->sprite(), pivot_base_);
}

Engine::Handle<Engine::RectTransform> TextureAtlasPivotAttach::SelfRectTransform() {
    if (!self_rect_transform_) {
        self_rect_transform_ = Engine::HandleCast<Engine::RectTransform>(transform());
    }
    return self_rect_transform_;
}

// On false, `out` is left unwritten, so callers must test the result before reading it.
bool TextureAtlasPivotAttach::SpritePivot(Engine::Vector2& out) const {
    const Engine::Image* image = image_.Get();
    if (image == nullptr || !image->sprite()) {
        return false;
    }
    const auto& sprite = *image->sprite();
    // A pivot at pixel 25 of a width of 100 becomes 0.25.
    out = {sprite.pivot().x / static_cast<float>(sprite.rect().width),
           sprite.pivot().y / static_cast<float>(sprite.rect().height)};
    return true;
}

void TextureAtlasPivotAttach::AttachPivot() {
    Engine::Vector2 pivot;
    if (ignore_pivot_ || !SpritePivot(pivot)) {
        return;
    }
    auto self = SelfRectTransform();
    if (!self) {
        return;
    }
    const Engine::Vector2 current = self->pivot();
    // Both axes are set in one call, so an ignored axis is passed its current value.
    self->SetPivot({ignore_x_pivot_ ? current.x : pivot.x, ignore_y_pivot_ ? current.y : pivot.y});
}

void TextureAtlasPivotAttachRebindPivot::AttachPivot() {
    Engine::Vector2 pivot;
    if (!SpritePivot(pivot)) {
        return;
    }
    auto self = SelfRectTransform();
    if (!self) {
        return;
    }
    // With the default bases this is (0, 0.5).
    const Engine::Vector2 offset = rebind_pivot_ - pivot_base_;
    const Engine::Vector2 current = self->pivot();
    // With those defaults a sprite pivot of (0.3, 0.4) gives x = 0.3 and y = 0.5 + 0.4 × 0.5 =
    // 0.7, so vertical fractions from 0 to 1 land between 0.5 and 1.
    self->SetPivot({ignore_x_pivot_ ? current.x : pivot.x + offset.x,
                    ignore_y_pivot_ ? current.y : offset.y + pivot.y * rebind_pivot_.y});
}
