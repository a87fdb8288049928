#include "OCS/ocs_Envelope.h"

#include "GLO/glo_String.h"
#include "OCS/transaction.pb.h"
#include "WIN/win_AppMetaData.h"

namespace ocs
{
void StampRequest(VIZ::Proto::TransactionRequest& request,
                  const glo::Optional_t<std::string>& transactionKey, std::uint32_t count)
{
    if (transactionKey.IsKnown())
        request.set_transaction_key(transactionKey.Value());
    request.set_client_type_id(gcClientTypeId);
    request.set_app_version(glo::Utf8(win::AppMetaData().FormattedVersion()));
    request.set_transaction_count(count);
}

std::string WireText(const std::wstring& text)
{
    return glo::Utf8(text);
}

std::wstring WideText(const std::string& text)
{
    return glo::FromUtf8(text);
}

bool ParseResponse(const std::string& body, VIZ::Proto::TransactionResponse& response)
{
    if (response.ParseFromString(body))
        return true;
    response.Clear();
    return false;
}

const VIZ::Proto::Service::ServiceResponse*
FirstServiceResponse(const VIZ::Proto::TransactionResponse& response)
{
    return response.service_response_size() > 0 ? &response.service_response(0) : nullptr;
}
} // namespace ocs
