/*
 * Tracks how far each side has advanced and tells subscribers when that changes. The constructor
 * sets up two subscriptions: one runs Update on each battle tick, the other waits frame by frame
 * for the scene manager and publishes once. Both send through positionUpdatedSubject and read the
 * shared positions field.
 */
#include "src/Battle/Engine/Frontline/Frontline.h"

#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Scene/BattleSceneManager.h"
#include "src/Battle/Engine/Units/IUnitRegistry.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <memory>

namespace AppBattle::Frontline {

namespace {

std::int32_t FloatHash(float value) {
    // Negative zero also compares equal to 0.0f, so both zeros hash to 0 although their bit
    // patterns differ.
    if (value == 0.0f) {
        return 0;
    }
    return std::bit_cast<std::int32_t>(value);
}

} // namespace

std::int32_t Positions::GetHashCode() const {
    // Shifting as unsigned simply drops the top bits: ally 1.0f is 0x3F800000 and becomes
    // 0xFE000000.
    const auto allyShifted = static_cast<std::int32_t>(static_cast<std::uint32_t>(FloatHash(ally)) << 2);
    return FieldSize ^ allyShifted ^ (FloatHash(enemy) >> 2);
}

std::string Positions::ToString() const {
    // The shortest text that reads back as the same float.
    auto text = [](float value) {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        // to_chars writes no terminating null, so the string's end has to come from result.ptr.
        return std::string(buffer, result.ptr);
    };
    return "(" + std::to_string(FieldSize) + "," + text(ally) + "," + text(enemy) + ")";
}

Frontline::Frontline(const Rx::Observable<Rx::Unit>& ticks) {
    if (!BattleDataController::Instance().Stage()) {
        Engine::Log::Warning("Stage is Null");
        return;
    }
    positions = Positions{};
    // Capturing this is sound because the destructor disposes the subscriptions before the members
    // are destroyed.
    m_Subscriptions.Add(ticks.Subscribe([this](const Rx::Unit&) { Update(); }));
    // Shared by both lambdas: once the observer sets it, the predicate ends the stream on the next
    // frame.
    auto published = std::make_shared<bool>(false);
    m_Subscriptions.Add(Rx::Observable<>::EveryUpdate()
                            .TakeWhile([published](const long&) { return !*published; })
                            .Subscribe([this, published](const long&) {
                                const auto* manager = BattleSceneManager::Instance();
                                if (manager != nullptr && manager->IsInitialized()) {
                                    *published = true;
                                    positionUpdatedSubject.OnNext(positions);
                                }
                            }));
}

void Frontline::Update() {
    const Positions old = positions;
    float ally = 0.0f;
    float smallestEnemy = static_cast<float>(positions.FieldSize);
    // With no registry the starting values stay, which gives 0 for both fronts.
    if (const auto* registry = Units::IUnitRegistry::Instance()) {
        ally = registry->MaxAllyFrontPoint(ally);
        smallestEnemy = registry->MinEnemyFrontPoint(smallestEnemy);
    }
    positions.ally = ally;
    positions.enemy = std::max(0.0f, static_cast<float>(positions.FieldSize) - smallestEnemy);
    if (positions != old) {
        positionUpdatedSubject.OnNext(positions);
    }
}

} // namespace AppBattle::Frontline
