#pragma once
// Sprites by atlas and name.
//
// Every screen names a picture by an atlas (a member of Atlas, standing for a path)
// and a sprite name; an atlas suffix completes a path that ends in a folder. The
// full atlas path (atlas path + suffix), lower-cased, names the asset bundle that
// holds the packed texture, which bears the path's last segment as its name; as a
// built-in resource the path is used as given. A stored bundle takes precedence
// over a built-in resource of the same path, and the first sprite found under a key
// stays in the per-scene cache (SpriteLoader).
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class Sprite;
} // namespace Engine

class SpriteManager {
public:
    enum class Atlas : int {
        None = 0,
        InAppItemIcon = 1,
        ItemFrame = 2,
        Button = 3,
        CharaFrame = 4,
        PictureTutorial = 5,
        GachaResultIcon = 6,
        GachaAnimation = 7,
        TutorialGuide = 8,
        Loading = 9,
        TitleAttention = 10,
        ScenarioEmotion = 11,
        SkillEffectStatusIcon = 12,
        SkillIcon = 13,
        Tips = 14,
        CharaBig = 15,
        CharaCutin = 16,
        CharaIcon = 17,
        BattleBg = 18,
        EquipmentIcon = 19,
        UnitPieceIcon = 20,
        GachaTicketIcon = 21,
        HomeBanner = 22,
        GachaUnitFeature = 23,
        GachaBannerTitle = 24,
        BoxGachaBanner = 25,
        StoreItemBanner = 26,
        LoginBonusBg = 27,
        QuestBannerBg = 28,
        ProjectileWeapon = 29,
        EventQuestBanner = 30,
        SurvivalBanner = 31,
    };

    // Home banners per bundle of the home banner atlas.
    static constexpr int HomeBannerNumPerAtlas = 30;

    SpriteManager() = delete;

    // The sprite, or none. Without a path for the atlas: a warning and none.
    // Otherwise the stored bundle of the full atlas path (through the per-scene
    // cache, or opened for this lookup when iIsNoCache), else the built-in
    // resource; when neither has it, a warning unless iIsIgnoreError.
    static std::shared_ptr<Engine::Sprite> GetSprite(Atlas atlas, std::string_view spriteName,
                                                     std::string_view atlasSuffix = {}, bool iIsNoCache = false,
                                                     bool iIsIgnoreError = false);
    static std::shared_ptr<Engine::Sprite> GetSpriteNoCache(Atlas atlas, std::string_view spriteName,
                                                            std::string_view atlasSuffix = {});

    // The atlas path; none for a value without one. None's path is the empty text.
    static std::optional<std::string> GetAtlasPath(Atlas atlas);
    // The member's name ("CharaIcon"), or its number for a value outside the table.
    static std::string AtlasName(Atlas atlas);

    // The tutorial guide picture of a unit: its id must have exactly 8 digits.
    static std::shared_ptr<Engine::Sprite> GetTutorialGuideChara(int unitId);
};
