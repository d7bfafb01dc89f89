#pragma once
// Left and right arrows over a page-snapping scroll view, and the stream of
// the page it moves to, as a 1-based number, published in the frame after the
// page index changed. An arrow is hidden at its end; the arrows do not wrap.
// Main thread only.

#include "src/Common/UI/ScrollSnapRect.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace Quarn::Common::UI {

class ScrollSnapRectWithArrow : public Engine::Component {
public:
    // What the template sets.
    Engine::Handle<ScrollSnapRect> scrollSnapRect;
    Engine::Handle<Engine::Button> rightButton;
    Engine::Handle<Engine::Button> leftButton;

    Rx::Observable<int> OnPageChange() const { return pageChangeSubject; }
    // Puts a page under the content and counts the pages again (no vertical pages).
    void AddObject(const Engine::Handle<Engine::GameObject>& page);
    // One page right or left, with the tap sound when iIsSe.
    void NextPage(bool iIsSe);
    void PrevPage(bool iIsSe);
    void SetActiveArrow();
    // Hides both arrows when count is at least the number of pages.
    void CheckMaxElementLength(int count);

protected:
    void Awake() override;
    void Update() override;

private:
    Rx::Subject<int> pageChangeSubject;
    int horizontalIndex = 0;
};

} // namespace Quarn::Common::UI
