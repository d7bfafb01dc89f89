// One 1334 × 750 frame of a dialog-heavy screen, drawn by the software
// renderer (Renderer::RenderFrame) on one core, beside a memcpy of the
// framebuffer (4 × 1334 × 750 bytes) in the same run. The screen is an
// overlay canvas of engine components: a full-screen background image, a
// header bar with its title, a masked scroll list of 20 cells (each a sliced
// panel, an icon and two texts; scrolled so that some cells stand outside the
// mask), a half-transparent full-screen dim, two stacked sliced dialogs with
// their texts and buttons, and a ticker text running along the bottom.
//
// BM_DialogFrame reports frames per second and "frame/memcpy", the ratio of
// the frame's processor time to that of copying the framebuffer just drawn,
// measured in the same iterations; the goal is at most 40.
// BM_FramebufferMemcpy is the copy alone, its buffers kept warm.

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Engine;

constexpr const char* kFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr int kWidth = 1334;
constexpr int kHeight = 750;

// The thread's processor time in seconds: other work on a loaded machine
// does not count, as it would in wall-clock time.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A picture with soft rounded corners (alpha falling off over the last
// pixels) and a shaded body, like the game's panels and icons.
Picture Panel(int width, int height, int radius, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Picture picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dx = std::max({0.0f, radius - (x + 0.5f), (x + 0.5f) - (width - radius)});
            const float dy = std::max({0.0f, radius - (y + 0.5f), (y + 0.5f) - (height - radius)});
            const float distance = std::sqrt(dx * dx + dy * dy);
            const float alpha = std::clamp(static_cast<float>(radius) - distance, 0.0f, 1.0f);
            const float shade = 0.8f + 0.2f * static_cast<float>(height - y) / static_cast<float>(height);
            std::uint8_t* p = picture.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            p[0] = static_cast<std::uint8_t>(r * shade);
            p[1] = static_cast<std::uint8_t>(g * shade);
            p[2] = static_cast<std::uint8_t>(b * shade);
            p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    return picture;
}

Picture Background() {
    Picture picture{kWidth, kHeight, std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * kHeight * 4)};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = picture.rgba.data() + (static_cast<std::size_t>(y) * kWidth + x) * 4;
            p[0] = static_cast<std::uint8_t>((x * 7 + y * 3) & 0xFF);
            p[1] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
            p[2] = static_cast<std::uint8_t>(y * 255 / kHeight);
            p[3] = 255;
        }
    }
    return picture;
}

// A sprite of the whole picture, 100 pixels a unit (one canvas unit a
// pixel), with `border` pixels kept on every side when sliced.
std::shared_ptr<Sprite> SpriteOf(Picture picture, float border) {
    const int width = picture.width;
    const int height = picture.height;
    auto texture = std::make_shared<Texture2D>("bench", width, height, std::move(picture.rgba));
    return std::make_shared<Sprite>("bench", texture, SpriteRect{0, 0, width, height},
                                    Vector2{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f},
                                    Sprite::kDefaultPixelsPerUnit, SpriteBorder{border, border, border, border});
}

// The screen, laid out by upper-left corners in pixels from the screen's
// upper-left corner (y down), as its designer would measure it.
class DialogScreen {
public:
    DialogScreen() {
        Engine::Screen::SetResolution(kWidth, kHeight, false);
        m_font = Font::Load(kFontPath);
        Font::SetDefault(m_font);
        m_runtime = std::make_unique<Runtime>(m_clock);
        const auto background = SpriteOf(Background(), 0.0f);
        const auto panel = SpriteOf(Panel(96, 96, 24, 240, 230, 210), 32.0f);
        const auto cell = SpriteOf(Panel(64, 64, 12, 90, 120, 170), 16.0f);
        const auto icon = SpriteOf(Panel(96, 96, 10, 200, 90, 60), 0.0f);
        const auto bar = SpriteOf(Panel(64, 64, 8, 40, 50, 70), 16.0f);

        m_canvas = GameObject::Create<RectTransform>("Canvas")->AddComponent<Canvas>();
        const Handle<Transform> root = m_canvas->transform();
        const Box screen{0.0f, 0.0f, kWidth, kHeight};
        AddImage(root, screen, screen, background, Image::Type::Simple);

        // The header.
        AddImage(root, screen, {0.0f, 0.0f, kWidth, 96.0f}, bar, Image::Type::Sliced);
        AddText(root, screen, {40.0f, 20.0f, 600.0f, 60.0f}, "ユニット一覧 Units", 36, Color::white());

        // The list: a mask, its content scrolled up by 330 pixels.
        const Box list{60.0f, 120.0f, 640.0f, 560.0f};
        const Handle<Transform> viewport = AddImage(root, screen, list, panel, Image::Type::Sliced);
        viewport->gameObject()->AddComponent<Mask>();
        for (int i = 0; i < 20; ++i) {
            const float top = list.y + 10.0f + static_cast<float>(i) * 116.0f - 330.0f;
            const Box box{list.x + 10.0f, top, list.width - 20.0f, 108.0f};
            const Handle<Transform> row = AddImage(viewport, list, box, cell, Image::Type::Sliced);
            AddImage(row, box, {box.x + 6.0f, top + 6.0f, 96.0f, 96.0f}, icon, Image::Type::Simple);
            AddText(row, box, {box.x + 118.0f, top + 4.0f, 480.0f, 48.0f},
                    "ユニット" + std::string(1, static_cast<char>('A' + i)) + " Lv." + std::to_string(i + 1), 28,
                    Color::white());
            AddText(row, box, {box.x + 118.0f, top + 56.0f, 480.0f, 32.0f}, "攻撃力 1234 / HP 5678 スキル強化", 20,
                    Color{0.9f, 0.9f, 0.7f, 1.0f});
        }

        // The dim and the two dialogs, the second over the first.
        AddImage(root, screen, screen, nullptr, Image::Type::Simple)
            ->gameObject()
            ->GetComponent<Image>()
            ->SetColor(Color{0.0f, 0.0f, 0.0f, 0.5f});
        const Box first{267.0f, 125.0f, 800.0f, 500.0f};
        const Handle<Transform> back = AddImage(root, screen, first, panel, Image::Type::Sliced);
        AddText(back, first, {first.x + 32.0f, first.y + 24.0f, 600.0f, 48.0f}, "確認 Confirm", 32,
                Color{0.2f, 0.2f, 0.2f, 1.0f});
        const Box second{367.0f, 205.0f, 600.0f, 380.0f};
        const Handle<Transform> front = AddImage(root, screen, second, panel, Image::Type::Sliced);
        front->gameObject()->GetComponent<Image>()->SetColor(Color{0.9f, 0.95f, 1.0f, 1.0f});
        AddText(front, second, {second.x + 33.0f, second.y + 40.0f, 540.0f, 40.0f}, "このユニットを強化しますか?", 26,
                Color{0.1f, 0.1f, 0.1f, 1.0f});
        AddText(front, second, {second.x + 33.0f, second.y + 96.0f, 540.0f, 32.0f}, "必要なゴールド: 12,000 G", 22,
                Color{0.3f, 0.3f, 0.3f, 1.0f});
        for (const auto& [x, label] : {std::pair{420.0f, "はい"}, std::pair{694.0f, "いいえ"}}) {
            const Box button{x, 480.0f, 220.0f, 72.0f};
            const Handle<Transform> image = AddImage(front, second, button, bar, Image::Type::Sliced);
            AddText(image, button, {x + 60.0f, 494.0f, 140.0f, 44.0f}, label, 28, Color::white());
        }

        // The ticker.
        const Box strip{0.0f, 700.0f, kWidth, 50.0f};
        const Handle<Transform> tickerBar = AddImage(root, screen, strip, nullptr, Image::Type::Simple);
        tickerBar->gameObject()->GetComponent<Image>()->SetColor(Color{0.0f, 0.0f, 0.0f, 0.7f});
        m_ticker =
            AddText(tickerBar, strip, {0.0f, 708.0f, 1800.0f, 36.0f},
                    "お知らせ: 新イベント「星降る夜の大決戦」開催中! 期間限定ユニットが登場 - Limited event now on!",
                    24, Color::white());
        m_tickerStart = m_ticker->anchoredPosition();
        // The first frame renders the glyphs.
        DrawFrame();
    }

    ~DialogScreen() { Object::DestroyImmediate(m_canvas->gameObject()); }

    const Framebuffer& DrawFrame() {
        // The ticker runs a little every frame.
        m_tickerShift -= 2.37f;
        if (m_tickerShift < -kWidth) {
            m_tickerShift += kWidth;
        }
        m_ticker->SetAnchoredPosition({m_tickerStart.x + m_tickerShift, m_tickerStart.y});
        return Renderer::RenderFrame();
    }

private:
    struct Box {
        float x, y, width, height;
    };

    // A rectangle placed by its box within its parent's box.
    static Handle<RectTransform> Place(const Handle<Transform>& parent, const Box& in, const Box& box) {
        auto object = GameObject::Create<RectTransform>("Element", parent);
        auto rect = HandleCast<RectTransform>(object->transform());
        rect->SetSizeDelta({box.width, box.height});
        rect->SetAnchoredPosition({box.x + box.width * 0.5f - (in.x + in.width * 0.5f),
                                   (in.y + in.height * 0.5f) - (box.y + box.height * 0.5f)});
        return rect;
    }

    static Handle<Transform> AddImage(const Handle<Transform>& parent, const Box& in, const Box& box,
                                      std::shared_ptr<Sprite> sprite, Image::Type type) {
        const Handle<RectTransform> rect = Place(parent, in, box);
        auto image = rect->gameObject()->AddComponent<Image>();
        image->SetSprite(std::move(sprite));
        image->SetType(type);
        return rect;
    }

    static Handle<RectTransform> AddText(const Handle<Transform>& parent, const Box& in, const Box& box,
                                         std::string value, int size, Color color) {
        const Handle<RectTransform> rect = Place(parent, in, box);
        auto text = rect->gameObject()->AddComponent<Text>();
        text->SetText(std::move(value));
        text->SetFontSize(size);
        text->SetColor(color);
        text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
        return rect;
    }

    ManualClock m_clock;
    std::unique_ptr<Runtime> m_runtime;
    std::shared_ptr<Font> m_font;
    Handle<Canvas> m_canvas;
    Handle<RectTransform> m_ticker;
    Vector2 m_tickerStart{};
    float m_tickerShift = 0.0f;
};

DialogScreen& TheScreen() {
    static DialogScreen screen;
    return screen;
}

// The copy a frame is weighed against: the framebuffer's bytes into another
// buffer of the same size.
struct FrameCopy {
    std::vector<std::uint8_t> to = std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);

    void From(const Framebuffer& framebuffer) {
        std::memcpy(to.data(), framebuffer.pixels().data(), to.size());
        benchmark::ClobberMemory();
    }
};

void BM_DialogFrame(benchmark::State& state) {
    DialogScreen& screen = TheScreen();
    FrameCopy copy;
    constexpr int kCopies = 8;
    double frames = 0.0;
    double copies = 0.0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        const Framebuffer& frame = screen.DrawFrame();
        benchmark::DoNotOptimize(frame.pixels().data());
        const double middle = ThreadSeconds();
        for (int i = 0; i < kCopies; ++i) {
            copy.From(frame);
        }
        const double end = ThreadSeconds();
        frames += middle - start;
        copies += (end - middle) / kCopies;
    }
    state.counters["frames/s"] = static_cast<double>(state.iterations()) / frames;
    state.counters["frame/memcpy"] = frames / copies;
}
BENCHMARK(BM_DialogFrame)->Unit(benchmark::kMillisecond);

void BM_FramebufferMemcpy(benchmark::State& state) {
    const Framebuffer framebuffer(kWidth, kHeight);
    FrameCopy copy;
    for (auto _ : state) {
        copy.From(framebuffer);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(copy.to.size()));
}
BENCHMARK(BM_FramebufferMemcpy)->Unit(benchmark::kMicrosecond);

} // namespace
