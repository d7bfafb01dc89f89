#pragma once
// The cut-in reserver's handle of one waiting or shown cut-in: where it stands
// in the queue (0 = next), the line it shows, and whether it has played.
// The reserver itself comes with the battle's cut-in banners.

namespace Quarn::Domain::Battle {
class CutinVoice;
} // namespace Quarn::Domain::Battle

namespace AppBattle::Effects {

class CutinReserver {
public:
    class IReservation {
    public:
        virtual ~IReservation() = default;
        virtual int Index() const = 0;
        virtual const Quarn::Domain::Battle::CutinVoice& CutinVoice() const = 0;
        virtual bool Done() const = 0;
    };
};

} // namespace AppBattle::Effects
