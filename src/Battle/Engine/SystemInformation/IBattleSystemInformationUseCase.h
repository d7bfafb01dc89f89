#pragma once
// The battle's announcement banners: what happens in the battle picks a text,
// which is queued and shown one banner at a time.

#include <string>

namespace Quarn::Domain::Battle::UseCase {

class IBattleSystemInformationUseCase {
public:
    virtual ~IBattleSystemInformationUseCase() = default;

    // Starts listening to the battle's events; once per battle.
    virtual void RegisterEvent() = 0;
    // Queues a banner behind the ones already queued.
    virtual void Reserve(const std::string& message) = 0;
};

} // namespace Quarn::Domain::Battle::UseCase
