#pragma once
// The JSON half of AbstractMaster, for the .cpp file of each master table (which
// instantiates it, see AbstractMaster.h) and for tests. Pulls in nlohmann-json.
//
// A stored text is read by RecordSimdJson; one it does not read is read again by
// RecordJson, so the result, and the message of a rejected text, are always
// RecordJson's.

#include "src/Data/Master/Base/AbstractMaster.h"
#include "src/Data/Master/Base/JsonAccess.h"
#include "src/Data/Master/Base/JsonUtils.h"
#include "src/Data/Master/Base/RecordSimdJson.h"

#include "src/App/LocalFileSystem/LocalFileSystem.h"

#include "engine/base/Log.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace App {

template <class TABLE, class DATA, class T_KEY>
bool AbstractMaster<TABLE, DATA, T_KEY>::Import(const JsonValue& obj) {
    const nlohmann::json* json = JsonAccess::Get(obj);
    if (json == nullptr || json->is_null()) {
        return false;
    }
    const std::string name = this->GetTableName();
    const nlohmann::json* list = json;
    if (json->is_object()) {
        const auto member = json->find(name);
        if (member == json->end() || member->is_null()) {
            Engine::Log::Error("Master table " + name + ": the download holds no rows for it; the table is unchanged");
            return false;
        }
        list = &*member;
    }
    Rows rows;
    RecordJson::ReadReport report;
    if (!RecordJson::Read(*list, rows, report)) {
        Engine::Log::Error("Master table " + name + ": the downloaded rows cannot be read (" + report.error +
                           "); the table is unchanged");
        return false;
    }
    this->Import(std::move(rows), true);
    return true;
}

template <class TABLE, class DATA, class T_KEY>
bool AbstractMaster<TABLE, DATA, T_KEY>::SaveLocalData() {
    return LocalFileSystem::SaveLocalMasterData(GetListJson(), GetLocalFileName());
}

template <class TABLE, class DATA, class T_KEY>
bool AbstractMaster<TABLE, DATA, T_KEY>::LoadLocalData() {
    const std::string text = LocalFileSystem::LoadLocalMasterData(GetLocalFileName());
    return !text.empty() && LoadLocalData(text);
}

namespace MasterJsonDetail {

// The rows read from a stored text become the table's. A text the fast reader
// did not read is read again by RecordJson, whose verdict and message are the
// table's (it rarely gets there: a stored text is the table's own writing); a
// text that cannot be read is logged and leaves the table unchanged.
template <class Master>
bool ImportStored(Master& table, RecordSimdJson::Outcome outcome, typename Master::Rows rows, std::string_view text) {
    if (outcome != RecordSimdJson::Outcome::Read) {
        rows.clear();
        RecordJson::ReadReport report;
        if (!RecordJson::ReadText(text, rows, report)) {
            Engine::Log::Error("Master table " + table.GetTableName() + ": the stored rows cannot be read (" +
                               report.error + "); the table is unchanged");
            return false;
        }
    }
    table.Import(std::move(rows), true);
    return true;
}

// A stored text read in row ranges (IMasterTable::RangeLoad); what does not
// depend on the row type is RecordSimdJson::RangedText's.
template <class Master>
class RowRangeLoad final : public IMasterTable::RangeLoad {
public:
    RowRangeLoad(Master& table, std::string text, std::size_t rangeBytes)
        : m_Table(table), m_Text(std::move(text), rangeBytes), m_Rows(m_Text.Count()) {}

    std::size_t RangeCount() const noexcept override { return m_Text.Count(); }
    void ReadRange(std::size_t index) override { m_Text.Read(index, m_Rows.at(index)); }

    bool Finish() override {
        if (m_Text.Text().empty()) {
            return false;
        }
        RecordSimdJson::Outcome verdict = m_Text.Verdict();
        typename Master::Rows rows;
        if (verdict != RecordSimdJson::Outcome::Read && m_Text.Guessed()) {
            // A cut may have missed a row boundary: the text read whole decides.
            m_Rows.clear();
            RecordJson::ReadReport report;
            verdict = RecordSimdJson::ReadList(m_Text.Text(), rows, report);
            return ImportStored(m_Table, verdict, std::move(rows), m_Text.Text());
        }
        if (verdict == RecordSimdJson::Outcome::Read) {
            std::size_t count = 0;
            for (const auto& part : m_Rows) {
                count += part.size();
            }
            rows = std::move(m_Rows.front());
            rows.reserve(count);
            for (std::size_t i = 1; i < m_Rows.size(); ++i) {
                for (auto& row : m_Rows[i]) {
                    rows.push_back(std::move(row));
                }
            }
        }
        m_Rows.clear();
        return ImportStored(m_Table, verdict, std::move(rows), m_Text.Text());
    }

private:
    Master& m_Table;
    RecordSimdJson::RangedText m_Text;
    std::vector<typename Master::Rows> m_Rows;
};

} // namespace MasterJsonDetail

template <class TABLE, class DATA, class T_KEY>
bool AbstractMaster<TABLE, DATA, T_KEY>::LoadLocalData(std::string_view iJson) {
    if (iJson.empty()) {
        return false;
    }
    Rows rows;
    RecordJson::ReadReport report;
    const RecordSimdJson::Outcome outcome = RecordSimdJson::ReadList(iJson, rows, report);
    return MasterJsonDetail::ImportStored(*this, outcome, std::move(rows), iJson);
}

template <class TABLE, class DATA, class T_KEY>
std::unique_ptr<IMasterTable::RangeLoad>
AbstractMaster<TABLE, DATA, T_KEY>::LoadLocalDataInRanges(std::string text, std::size_t rangeBytes) {
    return std::make_unique<MasterJsonDetail::RowRangeLoad<AbstractMaster>>(*this, std::move(text), rangeBytes);
}

template <class TABLE, class DATA, class T_KEY>
std::string AbstractMaster<TABLE, DATA, T_KEY>::GetListJson() const {
    std::string out;
    out += '[';
    bool first = true;
    for (const auto& row : this->m_list) {
        if (!first) {
            out += ',';
        }
        first = false;
        RecordJson::Write(out, *row);
    }
    out += ']';
    return out;
}

} // namespace App

// Compiles a master table's bases, the JSON half included, in the table's .cpp
// file (see AbstractMaster.h); outside any namespace.
#define QUARN_INSTANTIATE_MASTER_TABLE(TABLE)                                                                          \
    QUARN_INSTANTIATE_TABLE(TABLE);                                                                                    \
    template class App::AbstractMaster<TABLE, TABLE::Data, TABLE::Key>
