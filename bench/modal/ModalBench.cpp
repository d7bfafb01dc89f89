// Dialogs through the modal system against the bare template. 1,000 dialogs
// are opened in batches of 50 on the normal layer, the frames of their opening
// stepped, closed, and the frames of their closing stepped until they have
// gone; the bare side instantiates the same template 1,000 times under the same
// panel in the same batches, steps as many frames, destroys them and steps as
// many again. BM_ModalOverBare runs both in each iteration and reports the
// ratio of their processor times ("modal/bare", goal 2 or below) and the
// dialogs still listed at the end ("left open", goal 0).

#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/ModalBase.h"
#include "src/Common/ModalCanvas/ModalCanvasLayer.h"

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDialogs = 1000;
constexpr int kBatch = 50;
// Frames of 1/60 s after the opens and after the closes: the 0.2 s animations and one more.
constexpr int kFramesPerStep = 13;
constexpr const char* kTemplate = "Bench/Modal/Dialog";

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

namespace Modal = Quarn::Common::Modal;
namespace ModalCanvas = Quarn::Common::ModalCanvas;

class BenchDialog final : public Modal::ModalBase {};

class BenchParameters final : public Modal::Parameters {
public:
    std::string TemplateName() const override { return kTemplate; }
    ModalCanvas::Layer CanvasLayer() const override { return ModalCanvas::Layer::Normal; }
    bool CanClose() const override { return true; }
};

struct Scene {
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<Modal::IModalSystem> modal;
    std::shared_ptr<BenchParameters> parameters = std::make_shared<BenchParameters>();
    Engine::Template original;
    Engine::Handle<Engine::GameObject> panel;

    Scene() {
        Engine::Log::SetEnabled(false);
        runtime = std::make_unique<Engine::Runtime>(clock);
        ModalCanvas::ModalCanvasLayer::RegisterTemplates();
        // A dialog as the system dialogs are made: a dimmed area, a window with a title and a message.
        Engine::Templates::Register(kTemplate, [](const Engine::Handle<Engine::GameObject>& root) {
            root->AddComponent<Engine::RectTransform>();
            root->AddComponent<Engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
            const auto window = Engine::GameObject::Create<Engine::RectTransform>("Window", root->transform());
            window->AddComponent<Engine::Image>();
            for (const char* name : {"Title", "Message"}) {
                Engine::GameObject::Create<Engine::RectTransform>(name, window->transform())
                    ->AddComponent<Engine::Text>()
                    ->SetText(name);
            }
            root->AddComponent<BenchDialog>()->SetWindow(window->transform());
        });
        original = Engine::Templates::Find(kTemplate);
        // The app-wide services as the client installs them (the back-key
        // manager that every dialog registers with among them).
        App::Locator::Install();
        const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>();
        modal = locator->Resolve<Modal::IModalSystem>();
        panel = locator->Resolve<ModalCanvas::IModalCanvasLayer>()->GetCanvasPanel(ModalCanvas::Layer::Normal);
        Frames(1);
    }
    ~Scene() {
        runtime.reset();
        while (auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>()) locator->Dispose();
        Engine::Log::SetEnabled(true);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(1.0 / 60.0);
            runtime->Tick();
        }
    }

    void ModalRound() {
        std::vector<Engine::Handle<BenchDialog>> open;
        open.reserve(kBatch);
        for (int done = 0; done < kDialogs; done += kBatch) {
            open.clear();
            for (int i = 0; i < kBatch; ++i) {
                modal->Open(parameters, false);
                open.push_back(modal->GetModal<BenchDialog>());
            }
            Frames(kFramesPerStep);
            for (const auto& dialog : open) dialog->Close(false);
            Frames(kFramesPerStep);
        }
    }
    void BareRound() {
        std::vector<Engine::Handle<Engine::GameObject>> made;
        made.reserve(kBatch);
        for (int done = 0; done < kDialogs; done += kBatch) {
            made.clear();
            for (int i = 0; i < kBatch; ++i) made.push_back(Engine::Instantiate(original, panel->transform()));
            Frames(kFramesPerStep);
            for (const auto& object : made) Engine::Object::Destroy(object);
            Frames(kFramesPerStep);
        }
    }
};

void BM_ModalOverBare(benchmark::State& state) {
    Scene scene;
    double modal = 0.0;
    double bare = 0.0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        scene.ModalRound();
        const double t1 = ThreadSeconds();
        scene.BareRound();
        const double t2 = ThreadSeconds();
        modal += t1 - t0;
        bare += t2 - t1;
    }
    state.SetItemsProcessed(state.iterations() * kDialogs);
    state.counters["modal/bare"] = modal / bare;
    state.counters["left open"] = scene.modal->Any() ? 1.0 : 0.0;
}
BENCHMARK(BM_ModalOverBare)->Unit(benchmark::kMillisecond);

} // namespace
