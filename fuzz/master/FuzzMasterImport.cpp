// Imports arbitrary bytes as master table JSON text and as a user-data delta.
// Input: a table's name on the first line, then its text, read by that real
// table of the registry; "UserUpdate" on the first line, then a delta, applied
// to the user tables; anything else is read whole by a made-up table of every
// field type and as a delta.
//
// Beyond not crashing: a text that loads must write back a text that loads to
// the same rows and writes back identically, a failed load or import must leave
// the table as it was, and merging the rows into a table must leave each key of
// the incoming rows present exactly once among the appended rows. A delta is
// applied to the user tables, which are emptied again afterwards.

#include "src/Data/Master/Base/AbstractMasterJson.h"
#include "src/Data/Master/Base/TupleKey.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "src/Data/UserUpdate/UserTableRegistry.h"
#include "src/Data/UserUpdate/UserUpdate.h"
#include "src/Data/UserUpdate/UserUpdateReflection.h"

#include "fuzz/Selector.h"

#include "engine/base/Log.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

enum class Kind : std::int16_t { None = 0, Some = 1 };

struct Row final : App::IHavePrimaryKey<App::TupleKey<int, Kind>> {
    using Key = App::TupleKey<int, Kind>;
    int Id = 0;
    Kind Type = Kind::None;
    bool Flag = false;
    std::uint32_t Small = 0;
    std::int64_t Big = 0;
    std::uint64_t Huge = 0;
    float Rate = 0.0f;
    double Ratio = 0.0;
    std::string Name;

    const Key& GetPrimaryKey() const override {
        return _uniqueKey.Get([this] { return Key(Id, Type); });
    }

    static constexpr auto Fields() {
        return App::FieldList(
            App::Field{"Id", &Row::Id}, App::Field{"Type", &Row::Type}, App::Field{"Flag", &Row::Flag},
            App::Field{"Small", &Row::Small}, App::Field{"Big", &Row::Big}, App::Field{"Huge", &Row::Huge},
            App::Field{"Rate", &Row::Rate}, App::Field{"Ratio", &Row::Ratio}, App::Field{"Name", &Row::Name});
    }

private:
    App::KeptKey<int, Kind> _uniqueKey;
};

class Table final : public App::AbstractMaster<Table, Row, Row::Key> {
public:
    std::string GetTableName() const override { return "Rows"; }
};

constexpr std::string_view kBefore = R"([{"Id":-1,"Name":"before"}])";

// A real table: the rows of its stored text and of a download's record.
void ReadTable(App::IMasterTable& table, std::string_view text) {
    table.DeleteData();
    const std::string empty = table.GetListJson();
    if (table.LoadLocalData(text)) {
        const std::string written = table.GetListJson();
        if (!table.LoadLocalData(written) || table.GetListJson() != written) __builtin_trap();
    } else if (table.GetListJson() != empty) {
        __builtin_trap();
    }
    const std::string before = table.GetListJson();
    if (!table.Import(App::JsonValue::Parse(text)) && table.GetListJson() != before) __builtin_trap();
    table.DeleteData();
}

// Every payload, present or not, is one of the forms its table takes; the
// delta then applies to the user tables of the run.
void ReadDelta(std::string_view text) {
    const auto delta = Quarn::Api::Response::User::UserUpdate::FromJson(text);
    if (!delta) return;
    if (delta->User) {
        for (const std::string_view name : Quarn::Domain::Usecase::UserTableRegistry::TableNames()) {
            static_cast<void>(delta->User->GetMember(name));
        }
    }
    const Quarn::Domain::Usecase::UserUpdateReflection reflection;
    reflection.Reflection(*delta);
    reflection.AllClear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool s_Quiet = [] {
        Engine::Log::SetEnabled(false);
        return true;
    }();
    static_cast<void>(s_Quiet);

    const Fuzz::Selected input = Fuzz::Select(data, size);
    if (App::IMasterTable* real = App::MasterTableRegistry::Find(input.name)) {
        ReadTable(*real, input.body);
        return 0;
    }
    if (input.name == "UserUpdate") {
        ReadDelta(input.body);
        return 0;
    }

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Table table;
    if (!table.LoadLocalData(kBefore)) {
        __builtin_trap();
    }
    const std::string before = table.GetListJson();
    if (table.LoadLocalData(text)) {
        const std::string written = table.GetListJson();
        Table again;
        if (!again.LoadLocalData(written) || again.GetListJson() != written ||
            again.GetList().size() != table.GetList().size()) {
            __builtin_trap();
        }

        // Merge the rows into a table that holds the first of them.
        Table merged;
        Table::Rows incoming;
        for (std::size_t i = 0; i < table.GetList().size(); ++i) {
            incoming.push_back(std::make_shared<Row>(table.GetList()[i]));
        }
        if (!incoming.empty()) {
            merged.Import(Table::Rows{std::make_shared<Row>(table.GetList()[0])});
        }
        merged.Import(std::move(incoming), /*force=*/false);
        for (const Row& row : table.GetList()) {
            std::size_t count = 0;
            for (const Row& kept : merged.GetList()) {
                count += kept.GetPrimaryKey() == row.GetPrimaryKey() ? 1 : 0;
            }
            if (count != 1) {
                __builtin_trap();
            }
        }
    } else if (table.GetListJson() != before) {
        __builtin_trap();
    }

    // The same bytes as a download's result record (or a bare list).
    Table downloaded;
    const App::JsonValue value = App::JsonValue::Parse(text);
    if (!downloaded.Import(value) && !downloaded.GetList().empty()) {
        __builtin_trap();
    }

    // The same bytes as a user-data delta.
    ReadDelta(text);
    return 0;
}
