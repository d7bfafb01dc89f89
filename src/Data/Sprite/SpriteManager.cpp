/*
 * Turns an atlas value and a sprite name into a sprite. The table row of the atlas gives a base
 * path, the suffix is appended to it, and SpriteLoader is asked first for the bundle's sprite and
 * then for the built-in one. The table is constant and the class keeps no state of its own; what
 * is remembered between calls lives in SpriteLoader's cache.
 */
#include "src/Data/Sprite/SpriteManager.h"

#include "src/Data/Sprite/SpriteLoader.h"

#include "engine/assets/Sprite.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"

#include <array>

namespace {

// One atlas: the name is used for messages, the path for lookups. A path ending in "/" is a folder
// that a suffix usually completes, while the others already name a sheet. Rows are found by
// position, so a new enum member needs its row at the index equal to its value: HomeBanner is 22
// and must stay the 23rd row.
struct AtlasRow {
    std::string_view name;
    std::string_view path;
};

// Indexed by the member's value. The paths are exact, capitals included.
constexpr std::array<AtlasRow, 32> kAtlases = {{
    {"None", ""},
    {"InAppItemIcon", "Sprites/01_permanent/itemicon/itemicon"},
    {"ItemFrame", "Sprites/01_permanent/common/itemframe/itemframe"},
    {"Button", "Sprites/01_permanent/common/button/button"},
    {"CharaFrame", "Sprites/01_permanent/chara/chara_icon_parts/chara_icon_parts"},
    {"PictureTutorial", "Sprites/01_permanent/tutorial/how_to/"},
    {"GachaResultIcon", "Sprites/01_permanent/gacha/icon/icon"},
    {"GachaAnimation", "Sprites/01_permanent/gacha/animation/animation"},
    {"TutorialGuide", "sprites/01_permanent/tutorial/chara_guide/"},
    {"Loading", "Sprites/01_permanent/common/loading/loading/"},
    {"TitleAttention", "sprites/01_permanent/title/attention/"},
    {"ScenarioEmotion", "sprites/01_permanent/scenario/emotion"},
    {"SkillEffectStatusIcon", "sprites/01_permanent/battle/chara_icon/status_icon/status_icon/"},
    {"SkillIcon", "sprites/01_permanent/common/skillicon/skillicon"},
    {"Tips", "sprites/01_permanent/common/tips/"},
    {"CharaBig", "sprites/02_update/chara/chara_big/"},
    {"CharaCutin", "sprites/02_update/chara/chara_cutin/"},
    {"CharaIcon", "sprites/02_update/chara/chara_icon/"},
    {"BattleBg", "sprites/02_update/battle/battle_bg/"},
    {"EquipmentIcon", "Sprites/02_update/item/equipment_icon/"},
    {"UnitPieceIcon", "Sprites/02_update/item/unit_piece_icon/"},
    {"GachaTicketIcon", "Sprites/02_update/item/gacha_ticket_icon/"},
    {"HomeBanner", "sprites/02_update/home/home_banner/"},
    {"GachaUnitFeature", "sprites/02_update/gacha/gacha_header/"},
    {"GachaBannerTitle", "sprites/02_update/gacha/gacha_title/"},
    {"BoxGachaBanner", "sprites/02_update/gacha/gacha_banner/"},
    {"StoreItemBanner", "sprites/02_update/shop_bnr/shop_bnr"},
    {"LoginBonusBg", "Sprites/02_update/login_bonus/login_bonus_bg/"},
    {"QuestBannerBg", "sprites/02_update/quest/quest_banner_bg/quest_banner_bg"},
    {"ProjectileWeapon", "sprites/02_update/chara/projectile_weapon/"},
    {"EventQuestBanner", "sprites/02_update/quest/quest_banner_event_top/quest_banner_event_top"},
    {"SurvivalBanner", "sprites/02_update/quest/survival_banner/survival_banner"},
}};

// An enum can hold a number outside its members through a cast, so the range is checked before
// indexing. With 32 rows, 0 to 31 give a row, and -1 or 32 give null.
const AtlasRow* Row(SpriteManager::Atlas atlas) {
    const int index = static_cast<int>(atlas);
    if (index < 0 || index >= static_cast<int>(kAtlases.size())) return nullptr;
    return &kAtlases[static_cast<std::size_t>(index)];
}

} // namespace

// None has a row and therefore yields an empty text, not nullopt; callers can tell it from an
// unknown value.
std::optional<std::string> SpriteManager::GetAtlasPath(Atlas atlas) {
    const AtlasRow* row = Row(atlas);
    if (!row) return std::nullopt;
    return std::string(row->path);
}

std::string SpriteManager::AtlasName(Atlas atlas) {
    const AtlasRow* row = Row(atlas);
    return row ? std::string(row->name) : std::to_string(static_cast<int>(atlas));
}

std::shared_ptr<Engine::Sprite> SpriteManager::GetSprite(Atlas atlas, std::string_view spriteName,
                                                         std::string_view atlasSuffix, bool iIsNoCache,
                                                         bool iIsIgnoreError) {
    const std::optional<std::string> atlasPath = GetAtlasPath(atlas);
    if (!atlasPath) {
        // This warning ignores iIsIgnoreError, which covers only a sprite that was not found.
        Engine::Log::Warning(Engine::Format("対応するPathがDictionaryに存在しません {0}", AtlasName(atlas)));
        return nullptr;
    }
    // The suffix is joined without a separator. CharaIcon with suffix "100" gives
    // "sprites/02_update/chara/chara_icon/100", while SkillIcon with "2" would give a path ending
    // in "skillicon2".
    const std::string path = *atlasPath + std::string(atlasSuffix);
    std::shared_ptr<Engine::Sprite> sprite = iIsNoCache
                                                 ? SpriteLoader::GetSpriteFromAssetBundleNoCache(path, spriteName)
                                                 : SpriteLoader::GetSpriteFromAssetBundle(path, spriteName);
    // The fallback goes through the shared cache even when iIsNoCache is set; that flag only
    // affects how the bundle is read.
    if (!sprite) sprite = SpriteLoader::GetSpriteFromResources(path, spriteName);
    if (!sprite && !iIsIgnoreError) {
        Engine::Log::Warning(
            Engine::Format("Spriteが存在しません AtlasPath:{0} SpriteName:{1}", path, std::string(spriteName)));
    }
    return sprite;
}

// Reports a missing sprite, as the last argument leaves warnings on.
std::shared_ptr<Engine::Sprite> SpriteManager::GetSpriteNoCache(Atlas atlas, std::string_view spriteName,
                                                                std::string_view atlasSuffix) {
    return GetSprite(atlas, spriteName, atlasSuffix, true, false);
}

std::shared_ptr<Engine::Sprite> SpriteManager::GetTutorialGuideChara(int unitId) {
    const std::string id = std::to_string(unitId);
    // An id of another length is rejected before any lookup: 1234567 has seven characters, so it
    // is logged and gives none.
    if (id.size() != 8) {
        Engine::Log::Error(Engine::Format("unitIdが正しくありません : {0}", unitId));
        return nullptr;
    }
    const std::string name = "chara_guide_" + id;
    // The name serves as both sprite name and suffix, because each picture is a sheet of its own.
    // Unit 10000001 gives the path
    // "sprites/01_permanent/tutorial/chara_guide/chara_guide_10000001" and in it the sprite
    // "chara_guide_10000001".
    return GetSprite(Atlas::TutorialGuide, name, name, false, false);
}
