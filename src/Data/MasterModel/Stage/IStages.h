#pragma once
// What every kind of stage row offers the quest and battle code: story, special,
// survival, event and event-boss stages.

#include <string>

namespace Quarn::Domain::MasterModel {

class IStages {
public:
    virtual ~IStages() = default;

    // A member that a kind of stage does not offer throws
    // Engine::NotImplementedException; each row says which.
    virtual int ChapterId() const = 0;
    virtual int StageId() const = 0;
    virtual int MainRewardId() const = 0;
    virtual int FirstRewardId() const = 0;
    virtual int StageCost() const = 0;
    virtual int ChallengeLimit() const = 0;
    virtual const std::string& StageBgName() const = 0;
    virtual std::string StageName() const = 0;
};

// The base of the stage rows. The rows keep fields named like four members of
// IStages (ChapterId, StageId, StageCost, ChallengeLimit), which hide those
// members inside the row: `row.StageCost` is the field, while the interface
// reaches the row's answer through the hooks below. Read a row through
// `const IStages&` to get the interface's view.
class StagesRow : public IStages {
public:
    int ChapterId() const final { return ViewChapterId(); }
    int StageId() const final { return ViewStageId(); }
    int StageCost() const final { return ViewStageCost(); }
    int ChallengeLimit() const final { return ViewChallengeLimit(); }

protected:
    StagesRow() = default;
    StagesRow(const StagesRow&) = default;
    StagesRow& operator=(const StagesRow&) = default;

    virtual int ViewChapterId() const = 0;
    virtual int ViewStageId() const = 0;
    virtual int ViewStageCost() const = 0;
    virtual int ViewChallengeLimit() const = 0;
};

} // namespace Quarn::Domain::MasterModel
