/*
 * Looks up the URL table entry of an endpoint kind and refuses it when the table names another
 * answer class than the caller expects.
 */
#include "src/Api/Client/Common/ClientEndpoint.h"

#include "engine/base/Exceptions.h"

#include <string>

namespace Quarn::Api::Client {

namespace Detail {

UrlDefine::UrlDataOne CheckedEntry(UrlDefine::Kind kind, std::string_view answerClass) {
    std::optional<UrlDefine::UrlDataOne> entry = UrlDefine::GetData(kind);
    const std::string name(UrlDefine::KindName(kind));
    if (!entry) {
        throw Engine::InvalidOperationException("The URL table has no entry for the kind " + name);
    }
    // Compared as text, so the class name must match the table's spelling exactly.
    if (entry->GetAnswerClass() != answerClass) {
        throw Engine::InvalidOperationException("The kind " + name + " is answered by " +
                                                std::string(entry->GetAnswerClass()) + ", not by " +
                                                std::string(answerClass));
    }
    return *entry;
}

} // namespace Detail

UrlDefine::UrlDataOne EnvelopeEndpoint(UrlDefine::Kind kind) {
    // Keeps the table's own parser, where ClientEndpoint puts in TAnswer::Parse.
    return Detail::CheckedEntry(kind, "JsonResponseBase");
}

} // namespace Quarn::Api::Client
