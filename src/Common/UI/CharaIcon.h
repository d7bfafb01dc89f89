#pragma once
// The square unit icon: the unit's face, a frame in the colour of its rank and a
// row of rarity stars, lit up to its rarity. With the detail switch on, a long
// press on the frame calls ShowUnitDetail with the unit's id. The battle's
// deploy-slot icon derives from it. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quarn::Domain::Chara {
class IUnitData;
} // namespace Quarn::Domain::Chara

namespace Common::UI {

class CharaIcon : public Engine::Component {
public:
    Engine::Handle<Engine::Image> _charaImage;
    // Also the object that takes the long press.
    Engine::Handle<Engine::Image> _frameImage;
    Engine::Handle<Engine::GameObject> _rareImageParent;
    // Left to right.
    std::vector<Engine::Handle<Engine::Image>> _rareImages;
    bool _showDetail = false;
    std::shared_ptr<const Quarn::Domain::Chara::IUnitData> UnitData;

    // A null unit empties the icon; otherwise keeps the unit and the detail
    // switch and draws the unit.
    void SetData(std::shared_ptr<const Quarn::Domain::Chara::IUnitData> unit, bool showDetail);
    // Hides the face and the stars, clears the face and shows the empty frame
    // "rank_frame_00".
    virtual void SetEmptyData();
    // Draws UnitData: the face (fetched when needed, then at its native size),
    // the rank frame, the stars, and the long press when asked for.
    virtual void SetData();
    // Shows or hides the face and the stars together.
    void ShowObject(bool show);
    // The first button under the icon gets `action` as its only click listener
    // and is made interactable.
    void SetButtonAction(std::function<void()> action);
    // What a long press does; nothing yet.
    void ShowUnitDetail(std::int32_t unitId);

private:
    void OnFaceLoaded(std::uint64_t request, std::shared_ptr<Engine::Sprite> sprite);
    Engine::Routine WireLongPress();

    // Counts the face requests: a face that arrives after a newer request (a
    // recycled icon) leaves the newer face in place.
    std::uint64_t _faceRequest = 0;
    std::shared_ptr<Engine::Sprite> _faceSprite;
};

} // namespace Common::UI
