#include "src/Data/MasterModel/NgWord/NgWordChanges.h"

#include "src/Data/Master/Base/AbstractMasterJson.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"

// The server writes its patterns in the .NET regular-expression dialect (a
// backtracking engine, "$1" replacements). PCRE2 reads nearly all of it and,
// unlike std::regex, bounds the work of every match (match, depth and heap
// limits), so a pattern that backtracks catastrophically ends with an error
// instead of freezing the client. It stays private to this file.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <algorithm>
#include <pcre2.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace Quarn::Domain::MasterModel {

// How the patterns are read:
//   - UTF-8 text, Unicode classes (\w, \d, \s, \b and case folding follow
//     Unicode, as in the server's dialect), newline LF: "." stops at "\n", and
//     "$" matches at the end or before a final "\n";
//   - \uHHHH and \xHH escapes as in the server's dialect;
//   - \C (one byte of a character) is refused: it could cut a character apart.
// Known differences, all rare in word lists: balancing groups (?<a-b>), Unicode
// block names \p{IsGreek} (script names \p{Greek} work) and unbounded
// look-behinds do not compile, and their rule is left out; a character-class
// subtraction [a-z-[aeiou]] reads as a class followed by a literal "]"; \w
// leaves out combining marks and connector punctuation other than "_".
//
// Replacement texts follow the server's dialect: $n and ${n} (a group number
// the pattern has, else the text stays literal), ${name}, $0 and $& (the whole
// match), $` (the text before the match), $' (after it), $+ (the last group),
// $_ (the whole input) and $$ (a dollar); any other "$" is literal. A group that
// took no part in the match gives the empty text.
//
// Matches are found left to right without overlap; after an empty match the
// search goes on one character further, so "x*" over "abc" with "-" gives
// "-a-b-c-".
namespace {

// Bounds of one match attempt. A rule over a typed name needs a few hundred
// steps per position; these leave room for long word lists while a pattern that
// backtracks exponentially stops within milliseconds. A rule makes at most one
// attempt per character of the text and one more, so its whole run is bounded
// by the text's length times these.
constexpr std::uint32_t kMatchLimit = 200'000;
constexpr std::uint32_t kDepthLimit = 10'000;
constexpr std::uint32_t kHeapLimitKiB = 8 * 1024;

// A rule's result may not outgrow the typed text by more than this: "$_" and its
// kin copy the whole text at every match, which would square its length per rule.
constexpr std::size_t kMaxGrowth = 16;
constexpr std::size_t kMinResultLimit = std::size_t{64} * 1024;

constexpr std::uint32_t kCompileOptions = PCRE2_UTF | PCRE2_UCP | PCRE2_ALT_BSUX | PCRE2_NEVER_BACKSLASH_C;

std::string ErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    if (length < 0) {
        return "PCRE2 error " + std::to_string(code);
    }
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

struct CodeDeleter {
    void operator()(pcre2_code* code) const noexcept { pcre2_code_free(code); }
};
struct CompileContextDeleter {
    void operator()(pcre2_compile_context* context) const noexcept { pcre2_compile_context_free(context); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context* context) const noexcept { pcre2_match_context_free(context); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const noexcept { pcre2_match_data_free(data); }
};

// One piece of a replacement text.
struct Literal {
    std::string text;
};
struct Group {
    std::uint32_t number;
};
enum class Special { Before, After, Input };
using Piece = std::variant<Literal, Group, Special>;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

void AppendLiteral(std::vector<Piece>& pieces, std::string_view text) {
    if (!pieces.empty()) {
        if (auto* literal = std::get_if<Literal>(&pieces.back())) {
            literal->text += text;
            return;
        }
    }
    pieces.emplace_back(Literal{std::string(text)});
}

// The group number that text names, when the pattern has that group.
std::optional<std::uint32_t> GroupNumber(const pcre2_code* code, std::string_view text, std::uint32_t groupCount) {
    if (text.empty()) {
        return std::nullopt;
    }
    bool digits = true;
    for (char c : text) {
        digits = digits && IsDigit(c);
    }
    if (digits) {
        std::uint64_t number = 0;
        for (char c : text) {
            number = number * 10 + static_cast<std::uint64_t>(c - '0');
            if (number > groupCount) {
                return std::nullopt;
            }
        }
        return static_cast<std::uint32_t>(number);
    }
    const std::string name(text);
    const int number = pcre2_substring_number_from_name(code, reinterpret_cast<PCRE2_SPTR>(name.c_str()));
    if (number < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}

std::vector<Piece> ParseReplacement(const pcre2_code* code, std::string_view text) {
    std::uint32_t groupCount = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groupCount);

    std::vector<Piece> pieces;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '$' || i + 1 == text.size()) {
            const std::size_t next = text.find('$', i + 1);
            const std::size_t end = next == std::string_view::npos ? text.size() : next;
            AppendLiteral(pieces, text.substr(i, end - i));
            i = end;
            continue;
        }
        const char c = text[i + 1];
        if (c == '$') {
            AppendLiteral(pieces, "$");
            i += 2;
        } else if (c == '&') {
            pieces.emplace_back(Group{0});
            i += 2;
        } else if (c == '`') {
            pieces.emplace_back(Special::Before);
            i += 2;
        } else if (c == '\'') {
            pieces.emplace_back(Special::After);
            i += 2;
        } else if (c == '+') {
            pieces.emplace_back(Group{groupCount});
            i += 2;
        } else if (c == '_') {
            pieces.emplace_back(Special::Input);
            i += 2;
        } else if (IsDigit(c)) {
            std::size_t end = i + 1;
            while (end < text.size() && IsDigit(text[end])) {
                ++end;
            }
            if (const auto number = GroupNumber(code, text.substr(i + 1, end - i - 1), groupCount)) {
                pieces.emplace_back(Group{*number});
                i = end;
            } else {
                AppendLiteral(pieces, "$");
                ++i;
            }
        } else if (c == '{') {
            const std::size_t close = text.find('}', i + 2);
            std::optional<std::uint32_t> number;
            if (close != std::string_view::npos) {
                const std::string_view name = text.substr(i + 2, close - i - 2);
                bool plain = true;
                for (char n : name) {
                    plain = plain && IsNameChar(n);
                }
                if (plain) {
                    number = GroupNumber(code, name, groupCount);
                }
            }
            if (number) {
                pieces.emplace_back(Group{*number});
                i = close + 1;
            } else {
                AppendLiteral(pieces, "$");
                ++i;
            }
        } else {
            AppendLiteral(pieces, "$");
            ++i;
        }
    }
    return pieces;
}

// The byte length of the character that starts at `at` (1 for a stray byte);
// the text is valid UTF-8 when it reaches the matcher.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    std::size_t position = at;
    Engine::Utf8::DecodeAt(text, position);
    return position - at;
}

} // namespace

struct NgWordChanges::CompiledRules {
    struct Rule {
        std::int32_t id = 0;
        std::unique_ptr<pcre2_code, CodeDeleter> code;
        std::vector<Piece> replacement;
    };

    std::vector<Rule> rules;
    std::unique_ptr<pcre2_match_context, MatchContextDeleter> matchContext;

    CompiledRules() : matchContext(pcre2_match_context_create(nullptr)) {
        if (matchContext) {
            pcre2_set_match_limit(matchContext.get(), kMatchLimit);
            pcre2_set_depth_limit(matchContext.get(), kDepthLimit);
            pcre2_set_heap_limit(matchContext.get(), kHeapLimitKiB);
        }
    }

    // Replaces every match of the rule in `text` into `out`. False, with the
    // engine's error, when a match attempt fails (a bound reached, memory).
    bool Apply(const Rule& rule, std::string_view text, std::string& out, int& error) const {
        // Without its context a match would run unbounded: refuse instead.
        std::unique_ptr<pcre2_match_data, MatchDataDeleter> match(
            pcre2_match_data_create_from_pattern(rule.code.get(), nullptr));
        if (!match || !matchContext) {
            error = PCRE2_ERROR_NOMEMORY;
            return false;
        }
        const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
        const std::size_t resultLimit = std::max(kMinResultLimit, text.size() * kMaxGrowth);
        std::size_t offset = 0;
        std::size_t copied = 0;
        out.clear();
        while (offset <= text.size()) {
            const int rc =
                pcre2_match(rule.code.get(), subject, text.size(), offset, 0, match.get(), matchContext.get());
            if (rc == PCRE2_ERROR_NOMATCH) {
                break;
            }
            if (rc < 0) {
                error = rc;
                return false;
            }
            const PCRE2_SIZE* groups = pcre2_get_ovector_pointer(match.get());
            const std::uint32_t groupSlots = pcre2_get_ovector_count(match.get());
            const std::size_t start = groups[0];
            const std::size_t end = groups[1];
            if (start < offset || end < start) {
                // \K inside a look-ahead can end a match before its start; there
                // is no sound replacement for that.
                error = PCRE2_ERROR_BADOFFSET;
                return false;
            }
            out.append(text, copied, start - copied);
            for (const Piece& piece : rule.replacement) {
                if (const auto* literal = std::get_if<Literal>(&piece)) {
                    out += literal->text;
                } else if (const auto* group = std::get_if<Group>(&piece)) {
                    // Groups past the last one that matched, or that took no part,
                    // are unset (PCRE2_UNSET) and give nothing.
                    if (group->number < groupSlots && group->number < static_cast<std::uint32_t>(rc) &&
                        groups[2 * std::size_t{group->number}] != PCRE2_UNSET) {
                        const std::size_t from = groups[2 * std::size_t{group->number}];
                        const std::size_t to = groups[2 * std::size_t{group->number} + 1];
                        if (from <= to) {
                            out.append(text, from, to - from);
                        }
                    }
                } else {
                    switch (std::get<Special>(piece)) {
                    case Special::Before:
                        out.append(text, 0, start);
                        break;
                    case Special::After:
                        out.append(text, end);
                        break;
                    case Special::Input:
                        out.append(text);
                        break;
                    }
                }
                if (out.size() > resultLimit) {
                    error = PCRE2_ERROR_NOMEMORY;
                    return false;
                }
            }
            copied = end;
            if (end == start) {
                if (end >= text.size()) {
                    break;
                }
                offset = end + CharacterLength(text, end);
            } else {
                offset = end;
            }
        }
        out.append(text, copied);
        return true;
    }
};

NgWordChangesData::NgWordChangesData(std::int32_t id, std::string targetStr, std::string changeStr)
    : ChangeStr(std::move(changeStr)), Id(id), TargetStr(std::move(targetStr)) {
    OnAfterDeserialize();
}

void NgWordChangesData::OnAfterDeserialize() {
    static constexpr std::string_view kYen = "\xC2\xA5";
    RealTargetStr.clear();
    RealTargetStr.reserve(TargetStr.size());
    std::size_t i = 0;
    while (i < TargetStr.size()) {
        if (TargetStr.compare(i, kYen.size(), kYen) == 0) {
            RealTargetStr += '\\';
            i += kYen.size();
        } else {
            RealTargetStr += TargetStr[i];
            ++i;
        }
    }
}

NgWordChanges::NgWordChanges() : m_Compiled(std::make_unique<CompiledRules>()) {}

NgWordChanges::~NgWordChanges() = default;

void NgWordChanges::Import(Rows keyList, bool force) {
    AbstractMaster::Import(std::move(keyList), force);
    Compile();
}

void NgWordChanges::DeleteData() {
    AbstractMaster::DeleteData();
    m_Compiled->rules.clear();
}

void NgWordChanges::Compile() {
    m_Compiled->rules.clear();
    std::unique_ptr<pcre2_compile_context, CompileContextDeleter> context(pcre2_compile_context_create(nullptr));
    if (!context) {
        Engine::Log::Error("NgWordChanges: out of memory; no replacement rule is in force");
        return;
    }
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
    for (const auto& row : m_list) {
        int error = 0;
        PCRE2_SIZE errorOffset = 0;
        std::unique_ptr<pcre2_code, CodeDeleter> code(
            pcre2_compile(reinterpret_cast<PCRE2_SPTR>(row->RealTargetStr.data()), row->RealTargetStr.size(),
                          kCompileOptions, &error, &errorOffset, context.get()));
        if (!code) {
            Engine::Log::Error("NgWordChanges: the pattern of rule " + std::to_string(row->GetId()) +
                               " does not compile (" + ErrorText(error) + " at offset " + std::to_string(errorOffset) +
                               "); the rule is left out");
            continue;
        }
        CompiledRules::Rule rule;
        rule.id = row->GetId();
        rule.replacement = ParseReplacement(code.get(), row->ChangeStr);
        rule.code = std::move(code);
        m_Compiled->rules.push_back(std::move(rule));
    }
}

std::string NgWordChanges::ReplaceNgWords(std::string_view typedText) const {
    std::string text = Engine::Utf8::Sanitize(typedText);
    std::string replaced;
    for (const auto& rule : m_Compiled->rules) {
        int error = 0;
        if (m_Compiled->Apply(rule, text, replaced, error)) {
            std::swap(text, replaced);
        } else {
            Engine::Log::Error("NgWordChanges: rule " + std::to_string(rule.id) + " stopped (" + ErrorText(error) +
                               "); the text is left as it was for this rule");
        }
    }
    return text;
}

std::size_t NgWordChanges::CompiledRuleCount() const { return m_Compiled->rules.size(); }

} // namespace Quarn::Domain::MasterModel

QUARN_INSTANTIATE_MASTER_TABLE(Quarn::Domain::MasterModel::NgWordChanges);
