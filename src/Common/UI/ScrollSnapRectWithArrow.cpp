/*
 * Connects two arrow buttons to a snapping view and turns changes of its page index into a stream.
 * A click asks the view to move; Update later sees the new index and publishes it, and the
 * subscription made in Awake then refreshes the arrows. Adding a page refreshes them directly,
 * since the page count can change while the index stays the same.
 */
#include "src/Common/UI/ScrollSnapRectWithArrow.h"

#include "src/App/Sound/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Quarn::Common::UI {

namespace {

void Show(const Engine::Handle<Engine::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

std::size_t PageCount(const Engine::Handle<ScrollSnapRect>& view) {
    if (!view || !view->content()) return 0;
    return view->content()->childCount();
}

} // namespace

void ScrollSnapRectWithArrow::Awake() {
    if (rightButton) rightButton->onClick().AddListener([this] { NextPage(true); });
    if (leftButton) leftButton->onClick().AddListener([this] { PrevPage(true); });
    pageChangeSubject.AsObservable().Subscribe([this] { SetActiveArrow(); }).AddTo(*this);
}

void ScrollSnapRectWithArrow::Update() {
    if (!scrollSnapRect) return;
    if (scrollSnapRect->HorizontalIndex != horizontalIndex) {
        // Stored before publishing, so if a subscriber moves the view again, the next Update sees
        // a difference and publishes that page too. Going from index 0 to 1 publishes 2.
        horizontalIndex = scrollSnapRect->HorizontalIndex;
        pageChangeSubject.OnNext(horizontalIndex + 1);
    }
}

void ScrollSnapRectWithArrow::SetActiveArrow() {
    if (!scrollSnapRect) return;
    Show(rightButton, !scrollSnapRect->IsMostRightContents());
    Show(leftButton, !scrollSnapRect->IsMostLeftContents());
}

void ScrollSnapRectWithArrow::AddObject(const Engine::Handle<Engine::GameObject>& page) {
    if (!scrollSnapRect || !scrollSnapRect->content() || !page) return;
    page->transform()->SetParent(scrollSnapRect->content(), false);
    // Counted after SetParent, so that the new page is included.
    scrollSnapRect->SetStatus(static_cast<int>(PageCount(scrollSnapRect)), 0, 0.2f);
    SetActiveArrow();
}

void ScrollSnapRectWithArrow::NextPage(bool iIsSe) {
    if (iIsSe) ::Sound::SoundManager::Instance()->PlaySe(::Sound::SE::Tap);
    if (scrollSnapRect) scrollSnapRect->ShowNextRight(false);
}

void ScrollSnapRectWithArrow::PrevPage(bool iIsSe) {
    if (iIsSe) ::Sound::SoundManager::Instance()->PlaySe(::Sound::SE::Tap);
    if (scrollSnapRect) scrollSnapRect->ShowNextLeft(false);
}

void ScrollSnapRectWithArrow::CheckMaxElementLength(int count) {
    // The sign is tested before the cast, which would turn -1 into a huge count and hide the
    // arrows. A later SetActiveArrow can show them again.
    if (count >= 0 && static_cast<std::size_t>(count) >= PageCount(scrollSnapRect)) {
        Show(rightButton, false);
        Show(leftButton, false);
    }
}

} // namespace Quarn::Common::UI
