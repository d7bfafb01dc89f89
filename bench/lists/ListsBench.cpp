// The recycling grid scrolled frame by frame. A list of 10,000 items in 4
// columns is scrolled through its whole length at 48 units a frame; a list of
// 40 items in the same grid is scrolled up and down over its own length for as
// many frames. BM_LongListOverShort runs both in each iteration and reports the
// ratio of the processor time of a frame of the long list to one of the short
// list ("long/short", goal 1.5 or below) and the cells the long list made after
// its first screenful ("made after first screen", goal the buffer's 4 or fewer).

#include "src/Common/UI/RecycleGridLayoutGroup.h"

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

namespace {

constexpr const char* kCell = "Bench/Lists/Cell";
constexpr float kSpeed = 48.0f;
constexpr float kViewHeight = 600.0f;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct List {
    Engine::Handle<Engine::GameObject> view;
    Engine::Handle<RecycleGridLayoutGroup> grid;
    Engine::Handle<Engine::RectTransform> content;
    float length = 0.0f; // how far the content scrolls
};

struct Scene {
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;

    Scene() {
        Engine::Log::SetEnabled(false);
        runtime = std::make_unique<Engine::Runtime>(clock);
        Engine::Templates::Register(kCell, [](const Engine::Handle<Engine::GameObject>& root) {
            root->AddComponent<Engine::RectTransform>();
            root->AddComponent<Engine::Image>();
        });
    }

    void Frame() {
        clock.Advance(1.0 / 60.0);
        runtime->Tick();
    }

    // A vertical scroll view 512 × 600 with 96-unit cells 32 apart: 4 columns.
    List Make(int items) {
        List list;
        list.view = Engine::GameObject::Create<Engine::RectTransform>("Scroll");
        const auto viewRect = list.view->GetComponent<Engine::RectTransform>();
        viewRect->SetSizeDelta({512.0f, kViewHeight});
        viewRect->SetPivot({0.0f, 1.0f});
        const auto scroll = list.view->AddComponent<Engine::ScrollRect>();
        scroll->SetHorizontal(false);
        scroll->SetInertia(false);
        scroll->SetMovementType(Engine::ScrollRect::MovementType::Unrestricted);
        const auto object = Engine::GameObject::Create<Engine::RectTransform>("Content", list.view->transform());
        list.content = object->GetComponent<Engine::RectTransform>();
        list.content->SetAnchorMin({0.0f, 1.0f});
        list.content->SetAnchorMax({1.0f, 1.0f});
        list.content->SetPivot({0.0f, 1.0f});
        scroll->SetContent(list.content);
        object->SetActive(false);
        list.grid = object->AddComponent<RecycleGridLayoutGroup>();
        list.grid->SetItemTemplate(Engine::Templates::Find(kCell));
        list.grid->SetCellSize({96.0f, 96.0f});
        list.grid->SetCellSpacing({32.0f, 32.0f});
        list.grid->SetOnVisibleListItem(
            [](Engine::Handle<ListItemContent>, const std::function<void()>& completed) { completed(); });
        object->SetActive(true);
        Frame();
        Frame();
        list.grid->SetListItemCount(items);
        list.grid->UpdateListAll();
        Frame();
        list.length = std::max(0.0f, list.content->sizeDelta().y - kViewHeight);
        return list;
    }

    // One frame with the content at `offset` from the top.
    void ScrollTo(const List& list, float offset) {
        list.content->SetAnchoredPosition({0.0f, offset});
        Frame();
    }
};

void BM_LongListOverShort(benchmark::State& state) {
    Scene scene;
    double longSeconds = 0.0;
    double shortSeconds = 0.0;
    long frames = 0;
    double madeAfterFirst = 0.0;
    for (auto _ : state) {
        const List longList = scene.Make(10000);
        const auto firstScreen = longList.grid->instantiatedCount();
        const int count = static_cast<int>(longList.length / kSpeed) + 1;
        double start = ThreadSeconds();
        for (int i = 1; i <= count; ++i)
            scene.ScrollTo(longList, std::min(longList.length, kSpeed * static_cast<float>(i)));
        longSeconds += ThreadSeconds() - start;
        madeAfterFirst =
            std::max(madeAfterFirst, static_cast<double>(longList.grid->instantiatedCount() - firstScreen));
        Engine::Object::Destroy(longList.view);
        scene.Frame();

        const List shortList = scene.Make(40);
        float offset = 0.0f;
        float direction = 1.0f;
        start = ThreadSeconds();
        for (int i = 1; i <= count; ++i) {
            offset += direction * kSpeed;
            if (offset >= shortList.length || offset <= 0.0f) {
                offset = std::clamp(offset, 0.0f, shortList.length);
                direction = -direction;
            }
            scene.ScrollTo(shortList, offset);
        }
        shortSeconds += ThreadSeconds() - start;
        Engine::Object::Destroy(shortList.view);
        scene.Frame();
        frames += count;
    }
    state.counters["long/short"] = shortSeconds > 0.0 ? longSeconds / shortSeconds : 0.0;
    state.counters["long frame us"] = frames > 0 ? longSeconds / static_cast<double>(frames) * 1e6 : 0.0;
    state.counters["short frame us"] = frames > 0 ? shortSeconds / static_cast<double>(frames) * 1e6 : 0.0;
    state.counters["made after first screen"] = madeAfterFirst;
}
BENCHMARK(BM_LongListOverShort)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
