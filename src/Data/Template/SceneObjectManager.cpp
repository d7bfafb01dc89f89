/*
 * Maps template families to paths and loads templates through a cache. A lookup by family joins
 * the family's path and the suffix, then goes on to the lookup by path, which asks AssetManager
 * only when the cache has no entry. The path table is filled once in the constructor, while the
 * cache grows with each template found and is emptied by Clear.
 */
#include "src/Data/Template/SceneObjectManager.h"

#include "src/Data/AssetBundle/AssetManager.h"

// The path text, not the enumerator's name, decides what is loaded, and the two can differ:
// ParryEffect leads to OnePunchKillingEffect. The CharaMotion path ends in an underscore because
// its suffix completes the name.
SceneObjectManager::SceneObjectManager() {
    _templatePathDictionary = {
        {TemplatePath::CollisionEffect, "Templates/Battle/Effects/CollisionEffect"},
        {TemplatePath::DamageEffect, "Templates/Battle/Effects/DamageEffect"},
        {TemplatePath::NamedDamageEffect, "Templates/Battle/Effects/NamedDamageEffect"},
        {TemplatePath::HitRangedEffect, "Templates/Battle/Effects/HitRangedEffect"},
        {TemplatePath::EnemyBreakEffect, "Templates/Battle/Effects/EnemyBreakEffect"},
        {TemplatePath::HealingEffect, "Templates/Battle/Effects/HealingEffect"},
        {TemplatePath::CostUnitReinforceEffect, "Templates/Battle/Effects/CostUnitReinforceEffect"},
        {TemplatePath::CostUnitReinforceTextEffext, "Templates/Battle/Effects/CostUnitReinforceTextEffect"},
        {TemplatePath::DashEffect, "Templates/Battle/Effects/DashEffect"},
        {TemplatePath::ItemDropEffect, "Templates/Battle/Effects/ItemDropEffect"},
        {TemplatePath::BossWinningEffect, "Templates/Battle/Effects/BossWinningEffect"},
        {TemplatePath::AuraEffectMin, "Templates/Battle/Effects/AuraEffectMin"},
        {TemplatePath::AuraEffectMax, "Templates/Battle/Effects/AuraEffectMax"},
        {TemplatePath::ParryEffect, "Templates/Battle/Effects/OnePunchKillingEffect"},
        {TemplatePath::SkillEffect, "Templates/Battle/Effects/SkillEffect"},
        {TemplatePath::ScreenFireEffect, "Templates/Battle/Effects/ScreenFireEffect"},
        {TemplatePath::ScreenFogEffect, "Templates/Battle/Effects/ScreenFogEffect"},
        {TemplatePath::ScreenRainEffect, "Templates/Battle/Effects/ScreenRainEffect"},
        {TemplatePath::ProjectileWeaponDefault, "Templates/Battle/ProjectileWeaponDefault"},
        {TemplatePath::ProjectileWeaponStraight, "Templates/Battle/ProjectileWeaponStraight"},
        {TemplatePath::SkillNameWindow, "Templates/Battle/Effects/SkillNameWindow"},
        {TemplatePath::SkillNameWindowEnemy, "Templates/Battle/Effects/SkillNameWindowEnemy"},
        {TemplatePath::IndividualBossHp, "Templates/Battle/IndividualBossHp"},
        {TemplatePath::CharaMotion, "Templates/CharaMotion/chara_"},
        {TemplatePath::StoreProduct, "Templates/Purchasing/Product"},
        {TemplatePath::EmotionEffect, "Templates/Scenario/EmotionIconEffect"},
    };
}

void SceneObjectManager::Awake() { KeepOnlyInstance(); }

std::optional<std::string> SceneObjectManager::GetTemplatePath(TemplatePath templatePath,
                                                               std::string_view suffix) const {
    const auto found = _templatePathDictionary.find(templatePath);
    if (found == _templatePathDictionary.end()) return std::nullopt;
    // The suffix is joined without a separator: CharaMotion with "12" gives
    // "Templates/CharaMotion/chara_12".
    return found->second + std::string(suffix);
}

Engine::Template SceneObjectManager::LoadSceneObject(TemplatePath templatePath, std::string_view suffix,
                                                     bool isIgnoreError) {
    const std::optional<std::string> path = GetTemplatePath(templatePath, suffix);
    if (!path || path->empty()) return {};
    return LoadSceneObject(*path, isIgnoreError);
}

Engine::Template SceneObjectManager::LoadSceneObject(const std::string& path, bool /*isIgnoreError*/) {
    // The key is the full path, so two suffixes of one family are cached separately.
    const auto cached = _sceneObjectDictionary.find(path);
    if (cached != _sceneObjectDictionary.end()) return cached->second;
    Engine::Template found = AssetManager::GetTemplate(path);
    // Only templates that were found are stored. A cached miss would hide a bundle that arrives
    // later, and the second lookup of SceneObjectAssetBundleDownloader after its download would
    // still come back empty.
    if (found) _sceneObjectDictionary.emplace(path, found);
    return found;
}

// The path table stays, so later lookups work as before and simply ask AssetManager again.
void SceneObjectManager::Clear() { _sceneObjectDictionary.clear(); }
