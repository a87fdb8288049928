/*
 * Converts between the program's values and their stored forms, and checks reads against the bytes
 * really present. Readers call RequireRecords before they allocate or loop on a stored count,
 * SeekWithin to move, and ReadExact, on which the value and text readers rest. Failed checks on
 * file content throw InvalidFileFormat_t, while positions and texts too large for their stored
 * width throw glo::OutOfRange_t.
 */
#include "ADM/adm_Fields.h"

#include "ADM/adm_Exception.h"
#include "GLO/glo_GpsTime.h"
#include "GLO/glo_String.h"
#include "IOG/iog_IoString.h"
#include "WIN/win_Encoding.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace adm
{
float FloatOf(const glo::Optional_t<double>& value)
{
    return value.IsKnown() ? static_cast<float>(value.Value()) : gcUnknownFloat;
}

glo::Optional_t<double> OptionalOf(float value)
{
    if (value == gcUnknownFloat)
        return {};
    return static_cast<double>(value);
}

std::uint32_t GpsCountOf(const glo::Optional_t<glo::Time_t>& time, std::uint32_t unknownCount)
{
    if (!time.IsKnown() || time.Value() < glo::GpsEpoch())
        return unknownCount;
    return glo::GpsTime_t(time.Value()).Count();
}

glo::Optional_t<glo::Time_t> TimeOf(std::uint32_t count)
{
    return glo::GpsTime_t(count);
}

void ReadExact(fil::FileIntf_t& file, void* buffer, std::uint64_t n)
{
    // An empty read succeeds without touching the file, so a text field of width 0 reads as an
    // empty text.
    if (n > 0 && file.Read(buffer, n) != n)
        throw InvalidFileFormat_t(__FILE__, __LINE__);
}

void SeekWithin(fil::FileIntf_t& file, std::uint64_t offset)
{
    if (offset > file.Size())
        throw InvalidFileFormat_t(__FILE__, __LINE__);
    file.AbsoluteSeek(offset);
}

void RequireRecords(const fil::FileIntf_t& file, std::uint64_t offset, std::uint64_t count,
                    std::uint64_t recordSize)
{
    const std::uint64_t size = file.Size();
    // The offset is tested first, as the subtraction would wrap for one past the end. Dividing
    // avoids a product that could overflow: with 100 bytes, offset 40 and records of 24 bytes, 60
    // / 24 gives 2, so a count of 3 is refused.
    if (offset > size || count > (size - offset) / std::max<std::uint64_t>(recordSize, 1))
        throw InvalidFileFormat_t(__FILE__, __LINE__);
}

std::uint32_t CurrentOffset(const fil::FileIntf_t& file)
{
    const std::uint64_t position = file.CurrentPosition();
    if (position > std::numeric_limits<std::uint32_t>::max())
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return static_cast<std::uint32_t>(position);
}

std::uint16_t TextWidth(const std::wstring& text)
{
    const std::size_t width = glo::string(text, win::SystemEncoding()).size();
    if (width > std::numeric_limits<std::uint16_t>::max())
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return static_cast<std::uint16_t>(width);
}

std::wstring ReadFixedSizeString(fil::FileIntf_t& file, std::uint16_t size)
{
    // The extra byte stays NUL and ends a text that fills its whole field.
    std::vector<char> bytes(size + 1U, '\0');
    ReadExact(file, bytes.data(), size);
    return glo::wstring(std::string(bytes.data()), win::SystemEncoding());
}

void WriteFixedSizeString(fil::FileIntf_t& file, const std::wstring& text, std::uint16_t size)
{
    std::string bytes = iog::NarrowCut(text, size);
    bytes.resize(size, '\0');
    file.Write(bytes.data(), bytes.size());
}

void VerifySizesEqual(unsigned long expected, std::uint16_t size, const char* file,
                      std::uint16_t line)
{
    if (size != expected)
        throw InvalidFileFormat_t(file, line);
}
} // namespace adm
