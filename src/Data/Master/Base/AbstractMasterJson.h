#pragma once
// The JSON half of AbstractMaster, for the .cpp file of each master table (which
// instantiates it, see AbstractMaster.h) and for tests. Pulls in nlohmann-json.

#include "src/Data/Master/Base/AbstractMaster.h"
#include "src/Data/Master/Base/JsonAccess.h"
#include "src/Data/Master/Base/JsonUtils.h"

#include "src/App/LocalFileSystem/LocalFileSystem.h"

#include "engine/base/Log.h"

#include <string>
#include <utility>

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

template <class TABLE, class DATA, class T_KEY>
bool AbstractMaster<TABLE, DATA, T_KEY>::LoadLocalData(std::string_view iJson) {
    if (iJson.empty()) {
        return false;
    }
    Rows rows;
    RecordJson::ReadReport report;
    if (!RecordJson::ReadText(iJson, rows, report)) {
        Engine::Log::Error("Master table " + this->GetTableName() + ": the stored rows cannot be read (" +
                           report.error + "); the table is unchanged");
        return false;
    }
    this->Import(std::move(rows), true);
    return true;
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
