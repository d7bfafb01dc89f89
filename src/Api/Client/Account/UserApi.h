#pragma once
// The account request: the account's identity, and the master data and asset
// bundle versions the server holds for it.
//
// On success, in this order: the identity model takes the answer's identity; the
// envelope's MasterVersionSum and AssetBundleVersion become the local master and
// asset-bundle versions, whatever their values; the story content version becomes
// AdvAssetBundleVersion; then iSuccess gets the answer. On failure the connector
// gets what iFailed returns (false without one, and then handles the failure
// itself).
//
// A plain client: no state besides the closures of its request, so it may go out
// of scope while the request runs. Main thread only.

#include "src/Api/Connector/ConnectOne.h"

#include "engine/core/Routine.h"

namespace Quarn::Api {

class UserApi {
public:
    UserApi() = default;

    // Queues the request; false when the connector did not take it (the same
    // request is already queued, and then iFailed is told so).
    bool Connect(SucceededCallback iSuccess = {}, FailedFunction iFailed = {});
    // The same as a routine that ends once either callback has run (also when the
    // request is dropped unanswered).
    Engine::Routine ConnectAsync(SucceededCallback iSuccess = {}, FailedFunction iFailed = {});
};

} // namespace Quarn::Api
