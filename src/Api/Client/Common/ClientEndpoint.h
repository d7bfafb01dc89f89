#pragma once
// What a feature client sends its request to and reads its answer with: the
// address of the endpoint's kind from the URL table, and the parser of the answer
// class that the table names for that kind, which yields that class (so the
// client's narrowing of the answer finds it).
//
// An answer class TAnswer declares `static constexpr std::string_view
// AnswerClass` (its name as the URL table writes it) and `static
// std::shared_ptr<JsonResponseBase> Parse(std::string_view)`.

#include "src/Api/Connector/ConnectOne.h"
#include "src/Api/Url/UrlDefine.h"

#include <memory>
#include <string_view>

namespace Quarn::Api::Client {

// The entry of the kind with TAnswer's parser. Throws
// Engine::InvalidOperationException when the table has no such kind or names
// another answer class for it: a client bound to the wrong kind.
template <class TAnswer>
UrlDefine::UrlDataOne ClientEndpoint(UrlDefine::Kind kind);

// The entry of the kind as the table has it, checked like ClientEndpoint: for the
// kinds answered by the plain envelope.
UrlDefine::UrlDataOne EnvelopeEndpoint(UrlDefine::Kind kind);

// The answer viewed as T; nullptr when there is none or it is of another class.
template <class T>
std::shared_ptr<const T> As(const ResponsePointer& response) {
    return std::dynamic_pointer_cast<const T>(response);
}

namespace Detail {
// The kind's entry; throws as above when it is missing or names another class.
UrlDefine::UrlDataOne CheckedEntry(UrlDefine::Kind kind, std::string_view answerClass);
} // namespace Detail

template <class TAnswer>
UrlDefine::UrlDataOne ClientEndpoint(UrlDefine::Kind kind) {
    const UrlDefine::UrlDataOne entry = Detail::CheckedEntry(kind, TAnswer::AnswerClass);
    return UrlDefine::UrlDataOne(entry.GetUrl(), &TAnswer::Parse, entry.GetAnswerClass());
}

} // namespace Quarn::Api::Client
