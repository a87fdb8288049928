#include "TDB/tdb_Record.h"

#include "GLO/glo_String.h"

#include <algorithm>

#include "TDB/tdb_Exception.h"

namespace tdb
{
namespace
{
// The Windows code pages 1250 to 1258, the ISO 8859 family, ASCII and UTF-8.
bool KeepsAscii(const win::StringEncoding_t& encoding)
{
    return (encoding >= 0x0500 && encoding <= 0x0508) ||
           (encoding >= 0x0201 && encoding <= 0x020F) || encoding == win::gcEncodingAscii ||
           encoding == win::gcEncodingUtf8;
}
} // namespace

std::wstring DecodeProductText(const std::string& bytes, const win::StringEncoding_t& encoding)
{
    if (KeepsAscii(encoding) &&
        std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::wstring(bytes.begin(), bytes.end());
    return glo::wstring(bytes, encoding);
}

void ReadRecord(bin::istream& in, bin::oldrecord_t& record)
{
    in >> record;
    // A short body would otherwise read as zero fields and the end of the file as the end
    // of the product: a file cut inside a record must not load as good.
    if (in.fail())
        ThrowBadProduct(__FILE__, __LINE__, L"Error reading record");
}

void ThrowBadProduct(const char* file, std::uint16_t line, const std::wstring& text)
{
    throw BadProductInstallation_t(file, line, std::wstring(), text, std::wstring());
}
} // namespace tdb
