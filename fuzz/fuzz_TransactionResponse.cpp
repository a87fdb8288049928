// Reads arbitrary bytes as a transaction response, as the session and the token service read a
// body, walks every service response present and renders the masked debug text. A response
// that does not parse is left empty; one that parses writes itself back to bytes that parse to
// the same bytes again, and its service responses fit in them.
#include "fuzz_Target.h"

#include "OCS/ocs_DebugText.h"
#include "OCS/ocs_Envelope.h"
#include "OCS/transaction.pb.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

KELVANE_FUZZ_TARGET(TransactionResponse, data, size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    VIZ::Proto::TransactionResponse response;
    if (!ocs::ParseResponse(body, response))
    {
        if (response.ByteSizeLong() != 0)
            std::abort();
        return 0;
    }
    const std::string written = response.SerializeAsString();
    std::size_t services = 0;
    for (const VIZ::Proto::Service::ServiceResponse& service : response.service_response())
    {
        services += service.ByteSizeLong();
        if (service.has_adventures_response())
            for (const auto& metadata : service.adventures_response().search_response().metadata())
                if (!metadata.IsInitialized())
                    std::abort();
    }
    const VIZ::Proto::Service::ServiceResponse* first = ocs::FirstServiceResponse(response);
    if (services > written.size() || (first == nullptr) != (response.service_response_size() == 0))
        std::abort();
    const std::string text = ocs::DebugText(response);
    if (!written.empty() && text.empty())
        std::abort();

    VIZ::Proto::TransactionResponse again;
    if (!ocs::ParseResponse(written, again) || again.SerializeAsString() != written)
        std::abort();
    return 0;
}
