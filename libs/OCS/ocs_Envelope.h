#pragma once
// What every exchange with the connected services puts into its transaction request and reads
// from its transaction response (the envelope of the protocol, OCS/proto/transaction.proto).
#include "GLO/glo_Optional.h"

#include <cstdint>
#include <string>

namespace VIZ::Proto
{
class TransactionRequest;
class TransactionResponse;
namespace Service
{
class ServiceResponse;
}
} // namespace VIZ::Proto

namespace ocs
{
// The client type of this application in every transaction request.
constexpr std::uint32_t gcClientTypeId = 65;

// Sets what every request carries: the transaction key when there is one, the client type, the
// application's formatted version in UTF-8 and the request counter. Nothing else is touched.
void StampRequest(VIZ::Proto::TransactionRequest& request,
                  const glo::Optional_t<std::string>& transactionKey, std::uint32_t count);

// Reads a transaction response from a body; an empty body is an empty response. A body that
// is no complete response (malformed, or a required field missing at any depth), or one past
// the bounds of ocs_AnswerBounds.h (refused before the parse, with a debug-log line naming the
// bound), gives false and leaves the response empty, so that nothing of a partial message is
// used. Unknown field numbers are kept.
bool ParseResponse(const std::string& body, VIZ::Proto::TransactionResponse& response);

// Every text of the protocol is UTF-8 on the wire (adventure and server ids are not converted
// at all): the wire form of a wide text, and the wide text of a wire one up to its first zero
// byte (empty when it is no UTF-8).
std::string WireText(const std::wstring& text);
std::wstring WideText(const std::string& text);

// The first service response, the only one the system reads; null when there is none.
const VIZ::Proto::Service::ServiceResponse*
FirstServiceResponse(const VIZ::Proto::TransactionResponse& response);
} // namespace ocs
