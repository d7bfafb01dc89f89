/*
 * Creates the shared holder on first use, and resets the downloaded master data through a
 * separately installed deleter. Holder and deleter live in two process-wide slots, so the deleter
 * can be installed before the holder exists.
 */
#include "src/App/GlobalData/GlobalData.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"

#include <memory>

namespace {

Engine::ProcessGlobal<GlobalData> s_Instance{"GlobalData"};
Engine::ProcessGlobal<std::function<void()>> s_LocalMasterDataDeleter{"GlobalData's master data deleter"};

} // namespace

// localUserData is constructed from takeOver, so takeOver must stay declared first.
GlobalData::GlobalData() : takeOver(), localUserData(takeOver) {}

GlobalData& GlobalData::Get() {
    if (GlobalData* instance = s_Instance.TryGet()) {
        return *instance;
    }
    // Stored before the load, so that whatever the load reaches finds this
    // holder instead of making a second one.
    GlobalData& instance = s_Instance.Adopt(std::unique_ptr<GlobalData>(new GlobalData()));
    instance.localUserData.Init();
    return instance;
}

void GlobalData::DeleteMasterData() {
    localUserData.first_download = 0;
    // An installed but empty function counts as no deleter.
    if (const auto* deleter = s_LocalMasterDataDeleter.TryGet(); deleter && *deleter) {
        (*deleter)();
    } else {
        Engine::Log::Warning("GlobalData.DeleteMasterData: no local master data store is installed; "
                             "no master files were deleted.");
    }
    localUserData.Save();
}

void GlobalData::SetLocalMasterDataDeleter(std::function<void()> deleter) {
    s_LocalMasterDataDeleter.Get() = std::move(deleter);
}
