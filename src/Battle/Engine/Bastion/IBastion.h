#pragma once
// The player's Bastion as the battle sees it. The battle event bus carries it
// with its creation, each hit, its pinch and its death; its operations join it
// with the Bastion model.

namespace AppBattle {

class IBastion {
public:
    virtual ~IBastion() = default;
};

} // namespace AppBattle
