// Every master table of the client, one line each: Loaded<T>() for the tables the
// master data loader handles (their names are in its load list), NotLoaded<T>()
// for the others. The order here does not matter; the loader's order is the
// load list's.

#include "src/Data/Master/Registry/MasterTableRegistry.h"

#include "src/Domain/MasterModel/Item/ItemInformations.h"
#include "src/Domain/MasterModel/NgWord/NgWordChanges.h"
#include "src/Domain/MasterModel/Player/LimitSettings.h"
#include "src/Domain/MasterModel/Player/PlayerLevelSettings.h"
#include "src/Domain/MasterModel/Player/PlayerStaminaRecoverySettings.h"
#include "src/Domain/MasterModel/Store/ShopPrizeItemCostSettings.h"
#include "src/Domain/MasterModel/Store/StoreItems.h"
#include "src/Domain/MasterModel/Unlock/UnlockSettings.h"

namespace App {

const std::vector<MasterTableRegistry::Entry>& MasterTableRegistry::Entries() {
    using namespace Quarn::Domain::MasterModel;
    static const std::vector<Entry> s_Entries = {
        // Player, limits, words, items, store and unlocks.
        Loaded<LimitSettings>(),
        Loaded<PlayerLevelSettings>(),
        Loaded<PlayerStaminaRecoverySettings>(),
        Loaded<ItemInformations>(),
        Loaded<NgWordChanges>(),
        Loaded<StoreItems>(),
        Loaded<UnlockSettings>(),
        NotLoaded<ShopPrizeItemCostSettings>(),
    };
    return s_Entries;
}

} // namespace App
