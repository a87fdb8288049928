// Takes arbitrary bytes as the body of an answer labelled gzip, as the session and the token
// service receive it: decoded within the limits (or refused), then read as a transaction
// response. Nothing may crash or hang, and no decoded body passes the limit.
#include "fuzz_Target.h"

#include "OCS/ocs_Envelope.h"
#include "OCS/ocs_Utilities.h"
#include "OCS/transaction.pb.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

KELVANE_FUZZ_TARGET(UnencodeResponse, data, size)
{
    static const std::map<std::wstring, std::wstring> gzip = {{L"CONTENT-ENCODING", L"gzip"}};
    const std::vector<unsigned char> bytes(data, data + size);
    std::string body = "unchanged";
    if (!ocs::UnencodeResponse(gzip, bytes, body))
    {
        if (body != "unchanged")
            std::abort();
        return 0;
    }
    if (body.size() > ocs::gcMaxDecodedBody)
        std::abort();
    VIZ::Proto::TransactionResponse response;
    if (!ocs::ParseResponse(body, response) && response.ByteSizeLong() != 0)
        std::abort();
    return 0;
}
