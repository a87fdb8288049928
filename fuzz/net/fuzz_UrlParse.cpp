// Splits arbitrary text as a URL, decodes it in every form and parses it as a query; checks
// that the narrow encoder's output decodes back to the same bytes.
#include "fuzz_Target.h"

#include "GLO/glo_String.h"
#include "NET/net_CommonUtilities.h"
#include "NET/net_Exception.h"
#include "NET/net_Utilities.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

KELVANE_FUZZ_TARGET(UrlParse, data, size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::wstring wide(text.begin(), text.end());
    std::wstring scheme;
    std::wstring host;
    std::uint16_t port = 0;
    std::wstring path;
    std::wstring file;
    std::wstring query;
    net::CrackUrl(wide, scheme, host, port, path, file, query);
    net::UrlDecodeString(text);
    net::UrlDecodeString(wide);
    std::vector<std::uint8_t> bytes;
    net::UrlDecodeString(text, bytes);
    net::UriDecodeData(text, bytes);
    net::UriDecodeParam(text);
    net::UriDecodeParam(wide, net::Controls_t::eRefused);
    try
    {
        net::ParseQuery(wide);
    }
    catch (const net::Exception_t&)
    {
    }
    const bool hasNul = text.find('\0') != std::string::npos;
    if (net::UriDecodeParam(net::UriEncodeParam(text)) != (hasNul ? std::string() : text))
        std::abort();
    return 0;
}
