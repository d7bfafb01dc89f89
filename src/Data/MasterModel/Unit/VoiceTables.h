#pragma once
// The voices around units: voice actors, battle voices and home-screen voices per
// unit, the lines of the battle win animation and the battle cut-in voices.
// Downloaded master tables with one shared instance each; lookups scan the rows
// in table order and the first match wins.

#include "src/Data/MasterModel/Lookup/RowLookup.h"
#include "src/Data/MasterModel/Unit/BattleVoice.h"

#include "src/Data/Master/Base/AbstractMaster.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Domain::MasterModel {

// ---- VoiceActors ------------------------------------------------------------

struct VoiceActorsData final : App::IHavePrimaryKey<int> {
    int VoiceActorId = 0;
    std::string Name;

    int GetPrimaryKey() const override { return VoiceActorId; }
    static constexpr auto Fields() {
        return App::FieldList(App::Field{"VoiceActorId", &VoiceActorsData::VoiceActorId},
                              App::Field{"Name", &VoiceActorsData::Name});
    }
};

class VoiceActors final : public App::AbstractMaster<VoiceActors, VoiceActorsData, int> {
public:
    std::string GetTableName() const override { return "VoiceActors"; }
};

// ---- VoiceBattleSettings ----------------------------------------------------

// A unit's battle voice file names, one per kind of battle voice; an empty name
// means no voice of that kind.
struct VoiceBattleSettingsData final : App::IHavePrimaryKey<int> {
    int Id = 0;
    int UnitId = 0;
    std::string SpawnFileName;
    std::string AttackFileName;
    std::string DamageFileName;
    std::string DespawnFileName;
    std::string WinFileName;
    std::string LoseFileName;
    std::string RandomFileName;
    std::string HurryUpFileName;
    std::string BastionDamaged1FileName;
    std::string BastionDamaged2FileName;
    std::string BattleStartFileName;
    std::string WaveStartFileName;
    std::string WaveClearFileName;
    std::string SamallPinchFileName;
    std::string PinchFileName;
    std::string ReinforceFileName;
    std::string SpawnWarcryFileName;
    std::string DespawnWarcryFileName;
    std::string StratagemFileName;

    int GetPrimaryKey() const override { return UnitId; }

    // The file name of that kind; the empty text for a value outside 1 to 19.
    const std::string& GetByType(Sound::BattleVoice type) const;
    // The sixteen kinds other than Win, Lose and BattleStart with their file
    // names, in the order of the kinds.
    std::map<Sound::BattleVoice, std::string> GetFileNameDic() const;

    static constexpr auto Fields() {
        using D = VoiceBattleSettingsData;
        return App::FieldList(
            App::Field{"Id", &D::Id}, App::Field{"UnitId", &D::UnitId}, App::Field{"SpawnFileName", &D::SpawnFileName},
            App::Field{"AttackFileName", &D::AttackFileName}, App::Field{"DamageFileName", &D::DamageFileName},
            App::Field{"DespawnFileName", &D::DespawnFileName}, App::Field{"WinFileName", &D::WinFileName},
            App::Field{"LoseFileName", &D::LoseFileName}, App::Field{"RandomFileName", &D::RandomFileName},
            App::Field{"HurryUpFileName", &D::HurryUpFileName},
            App::Field{"BastionDamaged1FileName", &D::BastionDamaged1FileName},
            App::Field{"BastionDamaged2FileName", &D::BastionDamaged2FileName},
            App::Field{"BattleStartFileName", &D::BattleStartFileName},
            App::Field{"WaveStartFileName", &D::WaveStartFileName},
            App::Field{"WaveClearFileName", &D::WaveClearFileName},
            App::Field{"SamallPinchFileName", &D::SamallPinchFileName}, App::Field{"PinchFileName", &D::PinchFileName},
            App::Field{"ReinforceFileName", &D::ReinforceFileName},
            App::Field{"SpawnWarcryFileName", &D::SpawnWarcryFileName},
            App::Field{"DespawnWarcryFileName", &D::DespawnWarcryFileName},
            App::Field{"StratagemFileName", &D::StratagemFileName});
    }
};

class VoiceBattleSettings final : public App::AbstractMaster<VoiceBattleSettings, VoiceBattleSettingsData, int> {
public:
    static constexpr std::string_view FILE_NAME = "VoiceBattleSettings";
    std::string GetTableName() const override { return std::string(FILE_NAME); }

    RowLookup::RowPtr<Data> GetUnitVoice(int unitId) const;
    // The table's own rows.
    App::RowList<Data> GetDataAll() const { return GetList(); }
};

// ---- UnitHomeVoiceSettings --------------------------------------------------

// A unit's home-screen voices.
struct UnitHomeVoiceSettingsData final : App::IHavePrimaryKey<int> {
    int Id = 0;
    int UnitId = 0;
    std::string FileName1;
    std::string FileName2;
    std::string FileName3;

    int GetPrimaryKey() const override { return UnitId; }

    // The non-empty names among FileName1 .. FileName3, in this order; built on
    // the first read and kept (rebuilt when the row's fields are read again).
    const std::vector<std::string>& PlayList() const;
    // A uniformly random entry of the play list from the game's random source;
    // none when the list is empty.
    std::optional<std::string> GetRandom() const;

    void OnAfterDeserialize() { m_PlayList.reset(); }

    static constexpr auto Fields() {
        using D = UnitHomeVoiceSettingsData;
        return App::FieldList(App::Field{"Id", &D::Id}, App::Field{"UnitId", &D::UnitId},
                              App::Field{"FileName1", &D::FileName1}, App::Field{"FileName2", &D::FileName2},
                              App::Field{"FileName3", &D::FileName3});
    }

private:
    // Read on the main thread only, like the table.
    mutable std::optional<std::vector<std::string>> m_PlayList;
};

class UnitHomeVoiceSettings final : public App::AbstractMaster<UnitHomeVoiceSettings, UnitHomeVoiceSettingsData, int> {
public:
    static constexpr std::string_view FILE_NAME = "UnitHomeVoiceSettings";
    std::string GetTableName() const override { return std::string(FILE_NAME); }

    RowLookup::RowPtr<Data> GetUnitVoice(int unitId) const;
    App::RowList<Data> GetDataAll() const { return GetList(); }
};

// ---- UnitBattleWinAnimations ------------------------------------------------

// A line of the battle win animation.
struct UnitBattleWinAnimationsData final : App::IHavePrimaryKey<int> {
    int Id = 0;
    int UnitId = 0;
    std::string VoiceFileName;
    std::string Text; // the line shown

    int GetPrimaryKey() const override { return Id; }
    static constexpr auto Fields() {
        using D = UnitBattleWinAnimationsData;
        return App::FieldList(App::Field{"Id", &D::Id}, App::Field{"UnitId", &D::UnitId},
                              App::Field{"VoiceFileName", &D::VoiceFileName}, App::Field{"Text", &D::Text});
    }
};

// Holds three built-in lines until its first load replaces them.
class UnitBattleWinAnimations final
    : public App::AbstractMaster<UnitBattleWinAnimations, UnitBattleWinAnimationsData, int> {
public:
    static constexpr std::string_view FILE_NAME = "UnitBattleWinAnimations";

    UnitBattleWinAnimations();

    std::string GetTableName() const override { return std::string(FILE_NAME); }

    // Every line of the unit, in table order.
    RowLookup::RowPtrList<Data> GetUnitVoices(int unitId) const;
};

// ---- CutInVoiceGroups -------------------------------------------------------

// Which voice a group speaks at one battle moment (a cut-in condition: 1 to 8 the
// ally moments, 9 and 10 the enemy ones).
class CutInVoiceGroupsData final : public App::IHavePrimaryKey<int> {
public:
    int CutInVoiceGroupId = 0; // the group named by a unit's or enemy's CutInVoiceGroupId
    int CutInVoiceConditionType = 0;
    int CutInVoiceId = 0;

    int GetPrimaryKey() const override { return Id; }

    static constexpr auto Fields() {
        using D = CutInVoiceGroupsData;
        return App::FieldList(App::Field{"Id", &D::Id}, App::Field{"CutInVoiceGroupId", &D::CutInVoiceGroupId},
                              App::Field{"CutInVoiceConditionType", &D::CutInVoiceConditionType},
                              App::Field{"CutInVoiceId", &D::CutInVoiceId});
    }

private:
    int Id = 0;
};

class CutInVoiceGroups final : public App::AbstractMaster<CutInVoiceGroups, CutInVoiceGroupsData, int> {
public:
    std::string GetTableName() const override { return "CutInVoiceGroups"; }

    RowLookup::RowPtr<Data> Get(int voiceGroupId, int conditionType) const;
};

// ---- CutInVoices ------------------------------------------------------------

// One line of a cut-in voice. Several rows share a CutInVoiceId: the alternative
// lines of that voice, all kept (a load replaces the rows, never merges them).
struct CutInVoicesData final : App::IHavePrimaryKey<int> {
    int CutInVoiceId = 0;
    std::string VoiceFileName;
    std::string Text;

    int GetPrimaryKey() const override { return CutInVoiceId; }
    static constexpr auto Fields() {
        using D = CutInVoicesData;
        return App::FieldList(App::Field{"CutInVoiceId", &D::CutInVoiceId},
                              App::Field{"VoiceFileName", &D::VoiceFileName}, App::Field{"Text", &D::Text});
    }
};

class CutInVoices final : public App::AbstractMaster<CutInVoices, CutInVoicesData, int> {
public:
    std::string GetTableName() const override { return "CutInVoices"; }

    // Every line of the voice, in table order.
    RowLookup::RowPtrList<Data> Get(int voiceId) const;
};

} // namespace Quarn::Domain::MasterModel

QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::VoiceActors);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::VoiceBattleSettings);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::UnitHomeVoiceSettings);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::UnitBattleWinAnimations);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::CutInVoiceGroups);
QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::CutInVoices);
