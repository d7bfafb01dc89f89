/*
 * Makes the condition that ends an applied effect and keeps its state current. The seconds and
 * count kinds are moved on by subscriptions, to an updater's ticks and to the effect's
 * applications, while the HP kind reads its target whenever it is asked. The provider chooses by
 * EndType and does not make the HP kind.
 */
#include "src/Battle/Engine/Skill/Effect/EndCondition/EndCondition.h"

#include "src/Battle/Engine/Locator/BattleProperUpdater.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"

namespace Quarn::Domain::Battle::Skill::Effect::EndCondition {

EndConditionSeconds::EndConditionSeconds(std::int32_t endValue)
    : EndConditionSeconds(endValue, AppBattle::BattleProperUpdater()) {}

EndConditionSeconds::EndConditionSeconds(std::int32_t endValue, const std::shared_ptr<AppBattle::IUpdater>& updater)
    : timer(::TimeUnit(::TimeUnit::Unit::Milliseconds, static_cast<float>(endValue))) {
    // The countdown stands at 0 until started, so without this the check below would take any
    // duration as run out.
    timer.Start();
    if (!updater || !timer.IsInTime()) return;
    m_Update = updater->OnUpdate().Subscribe([this](const float& deltaTime) {
        timer.Update(deltaTime);
        // With 1000 ms and ticks of 0.4 s, the third tick brings the timer to 0 and drops the
        // subscription.
        if (!timer.IsInTime()) m_Update.Dispose();
    });
}

EndConditionCount::EndConditionCount(const IEffect& effect, std::int32_t endValue) : count(endValue) {
    // An EndValue of 2 is ended after the second item; 0 or less is ended from the start.
    m_Affected =
        effect.OnAffected().Subscribe([this](const std::shared_ptr<AppBattle::IndividualUnitData>&) { --count; });
}

bool EndConditionOverHp::CheckEnded() const {
    const auto target = individual.lock();
    return !target || conditionValue.Normalized() <= target->HpRate();
}

std::unique_ptr<IEndCondition> EndConditionProvider::Get(const IEffect& effect) {
    using Type = Quarn::Domain::Skill::Effect::EndType;
    const Type type = effect.EndType();
    switch (type) {
    case Type::None:
        return std::make_unique<EndConditionNone>();
    case Type::Seconds:
        return std::make_unique<EndConditionSeconds>(effect.EndValue());
    case Type::Count:
        return std::make_unique<EndConditionCount>(effect, effect.EndValue());
    }
    throw Engine::Exception(
        Engine::Format("次のEndTypeクラスの取得処理を追加する必要があります。- {0}", static_cast<std::int32_t>(type)));
}

} // namespace Quarn::Domain::Battle::Skill::Effect::EndCondition
