#pragma once
// One shot of a ranged unit: where it leaves, who fired it and what it does on
// a hit. The battle event bus carries it with every shot; its operations join it
// with the damage rules.

namespace Quarn::Domain::Usecase {

class IUnitShotData {
public:
    virtual ~IUnitShotData() = default;
};

} // namespace Quarn::Domain::Usecase
