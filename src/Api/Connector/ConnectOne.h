#pragma once
// One queued request of the connector: its method, full address, fields, options,
// the endpoint's answer parser, the success callback and the failure function.
//
// The failure function is told of every failure of its request first and returns
// true to claim it (the connector then opens no dialog of its own). It is told
// with the code of the failure (an ErrorCode value) and a message, and also,
// with one of the codes below and its result ignored, when the connector drops
// the record without an answer: as a duplicate of a record already queued for
// the same address, or by a clear of the queue. So a requester never waits for
// a callback that will not come.

#include "src/Api/Request/FormFields.h"
#include "src/Api/Response/JsonResponseBase.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Quarn::Api {

// How the fields travel: as a POST's form or as a GET's query.
enum class ConnectType : int { Post = 0, Get = 1 };

// The method argument of the short entry point; None means GET without fields
// and POST with fields.
enum class ApiType : int { None = 0, Get = 1, Post = 2 };

using ResponsePointer = std::shared_ptr<ApiBase::Response::JsonResponseBase>;
using SucceededCallback = std::function<void(const ResponsePointer& response)>;
using FailedFunction = std::function<bool(int code, const std::string& message)>;

// Codes the failure function is told when its record is dropped unanswered. They
// are the client's own, beside ErrorCode's TIMEOUT and NETWORK.
namespace DroppedRequestCode {
// Another record for the same address was already queued; this one was never sent.
inline constexpr int Duplicate = -3;
// The queue was cleared (an error, a version change, a return to the title or
// home scene) before this record was answered.
inline constexpr int Cleared = -4;
} // namespace DroppedRequestCode

class IConnectOne {
public:
    virtual ~IConnectOne() = default;

    virtual ::Quarn::Api::ConnectType ConnectType() const = 0;
    virtual const std::string& Url() const = 0;
    // The fields; nullptr for none.
    virtual const FormFields* Parameters() const = 0;
    // Queued even when a record for the same address is already queued.
    virtual bool IsMultiRegist() const = 0;
    // A time-out offers resending or giving up, instead of a notice that the
    // client keeps waiting.
    virtual bool IsRetrySelect() const = 0;
    // The loading screen may show while this request is slow.
    virtual bool IsShowConnecting() const = 0;
    // The answer is examined for changed master data or asset bundles.
    virtual bool CheckMasterVersion() const = 0;
    virtual const ApiBase::Response::JsonResponseParser& Parser() const = 0;
    virtual const SucceededCallback& Succeeded() const = 0;
    virtual const FailedFunction& Failed() const = 0;
    // The largest answer accepted, in bytes; 0 for the limit of API answers
    // (AnswerLimit::ApiAnswers). A larger answer fails as a lost connection
    // would, with the transport's message.
    virtual std::uint64_t MaxAnswerBytes() const = 0;
};

class ConnectOne final : public IConnectOne {
public:
    ConnectOne() : m_Parameters(FormFields{}) {}

    ::Quarn::Api::ConnectType ConnectType() const override { return m_ConnectType; }
    void SetConnectType(::Quarn::Api::ConnectType value) { m_ConnectType = value; }

    const std::string& Url() const override { return m_Url; }
    void SetUrl(std::string value) {
        m_Url = std::move(value);
        if (m_QueuedCount > 0) ++s_QueuedUrlChanges;
    }

    const FormFields* Parameters() const override { return m_Parameters ? &*m_Parameters : nullptr; }
    void SetParameters(std::optional<FormFields> value) { m_Parameters = std::move(value); }

    bool IsMultiRegist() const override { return m_IsMultiRegist; }
    void SetIsMultiRegist(bool value) { m_IsMultiRegist = value; }

    bool IsRetrySelect() const override { return m_IsRetrySelect; }
    void SetIsRetrySelect(bool value) { m_IsRetrySelect = value; }

    bool IsShowConnecting() const override { return m_IsShowConnecting; }
    void SetIsShowConnecting(bool value) { m_IsShowConnecting = value; }

    bool CheckMasterVersion() const override { return m_CheckMasterVersion; }
    void SetCheckMasterVersion(bool value) { m_CheckMasterVersion = value; }

    const ApiBase::Response::JsonResponseParser& Parser() const override { return m_Parser; }
    void SetParser(ApiBase::Response::JsonResponseParser value) { m_Parser = std::move(value); }

    const SucceededCallback& Succeeded() const override { return m_Succeeded; }
    void SetSucceeded(SucceededCallback value) { m_Succeeded = std::move(value); }

    const FailedFunction& Failed() const override { return m_Failed; }
    void SetFailed(FailedFunction value) { m_Failed = std::move(value); }

    std::uint64_t MaxAnswerBytes() const override { return m_MaxAnswerBytes; }
    void SetMaxAnswerBytes(std::uint64_t value) { m_MaxAnswerBytes = value; }

private:
    friend class APIConnector;

    // How many times the address of a record in a connector's queue was
    // changed: the connector's index of queued addresses holds while this
    // stays as it was. Main thread only.
    static inline std::uint64_t s_QueuedUrlChanges = 0;

    ::Quarn::Api::ConnectType m_ConnectType = ::Quarn::Api::ConnectType::Post;
    std::string m_Url;
    std::optional<FormFields> m_Parameters;
    bool m_IsMultiRegist = false;
    bool m_IsRetrySelect = false;
    bool m_IsShowConnecting = true;
    bool m_CheckMasterVersion = true;
    ApiBase::Response::JsonResponseParser m_Parser;
    SucceededCallback m_Succeeded;
    FailedFunction m_Failed;
    std::uint64_t m_MaxAnswerBytes = 0;
    // The places this record holds in a connector's queue.
    int m_QueuedCount = 0;
    // The hash of the address as the connector's index of queued addresses
    // noted it.
    std::size_t m_QueuedAddressHash = 0;
};

} // namespace Quarn::Api
