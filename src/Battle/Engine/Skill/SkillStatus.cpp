#include "src/Battle/Engine/Skill/SkillStatus.h"

#include "engine/base/Spares.h"

#include <algorithm>

namespace AppBattle {

using Quarn::Domain::Skill::Effect::EffectType;

namespace {

PartRate Parts(std::int64_t parts) { return PartRate(PartRate::Part::TenThousand, static_cast<float>(parts)); }

// The most rooms of statuses let go of kept at once.
constexpr std::size_t kKeptRooms = 256;

// The empty rooms of the statuses let go of, the last kept first. Made once and
// never let go of, so that a status ended during the program's end still finds
// it; its own room is made at once for all it keeps, so keeping one never
// takes a block. Main thread only.
std::vector<std::vector<SkillStatus::EffectPtr>>& KeptRooms() {
    static auto* const rooms = [] {
        auto* made = new std::vector<std::vector<SkillStatus::EffectPtr>>();
        made->reserve(kKeptRooms);
        return made;
    }();
    return *rooms;
}

} // namespace

const std::array<SkillStatus::RateSource, static_cast<std::size_t>(SkillStatus::Rate::Count)> SkillStatus::kRateSources{
    {
        {EffectType::AttackUp, EffectType::AttackDown, 10000, 1},
        {EffectType::AttackUpToMelee, {}, 10000, 1},
        {EffectType::AttackUpToRanged, {}, 10000, 1},
        {EffectType::ReceiveDamageUp, EffectType::AntiDamage, 10000, 1},
        {EffectType::AntiDamageFromMelee, {}, 10000, -1},
        {EffectType::AntiDamageFromRanged, {}, 10000, -1},
        {EffectType::MaxHpUp, {}, 10000, 1},
        {EffectType::CriticalRateUp, {}, 10000, 1},
        {EffectType::AntiKnockBackDistance, {}, 10000, -1},
        {EffectType::AntiKnockBackDamageFromRanged, {}, 10000, -1},
        {EffectType::MoveSpeedUp, EffectType::MoveSpeedDown, 10000, 1},
        {EffectType::KnockBackHorizontalPowerUp, {}, 10000, 1},
        {EffectType::AvoidanceUp, {}, 0, 1},
    }};

const std::array<std::int8_t, SkillStatus::kTypes> SkillStatus::kRateOfType = [] {
    std::array<std::int8_t, kTypes> rateOf{};
    rateOf.fill(-1);
    for (std::size_t rate = 0; rate < kRateSources.size(); ++rate) {
        for (const EffectType type : {kRateSources[rate].up, kRateSources[rate].down}) {
            if (type != EffectType{}) rateOf[static_cast<std::size_t>(type)] = static_cast<std::int8_t>(rate);
        }
    }
    return rateOf;
}();

SkillStatus::~SkillStatus() {
    if (effects.capacity() == 0) return;
    // Emptied first: the effects let go of here are gone before the room is kept.
    effects.clear();
    auto& rooms = KeptRooms();
    if (rooms.size() < kKeptRooms) rooms.push_back(std::move(effects));
}

void SkillStatus::TakeFirstRoom() {
    auto& rooms = KeptRooms();
    if (rooms.empty()) {
        // More statuses hold effects at once than ever before: rooms are made
        // for half as many again as were made so far, so that a battle's next
        // peak of units a little above this one finds its rooms kept.
        static std::size_t made = 0;
        const std::size_t spares = Engine::SparesToMake(made, kKeptRooms);
        for (std::size_t i = 0; i < spares; ++i) {
            std::vector<EffectPtr> spare;
            spare.reserve(kFirstRoom);
            rooms.push_back(std::move(spare));
        }
        made += spares + 1;
        effects.reserve(kFirstRoom);
        return;
    }
    effects = std::move(rooms.back());
    rooms.pop_back();
}

bool SkillStatus::Add(const EffectPtr& effect) {
    if (!effect) return false;
    const Engine::Guid guid = effect->Guid();
    if (std::any_of(effects.begin(), effects.end(), [&](const EffectPtr& held) { return held->Guid() == guid; })) {
        return false;
    }
    return AddUnheld(effect);
}

bool SkillStatus::AddUnheld(const EffectPtr& effect) {
    if (!effect) return false;
    // A unit on the lane mostly holds a few effects at once: room for them is
    // made at the first, not by growing one at a time.
    if (effects.capacity() == 0) TakeFirstRoom();
    effects.push_back(effect);
    Count(effect, 1);
    Refresh(effect->Type());
    return true;
}

bool SkillStatus::Remove(const EffectPtr& effect) {
    if (!effect) return false;
    const Engine::Guid guid = effect->Guid();
    auto kept =
        std::find_if(effects.begin(), effects.end(), [&](const EffectPtr& held) { return held->Guid() == guid; });
    if (kept == effects.end()) return false;
    // Nearly always one effect goes; a list is made only for a second one. The
    // others keep their order.
    EffectPtr first = std::move(*kept);
    Count(first, -1);
    std::vector<EffectPtr> more;
    for (auto held = std::next(kept); held != effects.end(); ++held) {
        if ((*held)->Guid() != guid) {
            *kept++ = std::move(*held);
            continue;
        }
        Count(*held, -1);
        more.push_back(std::move(*held));
    }
    effects.erase(kept, effects.end());
    Refresh(first->Type());
    for (const EffectPtr& held : more) Refresh(held->Type());
    // Revoked after the list is settled, so a revoke that reaches back into the
    // status sees it whole.
    if (first != effect) first->Revoke();
    for (const EffectPtr& held : more) {
        if (held != effect) held->Revoke();
    }
    return true;
}

void SkillStatus::Count(const EffectPtr& effect, std::int64_t sign) {
    const auto index = static_cast<std::size_t>(effect->Type());
    if (index < sums.size()) sums[index] += sign * effect->EffectValue();
}

void SkillStatus::Refresh(EffectType type) {
    const auto typeIndex = static_cast<std::size_t>(type);
    if (typeIndex >= kRateOfType.size() || kRateOfType[typeIndex] < 0) return;
    const auto rate = static_cast<std::size_t>(kRateOfType[typeIndex]);
    const RateSource& from = kRateSources[rate];
    rates[rate] = Parts(from.base + from.sign * Net(from.up, from.down));
    if (rate == static_cast<std::size_t>(Rate::MoveSpeedRate)) ++s_moveSpeedChanges;
}

} // namespace AppBattle
