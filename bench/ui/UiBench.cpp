// Text layout against bare shaping: 1,000 labels of mixed Japanese and Latin
// text, each laid out by a text generator (reading its tags, shaping,
// breaking lines at the label's width, placing one quad per character),
// beside HarfBuzz shaping the same strings with the same font and nothing
// else. BM_LayoutOverShaping runs both in each iteration and reports the
// ratio of their processor times ("layout/shaping"), which should stay at 1.5
// or below.
// BM_TextMesh1000Labels adds what a Text does on top of the layout: the
// graphic's mesh of six vertices a character.

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"

#include <benchmark/benchmark.h>
#include <hb.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr int kLabels = 1000;

// Texts shaped like the game's: unit names, skill lines and counts, in
// Japanese with Latin words and digits.
std::vector<std::string> MakeTexts() {
    const char* const heads[] = {"ユニット", "攻撃力", "スキル", "クエスト", "イベント報酬", "ガチャ"};
    const char* const middles[] = {"が上がった!",    "を獲得しました。", "の効果時間が延長されます",
                                   "に挑戦できます", "は残り",           "を強化しますか?"};
    const char* const tails[] = {" Attack +", " Lv.", " HP ", " Cost ", " Stage ", " x"};
    std::vector<std::string> texts;
    texts.reserve(kLabels);
    for (int i = 0; i < kLabels; ++i) {
        std::string text = heads[i % 6];
        text += std::to_string(i);
        text += middles[(i / 6) % 6];
        text += tails[(i / 36) % 6];
        text += std::to_string(i * 7 % 1000);
        if (i % 3 == 0) {
            text += " Quarnの世界へようこそ";
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

struct Scene {
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    std::vector<Engine::Handle<Engine::Text>> labels;
    std::vector<std::unique_ptr<Engine::TextGenerator>> generators;
    Engine::TextGenerationSettings settings;
    std::shared_ptr<Engine::Font> font;
    hb_buffer_t* buffer = nullptr;
    std::vector<std::string> texts;

    Scene() {
        font = Engine::Font::Load(kFontPath);
        Engine::Font::SetDefault(font);
        runtime = std::make_unique<Engine::Runtime>(clock);
        texts = MakeTexts();
        for (const std::string& text : texts) {
            auto object = Engine::GameObject::Create<Engine::RectTransform>("Label");
            Engine::HandleCast<Engine::RectTransform>(object->transform())->SetSizeDelta({240.0f, 120.0f});
            auto label = object->AddComponent<Engine::Text>();
            label->SetFontSize(22);
            label->SetText(text);
            labels.push_back(label);
        }
        buffer = hb_buffer_create();
        settings.font = font.get();
        settings.fontSize = 22;
        settings.rect = {-120.0f, -60.0f, 240.0f, 120.0f};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            generators.push_back(std::make_unique<Engine::TextGenerator>());
        }
    }
    ~Scene() { hb_buffer_destroy(buffer); }

    std::size_t LayOut() {
        std::size_t characters = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            generators[i]->Populate(texts[i], settings);
            characters += generators[i]->characters().size();
        }
        return characters;
    }

    std::size_t BuildMeshes() {
        std::size_t vertices = 0;
        for (const auto& label : labels) {
            label->SetVerticesDirty();
            vertices += label->GetMesh().size();
        }
        return vertices;
    }

    unsigned Shape() {
        unsigned glyphs = 0;
        for (const std::string& text : texts) {
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(font->harfBuzzFont(), buffer, nullptr, 0);
            glyphs += hb_buffer_get_length(buffer);
        }
        return glyphs;
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_TextLayout1000Labels(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.LayOut());
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_TextLayout1000Labels)->Unit(benchmark::kMillisecond);

void BM_TextMesh1000Labels(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.BuildMeshes());
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_TextMesh1000Labels)->Unit(benchmark::kMillisecond);

void BM_BareHarfBuzzShaping1000Labels(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.Shape());
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_BareHarfBuzzShaping1000Labels)->Unit(benchmark::kMillisecond);

// The thread's processor time in seconds: other work on a loaded machine
// does not count, as it would in wall-clock time.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_LayoutOverShaping(benchmark::State& state) {
    Scene& scene = TheScene();
    double layout = 0.0;
    double shaping = 0.0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        benchmark::DoNotOptimize(scene.LayOut());
        const double middle = ThreadSeconds();
        benchmark::DoNotOptimize(scene.Shape());
        const double end = ThreadSeconds();
        layout += middle - start;
        shaping += end - middle;
    }
    state.counters["layout/shaping"] = layout / shaping;
}
BENCHMARK(BM_LayoutOverShaping)->Unit(benchmark::kMillisecond);

} // namespace
