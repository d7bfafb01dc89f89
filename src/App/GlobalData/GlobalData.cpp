#include "src/App/GlobalData/GlobalData.h"

#include "engine/base/Log.h"

#include <memory>

namespace {

std::unique_ptr<GlobalData>& Instance() {
    static std::unique_ptr<GlobalData> s_Instance;
    return s_Instance;
}

std::function<void()>& LocalMasterDataDeleter() {
    static std::function<void()> s_Deleter;
    return s_Deleter;
}

} // namespace

GlobalData::GlobalData() : takeOver(), localUserData(takeOver) {}

GlobalData& GlobalData::Get() {
    std::unique_ptr<GlobalData>& instance = Instance();
    if (!instance) {
        // Stored before the load, so that whatever the load reaches finds this
        // holder instead of making a second one.
        instance.reset(new GlobalData());
        instance->localUserData.Init();
    }
    return *instance;
}

void GlobalData::DeleteMasterData() {
    localUserData.first_download = 0;
    if (const auto& deleter = LocalMasterDataDeleter()) {
        deleter();
    } else {
        Engine::Log::Warning("GlobalData.DeleteMasterData: no local master data store is installed; "
                             "no master files were deleted.");
    }
    localUserData.Save();
}

void GlobalData::SetLocalMasterDataDeleter(std::function<void()> deleter) {
    LocalMasterDataDeleter() = std::move(deleter);
}
