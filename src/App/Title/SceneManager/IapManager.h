#pragma once
// The platform store's purchasing client, as the title starts it once master
// data is loaded. The client itself comes with the shop; until one is
// installed (SetInstance), Instance is null and the title logs that it had no
// store to start. Main thread only.

#include <memory>
#include <string>
#include <vector>

class IapManager {
public:
    virtual ~IapManager() = default;

    // Starts the purchasing client with the products, each a consumable.
    virtual void Initialize(const std::vector<std::string>& iProductIds) = 0;

    // The installed client; null when none is.
    static IapManager* Instance();
    static void SetInstance(std::shared_ptr<IapManager> instance);
};
