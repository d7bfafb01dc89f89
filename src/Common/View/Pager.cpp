/*
 * Clones one dot per page and keeps the dots' images in page order, so a page number is a 0-based
 * index into _pages. SetPage resets every dot before lighting one and so needs no record of the
 * previous page.
 */
#include "src/Common/View/Pager.h"

#include "src/App/Utility/ExtensionMethodUtil.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

void Pager::ResetPager() {
    ExtensionMethodUtil::DestroyChildren(*gameObject());
    // The list is emptied along with the dots, since its size is the page range that SetPage
    // accepts.
    _pages = {};
}

void Pager::Initialize(int PageCount) {
    ResetPager();
    for (int i = 0; i < PageCount; ++i) {
        const auto dot = Engine::Instantiate(_pageTemplate);
        _pages.push_back(dot->GetComponent<Engine::Image>());
        dot->transform()->SetParent(transform(), false);
        dot->SetActive(true);
    }
    // Skipped without dots, where SetPage(0) would log a warning.
    if (!_pages.empty()) SetPage(0);
}

void Pager::SetPage(int iPage) {
    if (iPage < 0 || static_cast<std::size_t>(iPage) >= _pages.size()) {
        Engine::Log::WarningFormat("Pager: page {0} is outside the {1} dots", iPage, static_cast<int>(_pages.size()));
        return;
    }
    for (const auto& dot : _pages) {
        if (dot) dot->SetSprite(_disableSprite);
    }
    if (const auto& dot = _pages[static_cast<std::size_t>(iPage)]) dot->SetSprite(_activeSprite);
}
