// The equipment, alignment and voice tables.

#include "src/Data/MasterModel/Unit/AlignmentTables.h"
#include "src/Data/MasterModel/Unit/EquipmentTables.h"
#include "src/Data/MasterModel/Unit/VoiceTables.h"

#include "src/Data/Master/Base/AbstractMasterJson.h"

#include "src/App/Utility/ListExtensions.h"

#include <memory>
#include <utility>

namespace Quarn::Domain::MasterModel {

// ---- Equipment --------------------------------------------------------------

RowLookup::RowPtr<EquipmentRanks::Data> EquipmentRanks::GetData(int equipmentRankId, int rank) {
    // The key takes the set first and the rank second, as GetPrimaryKey builds it. Both are ints,
    // so swapped arguments would still compile and ask for a different row. The one-argument
    // GetData is the base table's; the header's using declaration keeps this overload from hiding
    // it.
    return GetInstance().GetData(Key(equipmentRankId, rank));
}

RowLookup::RowPtrList<EquipmentRanks::Data> EquipmentRanks::GetAllRankData(int equipmentRankId) {
    // The set id is only half of the primary key, so the rows are picked by that field alone.
    return RowLookup::All(GetInstance().GetList(),
                          [&](const Data& row) { return row.EquipmentRankId == equipmentRankId; });
}

// ---- Alignment --------------------------------------------------------------

RowLookup::RowPtrList<AlignmentGroups::Data> AlignmentGroups::GetByGroupId(int groupId) {
    return RowLookup::All(GetInstance().GetList(), [&](const Data& row) { return row.AlignmentGroupId == groupId; });
}

// ---- Battle voices ----------------------------------------------------------

const std::string& VoiceBattleSettingsData::GetByType(Sound::BattleVoice type) const {
    using Sound::BattleVoice;
    // Each case returns a reference to this row's own string, so the result must not outlive the
    // row.
    switch (type) {
    case BattleVoice::Spawn:
        return SpawnFileName;
    case BattleVoice::Attack:
        return AttackFileName;
    case BattleVoice::Damage:
        return DamageFileName;
    case BattleVoice::Despawn:
        return DespawnFileName;
    case BattleVoice::Win:
        return WinFileName;
    case BattleVoice::Lose:
        return LoseFileName;
    case BattleVoice::Random:
        return RandomFileName;
    case BattleVoice::HurryUp:
        return HurryUpFileName;
    case BattleVoice::BastionDamaged1:
        return BastionDamaged1FileName;
    case BattleVoice::BastionDamaged2:
        return BastionDamaged2FileName;
    case BattleVoice::BattleStart:
        return BattleStartFileName;
    case BattleVoice::WaveStart:
        return WaveStartFileName;
    case BattleVoice::WaveClear:
        return WaveClearFileName;
    case BattleVoice::SamallPinch:
        return SamallPinchFileName;
    case BattleVoice::Pinch:
        return PinchFileName;
    case BattleVoice::Reinforce:
        return ReinforceFileName;
    case BattleVoice::SpawnWarcry:
        return SpawnWarcryFileName;
    case BattleVoice::DespawnWarcry:
        return DespawnWarcryFileName;
    case BattleVoice::Stratagem:
        return StratagemFileName;
    }
    // Reached for a value outside the enumeration, such as 0 or 20 cast to BattleVoice. The string
    // is static because a reference is returned; a plain local would be gone by the time the
    // caller read it.
    static const std::string s_None;
    return s_None;
}

std::map<Sound::BattleVoice, std::string> VoiceBattleSettingsData::GetFileNameDic() const {
    using Sound::BattleVoice;
    std::map<BattleVoice, std::string> names;
    // Walks the numbers 1 to 19, which relies on the enumerators having no gaps and on Spawn and
    // Stratagem being the first and last. A kind numbered 20 would be left out until the bound
    // moved.
    for (int kind = static_cast<int>(BattleVoice::Spawn); kind <= static_cast<int>(BattleVoice::Stratagem); ++kind) {
        const auto type = static_cast<BattleVoice>(kind);
        // These three kinds stay out of the map, leaving 16 of the 19; GetByType still answers for
        // them.
        if (type == BattleVoice::Win || type == BattleVoice::Lose || type == BattleVoice::BattleStart) {
            continue;
        }
        // The names are copied, so the map doesn't depend on the row's lifetime. A kind with an
        // empty file name still gets an entry.
        names.emplace(type, GetByType(type));
    }
    return names;
}

RowLookup::RowPtr<VoiceBattleSettings::Data> VoiceBattleSettings::GetUnitVoice(int unitId) const {
    return GetData(unitId);
}

// ---- Home voices ------------------------------------------------------------

const std::vector<std::string>& UnitHomeVoiceSettingsData::PlayList() const {
    // The list is built on the first call and kept, so the file names must be filled in before
    // then; later changes to them would not show. A list that came out empty also counts as built.
    if (!m_PlayList) {
        std::vector<std::string> names;
        // Blank names are dropped and the order is kept: "a", "", "c" gives a list of two, "a" and
        // "c". A position in the list is therefore not the number of the FileName field.
        for (const std::string* name : {&FileName1, &FileName2, &FileName3}) {
            if (!name->empty()) {
                names.push_back(*name);
            }
        }
        m_PlayList = std::move(names);
    }
    return *m_PlayList;
}

std::optional<std::string> UnitHomeVoiceSettingsData::GetRandom() const {
    // Draws from the filtered list rather than the three fields, so a blank file name cannot be
    // picked.
    return ZR::ListExtensions::GetRandom(PlayList());
}

RowLookup::RowPtr<UnitHomeVoiceSettings::Data> UnitHomeVoiceSettings::GetUnitVoice(int unitId) const {
    return GetData(unitId);
}

// ---- Win animations ---------------------------------------------------------

namespace {

// The strings are taken by value and moved into the row, so the text built from each literal is
// not copied again.
std::shared_ptr<UnitBattleWinAnimationsData> WinLine(int id, int unitId, std::string voice, std::string text) {
    auto row = std::make_shared<UnitBattleWinAnimationsData>();
    row->Id = id;
    row->UnitId = unitId;
    row->VoiceFileName = std::move(voice);
    row->Text = std::move(text);
    return row;
}

} // namespace

UnitBattleWinAnimations::UnitBattleWinAnimations() {
    // The rows are written here in code, so they exist as soon as the table object is constructed.
    // All three share one voice file and differ in unit and text: with these rows,
    // GetUnitVoices(101002) finds just the row with Id 2.
    m_list = {
        WinLine(1, 101001, "010059", "俺たちの戦いはこれからだ！"),
        WinLine(2, 101002, "010059", "私たちの戦いはこれからだ！"),
        WinLine(3, 101003, "010059", "戦いはこれからだ！"),
    };
}

RowLookup::RowPtrList<UnitBattleWinAnimations::Data> UnitBattleWinAnimations::GetUnitVoices(int unitId) const {
    // Matches on UnitId, not on the row's Id, so a unit may have several lines.
    return RowLookup::All(GetList(), [&](const Data& row) { return row.UnitId == unitId; });
}

// ---- Cut-in voices ----------------------------------------------------------

RowLookup::RowPtr<CutInVoiceGroups::Data> CutInVoiceGroups::Get(int voiceGroupId, int conditionType) const {
    // Both the group and the condition must match; one group can hold a row for each condition
    // type.
    return RowLookup::First(GetList(), [&](const Data& row) {
        return row.CutInVoiceGroupId == voiceGroupId && row.CutInVoiceConditionType == conditionType;
    });
}

RowLookup::RowPtrList<CutInVoices::Data> CutInVoices::Get(int voiceId) const {
    return RowLookup::All(GetList(), [&](const Data& row) { return row.CutInVoiceId == voiceId; });
}

} // namespace Quarn::Domain::MasterModel

namespace MM = Quarn::Domain::MasterModel;
// Equipments and EquipmentRanks pair with the QUARN_EXTERN_MASTER_TABLE lines of their header.
// These lines stand outside the namespace, hence the MM alias.
QUARN_INSTANTIATE_MASTER_TABLE(MM::Equipments);
QUARN_INSTANTIATE_MASTER_TABLE(MM::EquipmentRanks);
QUARN_INSTANTIATE_MASTER_TABLE(MM::Alignments);
QUARN_INSTANTIATE_MASTER_TABLE(MM::AlignmentGroups);
QUARN_INSTANTIATE_MASTER_TABLE(MM::AlignmentUpStatuses);
QUARN_INSTANTIATE_MASTER_TABLE(MM::VoiceActors);
QUARN_INSTANTIATE_MASTER_TABLE(MM::VoiceBattleSettings);
QUARN_INSTANTIATE_MASTER_TABLE(MM::UnitHomeVoiceSettings);
QUARN_INSTANTIATE_MASTER_TABLE(MM::UnitBattleWinAnimations);
QUARN_INSTANTIATE_MASTER_TABLE(MM::CutInVoiceGroups);
QUARN_INSTANTIATE_MASTER_TABLE(MM::CutInVoices);
