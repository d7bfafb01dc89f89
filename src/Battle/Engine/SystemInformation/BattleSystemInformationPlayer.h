#pragma once
// The battle's announcement banners (see IBattleSystemInformationUseCase).
//
// RegisterEvent listens to: the battle start (the stage's goal; on a boss stage
// one banner per boss of the stage, named, instead), each wave's start (boss,
// named or plain wave) and each march (a wave cleared), deaths (an ally's; a
// named enemy's or else a boss's, then the total of defeated enemies at every
// multiple of 10), deployed allies and spawned named enemies or bosses once the
// unit manager runs, allies reinforced to their top level, the Bastion's hits
// leaving 2 or 1 HP, the player's sortie-point level reaching half the top
// level or the top, the remaining time first dropping to 60 s or less (once),
// and item drops.
//
// Banners play one after another in the order they were reserved: every frame
// (real time, also while the battle is paused) the next one starts once the
// current one's animation has ended. Without a banner view in the scene each
// banner is used up at once without being shown. Names and counts go into the
// texts as formatting arguments, never as format text.
//
// Main thread only; lives as long as the battle locator.

#include "src/Battle/Engine/Event/EventPayloads.h"
#include "src/Battle/Engine/SystemInformation/BattleSystemInformationModel.h"
#include "src/Battle/Engine/SystemInformation/IBattleSystemInformationStatus.h"
#include "src/Battle/Engine/SystemInformation/IBattleSystemInformationUseCase.h"
#include "src/Common/SequentialExecutor.h"

#include "engine/rx/CompositeDisposable.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Domain::Battle::UseCase {

class BattleSystemInformationPlayer final : public IBattleSystemInformationUseCase {
public:
    // A queued banner: shown through the scene's presenter when it runs, done
    // once its animation has ended (at once without a view).
    class Data final : public Common::SequentialExecutor::IExecution {
    public:
        Data() = default;
        explicit Data(std::string message) : _message(std::move(message)) {}
        bool Done() const override { return !_status || !_status->IsPlaying(); }
        void Execute() override;
        const std::string& Message() const noexcept { return _message; }

    private:
        friend class BattleSystemInformationPlayer;

        std::string _message;
        std::shared_ptr<IBattleSystemInformationStatus> _status;
    };

    BattleSystemInformationPlayer();
    ~BattleSystemInformationPlayer() override;
    BattleSystemInformationPlayer(const BattleSystemInformationPlayer&) = delete;
    BattleSystemInformationPlayer& operator=(const BattleSystemInformationPlayer&) = delete;

    void RegisterEvent() override;
    void Reserve(const std::string& message) override;

    const Common::SequentialExecutor& Executor() const noexcept { return _sequentialExecutor; }

private:
    // A banner record the queue is done with, as a new one is: no text, not
    // shown. Made when every record is still queued or showing.
    std::shared_ptr<Data> FreeRecord();
    void Queue(std::shared_ptr<Data> record);
    void ReserveText(Model::InfomationTriggerCondition trigger);
    template <class Arg>
    void ReserveFormatted(std::string_view text, const Arg& argument);
    template <class Arg>
    void ReserveFormatted(Model::InfomationTriggerCondition trigger, const Arg& argument);
    void OnBattleStart();
    void OnWaveStart(std::int32_t wave);
    void OnDeadUnit(const AppBattle::BattleUnitDataPtr& unit);
    void WatchSpawns();
    void WatchRemainingTime();

    // Every banner record made, kept with its text's storage for the banners
    // after it: a battle shows a few dozen, never more than a few at once.
    std::vector<std::shared_ptr<Data>> _records;
    Common::SequentialExecutor _sequentialExecutor;
    Model::BattleSystemInformationModel _battleSystemInformationText;
    bool m_Registered = false;
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace Quarn::Domain::Battle::UseCase
