#pragma once
// The currency store's entry: asks the game server for the store lineup and,
// when it arrives, shows the store's product list on the given tab. Resolved
// from the purchasing locator (Quarn::Application::Purchasing::Locator).

namespace Quarn::Domain::Purchasing::UseCase {

enum class TabType : int {
    Normal = 1,
    Sale = 2,
};

class IShopStoreItemLineup {
public:
    virtual ~IShopStoreItemLineup() = default;
    virtual void Open(TabType iOpenTab) = 0;
};

} // namespace Quarn::Domain::Purchasing::UseCase
