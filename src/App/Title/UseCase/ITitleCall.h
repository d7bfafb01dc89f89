#pragma once
// The title call: a unit's voice line played when the title screen shows.

namespace Quarn::Domain::Title::UseCase {

class ITitleCall {
public:
    virtual ~ITitleCall() = default;

    // Plays one voice line drawn from the title call voices; nothing when
    // there are none.
    virtual void Play() = 0;
};

} // namespace Quarn::Domain::Title::UseCase
