#pragma once
// The queued request of a client that fills its record itself: the endpoint's
// address, the method, the fields, the answer class's parser and the callbacks;
// every other setting keeps the record's defaults (not multiple, no retry
// choice, loading screen allowed, master-version check on).

#include "src/Api/Connector/ConnectOne.h"
#include "src/Api/Url/UrlDefine.h"

#include <memory>

namespace Quarn::Api::Connector {

// The record, or nullptr (logged) when the URL table has no such endpoint.
std::shared_ptr<ConnectOne> ClientRecord(UrlDefine::Kind kind, ConnectType connectType, FormFields fields,
                                         ApiBase::Response::JsonResponseParser parser, SucceededCallback succeeded,
                                         FailedFunction failed = {});

// Queues the record on the connector; nothing for nullptr.
void QueueRecord(std::shared_ptr<ConnectOne> record);

} // namespace Quarn::Api::Connector
