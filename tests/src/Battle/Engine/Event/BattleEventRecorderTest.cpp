/*
 * Sends battle events through an EventBus and checks the text lines a BattleEventRecorder makes of
 * them, in memory and in a saved file. The recorder gets the bus and a callback that reads the
 * test's local frame variable, so assigning that variable moves time between two sends. No battle
 * runs: each expected line follows from the value sent and the frame at that moment.
 */
#include "src/Battle/Engine/Event/BattleEventRecorder.h"

#include "src/Battle/Engine/Bastion/Bastion.h"
#include "src/Battle/Engine/Damage/DamageResult.h"
#include "src/Battle/Engine/Damage/IDamageable.h"
#include "src/Battle/Engine/Event/EventBus.h"

#include "engine/base/Exceptions.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using AppBattle::BattleEventRecorder;
using AppBattle::EventBus;
using Lines = std::vector<std::string>;

// A damage receiver whose unit id and side are set by the test. Those two are what the recorded
// DamagedUnit lines show of it; the rates are neutral and Damage does nothing, because no damage
// is calculated here.
class Receiver final : public Quarn::Domain::Usecase::IDamageable {
public:
    Receiver(std::int32_t unitId, bool enemy) : m_UnitId(unitId), m_Enemy(enemy) {}
    std::int32_t UnitId() const override { return m_UnitId; }
    bool IsEnemy() const override { return m_Enemy; }
    float HpRate() const override { return 1.0f; }
    Quarn::Domain::Usecase::AttackType AttackType() const override { return {}; }
    PartRate DamageRate() const override { return None(); }
    PartRate AntiDamageFromMeleeRate() const override { return None(); }
    PartRate AntiDamageFromRangedRate() const override { return None(); }
    PartRate AvoidanceRate() const override { return None(); }
    void Damage(const AppBattle::Units::DamageCalculator&) override {}

private:
    static PartRate None() { return PartRate(PartRate::Part::TenThousand, 0.0f); }

    std::int32_t m_UnitId;
    bool m_Enemy;
};

TEST(BattleEventRecorderTest, WritesEachEventWithItsFrameFromTheStartAndItsValues) {
    EventBus bus;
    std::int64_t frame = 500;
    // The lambda captures frame by reference, so later assignments reach the recorder. Written
    // frames are relative to the starting 500: 501 becomes 1, 560 becomes 60 and 700 becomes 200.
    BattleEventRecorder recorder(bus, [&] { return frame; });
    auto bastion = std::make_shared<AppBattle::Bastion>();

    bus.ChangedGameSpeedSubject().OnNext(2.0f);
    bus.CreatedBastionSubject().OnNext(bastion);
    frame = 501;
    bus.BattleStartSubject().OnNext(Rx::Unit{});
    bus.WaveStartSubject().OnNext(1);
    frame = 560;
    // The two flags at the end choose the last word of the line: true, false gives "critical", and
    // false, true gives "avoided". The null first argument leaves no trace in the text.
    bus.DamagedUnitSubject().OnNext(std::make_shared<Quarn::Domain::Usecase::DamageResult>(
        nullptr, std::make_shared<Receiver>(5001, true), 120, true, false));
    bus.DamagedUnitSubject().OnNext(std::make_shared<Quarn::Domain::Usecase::DamageResult>(
        nullptr, std::make_shared<Receiver>(1003, false), 0, false, true));
    bus.ItemDropSubject().OnNext(Engine::Vector3(412.5f, -30.0f));
    bus.UnitShotSubject().OnNext(nullptr);
    // The same bastion was sent earlier and recorded as 3. Its line must keep that 3 after this
    // call lowers the value to 2, so the text has to be made when the event arrives, not when
    // Lines is read.
    bastion->Damage();
    bus.DamagedBastionSubject().OnNext(bastion);
    // A third is written with six significant digits, 0.333333, while whole floats such as 2.0f
    // lose their decimal point.
    bus.MarchingSubject().OnNext(1.0f / 3.0f);
    frame = 700;
    bus.BrokenThroughAllWavesSubject().OnNext(true);
    bus.GameWinSubject().OnNext(Rx::Unit{});

    EXPECT_EQ(recorder.Lines(), (Lines{"0 ChangedGameSpeed 2", "0 CreatedBastion 3", "1 BattleStart", "1 WaveStart 1",
                                       "60 DamagedUnit enemy 5001 120 critical", "60 DamagedUnit ally 1003 0 avoided",
                                       "60 ItemDrop 412.5 -30 0", "60 UnitShot", "60 DamagedBastion 2",
                                       "60 Marching 0.333333", "200 BrokenThroughAllWaves true", "200 GameWin"}));
}

TEST(BattleEventRecorderTest, StopsListeningAndSavesItsLinesToAFile) {
    EventBus bus;
    std::int64_t frame = 0;
    BattleEventRecorder recorder(bus, [&] { return frame; });
    bus.WaveStartSubject().OnNext(1);
    frame = 3;
    bus.GameLoseSubject().OnNext(Rx::Unit{});
    recorder.Stop();
    // Sent after Stop, so it must add no line, while the two lines recorded before remain
    // available to Save.
    bus.WaveStartSubject().OnNext(2);

    // The process id and test name keep test processes that run at the same time out of each
    // other's folder.
    const auto folder =
        std::filesystem::path(::testing::TempDir()) / ("event-log-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "events.txt").string();
    recorder.Save(path);
    // Binary mode compares the bytes as written: each line, the last included, ends in a single
    // newline character.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "0 WaveStart 1\n3 GameLose\n");

    // A folder in place of the file: nothing can be written.
    EXPECT_THROW(recorder.Save(folder.string()), Engine::Exception);
    std::filesystem::remove_all(folder);
}

} // namespace
