#pragma once
// The pages of the tips area: a title and a picture each. TipsModelList holds
// the seven pages of the download panel, their pictures "tips1" to "tips7" of
// the tips atlas (each in the bundle named after the picture).

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
} // namespace Engine

namespace Quarn::Common::Model {

class TipsModel {
public:
    TipsModel(std::string title, std::shared_ptr<Engine::Sprite> sprite);

    std::string Title;
    std::shared_ptr<Engine::Sprite> Sprite;
};

class TipsModelList {
public:
    // Looks the seven pictures up through the sprite manager (cached; a missing
    // picture is warned about and leaves its page without one).
    TipsModelList();

    std::vector<TipsModel> TipsModels;
};

} // namespace Quarn::Common::Model
