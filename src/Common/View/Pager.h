#pragma once
// A row of page dots built from a dot template (an object with an image), one
// of them highlighted with the active sprite, the others with the disabled one.
// Initialize(0) leaves no dot and highlights none; SetPage outside the dots
// changes nothing and logs a warning. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Templates.h"

#include <memory>
#include <vector>

namespace Engine {
class Image;
class Sprite;
} // namespace Engine

class Pager : public Engine::Component {
public:
    // What the template sets.
    std::shared_ptr<Engine::Sprite> _activeSprite;
    std::shared_ptr<Engine::Sprite> _disableSprite;
    Engine::Template _pageTemplate;

    // As many dots as pages, the first highlighted.
    void Initialize(int PageCount);
    void SetPage(int iPage);
    // Destroys the dots.
    void ResetPager();

    const std::vector<Engine::Handle<Engine::Image>>& pages() const noexcept { return _pages; }

private:
    std::vector<Engine::Handle<Engine::Image>> _pages;
};
