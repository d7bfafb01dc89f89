// Opens arbitrary bytes as a bundle and loads every asset of every kind from
// what opens. Each input is tried twice: as it stands, and with the header's
// checksum made to fit, so that the fuzzer reaches the index and the assets
// instead of stopping at the checksum. Beyond not crashing and not reading out
// of bounds, an opened bundle must answer for each of its own names.
//
// A runtime is live, with the object template and the scene the packed test
// bundles name registered, so a template asset that names a registered
// template is instantiated and a scene name is looked up as the client would.

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleFormat.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/crypto/Crc32.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace {

// The runtime of the run, with what the packed test bundles name.
void StartRuntime() {
    static Engine::ManualClock s_Clock;
    static const auto s_Runtime = std::make_unique<Engine::Runtime>(s_Clock);
    Engine::Templates::Register("Templates/Common/Dialog", [](const Engine::Handle<Engine::GameObject>& root) {
        Engine::GameObject::Create("Window", root->transform());
    });
    Engine::SceneManager::RegisterScene("Battle", [](Engine::Scene) {});
}

void Exercise(std::vector<std::uint8_t> bytes) {
    auto bundle = Engine::AssetBundle::LoadFromMemory(std::move(bytes));
    if (!bundle) {
        return;
    }
    for (const std::string& scene : bundle->GetAllScenePaths()) {
        if (Engine::SceneManager::IsRegistered(scene)) Engine::SceneManager::GetSceneByName(scene);
    }
    for (const std::string& name : bundle->GetAllAssetNames()) {
        if (!bundle->Contains(name)) {
            __builtin_trap();
        }
        bundle->LoadText(name);
        bundle->LoadSound(name);
        for (const auto& sprite : bundle->LoadSpriteWithSubAssets(name)) {
            sprite->CopyPixels();
        }
        bundle->LoadTexture(name);
        if (auto manifest = bundle->LoadManifest(name)) {
            for (const std::string& listed : manifest->GetAllAssetBundles()) {
                manifest->GetAllDependencies(listed);
            }
        }
        if (const Engine::Template found = bundle->LoadTemplate(name)) {
            Engine::Object::DestroyImmediate(Engine::Instantiate(found));
        }
    }
    bundle->Unload(true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = [] {
        Engine::Log::SetSink([](Engine::LogType, std::string_view) {});
        StartRuntime();
        return true;
    }();
    (void)started;

    std::vector<std::uint8_t> bytes(data, data + size);
    Exercise(bytes);
    if (bytes.size() >= Engine::BundleFormat::kHeaderSize) {
        const std::uint32_t crc =
            Engine::Crypto::Crc32(std::span<const std::uint8_t>(bytes).subspan(Engine::BundleFormat::kHeaderSize));
        for (std::size_t i = 0; i < 4; ++i) {
            bytes[Engine::BundleFormat::kCrcOffset + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        }
        Exercise(std::move(bytes));
    }
    return 0;
}
