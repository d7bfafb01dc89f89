#include "engine/render/ScreenCapture.h"

#include "engine/assets/detail/Png.h"
#include "engine/base/Log.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/Renderer.h"
#include "engine/rx/Disposable.h"
#include "engine/storage/Files.h"

#include <exception>
#include <memory>
#include <utility>

namespace Engine {

namespace {

// A screenshot waiting for its frame: the hook that writes it, dropped once it
// has.
struct PendingScreenshot {
    std::string path;
    Rx::Disposable hook;
};

} // namespace

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    auto pending = std::make_shared<PendingScreenshot>();
    pending->path = path;
    // The hook keeps its screenshot alive until it runs; the renderer lets go
    // of it when its hooks go (between tests), should no frame come.
    pending->hook = Renderer::AddFrameDrawnHook([pending](const Framebuffer& frame) {
        if (!pending->hook.IsActive()) {
            return;
        }
        const auto keep = pending; // the hook's own copy goes with its removal
        Rx::Disposable hook = std::move(keep->hook);
        hook.Dispose();
        WritePng(frame, keep->path);
    });
    // Registered first: without a runtime the frame is drawn inside this call.
    Renderer::RequestFrame();
}

bool ScreenCapture::WritePng(const Framebuffer& frame, const std::string& path) {
    try {
        std::string error;
        const auto png = Detail::EncodePngRgba(static_cast<std::uint32_t>(frame.width()),
                                               static_cast<std::uint32_t>(frame.height()), frame.pixels(), error);
        if (!png) {
            Log::Error("ScreenCapture: the screenshot \"" + path + "\" could not be encoded: " + error);
            return false;
        }
        Files::WriteAllBytes(path, *png);
    } catch (const std::exception& failure) {
        // The file system's refusals, and running out of memory for the picture.
        Log::Error("ScreenCapture: the screenshot \"" + path + "\" could not be written: " + failure.what());
        return false;
    }
    return true;
}

} // namespace Engine
