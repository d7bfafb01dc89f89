#include "src/Common/UI/Loading/UnitIntroduction.h"

#include "src/App/SceneManager/SceneTransition.h"
#include "src/Data/Master/Loader/MasterData.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/Sprite/AsyncSpriteLoader.h"
#include "src/Data/Sprite/SpriteManager.h"

#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"

#include <memory>

namespace Quarn::Common::UI::Loading {

std::string UnitIntroduction::CutinSpriteName(int unitId) { return Engine::Format("chara_cutin_{0}_positive", unitId); }

void UnitIntroduction::OnEnable() {
    using Quarn::Domain::MasterModel::UnitIntroductions;
    using Quarn::Domain::MasterModel::Units;
    const auto rows = UnitIntroductions::GetInstance().GetList();
    if (App::MasterData::IsMastarDataNull() || rows.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    const auto& row = rows.begin()[Engine::Random::Shared().Range(0, static_cast<int>(rows.size()))];
    const auto unit = Units::Get(row.UnitId);
    if (!unit) {
        // The panel needs the unit's name; an introduction of an unknown unit is not shown.
        gameObject()->SetActive(false);
        return;
    }
    if (unitName) unitName->SetText(unit->Name);
    if (introduction) introduction->SetText(row.Text);
    // The cut-in's bundle stays loaded through the next scene change, so the
    // picture is still there while the scene is replaced under the screen
    // (asked before the loads, which may fail on their own).
    if (const auto atlas = SpriteManager::GetAtlasPath(SpriteManager::Atlas::CharaCutin)) {
        SceneTransition::Instance()->AddExceptPath(*atlas + CutinSpriteName(row.UnitId));
    }
    const auto setNativeSize = [](const Engine::Handle<Engine::Image>& image) {
        return [image](const std::shared_ptr<Engine::Sprite>& sprite) {
            if (sprite && image) image->SetNativeSize();
        };
    };
    if (unitImage) {
        AsyncSpriteLoadHelper::AsyncGetCutinCharaSprite(CutinSpriteName(row.UnitId), unitImage,
                                                        setNativeSize(unitImage));
    }
    if (countryImage) {
        AsyncSpriteLoadHelper::AsyncGetLoadingCountrySprite(row.CountryImage, countryImage,
                                                            setNativeSize(countryImage));
    }
}

} // namespace Quarn::Common::UI::Loading
