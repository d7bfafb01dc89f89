#pragma once
// The process-wide holder of the client's local state: the take-over record and
// the local user data (identity, volumes, flags and versions). Created on the
// first Get and kept for the whole run; its two members stay the same objects.
// Main thread only.

#include "src/App/TakeOver/TakeOverController.h"
#include "src/Data/LocalUserData/LocalUserDataController.h"

#include <functional>

class GlobalData {
public:
    // The holder. The first call creates it and runs the local user data's start-up
    // (device type 2, the application version, then the load of the stored values
    // and of the take-over record); later calls return the same holder without
    // loading again. Needs the build settings and the preference store in place.
    static GlobalData& Get();

    GlobalData(const GlobalData&) = delete;
    GlobalData& operator=(const GlobalData&) = delete;

    TakeOverController takeOver;
    LocalUserDataController localUserData;

    // Forgets the downloaded master data, so that the next title pass downloads
    // every master table and bundle again: first_download 0, every local master
    // file deleted, the local user data written and the store saved.
    void DeleteMasterData();

    // What deletes the local master files; installed by the master data's file
    // store. Until one is, DeleteMasterData logs that no files could be deleted.
    static void SetLocalMasterDataDeleter(std::function<void()> deleter);

private:
    GlobalData();
};
