#pragma once
// Deltas as the server sends them, applied through the applier of the run to the
// registered tables, and a fixture that starts every test from cleared tables
// with the log captured.

#include "src/Data/UserUpdate/UserUpdate.h"
#include "src/Data/UserUpdate/UserUpdateReflection.h"

#include "src/Domain/QuestSelect/Model/ITeamDeck.h"

#include "engine/base/Log.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace UserTablesTests {

namespace Wire = Quarn::Api::Response::User;

// {"UpdateNames":[name],"User":{name:payload}}
inline std::string Merge(const std::string& name, const std::string& payload) {
    return R"({"UpdateNames":[")" + name + R"("],"User":{")" + name + R"(":)" + payload + "}}";
}

// {"RefreshNames":[name],"User":{name:payload}}
inline std::string Replace(const std::string& name, const std::string& payload) {
    return R"({"RefreshNames":[")" + name + R"("],"User":{")" + name + R"(":)" + payload + "}}";
}

inline void ApplyDelta(const std::string& json) {
    const auto delta = Wire::UserUpdate::FromJson(json);
    ASSERT_TRUE(delta.has_value()) << json;
    Quarn::Domain::Usecase::UserUpdateReflection().Reflection(delta);
}

// Joins the pieces with single spaces.
template <class RANGE, class FORMAT>
std::string JoinRows(const RANGE& rows, FORMAT&& format) {
    std::ostringstream text;
    bool first = true;
    for (const auto& row : rows) {
        text << (first ? "" : " ") << format(*row);
        first = false;
    }
    return text.str();
}

// "1=101,2=0,...": a position map; "none" for none.
inline std::string Slots(const std::shared_ptr<const Quarn::Domain::QuestSelect::Model::SlotMap>& slot) {
    if (!slot) {
        return "none";
    }
    std::string text;
    for (const auto& [position, unitId] : *slot) {
        text += (text.empty() ? "" : ",") + std::to_string(position) + "=" + std::to_string(unitId);
    }
    return text;
}

// "1200,0,0": a list of values.
inline std::string Values(const std::vector<std::int32_t>& values) {
    std::string text;
    for (const std::int32_t value : values) {
        text += (text.empty() ? "" : ",") + std::to_string(value);
    }
    return text;
}

// A delta case of a table family: the deltas applied in turn to cleared tables,
// the family's content afterwards, and the error sentence the deltas log (empty:
// no error at all).
struct DeltaCase {
    const char* name;
    std::vector<std::string> deltas;
    std::string expected;
    std::string sentence;
};

inline void PrintTo(const DeltaCase& c, std::ostream* os) { *os << c.name; }

inline std::string CaseName(const ::testing::TestParamInfo<DeltaCase>& info) { return info.param.name; }

class ClearedTables : public ::testing::Test {
protected:
    void SetUp() override { Quarn::Domain::Usecase::UserUpdateReflection().AllClear(); }
    void TearDown() override { Quarn::Domain::Usecase::UserUpdateReflection().AllClear(); }

    // Applies the case's deltas and checks the sentence; the caller compares the content.
    void ApplyCase(const DeltaCase& c) {
        for (const std::string& delta : c.deltas) {
            ApplyDelta(delta);
        }
        if (c.sentence.empty()) {
            EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
        } else {
            EXPECT_TRUE(LoggedError(c.sentence)) << c.sentence;
        }
    }

    // Whether exactly this sentence was logged as an error.
    bool LoggedError(const std::string& sentence) const {
        for (const auto& entry : log.Entries()) {
            if (entry.type == Engine::LogType::Error && entry.message == sentence) {
                return true;
            }
        }
        return false;
    }

    TestSupport::LogCapture log;
};

} // namespace UserTablesTests
