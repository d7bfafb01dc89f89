/*
 * Gives tests three row types and a table class for each, differing in key: a plain int, a string,
 * and a tuple of two ints and an enum. Each row returns its key from GetPrimaryKey and pairs
 * serialised names with member pointers in Fields, while the table classes add little beyond a
 * table name to their base. The tuple-keyed row also derives a text in OnAfterDeserialize, which
 * needs Pattern to be filled first.
 */
#pragma once
// Small master tables with each kind of key and field, declared the way the
// client's own tables are.

#include "src/Data/Master/Base/AbstractMaster.h"
#include "src/Data/Master/Base/TupleKey.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace MasterBaseTests {

// An integer key (like the chapter table).
struct ChapterRow final : App::IHavePrimaryKey<int> {
    int ChapterId = 0;
    std::string Name;

    int GetPrimaryKey() const override { return ChapterId; }
    static constexpr auto Fields() {
        return App::FieldList(App::Field{"ChapterId", &ChapterRow::ChapterId}, App::Field{"Name", &ChapterRow::Name});
    }
};

inline ChapterRow ChapterValue(int id, std::string name = {}) {
    ChapterRow row;
    row.ChapterId = id;
    row.Name = std::move(name);
    return row;
}

inline std::shared_ptr<ChapterRow> Chapter(int id, std::string name = {}) {
    return std::make_shared<ChapterRow>(ChapterValue(id, std::move(name)));
}

class ChapterTable final : public App::AbstractMaster<ChapterTable, ChapterRow, int> {
public:
    std::string GetTableName() const override { return "Chapters"; }
};

// A text key, a 64-bit value, and the creation log line.
struct LimitRow final : App::IHavePrimaryKey<std::string> {
    std::string Name;
    std::string Description;
    std::int64_t LimitValue = 0;

    // Returns a reference into the row itself, so it is valid only while the row lives and changes
    // if Name is reassigned.
    const std::string& GetPrimaryKey() const override { return Name; }
    static constexpr auto Fields() {
        return App::FieldList(App::Field{"Name", &LimitRow::Name}, App::Field{"Description", &LimitRow::Description},
                              App::Field{"LimitValue", &LimitRow::LimitValue});
    }
};

class LimitTable final : public App::AbstractMaster<LimitTable, LimitRow, std::string> {
public:
    static constexpr std::string_view InstanceLogName = "MasterBaseTests.LimitTable";
    std::string GetTableName() const override { return "LimitSettings"; }
};

// No enumerator is 0, so a zero-initialised Mode matches none of them; StageRow starts at Normal
// instead.
enum class Mode : int { Normal = 1, Hard = 2, VeryHard = 3 };

// A tuple key, every scalar kind, private serialised fields and a value derived
// after reading (like the name-replacement rule table).
class StageRow final : public App::IHavePrimaryKey<App::TupleKey<int, int, Mode>> {
public:
    using Key = App::TupleKey<int, int, Mode>;

    int ChapterId = 0;
    int StageId = 0;
    Mode StageMode = Mode::Normal;
    bool IsBoss = false;
    std::uint32_t TotalExp = 0;
    std::uint64_t Point = 0;
    float Rate = 0.0f;
    std::string Pattern;

    // Not serialised: Pattern with every "¥" turned into "\".
    std::string RealPattern;
    int AfterReadRuns = 0;

    const Key& GetPrimaryKey() const override {
        // Passes a builder rather than a finished key; it reads the three fields at the moment it
        // runs, so they must be set by then.
        return _uniqueKey.Get([this] { return Key(ChapterId, StageId, StageMode); });
    }
    bool KeyIsKept() const { return _uniqueKey.IsKept(); }

    int Secret() const { return m_Secret; }
    void SetSecret(int value) { m_Secret = value; }

    void OnAfterDeserialize() {
        // Starting from empty lets a repeated run rebuild the text instead of appending to it.
        RealPattern.clear();
        for (std::size_t i = 0; i < Pattern.size(); ++i) {
            // The yen sign is two bytes in UTF-8, C2 A5, so a match consumes both: the bytes 61 C2
            // A5 62 become a\b. At the last byte compare sees one byte only, so a lone trailing C2
            // is copied unchanged.
            if (Pattern.compare(i, 2, "\xC2\xA5") == 0) {
                RealPattern += '\\';
                ++i;
            } else {
                RealPattern += Pattern[i];
            }
        }
        ++AfterReadRuns;
    }

    // Being a member, this can name the private m_Secret. RealPattern and AfterReadRuns are left
    // out of the list.
    static constexpr auto Fields() {
        return App::FieldList(App::Field{"ChapterId", &StageRow::ChapterId}, App::Field{"StageId", &StageRow::StageId},
                              App::Field{"StageMode", &StageRow::StageMode}, App::Field{"IsBoss", &StageRow::IsBoss},
                              App::Field{"TotalExp", &StageRow::TotalExp}, App::Field{"Point", &StageRow::Point},
                              App::Field{"Rate", &StageRow::Rate}, App::Field{"Pattern", &StageRow::Pattern},
                              App::Field{"m_Secret", &StageRow::m_Secret});
    }

private:
    int m_Secret = 0;
    App::KeptKey<int, int, Mode> _uniqueKey;
};

class StageTable final : public App::AbstractMaster<StageTable, StageRow, StageRow::Key> {
public:
    std::string GetTableName() const override { return "Stages"; }
};

} // namespace MasterBaseTests
