// Parses arbitrary bytes as the MTP datasets and encodings: StorageInfo, ObjectInfo, a u32
// array, a PTP string and a date-time text. A damaged dataset may only end the parse with
// mtp::Exception_t, and an ObjectInfo that parses writes the same bytes after one more trip.
#include "fuzz_Target.h"

#include "MTP/mtp_Exception.h"
#include "MTP/mtp_ObjectInfo.h"
#include "MTP/mtp_StorageInfo.h"
#include "MTP/mtp_Text.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

KELVANE_FUZZ_TARGET(MtpDatasets, data, size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    try
    {
        mtp::StorageInfo_t info(bytes);
    }
    catch (const mtp::Exception_t&)
    {
    }
    try
    {
        std::vector<std::uint8_t> once;
        mtp::ObjectInfo_t(bytes).GetData(once);
        std::vector<std::uint8_t> twice;
        mtp::ObjectInfo_t(once).GetData(twice);
        if (once != twice)
            std::abort();
    }
    catch (const mtp::Exception_t&)
    {
    }
    try
    {
        std::vector<std::uint32_t> elements;
        if (mtp::ReadMtpArray(data, size, elements) > size)
            std::abort();
    }
    catch (const mtp::Exception_t&)
    {
    }
    try
    {
        std::wstring text;
        if (mtp::ReadMtpString(data, size, text) > size)
            std::abort();
        mtp::TimeFromMtpDateString(text);
    }
    catch (const mtp::Exception_t&)
    {
    }
    return 0;
}
