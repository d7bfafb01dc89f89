#pragma once
// Starts the attribution-tracking client when it wakes: the first copy to wake
// is the singleton, kept across scene loads, and starts the client with the
// app's token in the production environment, then switches it on for the run;
// later copies destroy themselves.

#include "src/App/Singleton/SingletonBehaviour.h"

#include <string>
#include <string_view>

class AttributionInitializer final : public SingletonBehaviour<AttributionInitializer> {
public:
    static constexpr std::string_view ClassName = "AttributionInitializer";

    // The app token the attribution service issued (AttributionTokens).
    static const std::string& AppToken();

    // The start with the production environment, as this build uses it, and
    // the same with the sandbox environment, for builds that test the
    // attribution service; each switches the client on.
    static void InitializeProduction();
    static void InitializeSandbox();

protected:
    void Awake() override;
};
