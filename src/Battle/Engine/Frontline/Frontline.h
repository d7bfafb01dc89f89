#pragma once
// The front positions, worked out every tick of battle time from the live unit
// registry: ally = the largest front point of the living allies (at least 0),
// enemy = FieldSize − the smallest front point of the living enemies (at least
// 0; the smallest starts from FieldSize, so no enemies give 0). A tick that
// changes them publishes them; so does, once, the first frame in which the
// battle scene manager is initialised.
//
// Without a stage in the hand-off it logs the warning "Stage is Null" and never
// publishes. FieldSize stays 0, so enemy is always 0. Main thread only.

#include "src/Battle/Engine/Frontline/IFrontline.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace AppBattle::Frontline {

class Frontline final : public IFrontline {
public:
    // `ticks`: one signal per tick of the BattleStartAnimationComplete updater.
    explicit Frontline(const Rx::Observable<Rx::Unit>& ticks);
    ~Frontline() override { m_Subscriptions.Dispose(); }
    Frontline(const Frontline&) = delete;
    Frontline& operator=(const Frontline&) = delete;

    Rx::Observable<Positions> OnPositionUpdate() const override { return positionUpdatedSubject; }
    const Positions& Current() const { return positions; }

private:
    void Update();

    Positions positions;
    Rx::Subject<Positions> positionUpdatedSubject;
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace AppBattle::Frontline
