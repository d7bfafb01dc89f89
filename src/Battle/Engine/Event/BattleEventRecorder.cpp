/*
 * Subscribes one handler to each event of the bus, and turns what arrives into a line of text kept
 * in memory. The helpers in the unnamed namespace write the payloads, and Add puts the frame and
 * the event's name in front. The handlers hold a raw pointer to the recorder, so the subscriptions
 * must be disposed of before its other members go. The lines stay readable after Stop, and can be
 * written to a stream or a file at any point.
 */
#include "src/Battle/Engine/Event/BattleEventRecorder.h"

#include "src/Battle/Engine/Bastion/IBastion.h"
#include "src/Battle/Engine/Damage/DamageResult.h"
#include "src/Battle/Engine/Damage/IDamageable.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Time.h"

#include <cstdio>
#include <fstream>
#include <ostream>

namespace AppBattle {

namespace {

// The six digits are significant ones, not decimals: 0.5 gives "0.5" and 1234567 gives
// "1.23457e+06". The longest results, such as "-1.17549e-38", fit the buffer easily.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
    return text;
}

std::string Side(bool isAlly, std::int32_t unitId) { return (isAlly ? "ally " : "enemy ") + std::to_string(unitId); }

std::string Unit(const BattleUnitDataPtr& unit) { return unit ? Side(unit->IsAlly(), unit->UnitId()) : "none"; }

// Side expects to be told whether the unit is an ally, hence the negated IsEnemy. A critical hit
// of 120 on enemy unit 7 reads "enemy 7 120 critical"; a hit without a receiver still shows its
// damage, as "none 120".
std::string Hit(const DamageResultPtr& hit) {
    if (!hit) return "none";
    std::string text = hit->Receiver() ? Side(!hit->Receiver()->IsEnemy(), hit->Receiver()->UnitId()) : "none";
    text += " " + std::to_string(hit->Damage());
    if (hit->IsCritical()) text += " critical";
    if (hit->IsAvoided()) text += " avoided";
    return text;
}

std::string Hp(const BastionPtr& bastion) { return bastion ? std::to_string(bastion->NowHp()) : "none"; }

} // namespace

// m_Frame must stay declared ahead of m_StartFrame in the class: members are initialised in that
// order, and the start frame is read by calling m_Frame. An empty source is replaced first, as
// calling an empty std::function throws.
BattleEventRecorder::BattleEventRecorder(const IEventBus& bus, FrameSource frame)
    : m_Frame(frame ? std::move(frame) : FrameSource([] { return Engine::Time::FrameCount(); })),
      m_StartFrame(m_Frame()) {
    // Each of these makers returns a handler for one payload type. The handler copies the
    // recorder's pointer and the name's pointer, so it outlives the maker, a local of this
    // constructor. The name itself is not copied and has to be a string literal.
    const auto unit = [this](const char* name) { return [this, name](const Rx::Unit&) { Add(name); }; };
    const auto integer = [this](const char* name) {
        return [this, name](std::int32_t value) { Add(name, std::to_string(value)); };
    };
    const auto number = [this](const char* name) { return [this, name](float value) { Add(name, Number(value)); }; };
    const auto bastion = [this](const char* name) {
        return [this, name](const BastionPtr& value) { Add(name, Hp(value)); };
    };
    Rx::CompositeDisposable& s = m_Subscriptions;
    s.Add(bus.OnBattleStart().Subscribe(unit("BattleStart")));
    s.Add(bus.OnWaveStart().Subscribe(integer("WaveStart")));
    s.Add(bus.OnMarchStart().Subscribe(integer("MarchStart")));
    s.Add(bus.OnMarching().Subscribe(number("Marching")));
    s.Add(bus.OnBrokenThroughAllWaves().Subscribe(
        [this](bool all) { Add("BrokenThroughAllWaves", all ? "true" : "false"); }));
    s.Add(bus.OnGameWin().Subscribe(unit("GameWin")));
    s.Add(bus.OnGameLose().Subscribe(unit("GameLose")));
    s.Add(bus.OnGameRetire().Subscribe(unit("GameRetire")));
    s.Add(bus.OnPause().Subscribe(unit("Pause")));
    s.Add(bus.OnResume().Subscribe(unit("Resume")));
    s.Add(bus.OnUpdateBattleBgWidth().Subscribe(number("UpdateBattleBgWidth")));
    s.Add(bus.OnChangedGameSpeed().Subscribe(number("ChangedGameSpeed")));
    s.Add(bus.OnChangedPlayingGameSpeed().Subscribe(number("ChangedPlayingGameSpeed")));
    s.Add(bus.OnItemDrop().Subscribe([this](const Engine::Vector3& at) {
        Add("ItemDrop", Number(at.x) + " " + Number(at.y) + " " + Number(at.z));
    }));
    s.Add(bus.OnItemDropAnimationComplete().Subscribe(unit("ItemDropAnimationComplete")));
    // Hit, Unit and Hp each test for null, so an event with an empty pointer is still recorded, as
    // "none".
    s.Add(bus.OnDamagedUnit().Subscribe([this](const DamageResultPtr& hit) { Add("DamagedUnit", Hit(hit)); }));
    s.Add(bus.OnDeadUnit().Subscribe([this](const BattleUnitDataPtr& dead) { Add("DeadUnit", Unit(dead)); }));
    s.Add(bus.OnRemoveUnit().Subscribe(unit("RemoveUnit")));
    s.Add(bus.OnUnitShot().Subscribe([this](const UnitShotDataPtr&) { Add("UnitShot"); }));
    s.Add(bus.OnExecuteSkillSubject().Subscribe([this](const ExecuteResultPtr&) { Add("ExecuteSkill"); }));
    s.Add(bus.OnCreatedBastion().Subscribe(bastion("CreatedBastion")));
    s.Add(bus.OnDamagedBastion().Subscribe(bastion("DamagedBastion")));
    s.Add(bus.OnPinchBastion().Subscribe(bastion("PinchBastion")));
    s.Add(bus.OnDeadBastion().Subscribe(bastion("DeadBastion")));
    s.Add(bus.OnUpdateStrategyProgress().Subscribe(number("UpdateStrategyProgress")));
    s.Add(bus.OnActivateStrategy().Subscribe(unit("ActivateStrategy")));
    s.Add(bus.OnAttackStrategy().Subscribe([this](const AttackablePtr&) { Add("AttackStrategy"); }));
}

BattleEventRecorder::~BattleEventRecorder() { m_Subscriptions.Dispose(); }

// Nothing subscribes again after this, so a stopped recorder stays stopped. The destructor
// disposes a second time.
void BattleEventRecorder::Stop() { m_Subscriptions.Dispose(); }

// With a start frame of 100, a wave start carrying 2 on frame 160 becomes "60 WaveStart 2". An
// event without values ends at its name, with no trailing space.
void BattleEventRecorder::Add(const char* name, const std::string& values) {
    std::string line = std::to_string(m_Frame() - m_StartFrame) + " " + name;
    if (!values.empty()) line += " " + values;
    m_Lines.push_back(std::move(line));
}

void BattleEventRecorder::WriteTo(std::ostream& out) const {
    for (const std::string& line : m_Lines) out << line << '\n';
}

void BattleEventRecorder::Save(const std::string& path) const {
    // Binary mode keeps "\n" as one byte on Windows too, so equal lines give equal files. Opening
    // already empties an existing file, so a failed save does not leave the old contents behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) WriteTo(out);
    // Written data may still sit in the stream's buffer, where a full disk goes unnoticed.
    // Flushing before the last test lets such a failure reach the exception.
    if (out) out.flush();
    if (!out) throw Engine::Exception("cannot write the event log " + path);
}

} // namespace AppBattle
