// Reads arbitrary bytes as a transaction response, as the session and the token service read a
// body, walks every service response present and renders the masked debug text. A response
// that does not parse is left empty; one that parses writes itself back to bytes that parse to
// the same bytes again, and its service responses fit in them. Every adventure record of a
// search or retrieval answer becomes a search result as the adventure service's client makes
// it: a summary of that server id, or refused as corrupted (or for a latitude beyond a pole);
// no response read holds more records than the answer's bound.
#include "fuzz_Target.h"

#include "GLO/glo_Exception.h"
#include "OCS/ocs_AnswerBounds.h"
#include "OCS/ocs_DebugText.h"
#include "OCS/ocs_Envelope.h"
#include "OCS/ocs_SearchResponse.h"
#include "OCS/transaction.pb.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
void ReadAsSearchResult(const VIZ::Proto::Adventures::Metadata& metadata)
{
    try
    {
        const ocs::SearchResponse_t result(metadata);
        if (result.AdventureSummary()->ServerId() != metadata.unique_id())
            std::abort();
    }
    catch (const ocs::BadMetaData_t&)
    {
    }
    catch (const glo::OutOfRange_t&)
    {
    }
}
} // namespace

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
    std::size_t records = 0;
    for (const VIZ::Proto::Service::ServiceResponse& service : response.service_response())
    {
        services += service.ByteSizeLong();
        if (!service.has_adventures_response())
            continue;
        const VIZ::Proto::Adventures::AdventureResponse& adventures = service.adventures_response();
        records +=
            static_cast<std::size_t>(adventures.search_response().metadata_size() +
                                     adventures.metadata_retrieve_response().metadata_size());
        for (const auto& metadata : adventures.search_response().metadata())
        {
            if (!metadata.IsInitialized())
                std::abort();
            ReadAsSearchResult(metadata);
        }
        for (const auto& metadata : adventures.metadata_retrieve_response().metadata())
            ReadAsSearchResult(metadata);
    }
    const VIZ::Proto::Service::ServiceResponse* first = ocs::FirstServiceResponse(response);
    if (services > written.size() ||
        (first == nullptr) != (response.service_response_size() == 0) ||
        records > ocs::gcMaxAnswerRecords)
        std::abort();
    const std::string text = ocs::DebugText(response);
    if (!written.empty() && text.empty())
        std::abort();

    VIZ::Proto::TransactionResponse again;
    if (!ocs::ParseResponse(written, again) || again.SerializeAsString() != written)
        std::abort();
    return 0;
}
