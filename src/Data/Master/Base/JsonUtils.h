#pragma once
// The table's JSON text and back: a row list as the bare JSON array of its row
// objects ("[]" when empty), records as JSON objects (RecordJson.h has the
// rules). For .cpp files only: this header pulls in nlohmann-json.

#include "src/Data/Master/Base/RecordJson.h"

#include "engine/base/Log.h"

#include <optional>
#include <string>
#include <string_view>

namespace App {

class JsonUtils {
public:
    JsonUtils() = delete;

    // A one-member record around a value; its JSON is {"Items":<value>}.
    template <class T>
    struct Wrapper {
        T Items{};
        static constexpr auto Fields() { return FieldList(Field{"Items", &Wrapper::Items}); }
    };

    template <class T>
    static std::string Serialize(const T& dataObject) {
        return RecordJson::Write(dataObject);
    }

    // The record read from the text; none when it cannot be read, after the
    // reader's message has gone to the error log.
    template <class T>
    static std::optional<T> Deserialize(std::string_view json) {
        T value{};
        RecordJson::ReadReport report;
        if (!RecordJson::ReadText(json, value, report)) {
            Engine::Log::Error(report.error);
            return std::nullopt;
        }
        return value;
    }

    // The bare JSON array of the list.
    template <class T>
    static std::string SerializeList(const T& dataObject) {
        return RecordJson::Write(dataObject);
    }

    // The list read from a bare JSON array; none (logged) when the text is not
    // an array of readable rows. Reading the text as the array itself gives what
    // reading it as the "Items" member of a wrapper would, without letting the
    // text close the wrapper early.
    template <class T>
    static std::optional<T> DeserializeList(std::string_view json) {
        return Deserialize<T>(json);
    }
};

} // namespace App
