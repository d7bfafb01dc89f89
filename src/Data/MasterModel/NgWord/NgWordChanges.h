#pragma once
// The replacement rules for words the player may not use in the texts they type
// (the player name): each row replaces the matches of a regular expression by a
// replacement text, and the rows apply in table order, each on the result of the
// one before.
//
// The patterns come from the server and run over player text, so each is
// compiled once, when the rows arrive, under an engine with bounded matching
// time: a pattern that does not compile is left out (logged), and a pattern
// whose matching runs into the bound leaves the text as it was for that rule
// (logged) while the later rules still apply. No pattern can hang or crash the
// client. The dialect is described in NgWordChanges.cpp.

#include "src/Data/Master/Base/AbstractMaster.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Domain::MasterModel {

class NgWordChangesData final : public App::IHavePrimaryKey<std::int32_t> {
public:
    NgWordChangesData() = default;
    NgWordChangesData(std::int32_t id, std::string targetStr, std::string changeStr);

    std::string ChangeStr;
    // Not serialised: TargetStr with every "¥" (U+00A5) turned into "\", the
    // pattern that runs. Keyboards and fonts that show the backslash as a yen
    // sign wrote the patterns with yen signs.
    std::string RealTargetStr;

    std::int32_t GetId() const { return Id; }
    const std::string& GetTargetStr() const { return TargetStr; }

    std::int32_t GetPrimaryKey() const override { return Id; }
    void OnAfterDeserialize();
    static constexpr auto Fields() {
        return App::FieldList(App::Field{"Id", &NgWordChangesData::Id},
                              App::Field{"TargetStr", &NgWordChangesData::TargetStr},
                              App::Field{"ChangeStr", &NgWordChangesData::ChangeStr});
    }

private:
    std::int32_t Id = 0;
    std::string TargetStr;
};

class NgWordChanges final : public App::AbstractMaster<NgWordChanges, NgWordChangesData, std::int32_t> {
public:
    using App::AbstractMaster<NgWordChanges, NgWordChangesData, std::int32_t>::Import;

    NgWordChanges();
    ~NgWordChanges() override;

    std::string GetTableName() const override { return "NgWordChanges"; }

    // Every import (download, local file, merge) recompiles the rules.
    void Import(Rows keyList, bool force = true) override;
    void DeleteData() override;

    // The typed text with every rule applied in table order. Invalid UTF-8 in
    // the text reads as U+FFFD first.
    std::string ReplaceNgWords(std::string_view typedText) const;

    // The number of rules whose patterns compiled.
    std::size_t CompiledRuleCount() const;

private:
    struct CompiledRules;

    void Compile();

    std::unique_ptr<CompiledRules> m_Compiled;
};

} // namespace Quarn::Domain::MasterModel

QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::NgWordChanges);
