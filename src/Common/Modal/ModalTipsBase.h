#pragma once
// A dialog with a paged tips area: the pages sit in an arrow pager, made from
// the page template inside the dialog, and the title above them follows the
// page shown. The download panel and the battle's defeat dialog build on it.
// Main thread only.

#include "src/Common/Modal/ModalBase.h"
#include "src/Common/Model/TipsModel.h"

#include "engine/core/Handle.h"

#include <vector>

namespace Engine {
class Text;
} // namespace Engine

namespace Quarn::Common::UI {
class ScrollSnapRectWithArrow;
} // namespace Quarn::Common::UI

namespace Quarn::Presentation::Common::View {
class Tips;
} // namespace Quarn::Presentation::Common::View

namespace Quarn::Common::Modal {

class ModalTipsBase : public ModalBase {
public:
    // What the template sets.
    Engine::Handle<Engine::Text> _title;
    Engine::Handle<UI::ScrollSnapRectWithArrow> _scrollSnapRectWithArrow;
    // The page template, an instance of its own object template, kept inactive.
    Engine::Handle<Presentation::Common::View::Tips> _originalTips;

    // One page per entry, in order, then the first page's title.
    void InitializeTips(std::vector<Model::TipsModel> list);
    // Shows the title of a 1-based page (0 and 1 both show the first).
    void OnPageChange(int page);

    const std::vector<Model::TipsModel>& tipsModels() const noexcept { return _tipsModels; }

protected:
    void OnStart() override;

    std::vector<Model::TipsModel> _tipsModels;
};

} // namespace Quarn::Common::Modal
