#pragma once
// Object templates by family: battle effects, projectile weapons, skill name
// windows, unit motions, store product cells and story emotion icons.
//
// A family (TemplatePath) and an optional suffix make a template path. The template
// registered at that path is used when there is one (it ships with the client);
// otherwise the stored bundle named by the path, lower-cased, holds it under the
// path's last segment. What was found is cached for the scene; the scene transition
// empties the cache at every scene change. Unit motions are fetched on demand
// (SceneObjectAssetBundleDownloader).
//
// A singleton component kept across scenes. Main thread only.

#include "src/App/Singleton/SingletonBehaviour.h"

#include "engine/core/Templates.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class SceneObjectManager final : public SingletonBehaviour<SceneObjectManager> {
public:
    static constexpr std::string_view ClassName = "SceneObjectManager";

    enum class TemplatePath : int {
        CollisionEffect = 0,
        DamageEffect = 1,
        NamedDamageEffect = 2,
        HitRangedEffect = 3,
        EnemyBreakEffect = 4,
        HealingEffect = 5,
        CostUnitReinforceEffect = 6,
        CostUnitReinforceTextEffext = 7,
        DashEffect = 8,
        ItemDropEffect = 9,
        BossWinningEffect = 10,
        AuraEffectMin = 11,
        AuraEffectMax = 12,
        ParryEffect = 13,
        SkillEffect = 14,
        ScreenFireEffect = 15,
        ScreenFogEffect = 16,
        ScreenRainEffect = 17,
        ProjectileWeaponDefault = 18,
        ProjectileWeaponStraight = 19,
        SkillNameWindow = 20,
        SkillNameWindowEnemy = 21,
        IndividualBossHp = 22,
        CharaMotion = 23,
        StoreProduct = 24,
        EmotionEffect = 25,
    };

    SceneObjectManager();

    // The family's path + suffix; none for a value without a path.
    std::optional<std::string> GetTemplatePath(TemplatePath templatePath, std::string_view suffix = {}) const;
    // The template of the family and suffix; empty when the path is missing or empty
    // or neither place has it. Nothing is logged.
    Engine::Template LoadSceneObject(TemplatePath templatePath, std::string_view suffix, bool isIgnoreError);
    Engine::Template LoadSceneObject(const std::string& path, bool isIgnoreError);
    // Empties the template cache.
    void Clear();
    std::size_t CachedCount() const { return _sceneObjectDictionary.size(); }

protected:
    void Awake() override;

private:
    std::unordered_map<TemplatePath, std::string> _templatePathDictionary;
    std::unordered_map<std::string, Engine::Template> _sceneObjectDictionary;
};
