#pragma once
// How large an answer of the game server may be. An answer beyond its limit ends
// its request as a transport failure (too large) while it arrives, so a broken or
// hostile server cannot fill the client's memory. API answers share one limit;
// the master tables, far larger than any other answer, bring their own (a
// master table request says so on its record, ConnectOne::SetMaxAnswerBytes).
//
// Both come from the build's settings, as counts of bytes written in decimal
// digits, and fall back to their defaults when the settings name none (or none
// are installed). A value that is not such a count (empty, other characters, 0,
// more than 1 TiB) is logged as an error naming the setting and the default
// holds: the limit is a guard, so a typo must not lift it. A limit is read once
// for each settings installed (a faulty one on every read). Main thread only,
// as the settings' installation.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Quarn::Api::AnswerLimit {

inline constexpr std::uint64_t DefaultApiAnswerBytes = 16ull * 1024 * 1024;
inline constexpr std::uint64_t DefaultMasterTableAnswerBytes = 64ull * 1024 * 1024;

// The limit of an API answer: setting "ApiAnswerMaxBytes", 16 MiB by default.
std::uint64_t ApiAnswers();
// The limit of a master table's answer: setting "MasterTableAnswerMaxBytes",
// 64 MiB by default.
std::uint64_t MasterTableAnswers();

// The count a setting's text holds; none for a text that is not one (see above).
std::optional<std::uint64_t> ParseByteCount(std::string_view text);

} // namespace Quarn::Api::AnswerLimit
