#pragma once
// Whether a shown announcement banner is still playing.

namespace Quarn::Domain::Battle::UseCase {

class IBattleSystemInformationStatus {
public:
    virtual ~IBattleSystemInformationStatus() = default;
    virtual bool IsPlaying() const = 0;
};

} // namespace Quarn::Domain::Battle::UseCase
