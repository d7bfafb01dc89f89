#pragma once
// Takes the mission progress that a successful server answer carries and updates
// the mission badge and the progress notices. Registered app-wide (App::Locator).

namespace Quarn::ApiBase::Response {
struct JsonResponseBaseMissionData;
} // namespace Quarn::ApiBase::Response

namespace Quarn::Domain::Mission::UseCase {

class IMissionProgressUpdater {
public:
    virtual ~IMissionProgressUpdater() = default;
    virtual void SetData(const Quarn::ApiBase::Response::JsonResponseBaseMissionData& missionData) = 0;
};

} // namespace Quarn::Domain::Mission::UseCase
