/*
 * Turns the end of a battle into printed lines and a remembered outcome. The four end calls all go
 * through End(), which prints the dialog, then the answer's details if there is a result, and last
 * stores both for the caller to read. A second end would overwrite the first.
 */
#include "src/Battle/Headless/HeadlessNeighbours.h"

#include "src/Battle/Presentation/Model/IBattleResult.h"

#include <ostream>
#include <utility>

namespace Quarn::Headless {

namespace {

// An empty list prints nothing, not even the name.
void WriteRewards(std::ostream& out, const char* name, const Quarn::Domain::Battle::Model::RewardList& rewards) {
    for (const auto& reward : rewards) {
        out << name << ": item type " << reward.ItemType << ", item " << reward.ItemId << ", amount " << reward.Amount
            << '\n';
    }
}

} // namespace

HeadlessNeighbours::HeadlessNeighbours(std::ostream& out) : m_Out(out) {}

// Only prints; IsPauseMenuOpen() stays false afterwards.
void HeadlessNeighbours::OpenPauseMenu() { m_Out << "pause menu: opened (nothing closes it in a headless battle)\n"; }

void HeadlessNeighbours::OpenBattleResult(BattleResultPtr result, int bastionHp) {
    End("result", std::move(result), bastionHp);
}

void HeadlessNeighbours::OpenEventBossBattleResult(BattleResultPtr result, int bastionHp) {
    End("event boss result", std::move(result), bastionHp);
}

void HeadlessNeighbours::RequestSurvivalResult(BattleResultPtr result, int bastionHp) {
    End("survival result", std::move(result), bastionHp);
}

void HeadlessNeighbours::OpenBattleLose(std::shared_ptr<Quarn::Domain::QuestSelect::Model::IQuestModel>,
                                        std::shared_ptr<Quarn::Domain::QuestSelect::Model::IEventStageModel>,
                                        std::shared_ptr<Quarn::Domain::Team::Model::ITeamDeckModel>) {
    // The 0 is a fixed figure, not a measured HP; the null result skips the answer lines and
    // leaves EndResult() null.
    End("lose", nullptr, 0);
}

void HeadlessNeighbours::End(std::string dialog, BattleResultPtr result, int bastionHp) {
    m_Out << "end dialog: " << dialog << " (Bastion HP " << bastionHp << ")\n";
    if (result) {
        m_Out << "answer first clear: " << (result->IsFirstClear() ? "yes" : "no") << '\n';
        m_Out << "answer coin: " << result->Coin() << '\n';
        m_Out << "answer exp: " << result->Exp() << '\n';
        WriteRewards(m_Out, "answer drop reward", result->DropRewardList());
        WriteRewards(m_Out, "answer first clear reward", result->FirstRewardList());
    }
    m_Out.flush();
    // Moved only now, since the lines above still read both. The name must not be empty, as
    // IsEndDialogOpen() tests just that.
    m_EndDialog = std::move(dialog);
    m_EndResult = std::move(result);
}

} // namespace Quarn::Headless
