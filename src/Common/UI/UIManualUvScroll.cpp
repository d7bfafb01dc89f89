/*
 * Gives an image a private material and writes scroll positions into it, so that other images
 * sharing the original material do not move. Without an image no material is made, and
 * UpdateUvScroll does nothing.
 */
#include "src/Common/UI/UIManualUvScroll.h"

namespace Common::UI {

UIManualUvScroll::UIManualUvScroll(Engine::Handle<Engine::Image> image) : _image(std::move(image)) {
    if (!_image) {
        return;
    }
    const auto& current = _image->material();
    _material = current ? std::make_shared<Engine::Material>(*current) : std::make_shared<Engine::Material>();
    _image->SetMaterial(_material);
}

void UIManualUvScroll::UpdateUvScroll(float u, float v) {
    if (!_material) {
        return;
    }
    _material->SetFloat(kUvPositionX, u);
    _material->SetFloat(kUvPositionY, v);
    if (_image) {
        _image->SetMaterialDirty();
    }
}

} // namespace Common::UI
