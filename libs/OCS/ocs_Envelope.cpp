#include "OCS/ocs_Envelope.h"

#include "GLO/glo_String.h"
#include "OCS/ocs_AnswerBounds.h"
#include "OCS/transaction.pb.h"
#include "WIN/win_AppMetaData.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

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

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), decoded here in
// one pass rather than through a converter opened for each text: a search answer holds
// thousands.
std::wstring WideText(const std::string& text)
{
    // No more characters than bytes.
    std::wstring wide(text.size(), L'\0');
    wchar_t* out = wide.data();
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const end = in + text.size();
    while (in < end)
    {
        // Eight ASCII bytes, none of them zero, at a time.
        std::uint64_t eight = 0;
        if (end - in >= 8)
            std::memcpy(&eight, in, 8);
        const std::uint64_t highBits = 0x8080808080808080u;
        if (end - in >= 8 && (eight & highBits) == 0 &&
            ((eight - 0x0101010101010101u) & ~eight & highBits) == 0)
        {
            for (int k = 0; k < 8; ++k)
                out[k] = static_cast<wchar_t>(in[k]);
            out += 8;
            in += 8;
            continue;
        }
        const unsigned char lead = *in;
        if (lead < 0x80)
        {
            if (lead == 0)
                break;
            *out++ = static_cast<wchar_t>(lead);
            ++in;
            continue;
        }
        std::ptrdiff_t length = 0;
        std::uint32_t code = 0;
        // The range of the second byte, which excludes the overlong forms, the surrogates and
        // what lies above U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            length = 2;
            code = lead & 0x1Fu;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            code = lead & 0x0Fu;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            code = lead & 0x07u;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        else
            return std::wstring();
        if (end - in < length || in[1] < low || in[1] > high)
            return std::wstring();
        for (std::ptrdiff_t k = 1; k < length; ++k)
        {
            if ((in[k] & 0xC0u) != 0x80u)
                return std::wstring();
            code = (code << 6) | (in[k] & 0x3Fu);
        }
        *out++ = static_cast<wchar_t>(code);
        in += length;
    }
    wide.resize(static_cast<std::size_t>(out - wide.data()));
    return wide;
}

bool ParseResponse(const std::string& body, VIZ::Proto::TransactionResponse& response)
{
    try
    {
        if (CheckAnswerBounds(body) && response.ParseFromString(body))
            return true;
    }
    catch (const AnswerTooLarge_t&)
    {
        // Logged with its reason when made.
    }
    response.Clear();
    return false;
}

const VIZ::Proto::Service::ServiceResponse*
FirstServiceResponse(const VIZ::Proto::TransactionResponse& response)
{
    return response.service_response_size() > 0 ? &response.service_response(0) : nullptr;
}
} // namespace ocs
