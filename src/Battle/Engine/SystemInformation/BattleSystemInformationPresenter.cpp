/*
 * Connects the banner queue to the scene: Play looks the view up by its object name when it has
 * none, starts the message on it and returns a status object that the queue can ask whether the
 * banner is still running.
 */
#include "src/Battle/Engine/SystemInformation/BattleSystemInformationPresenter.h"

#include "src/Battle/Engine/SystemInformation/BattleSystemInformation.h"

#include "engine/core/GameObject.h"

namespace Quarn::Presentation::Battle::Presenter {

namespace {

// The view's playing state for as long as the view lives.
class ViewStatus final : public Domain::Battle::UseCase::IBattleSystemInformationStatus {
public:
    explicit ViewStatus(Engine::Handle<View::BattleSystemInformation> view) : m_view(std::move(view)) {}
    // A view that is gone counts as not playing, so a queue waiting on this status can go on.
    bool IsPlaying() const override { return m_view && m_view->IsPlaying(); }

private:
    Engine::Handle<View::BattleSystemInformation> m_view;
};

} // namespace

std::shared_ptr<Domain::Battle::UseCase::IBattleSystemInformationStatus>
BattleSystemInformationPresenter::Play(const std::string& message) {
    // The handle is tested for every banner, so a failed search is repeated at the next one. The
    // old status is dropped first because it is bound to the earlier view.
    if (!_battleSystemInformation) {
        _viewStatus.reset();
        if (const auto object = Engine::GameObject::Find(ViewObjectName)) {
            _battleSystemInformation = object->GetComponent<View::BattleSystemInformation>();
        }
        if (!_battleSystemInformation) return nullptr;
        _viewStatus = std::make_shared<ViewStatus>(_battleSystemInformation);
    }
    _battleSystemInformation->Play(message);
    return _viewStatus;
}

} // namespace Quarn::Presentation::Battle::Presenter
