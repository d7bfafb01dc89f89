/*
 * Builds the templates of the tips page and of the download dialog that shows such pages. The
 * dialog's builder places an inactive page inside the window, and ModalTipsBase copies it for each
 * entry and adds the copies to the pager. The scroll view, pager, gauge and labels are created
 * first and then stored in the dialog's fields, so the dialog finds its parts without searching by
 * name. The page template has to be registered before the dialog's builder runs.
 */
#include "src/Common/Modal/TipsDialogTemplates.h"

#include "src/Common/Modal/DialogTemplateParts.h"

#include "src/Common/Modal/ModalDownloadTips.h"
#include "src/Common/UI/ScrollSnapRect.h"
#include "src/Common/UI/ScrollSnapRectWithArrow.h"
#include "src/Common/View/Gauge.h"
#include "src/Common/View/Tips.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace Quarn::Common::Modal {

namespace {

using Engine::GameObject;
using Engine::Handle;
using Engine::RectTransform;
using namespace TemplateParts;

constexpr const char* kTipsPage = "Templates/Common/Modal/TipsPage";
// Used for both the page and the scroll view, so that one page fills the view exactly. Changing it
// for one alone would leave part of a neighbouring page visible or cut a page off.
constexpr Engine::Vector2 kPageSize{900.0f, 400.0f};
constexpr Engine::Color kGaugeBack{0.05f, 0.05f, 0.08f, 1.0f};
constexpr Engine::Color kGaugeFill{0.3f, 0.75f, 0.35f, 1.0f};

Handle<Engine::Button> MakeButton(const char* name, const Handle<Engine::Transform>& parent, Engine::Vector2 position,
                                  Engine::Vector2 size, const char* text) {
    // The qualified name is needed: inside this namespace the function above hides the shared
    // MakeButton, whose order of arguments differs.
    return TemplateParts::MakeButton(name, parent, position, text, kButton, size);
}

void BuildTipsPage(const Handle<GameObject>& root) {
    const auto rect = root->AddComponent<RectTransform>();
    // The size is given twice. The rect needs it because the row in the dialog does not size its
    // children, and the LayoutElement states the same 900 by 400 as the preferred size for layout.
    rect->SetSizeDelta(kPageSize);
    const auto layout = root->AddComponent<Engine::LayoutElement>();
    layout->SetPreferredWidth(kPageSize.x);
    layout->SetPreferredHeight(kPageSize.y);
    const auto tips = root->AddComponent<Presentation::Common::View::Tips>();
    const auto picture = Child("Picture", rect, {0.0f, 0.0f}, {0.0f, 0.0f});
    Stretch(picture);
    tips->_tips = picture->gameObject()->AddComponent<Engine::Image>();
    // The picture covers the page but takes no touches, so it does not get in the way of dragging
    // the scroll view.
    tips->_tips->SetRaycastTarget(false);
}

void BuildDownloadTips(const Handle<GameObject>& root) {
    // The dimmed area takes the touches outside the window and does nothing with them.
    const auto window = MakeFrame(root, false, {1160.0f, 680.0f}).window;

    // The pages: a masked horizontal scroll view whose content lays its pages in a row.
    const auto view = Child("TipsScroll", window, {0.0f, 40.0f}, kPageSize);
    // The image gives the mask its shape; it is not drawn itself, but pages outside it are cut
    // off.
    view->gameObject()->AddComponent<Engine::Image>();
    view->gameObject()->AddComponent<Engine::Mask>()->SetShowMaskGraphic(false);
    const auto content = Child("Content", view, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Anchored to the left edge over the view's full height, with the pivot on the left, so the
    // content grows to the right as pages are added and the first page stays at the start.
    content->SetAnchorMin({0.0f, 0.0f});
    content->SetAnchorMax({0.0f, 1.0f});
    content->SetPivot({0.0f, 0.5f});
    const auto row = content->gameObject()->AddComponent<Engine::HorizontalLayoutGroup>();
    // Control and expansion are both off, so pages keep their own size and spare room is not
    // shared out among them.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    // The width follows the row's content: three pages need 2700 units, apart from any spacing.
    // With the initial width of 0 there would be nothing to scroll.
    content->gameObject()->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    const auto snap = view->gameObject()->AddComponent<ScrollSnapRect>();
    snap->SetContent(content);
    // Pages move sideways only, and without inertia the content does not coast on after a drag.
    snap->SetVertical(false);
    snap->SetInertia(false);

    const auto pager = view->gameObject()->AddComponent<UI::ScrollSnapRectWithArrow>();
    pager->scrollSnapRect = snap;
    // Each arrow is 80 wide and centred 515 from the middle, so it covers 475 to 555: 25 units
    // clear of the view's edge at 450 and of the window's at 580.
    pager->leftButton = MakeButton("LeftArrow", window, {-515.0f, 40.0f}, {80.0f, 120.0f}, "<");
    pager->rightButton = MakeButton("RightArrow", window, {515.0f, 40.0f}, {80.0f, 120.0f}, ">");

    const auto dialog = root->AddComponent<ModalDownloadTips>();
    dialog->SetWindow(window);
    dialog->_title = Label("Title", window, {0.0f, 290.0f}, {900.0f, 60.0f}, 36);
    dialog->_scrollSnapRectWithArrow = pager;
    dialog->_scrollSnapRect = snap;
    // This instance becomes part of the dialog's own template. It is switched off so that it does
    // not show as an extra page; InitializeTips switches on the copies it makes.
    const auto original = Engine::Instantiate(Engine::Templates::Find(kTipsPage), window);
    original->SetActive(false);
    dialog->_originalTips = original->GetComponent<Presentation::Common::View::Tips>();

    // The progress part: the gauge, the counts and the details.
    const auto progress = Child("Progress", window, {0.0f, -240.0f}, {900.0f, 140.0f});
    dialog->_progressParent = progress->gameObject();
    const auto gaugeBack = Child("Gauge", progress, {0.0f, 30.0f}, {860.0f, 28.0f});
    gaugeBack->gameObject()->AddComponent<Engine::Image>()->SetColor(kGaugeBack);
    // Hides the part of the fill that has moved out of the gauge. With three quarters missing, the
    // fill is 645 of its 860 units to the left and 215 remain visible.
    gaugeBack->gameObject()->AddComponent<Engine::Mask>();
    // The gauge moves its fill left by the missing share of the fill's own width.
    const auto fill = Child("Fill", gaugeBack, {0.0f, 0.0f}, {860.0f, 28.0f});
    fill->gameObject()->AddComponent<Engine::Image>()->SetColor(kGaugeFill);
    dialog->_gauge = gaugeBack->gameObject()->AddComponent<Presentation::Common::View::Gauge>();
    dialog->_gauge->gaugeRange = fill;
    // Starts the gauge empty, before any progress has been reported.
    dialog->_gauge->SetGaugeRange(0.0f);
    // The counts cover 230 to 430 and the details -430 to 190, so their outer edges line up with
    // the 860-unit gauge and 40 units stay free between them.
    dialog->_progressText = Label("ProgressText", progress, {330.0f, -20.0f}, {200.0f, 40.0f}, 26);
    dialog->_detailsText = Label("DetailsText", progress, {-120.0f, -20.0f}, {620.0f, 40.0f}, 26);

    // The start button takes the same place as the progress part, so it begins inactive; with both
    // visible they would overlap.
    dialog->_startButton = MakeButton("StartButton", window, {0.0f, -240.0f}, {320.0f, 90.0f}, "タップしてスタート");
    dialog->_startButton->gameObject()->SetActive(false);
}

} // namespace

void RegisterTipsDialogTemplates() {
    // The page comes first because BuildDownloadTips looks it up by path and makes an instance of
    // it.
    RegisterOnce(kTipsPage, BuildTipsPage);
    RegisterOnce(ModalDownloadTips::Parameters().TemplateName(), BuildDownloadTips);
}

} // namespace Quarn::Common::Modal
