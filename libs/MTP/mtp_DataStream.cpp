/*
 * Keeps one byte vector with a read position: reads move the position forward, writes append at
 * the end and leave it alone. Both do nothing once fail is set, so a caller can chain many fields
 * and test once afterwards. Numbers are copied as they lie in memory, which matches PTP's
 * little-endian order on a little-endian host.
 */
#include "MTP/mtp_DataStream.h"

#include "MTP/mtp_Text.h"

#include <cstring>

namespace mtp
{
DataStream_t::DataStream_t(std::vector<std::uint8_t> bytes) : mBytes(std::move(bytes)) {}

DataStream_t& DataStream_t::operator>>(std::uint16_t& value)
{
    BinInput(&value, sizeof value);
    return *this;
}

DataStream_t& DataStream_t::operator>>(std::uint32_t& value)
{
    BinInput(&value, sizeof value);
    return *this;
}

DataStream_t& DataStream_t::operator>>(std::uint64_t& value)
{
    BinInput(&value, sizeof value);
    return *this;
}

DataStream_t& DataStream_t::operator>>(std::wstring& text)
{
    // Read into a local first, so that the caller's text changes only on success.
    std::wstring read;
    StringInput(read);
    if (!fail())
        text = std::move(read);
    return *this;
}

DataStream_t& DataStream_t::operator<<(std::uint16_t value)
{
    BinOutput(&value, sizeof value);
    return *this;
}

DataStream_t& DataStream_t::operator<<(std::uint32_t value)
{
    BinOutput(&value, sizeof value);
    return *this;
}

DataStream_t& DataStream_t::operator<<(const std::wstring& text)
{
    StringOutput(text);
    return *this;
}

bool DataStream_t::CanRead(std::size_t n)
{
    if (fail())
        return false;
    // The position never passes the size, so the subtraction cannot wrap. With 10 bytes and
    // position 8, n = 2 passes and n = 3 fails. A length of 0 fails too.
    if (eof() || n == 0 || n > mBytes.size() - mPosition)
    {
        setstate(gcFail);
        return false;
    }
    return true;
}

void DataStream_t::Advance(std::size_t n)
{
    // Call only after CanRead accepted n.
    mPosition += static_cast<std::uint32_t>(n);
    if (mPosition == mBytes.size())
        setstate(gcEnd);
}

void DataStream_t::BinInput(void* destination, std::uint32_t n)
{
    if (!CanRead(n))
        return;
    std::memcpy(destination, mBytes.data() + mPosition, n);
    Advance(n);
}

void DataStream_t::BinOutput(const void* source, std::uint32_t n)
{
    if (fail())
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    mBytes.insert(mBytes.end(), bytes, bytes + n);
}

void DataStream_t::StringInput(std::wstring& text)
{
    if (fail())
        return;
    // At the end nothing is available, and CanRead then fails whatever size was computed.
    const std::size_t available = eof() ? 0 : mBytes.size() - mPosition;
    const std::size_t size = MtpStringSize(mBytes.data() + mPosition, available);
    if (!CanRead(size))
        return;
    ReadMtpString(mBytes.data() + mPosition, size, text);
    Advance(size);
}

void DataStream_t::StringOutput(const std::wstring& text)
{
    if (fail())
        return;
    // Remembers the old end, since resize may move the bytes and a pointer taken earlier would
    // dangle.
    const std::size_t at = mBytes.size();
    mBytes.resize(at + CalcMtpStringSize(text));
    WriteMtpString(text, mBytes.data() + at);
}
} // namespace mtp
