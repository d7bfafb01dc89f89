/*
 * Click handling and drawing are kept apart: a click changes only the stored page and publishes
 * it, while the texts and arrows are redrawn when UpdatePage runs. Awake subscribes to both arrows
 * and ties the subscriptions to the component.
 */
#include "src/Common/View/ArrowPager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace Quarn::Presentation::Common::View {

namespace {

void Show(const Engine::Handle<Engine::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

} // namespace

void ArrowPager::Awake() {
    HideButtons();
    if (prevPageButton) prevPageButton->OnClickAsObservable().Subscribe([this] { OnPrev(); }).AddTo(*this);
    if (nextPageButton) nextPageButton->OnClickAsObservable().Subscribe([this] { OnNext(); }).AddTo(*this);
}

void ArrowPager::UpdatePage(int currentPage, int maxPage) {
    m_currentPage = currentPage;
    m_maxPage = maxPage;
    UpdatePageButtonView();
}

void ArrowPager::UpdatePageButtonView() {
    if (currentPageText) currentPageText->SetText(std::to_string(m_currentPage));
    if (maxPageText) maxPageText->SetText(std::to_string(m_maxPage));
    Show(prevPageButton, m_currentPage > 1);
    Show(nextPageButton, m_currentPage < m_maxPage);
}

void ArrowPager::HideButtons() {
    Show(prevPageButton, false);
    Show(nextPageButton, false);
}

void ArrowPager::OnPrev() {
    // The arrows are not redrawn by a click, so the bound is checked here as well. On page 2, a
    // first click publishes 1; a second one before the next UpdatePage stops here.
    if (m_currentPage <= 1) return;
    --m_currentPage;
    pagingSubject.OnNext(m_currentPage);
}

void ArrowPager::OnNext() {
    // With a last page of 3, a click on page 3 publishes nothing.
    if (m_currentPage >= m_maxPage) return;
    ++m_currentPage;
    pagingSubject.OnNext(m_currentPage);
}

} // namespace Quarn::Presentation::Common::View
