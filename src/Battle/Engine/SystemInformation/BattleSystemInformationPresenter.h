#pragma once
// Shows announcement banners on the battle scene's banner view, the object
// named "BattleSystemInformation", found at the first banner and kept from
// then on. While the scene has none, nothing is shown.

#include "src/Battle/Engine/SystemInformation/IBattleSystemInformationStatus.h"

#include "engine/core/Handle.h"

#include <memory>
#include <string>

namespace Quarn::Presentation::Battle::View {
class BattleSystemInformation;
} // namespace Quarn::Presentation::Battle::View

namespace Quarn::Presentation::Battle::Presenter {

class BattleSystemInformationPresenter {
public:
    static constexpr const char* ViewObjectName = "BattleSystemInformation";

    // Plays the banner on the view; the view's status, or null without a view.
    std::shared_ptr<Domain::Battle::UseCase::IBattleSystemInformationStatus> Play(const std::string& message);

private:
    Engine::Handle<View::BattleSystemInformation> _battleSystemInformation;
    // The view's status, one for all its banners: it only asks the view.
    std::shared_ptr<Domain::Battle::UseCase::IBattleSystemInformationStatus> _viewStatus;
};

} // namespace Quarn::Presentation::Battle::Presenter
