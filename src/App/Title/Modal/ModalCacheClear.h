#pragma once
// Clearing the downloaded data: apply deletes the local master data files and
// every file directly in the persistent data folder (the downloaded bundles
// and their checksum list; the preference store lives in a sub-folder and
// stays), marks the first download as not done, forgets the bundle list kept
// for the re-check, withdraws the download permission and saves the local user
// data; then it loads the title scene, runs onApplied and closes. The next
// start tap downloads every master table and bundle again.
//
// A touch outside the window, or the back key, closes it without clearing.

#include "src/App/Title/Modal/TitleModals.h"

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

#include <functional>
#include <memory>

namespace Quarn::Presentation::Title::Modal {

class ModalCacheClear final : public AppliedModalBase {
public:
    class Parameters final : public AppliedParameters {
    public:
        using AppliedParameters::AppliedParameters;
        std::string TemplateName() const override { return TitleTemplateName("ModalCacheClear"); }
    };

    Engine::Handle<Engine::Button> applyButton;

    void Initialize(std::shared_ptr<Quarn::Common::Modal::Parameters> parameters) override {
        InitializeApplied<Parameters>(parameters);
    }
    void OnTouchOutArea() override;

    // The deletions and the save of the apply, without the scene change.
    static void DeleteDownloadedResources();

protected:
    void OnStart() override;

private:
    void Apply();

    bool isApplied = false;
};

} // namespace Quarn::Presentation::Title::Modal
