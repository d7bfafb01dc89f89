// Screenshots written as PNG files, and the screen read back into textures:
// from the last frame, and from a component on a camera while the frame is
// drawn.

#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LogCapture.h"

#include "engine/assets/Texture2D.h"
#include "engine/assets/detail/Png.h"
#include "engine/core/Object.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/IPostRenderHandler.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/storage/Files.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

using namespace Engine;

namespace {

namespace fs = std::filesystem;

// Shared by the screen, the decoded PNG and the whole-screen texture, so their pixel arrays can be
// compared whole.
constexpr int kSide = 64;

const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
// The alpha of 0.5 falls on 127.5 of 255 and comes out as byte 128, which the first test checks in
// the file.
const Color kHalfBlue{0.0f, 0.0f, 1.0f, 0.5f};

// What a capture component does: on its camera's first post-render it reads
// the whole screen into a texture of the screen's size.
class CaptureOnce final : public Component, public IPostRenderHandler {
public:
    // The texture doubles as the "already captured" flag: later post-renders return before
    // touching it, so its contents, its identity and the count all stay those of the first one.
    void OnPostRender() override {
        if (texture) {
            return;
        }
        texture = std::make_shared<Texture2D>(Screen::width(), Screen::height(), TextureFormat::ARGB32, false);
        texture->ReadPixels({0, 0, Screen::width(), Screen::height()}, 0, 0);
        texture->Apply();
        ++captures;
    }

    std::shared_ptr<Texture2D> texture;
    int captures = 0;
};

class ScreenCaptureTest : public UiTest::UiFixture {
protected:
    // The resolution is set before a test draws anything, because DecodeFile accepts only kSide by
    // kSide pictures. Two random numbers in the folder name make it unlikely that test processes
    // running side by side share a folder.
    ScreenCaptureTest() {
        Screen::SetResolution(kSide, kSide, false);
        std::random_device seed;
        m_folder = fs::temp_directory_path() / ("quarn-capture-" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(m_folder);
    }
    ~ScreenCaptureTest() override {
        // The overload with an error code reports a failed removal instead of throwing, and an
        // exception leaving a destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }
    // The entries are compared with PathOf strings, so they have to carry the folder's path.
    // Subfolders are not among them, which the failed-write test relies on.
    std::vector<std::string> FilesInFolder() const { return Files::ListFiles(m_folder.string()); }

    // A red screen (camera "Back"), its top-right quarter cleared to half
    // transparent blue by a later camera ("Front"), and a grey square over it
    // all on an overlay canvas.
    Handle<Camera> MakeScene() {
        auto back = GameObject::Create("Back")->AddComponent<Camera>();
        back->SetBackgroundColor(kRed);
        auto front = GameObject::Create("Front")->AddComponent<Camera>();
        // The higher depth puts this camera after the back one, so its clear replaces the red in
        // its quarter.
        front->SetDepth(1.0f);
        // Fractions of the screen with y counted upwards: x and y from 32 to 63, which are rows 0
        // to 31 of a frame stored top row first.
        front->SetRect({0.5f, 0.5f, 0.5f, 0.5f});
        front->SetBackgroundColor(kHalfBlue);
        auto canvas = MakeCanvas("Overlay");
        auto square = Make<Image>("Square", canvas->transform(), {-8.0f, 4.0f}, {10.0f, 12.0f});
        square->SetColor({0.5f, 0.5f, 0.5f, 0.75f});
        Frame();
        // The back camera is handed out so that a test can put a component on the object that
        // draws first.
        return back;
    }

    // The PNG file's pixels, or empty when it is missing or not a 64 × 64 PNG.
    static std::vector<std::uint8_t> DecodeFile(const std::string& path) {
        // A missing file gives an empty vector without a failure here. Callers compare the result
        // with a frame's pixels, so the mismatch shows up there.
        const auto bytes = Files::ReadAllBytes(path);
        if (!bytes) {
            return {};
        }
        std::string error;
        auto pixels = Detail::DecodePngRgba(*bytes, kSide, kSide, error);
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value. The decoder's message is shown and the caller gets an empty vector.
        EXPECT_TRUE(pixels) << error;
        return pixels ? *pixels : std::vector<std::uint8_t>{};
    }

    // Copies the pixels into the vector type that decoded files and textures use, so that plain
    // equality compares size and bytes together.
    static std::vector<std::uint8_t> PixelsOf(const Framebuffer& frame) {
        return {frame.pixels().begin(), frame.pixels().end()};
    }

private:
    fs::path m_folder;
};

TEST_F(ScreenCaptureTest, AWrittenScreenshotDecodesToTheFrameByteForByte) {
    MakeScene();
    const Framebuffer& frame = Renderer::RenderFrame();
    ASSERT_EQ(frame.width(), kSide);
    const std::string path = PathOf("shot.png");
    ASSERT_TRUE(ScreenCapture::WritePng(frame, path));
    const auto written = DecodeFile(path);
    EXPECT_EQ(written, PixelsOf(frame));
    // The picture is not trivially uniform: both clears and their alphas are in it.
    EXPECT_EQ(written[0 * 4 + 3], 255) << "top left: red";
    // Four bytes a pixel, red first, top row first: 63 * 4 + 2 = 254 is the blue of the last pixel
    // in the top row, and 255 is its alpha.
    EXPECT_EQ(written[(kSide - 1) * 4 + 2], 255) << "top right: blue";
    EXPECT_EQ(written[(kSide - 1) * 4 + 3], 128) << "at half alpha, kept straight";

    // Another frame over the same file replaces it whole.
    for (auto& camera : Object::FindObjectsOfType<Camera>()) {
        // With both cameras clearing to the same colour the red is gone, so the second picture has
        // to differ from the first.
        camera->SetBackgroundColor(kHalfBlue);
    }
    const Framebuffer& second = Renderer::RenderFrame();
    ASSERT_TRUE(ScreenCapture::WritePng(second, path));
    EXPECT_EQ(DecodeFile(path), PixelsOf(second));
    EXPECT_NE(DecodeFile(path), written);
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{path}) << "no temporary file is left";
}

TEST_F(ScreenCaptureTest, AScreenshotThatCannotBeWrittenIsLoggedAndLeavesNothing) {
    TestSupport::LogCapture log;
    const Framebuffer& frame = Renderer::RenderFrame();
    // The second path names an existing folder, which a file can't replace; the first one fails
    // because its parent folder is missing.
    fs::create_directories(PathOf("folder"));
    for (const std::string& path : {PathOf("missing/shot.png"), PathOf("folder")}) {
        SCOPED_TRACE(path);
        // Cleared for each path, so the count of one error below belongs to this attempt alone.
        log.Clear();
        EXPECT_FALSE(ScreenCapture::WritePng(frame, path));
        EXPECT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_TRUE(log.Contains(LogType::Error, "\"" + path + "\" could not be written"));
    }
    EXPECT_TRUE(FilesInFolder().empty());
    EXPECT_TRUE(fs::is_directory(PathOf("folder")));
}

TEST_F(ScreenCaptureTest, CaptureScreenshotWritesTheNextFrameDrawnOnce) {
    TestSupport::LogCapture log;
    MakeScene();
    const std::string first = PathOf("first.png");
    const std::string second = PathOf("second.png");
    ScreenCapture::CaptureScreenshot(first);
    ScreenCapture::CaptureScreenshot(second);
    // This request fails when the frame ends, and must not keep the two before it from being
    // written.
    ScreenCapture::CaptureScreenshot(PathOf("missing/third.png"));
    EXPECT_FALSE(Files::Exists(first)) << "written once the frame is drawn, at its end";

    Frame();
    const Framebuffer* frame = Renderer::LastFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(DecodeFile(first), PixelsOf(*frame));
    EXPECT_EQ(DecodeFile(second), PixelsOf(*frame)) << "two asks, one frame";
    EXPECT_EQ(log.Count(LogType::Error), 1u) << "the third one's folder is missing";
    EXPECT_TRUE(log.Contains(LogType::Error, "third.png"));

    // Later frames write nothing more.
    ASSERT_TRUE(Files::Delete(first));
    // The file was deleted so that a second write would bring it back. A request still queued
    // would show in one of these two draws, and the third path would log another error.
    Renderer::RequestFrame();
    Frame();
    Renderer::RenderFrame();
    EXPECT_FALSE(Files::Exists(first));
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

// Runs without the UI fixture, so the resolution is set here and no Frame() call follows: the file
// must exist as soon as CaptureScreenshot returns.
TEST(ScreenCaptureWithoutRuntime, CaptureScreenshotDrawsAndWritesAtOnce) {
    Screen::SetResolution(kSide, kSide, false);
    const fs::path path =
        fs::temp_directory_path() / ("quarn-capture-" + std::to_string(std::random_device()()) + ".png");
    ScreenCapture::CaptureScreenshot(path.string());
    const auto bytes = Files::ReadAllBytes(path.string());
    std::error_code ignored;
    // Removed before the assertions, because a failing ASSERT leaves the test at once and would
    // leave the file behind.
    fs::remove(path, ignored);
    ASSERT_TRUE(bytes);
    std::string error;
    const auto pixels = Detail::DecodePngRgba(*bytes, kSide, kSide, error);
    ASSERT_TRUE(pixels) << error;
    ASSERT_NE(Renderer::LastFrame(), nullptr);
    EXPECT_TRUE(std::equal(pixels->begin(), pixels->end(), Renderer::LastFrame()->pixels().begin(),
                           Renderer::LastFrame()->pixels().end()));
    EXPECT_EQ((*pixels)[3], 255) << "no camera: opaque black";
}

TEST_F(ScreenCaptureTest, ReadPixelsOfTheLastFrameEqualsTheFramebufferRegion) {
    MakeScene();
    const Framebuffer& frame = Renderer::RenderFrame();

    Texture2D whole(kSide, kSide, TextureFormat::ARGB32, false);
    whole.ReadPixels({0, 0, kSide, kSide}, 0, 0);
    whole.Apply();
    EXPECT_EQ(whole.pixels(), PixelsOf(frame));

    // A region partly left of and above the screen, to an offset in a smaller
    // texture: screen x -8 .. 21 and y 50 .. 79 go to texture x 5 .. 34 and
    // y 3 .. 32, so screen x 0 .. 21 and y 50 .. 63 land at x 13 .. 34, y 3 .. 16.
    constexpr int kTexture = 40;
    constexpr std::uint8_t kUntouched = 0xee;
    Texture2D part("part", kTexture, kTexture, std::vector<std::uint8_t>(kTexture * kTexture * 4, kUntouched));
    part.ReadPixels({-8, 50, 30, 30}, 5, 3);
    part.Apply();
    int copied = 0;
    for (int ty = 0; ty < kTexture; ++ty) {
        for (int tx = 0; tx < kTexture; ++tx) {
            // Texture coordinates count from the bottom while pixels() starts at the top row, so
            // ty is mirrored: ty 3 lies in row 40 - 1 - 3 = 36.
            const std::uint8_t* got =
                &part.pixels()[static_cast<std::size_t>(((kTexture - 1 - ty) * kTexture + tx) * 4)];
            const bool inside = tx >= 13 && tx <= 34 && ty >= 3 && ty <= 16;
            const std::uint8_t untouched[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
            // Undoes the offsets and mirrors the screen's y as well: texture pixel (13, 3) is
            // screen pixel (0, 50), found in frame row 63 - 50 = 13. Pixels outside the copied
            // area must still hold the fill value.
            const std::uint8_t* want =
                inside ? frame.Row(kSide - 1 - (ty - 3 + 50)) + static_cast<std::ptrdiff_t>(tx - 13) * 4 : untouched;
            ASSERT_TRUE(std::equal(got, got + 4, want)) << "texture pixel " << tx << ", " << ty;
            copied += inside ? 1 : 0;
        }
    }
    // Checks the bounds used for `inside`: 34 - 13 + 1 = 22 columns and 16 - 3 + 1 = 14 rows, 308
    // pixels.
    EXPECT_EQ(copied, 22 * 14);
}

TEST_F(ScreenCaptureTest, ACaptureComponentOnACameraSeesWhatItsCameraDrew) {
    auto back = MakeScene();
    auto capture = back->gameObject()->AddComponent<CaptureOnce>();
    // MakeScene drew its frame before the component was added, so another one has to be asked for.
    Renderer::RequestFrame();
    Frame();
    ASSERT_EQ(capture->captures, 1);
    ASSERT_TRUE(capture->texture);
    const std::shared_ptr<Texture2D> texture = capture->texture;
    EXPECT_EQ(texture->width(), kSide);
    EXPECT_EQ(texture->height(), kSide);
    EXPECT_EQ(texture->format(), TextureFormat::ARGB32);
    // The red screen only: the later camera and the overlay come after it.
    std::vector<std::uint8_t> red;
    for (int i = 0; i < kSide * kSide; ++i) {
        red.insert(red.end(), {255, 0, 0, 255});
    }
    EXPECT_EQ(texture->pixels(), red);
    const Framebuffer* frame = Renderer::LastFrame();
    ASSERT_NE(frame, nullptr);
    // Shows that the finished frame did hold more than red, so the all-red texture is due to the
    // moment of the capture.
    EXPECT_NE(PixelsOf(*frame), red);

    // The first frame only.
    Renderer::RequestFrame();
    Frame();
    EXPECT_EQ(capture->captures, 1);
    EXPECT_EQ(capture->texture, texture);
    EXPECT_EQ(texture->updateCount(), 1u);
}

} // namespace
