#pragma once
// The component on the root of every cell of a recycling grid: the list index
// the cell shows and its load state. A pooled cell is never LoadCompleted:
// completing a pooled cell stores Ready, and pooling a completed cell makes it
// Ready, so a cell is reused or destroyed only once its owner has finished
// filling it. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class RectTransform;
} // namespace Engine

class ListItemContent : public Engine::Component {
public:
    enum class eState { Ready = 0, Loading = 1, LoadCompleted = 2 };

    int index() const noexcept { return _index; }
    void SetIndex(int value) noexcept { _index = value; }
    eState state() const noexcept { return _state; }
    void SetState(eState value) noexcept;
    bool isHide() const noexcept { return _isHide; }
    void SetIsHide(bool value) noexcept;

    // The cell's own layout rectangle, looked up on first use.
    Engine::Handle<Engine::RectTransform> rectTransform();

private:
    int _index = 0;
    eState _state = eState::Ready;
    bool _isHide = false;
    Engine::Handle<Engine::RectTransform> _rectTransform;
};
