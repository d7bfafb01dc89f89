/*
 * Makes one page per tips entry, hands the pages to the pager and keeps the title in step with the
 * page shown. InitializeTips stores the entries that OnPageChange later looks up, and OnStart
 * connects the pager's page changes to it.
 */
#include "src/Common/Modal/ModalTipsBase.h"

#include "src/Common/UI/ScrollSnapRectWithArrow.h"
#include "src/Common/View/Tips.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <utility>

namespace Quarn::Common::Modal {

void ModalTipsBase::InitializeTips(std::vector<Model::TipsModel> list) {
    _tipsModels = std::move(list);
    for (const auto& model : _tipsModels) {
        if (!_originalTips) break;
        const auto page = Engine::Instantiate(_originalTips);
        // The page template is kept inactive, so each copy is switched on here.
        page->gameObject()->SetActive(true);
        page->Initialize(model.Sprite);
        if (_scrollSnapRectWithArrow) _scrollSnapRectWithArrow->AddObject(page->gameObject());
    }
    OnPageChange(0);
}

void ModalTipsBase::OnStart() {
    ModalBase::OnStart();
    if (_scrollSnapRectWithArrow) {
        _scrollSnapRectWithArrow->OnPageChange()
            .Subscribe([this](const int& page) { OnPageChange(page); })
            .AddTo(*this);
    }
}

void ModalTipsBase::OnPageChange(int page) {
    if (_tipsModels.empty() || !_title) return;
    const int last = static_cast<int>(_tipsModels.size()) - 1;
    // Pages count from 1 and entries from 0. With three entries, page 0 gives 0, page 3 gives 2
    // and page 7 also gives 2. The empty check above keeps the upper bound from being -1, which
    // std::clamp does not allow.
    const int index = std::clamp(page - 1, 0, last);
    _title->SetText(_tipsModels[static_cast<std::size_t>(index)].Title);
}

} // namespace Quarn::Common::Modal
