#pragma once
// The automatic deploy of the battle. It has no operations: it works through its
// subscriptions for as long as the battle locator holds it.

namespace AppBattle::AutoMode {

class IAutoSortie {
public:
    virtual ~IAutoSortie() = default;
};

} // namespace AppBattle::AutoMode
