/*
 * Turns an endpoint kind into a filled ConnectOne and passes it to the connector; since a missing
 * endpoint gives nullptr and QueueRecord ignores that, callers can nest the two calls without a
 * check, and in that case no callback runs.
 */
#include "src/Api/Client/GachaShop/ClientRecord.h"

#include "src/Api/Connector/APIConnector.h"

#include "engine/base/Log.h"

#include <utility>

namespace Quarn::Api::Connector {

std::shared_ptr<ConnectOne> ClientRecord(UrlDefine::Kind kind, ConnectType connectType, FormFields fields,
                                         ApiBase::Response::JsonResponseParser parser, SucceededCallback succeeded,
                                         FailedFunction failed) {
    const std::optional<UrlDefine::UrlDataOne> entry = UrlDefine::GetData(kind);
    if (!entry) {
        Engine::Log::Error("The URL table has no endpoint " + std::string(UrlDefine::KindName(kind)));
        return nullptr;
    }
    auto record = std::make_shared<ConnectOne>();
    record->SetConnectType(connectType);
    record->SetUrl(entry->GetUrl());
    record->SetParameters(std::move(fields));
    // An empty parser tests false, so a caller may pass {} and get the table's parser for this
    // endpoint.
    if (parser) {
        record->SetParser(std::move(parser));
    } else {
        record->SetParser(entry->GetParse());
    }
    record->SetSucceeded(std::move(succeeded));
    record->SetFailed(std::move(failed));
    return record;
}

void QueueRecord(std::shared_ptr<ConnectOne> record) {
    if (record) APIConnector::Instance()->WWW(std::move(record));
}

} // namespace Quarn::Api::Connector
