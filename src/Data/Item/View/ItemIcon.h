#pragma once
// The icon of an item: its frame and its picture, as an icon model tells them.
// The template that places the view wires `frame` and `icon` to two images of
// its tree. Feature views (equipment cells, login-bonus rewards, item-list
// cells) derive from this view or from the two below.
//
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Image;
} // namespace Engine

namespace Quarn::Domain::Item::Model {
class IItemIconModel;
} // namespace Quarn::Domain::Item::Model

namespace Quarn::Presentation::Item::View {

class ItemIcon : public Engine::Component {
public:
    // Each image is shown only when the model has its sprite, and takes the
    // model's sprite (none clears it); the icon is then sized to its sprite.
    // Throws Engine::NullReferenceException when an image is not wired.
    void SetData(const Domain::Item::Model::IItemIconModel& model);

    Engine::Handle<Engine::Image> frame;
    Engine::Handle<Engine::Image> icon;
};

} // namespace Quarn::Presentation::Item::View
