#include "WIN/win_Encoding.h"

#include "WIN/win_Locale.h"

#include <algorithm>
#include <array>

namespace win
{
namespace
{
struct EncodingRow_t
{
    StringEncoding_t encoding;
    std::uint16_t codePage; // 0 where the encoding is no Windows code page
    const char* iconvName;
};

constexpr std::array gcEncodings{
    EncodingRow_t{0x0000, 10000, "MACINTOSH"},   EncodingRow_t{0x0100, 1200, "UTF-16"},
    EncodingRow_t{0x0201, 28591, "ISO-8859-1"},  EncodingRow_t{0x0202, 28592, "ISO-8859-2"},
    EncodingRow_t{0x0205, 28595, "ISO-8859-5"},  EncodingRow_t{0x0207, 28597, "ISO-8859-7"},
    EncodingRow_t{0x020F, 28605, "ISO-8859-15"}, EncodingRow_t{0x0400, 437, "CP437"},
    EncodingRow_t{0x041D, 874, "CP874"},         EncodingRow_t{0x0420, 932, "CP932"},
    EncodingRow_t{0x0421, 936, "CP936"},         EncodingRow_t{0x0422, 949, "CP949"},
    EncodingRow_t{0x0423, 950, "CP950"},         EncodingRow_t{0x0500, 1252, "CP1252"},
    EncodingRow_t{0x0501, 1250, "CP1250"},       EncodingRow_t{0x0502, 1251, "CP1251"},
    EncodingRow_t{0x0503, 1253, "CP1253"},       EncodingRow_t{0x0504, 1254, "CP1254"},
    EncodingRow_t{0x0505, 1255, "CP1255"},       EncodingRow_t{0x0506, 1256, "CP1256"},
    EncodingRow_t{0x0507, 1257, "CP1257"},       EncodingRow_t{0x0508, 1258, "CP1258"},
    EncodingRow_t{0x0600, 20127, "ASCII"},       EncodingRow_t{0x08000100, 65001, "UTF-8"},
    EncodingRow_t{0x0C000100, 12000, "UTF-32"},  EncodingRow_t{0x10000100, 1201, "UTF-16BE"},
    EncodingRow_t{0x14000100, 0, "UTF-16LE"},    EncodingRow_t{0x18000100, 12001, "UTF-32BE"},
    EncodingRow_t{0x1C000100, 0, "UTF-32LE"},
};
} // namespace

const char* IconvName(const StringEncoding_t& encoding)
{
    const auto row = std::find_if(gcEncodings.begin(), gcEncodings.end(),
                                  [&](const EncodingRow_t& r) { return r.encoding == encoding; });
    return row == gcEncodings.end() ? nullptr : row->iconvName;
}

StringEncoding_t EncodingOfWindowsCodePage(std::uint16_t codePage)
{
    const auto row = std::find_if(gcEncodings.begin(), gcEncodings.end(),
                                  [&](const EncodingRow_t& r) { return r.codePage == codePage; });
    return row == gcEncodings.end() ? 0xFFFFFFFFu : row->encoding;
}

const StringEncoding_t& Utf8Encoding()
{
    return gcEncodingUtf8;
}

const StringEncoding_t& AsciiEncoding()
{
    return gcEncodingAscii;
}

const StringEncoding_t& DeviceSystemEncoding()
{
    return gcEncodingUtf8;
}

const StringEncoding_t& SystemEncoding()
{
    return gcEncodingUtf8;
}

const StringEncoding_t& AppEncoding()
{
    static const StringEncoding_t encoding = EncodingOfWindowsCodePage(WindowsCodePage());
    return encoding;
}

std::uint16_t AppCodePage()
{
    return 1200;
}
} // namespace win
