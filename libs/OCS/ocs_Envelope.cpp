#include "OCS/ocs_Envelope.h"

#include "GLO/glo_String.h"
#include "OCS/transaction.pb.h"
#include "WIN/win_AppMetaData.h"

#include <cstddef>
#include <cstdint>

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

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), decoded here
// rather than through a converter opened for each text: a search answer holds thousands.
std::wstring WideText(const std::string& text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // ASCII, the usual text, goes across in runs.
    const auto asciiEnd = [&](std::size_t i)
    {
        while (i < text.size() && byte(i) != 0 && byte(i) < 0x80)
            ++i;
        return i;
    };
    std::size_t i = asciiEnd(0);
    if (i == text.size() || byte(i) == 0)
        return std::wstring(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(i));
    // No more characters than bytes.
    std::wstring wide;
    wide.reserve(text.size());
    wide.append(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(i));
    while (i < text.size() && byte(i) != 0)
    {
        const unsigned char lead = byte(i);
        if (lead < 0x80)
        {
            const std::size_t end = asciiEnd(i);
            wide.append(text.begin() + static_cast<std::ptrdiff_t>(i),
                        text.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
            continue;
        }
        std::size_t length = 0;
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
        if (text.size() - i < length || byte(i + 1) < low || byte(i + 1) > high)
            return std::wstring();
        for (std::size_t k = 1; k < length; ++k)
        {
            if ((byte(i + k) & 0xC0u) != 0x80u)
                return std::wstring();
            code = (code << 6) | (byte(i + k) & 0x3Fu);
        }
        wide.push_back(static_cast<wchar_t>(code));
        i += length;
    }
    return wide;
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
