#pragma once
// The download panel of the title scene: paged gameplay tips that turn every
// ten seconds while the game data downloads, the download's progress (gauge,
// "count / total", details), and at the end a start button to wait for. The
// title scene keeps it as an object of its own ("WaitingBoard") and calls
// Initialize itself. It ignores outside touches and the back key.
// Main thread only.

#include "src/Common/Modal/ModalTipsBase.h"
#include "src/Common/Modal/Parameters.h"
#include "src/Common/UI/WaitingBoard.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/rx/Disposable.h"

#include <memory>
#include <optional>

class ScrollSnapRect;

namespace Engine {
class Button;
class GameObject;
class Text;
} // namespace Engine

namespace Quarn::Presentation::Common::View {
class Gauge;
} // namespace Quarn::Presentation::Common::View

namespace Quarn::Common::Modal {

class ModalDownloadTips : public ModalTipsBase {
public:
    static constexpr int INTERVAL_SHOW_NEXT_LOADING_PANEL_MS = 10000;

    class Parameters final : public Modal::Parameters {
    public:
        std::string TemplateName() const override { return "Templates/Common/Modal/ModalDownloadTips"; }
        ModalCanvas::Layer CanvasLayer() const override { return ModalCanvas::Layer::Normal; }
        bool CanClose() const override { return true; }
    };

    // What the template sets.
    Engine::Handle<Presentation::Common::View::Gauge> _gauge;
    Engine::Handle<Engine::Text> _progressText;
    Engine::Handle<Engine::Text> _detailsText;
    Engine::Handle<ScrollSnapRect> _scrollSnapRect;
    Engine::Handle<Engine::GameObject> _progressParent;
    Engine::Handle<Engine::Button> _startButton;

    void Initialize(std::shared_ptr<Modal::Parameters> parameters) override;
    // Turns a page every ten seconds, the first ten seconds after the start,
    // from the last page back to the first; a second start changes nothing.
    void StartAutoScrollSnap();
    void StopAutoScrollSnap();
    bool IsAutoScrollSnapRunning() const noexcept { return _disposer.has_value(); }
    void UpdateDownloadProgress(const WaitingBoard::DownloadProgress& progress);
    // Hides the progress, shows the start button and ends once it is tapped.
    Engine::Routine WaitStart();

private:
    std::optional<Rx::Disposable> _disposer;
    bool _isTapped = false;
};

} // namespace Quarn::Common::Modal
