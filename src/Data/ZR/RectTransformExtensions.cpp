/*
 * Each setter changes one axis by reading the current vector and writing it back whole with the
 * other axis kept.
 */
#include "src/Data/ZR/RectTransformExtensions.h"

namespace ZR {

void RectTransformExtensions::SetAnchoredPositionX(Engine::RectTransform& trans, float newPos) {
    trans.SetAnchoredPosition(Engine::Vector2{newPos, trans.anchoredPosition().y});
}

void RectTransformExtensions::SetSizeDeltaWidth(Engine::RectTransform& trans, float newSize) {
    trans.SetSizeDelta(Engine::Vector2{newSize, trans.sizeDelta().y});
}

} // namespace ZR
