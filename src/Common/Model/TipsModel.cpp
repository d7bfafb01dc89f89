/*
 * Builds the fixed list of tips pages, pairing each title with a picture by its position, so
 * reordering the titles also changes which picture each one gets.
 */
#include "src/Common/Model/TipsModel.h"

#include "src/Data/Sprite/SpriteManager.h"

#include <array>
#include <utility>

namespace Quarn::Common::Model {

TipsModel::TipsModel(std::string title, std::shared_ptr<Engine::Sprite> sprite)
    : Title(std::move(title)), Sprite(std::move(sprite)) {}

TipsModelList::TipsModelList() {
    static constexpr std::array<const char*, 7> kTitles{
        "武将を強化しよう！！",   "スキルを使いこなせ！！", "貨幣を集めよう！！",   "部隊を鍛えよう！！",
        "編成を変えてみよう！！", "限界突破させよう！！",   "特殊登用で仲間に！！",
    };
    TipsModels.reserve(kTitles.size());
    for (std::size_t i = 0; i < kTitles.size(); ++i) {
        // Picture numbers start at one: index 0 gives "tips1" and index 6 gives "tips7".
        const std::string name = "tips" + std::to_string(i + 1);
        TipsModels.emplace_back(kTitles[i], SpriteManager::GetSprite(SpriteManager::Atlas::Tips, name, name));
    }
}

} // namespace Quarn::Common::Model
