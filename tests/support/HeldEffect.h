/*
 * Answers the effect interface with fixed values: type, value and guid come from the constructor,
 * the rest are constants. A calculation fed with it therefore sees the same answers at every call.
 * The one state that changes is the public flag set by Revoke(), which a test reads directly.
 */
#pragma once
// An effect of a fixed type and value as a unit's skill status holds it, for
// tests and benchmarks of the rates: no condition, no end, nothing affected.
// Revoke() is recorded.

#include "src/Battle/Engine/Skill/IEffect.h"

#include "engine/base/Guid.h"

#include <cstdint>
#include <memory>
#include <string>

namespace TestSupport {

class HeldEffect final : public Quarn::Domain::Battle::Skill::Effect::IEffect {
public:
    using EffectType = Quarn::Domain::Skill::Effect::EffectType;

    // The default argument is evaluated at each call, so every effect made without a guid gets a
    // new one. Pass a guid when a test has to know it beforehand.
    HeldEffect(EffectType type, std::int32_t value, Engine::Guid guid = Engine::NewGuid())
        : m_type(type), m_value(value), m_guid(guid) {}

    std::shared_ptr<AppBattle::IndividualUnitData> Individual() const override { return nullptr; }
    const std::string& ImageName() const override { return m_image; }
    Quarn::Domain::Battle::Skill::VisualColor VisualColor() const override {
        return Quarn::Domain::Battle::Skill::VisualColor::Red;
    }
    EffectType Type() const override { return m_type; }
    std::int32_t EffectValue() const override { return m_value; }
    Quarn::Domain::Skill::Effect::ConditionType ConditionType() const override {
        return Quarn::Domain::Skill::Effect::ConditionType::None;
    }
    PartRate ConditionValue() const override { return PartRate::Zero(); }
    Quarn::Domain::Skill::Effect::EndType EndType() const override {
        return Quarn::Domain::Skill::Effect::EndType::None;
    }
    std::int32_t EndValue() const override { return 0; }
    Engine::Guid Guid() const override { return m_guid; }
    Rx::Observable<std::shared_ptr<AppBattle::IndividualUnitData>> OnAffected() const override { return {}; }
    void Terminate() override {}
    // The flag is never reset, so it tells whether a revoke came, not how many.
    void Revoke() override { revoked = true; }

    bool revoked = false;

private:
    EffectType m_type;
    std::int32_t m_value;
    Engine::Guid m_guid;
    std::string m_image;
};

} // namespace TestSupport
