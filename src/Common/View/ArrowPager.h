#pragma once
// Previous and next arrows with the current and the last page number. A click
// moves one page and publishes the new 1-based page on OnPaging; the owner
// loads that page and answers with UpdatePage, which refreshes the numbers
// and shows an arrow only where there is a page to go to. Both arrows stay
// hidden until the first UpdatePage. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Quarn::Presentation::Common::View {

class ArrowPager : public Engine::Component {
public:
    // What the template sets.
    Engine::Handle<Engine::Button> prevPageButton;
    Engine::Handle<Engine::Button> nextPageButton;
    Engine::Handle<Engine::Text> currentPageText;
    Engine::Handle<Engine::Text> maxPageText;

    Rx::Observable<int> OnPaging() const { return pagingSubject; }
    int CurrentPage() const noexcept { return m_currentPage; }
    void SetCurrentPage(int value) noexcept { m_currentPage = value; }
    int MaxPage() const noexcept { return m_maxPage; }
    void SetMaxPage(int value) noexcept { m_maxPage = value; }

    void UpdatePage(int currentPage, int maxPage);
    void UpdatePageButtonView();
    void HideButtons();

protected:
    void Awake() override;

private:
    void OnPrev();
    void OnNext();

    Rx::Subject<int> pagingSubject;
    int m_currentPage = 0;
    int m_maxPage = 0;
};

} // namespace Quarn::Presentation::Common::View
