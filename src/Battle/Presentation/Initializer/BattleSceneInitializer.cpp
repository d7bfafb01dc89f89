/*
 * Warms up the battle's pictures and models through a chain of nested routines, each awaited
 * before the next starts, so background, allies and enemies never load at the same time. The
 * loader answers through callbacks; the routines turn these into waits by giving each request a
 * shared flag and looking at it once per frame until it is cleared. The stage and its enemy list
 * are taken from the hand-off into members first, because the later steps read only those members.
 */
#include "src/Battle/Presentation/Initializer/BattleSceneInitializer.h"

#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/Skill/Affiliation.h"
#include "src/Battle/Engine/Team/ITeam.h"
#include "src/Battle/Engine/Team/TeamUnit.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Presentation/Model/IBattleStage.h"
#include "src/Battle/Presentation/Model/IBattleStageEnemy.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

#include <array>
#include <utility>
#include <vector>

namespace AppBattle {

namespace {

// Bounds the request loop and sizes the flag array alike. Parts count from 1 and array slots from
// 0, so part 3 uses slot 2.
constexpr int BackgroundParts = 3;

} // namespace

void BattleSceneInitializer::SetLoader(std::shared_ptr<IBattlePreloadLoader> loader) { m_Loader = std::move(loader); }

// Makes the default loader on first use, also after SetLoader was given null. The reference holds
// only until SetLoader replaces the loader, so callers fetch it anew for each request.
IBattlePreloadLoader& BattleSceneInitializer::Loader() {
    if (!m_Loader) m_Loader = std::make_shared<BattlePreloadLoader>();
    return *m_Loader;
}

Engine::Routine BattleSceneInitializer::StartInitialize() {
    const auto& handOff = BattleDataController::Instance();
    // Both members must be filled before ResourceLoad starts: a null stage skips the background,
    // and an empty list warms up no enemy.
    m_stageData = handOff.Stage();
    m_stageEnemyDataList = handOff.StageEnemies();
    co_await ResourceLoad();
}

Engine::Routine BattleSceneInitializer::ResourceLoad() {
    co_await LoadBackground();
    co_await LoadAllies();
    co_await LoadEnemies();
    // Comes last, when every request above has reported back, so none of this routine's loads is
    // still running when the release is asked for.
    Loader().ReleaseUnusedAssets();
}

Engine::Routine BattleSceneInitializer::LoadBackground() {
    if (!m_stageData) {
        Engine::Log::Error("BattleSceneInitializer: the hand-off holds no stage; no background is preloaded");
        co_return;
    }
    // One part found is enough to stay with the named background. With name "forest" and Id 7,
    // finding only "forest_2" ends here; finding none goes on to "battle_bg_7_1" to
    // "battle_bg_7_3".
    if (!m_stageData->BattleBgName().empty()) {
        auto anyFound = std::make_shared<bool>(false);
        co_await LoadBackgroundParts(m_stageData->BattleBgName(), anyFound);
        if (*anyFound) co_return;
    }
    // The flag passed here is never read: there is no further fallback, so the outcome makes no
    // difference.
    co_await LoadBackgroundParts(std::string(FallbackBattleBgPrefix) + std::to_string(m_stageData->Id()),
                                 std::make_shared<bool>(false));
}

// The name is taken by value so that the routine owns it across its waits.
Engine::Routine BattleSceneInitializer::LoadBackgroundParts(std::string battleBgName, std::shared_ptr<bool> anyFound) {
    // Flags shared with the callbacks, which may come after this routine is gone.
    std::array<std::shared_ptr<bool>, BackgroundParts> loading;
    // All three requests go out before the first wait, which is what makes them run side by side.
    for (int part = 1; part <= BackgroundParts; ++part) {
        auto flag = std::make_shared<bool>(true);
        loading[part - 1] = flag;
        // A null sprite clears the flag too; otherwise a missing part would keep the routine
        // waiting for ever.
        Loader().LoadBattleBg(battleBgName, part, [flag, anyFound](std::shared_ptr<Engine::Sprite> sprite) {
            if (sprite) *anyFound = true;
            *flag = false;
        });
    }
    // Waiting on the flags in turn takes as long as the slowest part, since a flag already cleared
    // costs no frame.
    for (const auto& flag : loading) {
        while (*flag) co_await Engine::NextFrame{};
    }
}

Engine::Routine BattleSceneInitializer::LoadAllies() {
    const auto team = FindBattleService<Units::ITeam>(Quarn::Domain::Units::Affiliation::Ally);
    if (!team) {
        Engine::Log::Error("BattleSceneInitializer: the battle locator holds no ally team; no unit is preloaded");
        co_return;
    }
    // The unit ids first: the slots are not read again while the loads run.
    std::vector<int> unitIds;
    for (const auto& slot : team->Slots()) {
        // Repeated unit ids are kept, so two slots with the same unit load it twice.
        if (!slot || !slot->UnitData() || slot->UnitData()->UnitId() == 0) continue;
        unitIds.push_back(slot->UnitData()->UnitId());
    }
    for (const int unitId : unitIds) co_await LoadAlly(unitId);
}

// Icon and model have separate keys in the row, ImageId and SkeletonImageId, and separate flags.
// Both requests are made before either wait, and the order in which they finish does not matter.
Engine::Routine BattleSceneInitializer::LoadAlly(int unitId) {
    // A missing row is logged by the lookup.
    const auto row = Quarn::Domain::MasterModel::Units::Get(unitId);
    if (!row) co_return;
    auto iconLoading = std::make_shared<bool>(true);
    auto modelLoading = std::make_shared<bool>(true);
    Loader().LoadCharaIcon(row->ImageId,
                           [iconLoading](const std::shared_ptr<Engine::Sprite>&) { *iconLoading = false; });
    WarmUpModel(row->SkeletonImageId, false, modelLoading);
    while (*iconLoading) co_await Engine::NextFrame{};
    while (*modelLoading) co_await Engine::NextFrame{};
}

// Null entries are dropped and the ids copied out first, so the member list is not being walked
// while a load is awaited.
Engine::Routine BattleSceneInitializer::LoadEnemies() {
    std::vector<int> enemyIds;
    enemyIds.reserve(m_stageEnemyDataList.size());
    for (const auto& enemy : m_stageEnemyDataList) {
        if (enemy) enemyIds.push_back(enemy->EnemyId());
    }
    for (const int enemyId : enemyIds) co_await LoadEnemy(enemyId);
}

// Enemies get no icon request here, so one flag is enough.
Engine::Routine BattleSceneInitializer::LoadEnemy(int enemyId) {
    const auto row = Quarn::Domain::MasterModel::UnitEnemies::Get(enemyId);
    if (!row) co_return;
    auto modelLoading = std::make_shared<bool>(true);
    WarmUpModel(row->SkeletonImageId, true, modelLoading);
    while (*modelLoading) co_await Engine::NextFrame{};
}

// Returns at once; the caller does the waiting. The callback captures its own share of the flag
// and not this component, so it can still run after the component is gone. An empty handle skips
// the destroy but clears the flag all the same.
void BattleSceneInitializer::WarmUpModel(int skeletonImageId, bool isEnemy, const std::shared_ptr<bool>& loading) {
    Loader().LoadModel(skeletonImageId, isEnemy, [loading](Engine::Handle<Engine::GameObject> object) {
        if (object) Engine::Object::Destroy(object);
        *loading = false;
    });
}

} // namespace AppBattle
