/*
 * Loads the game's text table from a comma-separated resource on first use and answers lookups by
 * key. GetInstance reads the asset, Deserialize turns each non-empty line into a dictionary entry,
 * and Find serves the texts, with FindFormat filling in arguments. A missing resource gives a
 * table whose texts read empty, whereas a malformed one is remembered as a failure and makes each
 * later use throw until Reload clears it.
 */
#include "src/App/Text/GameStrings.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/base/Text.h"
#include "engine/core/Resources.h"

#include <array>
#include <memory>
#include <utility>

namespace {

// A key's numeric value is its index here, since KeyName and KeysByName cast between the two; the
// list must therefore keep the order of the enum.
constexpr std::array<std::string_view, GameStrings::KeyCount> KeyNames = {
#define X(name) #name,
#include "src/App/Text/GameStringsKeys.inc"
#undef X
};

// Key names by their lower-case form.
const std::unordered_map<std::string, GameStrings::Key>& KeysByName() {
    static const auto* const keys = [] {
        // Allocated once and never freed, so lookups made while static objects are being destroyed
        // still find it.
        auto* map = new std::unordered_map<std::string, GameStrings::Key>();
        for (int i = 0; i < GameStrings::KeyCount; ++i) {
            // emplace keeps the first entry, so names that differ only in case would both resolve
            // to the earlier key.
            map->emplace(Engine::Ascii::ToLower(KeyNames[static_cast<std::size_t>(i)]),
                         static_cast<GameStrings::Key>(i));
        }
        return map;
    }();
    return *keys;
}

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The text without the blanks around it (Unicode white space, as the key field may
// come from any editor).
std::string_view TrimWhiteSpace(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!IsWhiteSpace(Engine::Utf8::DecodeAt(text, next))) break;
        begin = next;
    }
    // `end` moves only past characters that are not blank, so inner blanks survive: for " A B "
    // begin is 1, end becomes 2 after A and 4 after B, giving "A B".
    std::size_t end = begin;
    for (std::size_t at = begin; at < text.size();) {
        if (!IsWhiteSpace(Engine::Utf8::DecodeAt(text, at))) end = at;
    }
    return text.substr(begin, end - begin);
}

// Turns a backslash followed by n into a line break. Any other backslash, including one at the
// very end, is kept as it stands.
std::string Unescape(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result.push_back('\n');
            ++i;
        } else {
            result.push_back(text[i]);
        }
    }
    return result;
}

std::string LineLabel(std::size_t lineIndex) {
    return std::string(GameStrings::ResourcePath) + " line " + std::to_string(lineIndex + 1);
}

const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

// The table of the run. A load that failed keeps its reason, so that every later
// use fails the same way instead of reading a half-built table.
struct Instance {
    std::unique_ptr<GameStrings> table;
    std::string failure;
};

Instance& TheInstance() {
    static Engine::ProcessGlobal<Instance> instance{"the text table"};
    return instance.Get();
}

} // namespace

GameStrings::GameStrings(std::string_view resourceText) { Deserialize(resourceText); }

// The mark lets Find tell an absent resource, where every key reads empty, from a loaded table
// that lacks one key.
GameStrings GameStrings::Missing() {
    GameStrings table;
    table._missingResource = true;
    return table;
}

void GameStrings::Deserialize(std::string_view resourceText) {
    std::size_t lineIndex = 0;
    std::size_t start = 0;
    // `<=` admits an empty resource and the empty rest after a final line break; the break at the
    // bottom ends the loop once the last line is done.
    while (start <= resourceText.size()) {
        std::size_t end = resourceText.find('\n', start);
        if (end == std::string_view::npos) end = resourceText.size();
        const std::string_view line = resourceText.substr(start, end - start);
        start = end + 1;

        if (!line.empty()) {
            const std::size_t firstComma = line.find(',');
            // Without a comma, substr takes the whole line, so an unknown name is reported before
            // a missing comma.
            const std::string_view id = line.substr(0, firstComma);
            const std::optional<Key> key = ParseKey(id);
            if (!key) {
                throw Engine::FormatException(LineLabel(lineIndex) + ": \"" + std::string(id) + "\" names no text key");
            }
            if (firstComma == std::string_view::npos) {
                throw Engine::FormatException(LineLabel(lineIndex) + ": no comma after the key " + std::string(id));
            }
            std::string_view text = line.substr(firstComma + 1);
            // The text ends at the next comma and further columns are ignored: "Key,Hello,World"
            // yields "Hello".
            text = text.substr(0, text.find(','));
            // Compared as parsed keys, so two spellings of one name that differ in case or outer
            // blanks count as duplicates.
            if (_dictionary.contains(*key)) {
                throw Engine::DuplicateKeyException(LineLabel(lineIndex) + ": the key " + std::string(KeyName(*key)) +
                                                    " is given twice");
            }
            _dictionary.emplace(*key, GameString{std::string(id), Unescape(text)});
        }
        // Empty lines are counted too, which keeps the line numbers in the error messages true to
        // the resource.
        ++lineIndex;
        if (end == resourceText.size()) break;
    }
}

const GameStrings::GameString* GameStrings::Entry(Key key) const {
    const auto found = _dictionary.find(key);
    return found == _dictionary.end() ? nullptr : &found->second;
}

const std::string& GameStrings::Find(Key key) const {
    if (const GameString* entry = Entry(key)) return entry->Japanese;
    if (_missingResource) return EmptyText();
    throw Engine::KeyNotFoundException("The given key '" + std::string(KeyName(key)) +
                                       "' was not present in the dictionary.");
}

std::string GameStrings::FindFormat(Key key, std::span<const Engine::FormatArg> args) const {
    const std::string& text = Find(key);
    // Nothing to fill in, as for every key of a missing resource, so the arguments are ignored.
    if (text.empty()) return text;
    return Engine::FormatArgs(text, args);
}

// Returns an empty name for a value outside the list; a negative one becomes a huge index and
// fails the same test.
std::string_view GameStrings::KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < KeyNames.size() ? KeyNames[index] : std::string_view();
}

std::optional<GameStrings::Key> GameStrings::ParseKey(std::string_view field) {
    const auto& keys = KeysByName();
    const auto found = keys.find(Engine::Ascii::ToLower(TrimWhiteSpace(field)));
    if (found == keys.end()) return std::nullopt;
    return found->second;
}

// Holds one of three states: a table, a recorded failure, or neither, in which case the load is
// tried now.
GameStrings& GameStrings::GetInstance() {
    Instance& instance = TheInstance();
    if (instance.table) return *instance.table;
    if (!instance.failure.empty()) {
        throw Engine::InvalidOperationException("The text table could not be loaded: " + instance.failure);
    }

    const auto asset = Engine::Resources::Load<Engine::TextAsset>(std::string(ResourcePath));
    if (!asset) {
        Engine::Log::Error("GameStrings: the text resource \"" + std::string(ResourcePath) +
                           "\" is missing; every text reads empty");
        // Storing the empty table means the resource is looked for, and its absence logged, only
        // once until Reload.
        instance.table = std::make_unique<GameStrings>(Missing());
        return *instance.table;
    }
    try {
        // The assignment happens only after parsing has succeeded, so a throw leaves `table` null.
        instance.table = std::make_unique<GameStrings>(asset->text());
    } catch (const Engine::Exception& error) {
        instance.failure = error.what();
        Engine::Log::Error("GameStrings: the text table could not be loaded: " + instance.failure);
        throw Engine::InvalidOperationException("The text table could not be loaded: " + instance.failure);
    }
    return *instance.table;
}

// Returns a copy, which stays valid after Reload destroys the table.
std::string GameStrings::GetString(Key key) { return GetInstance().Find(key); }

GameStrings::LocalizeLocale GameStrings::GetLocale() { return GetInstance()._locale; }

void GameStrings::SetLocale(LocalizeLocale locale) { GetInstance()._locale = locale; }

// Logs every key with its text; in a loaded table the first key without an entry makes Find throw
// and ends the listing there.
void GameStrings::CheckStrings() {
    const GameStrings& table = GetInstance();
    for (int i = 0; i < KeyCount; ++i) {
        const auto key = static_cast<Key>(i);
        Engine::Log::Info(std::string(KeyName(key)) + " : " + table.Find(key));
    }
}

// Both members must be cleared, since either one stops GetInstance from loading again. References
// obtained from the old table dangle afterwards, and its locale goes with it.
void GameStrings::Reload() {
    Instance& instance = TheInstance();
    instance.table.reset();
    instance.failure.clear();
}
