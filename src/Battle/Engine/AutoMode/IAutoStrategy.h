#pragma once
// The automatic strategy attack of the battle. It has no operations: it works
// through its subscriptions for as long as the battle locator holds it.

namespace AppBattle::AutoMode {

class IAutoStrategy {
public:
    virtual ~IAutoStrategy() = default;
};

} // namespace AppBattle::AutoMode
