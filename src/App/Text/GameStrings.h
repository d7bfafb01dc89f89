#pragma once
// The interface text table: fixed texts of dialogs, labels, tutorial lines and skill
// descriptions, named by a GameStrings::Key and read from the built-in text resource
// "Text/GameStrings". There is one locale (Japanese).
//
// Resource format: lines separated by '\n'; empty lines are skipped. Each line is
// split at every ','; the first field names the key (matched to a Key name without
// regard to case, surrounding blanks ignored), the second is the text, later fields
// are ignored (so a text cannot hold a comma). In the text every backslash followed
// by 'n' becomes a line feed; nothing else is unescaped, and a '\r' before the line
// feed stays part of the text.
//
// The table is loaded whole at the first use, or not at all: a line without a comma,
// a first field that names no key, or a key given twice makes the load fail, the
// failure (with its line) is logged, and every later use throws
// Engine::InvalidOperationException with that reason. A resource that is missing
// altogether is logged as an error and every text then reads empty. Within a loaded
// table a key without a line throws Engine::KeyNotFoundException when it is looked up.
//
// Texts that carry values are composite format strings ("{0}", "{1:#,##0}") filled by
// GetStringFormat through the project's formatter.
//
// Main thread only.

#include "engine/base/Format.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

class GameStrings {
public:
    enum class Key : int {
#define X(name) name,
#include "src/App/Text/GameStringsKeys.inc"
#undef X
    };
    static constexpr int KeyCount = static_cast<int>(Key::UnitReleaseMessage) + 1;

    enum class LocalizeLocale : int { Japanese = 0 };

    // One entry of the table.
    struct GameString {
        std::string Id;       // the key as written in the resource
        std::string Japanese; // the text, unescaped
    };

    // The resource path of the table.
    static constexpr std::string_view ResourcePath = "Text/GameStrings";

    // The table of the run, loaded at the first call. Throws
    // Engine::InvalidOperationException when the resource could not be loaded.
    static GameStrings& GetInstance();

    // The text of the key; Engine::KeyNotFoundException when the resource has no line
    // for it.
    static std::string GetString(Key key);

    // The text of the key used as a composite format string with the arguments; an
    // empty text is returned as it is, without formatting. Engine::FormatException
    // when the placeholders do not match the arguments.
    template <typename... Args>
    static std::string GetStringFormat(Key key, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return GetInstance().FindFormat(key, {});
        } else {
            const Engine::FormatArg packed[] = {Engine::FormatArg(args)...};
            return GetInstance().FindFormat(key, std::span<const Engine::FormatArg>(packed, sizeof...(Args)));
        }
    }

    // The locale is kept and reported; it does not change lookups.
    static LocalizeLocale GetLocale();
    static void SetLocale(LocalizeLocale locale);

    // Developer check: logs "<key name> : <text>" for every key in value order; stops
    // with Engine::KeyNotFoundException at the first key the resource lacks.
    static void CheckStrings();

    // Drops the table of the run so that the next use reads the resource again
    // (developer tools after replacing the resource, tests).
    static void Reload();

    // A table read from resource text. Throws Engine::FormatException for a malformed
    // line or an unknown key and Engine::DuplicateKeyException for a key given twice;
    // the message names the line.
    explicit GameStrings(std::string_view resourceText);

    // A table for a missing resource: every text reads empty.
    static GameStrings Missing();

    // Lookups on this table, with the rules of GetString and GetStringFormat.
    const std::string& Find(Key key) const;
    std::string FindFormat(Key key, std::span<const Engine::FormatArg> args) const;
    const GameString* Entry(Key key) const;
    std::size_t Count() const { return _dictionary.size(); }

    // The name of a key as the code writes it.
    static std::string_view KeyName(Key key);
    // The key a resource field names (case ignored, surrounding blanks ignored).
    static std::optional<Key> ParseKey(std::string_view field);

private:
    GameStrings() = default;
    void Deserialize(std::string_view resourceText);

    std::unordered_map<Key, GameString> _dictionary;
    LocalizeLocale _locale = LocalizeLocale::Japanese;
    bool _missingResource = false;
};
