#include "DSK/dsk_MemoryMedia.h"

#include "FIL/fil_Exception.h"

#include <algorithm>
#include <cstring>

namespace dsk
{
MemoryMedia_t::MemoryMedia_t(std::vector<std::uint8_t> bytes, bool readOnly, std::wstring name)
    : mBytes(std::move(bytes)), mReadOnly(readOnly), mName(std::move(name))
{
}

void MemoryMedia_t::Write(const void* data, std::uint64_t count)
{
    if (mReadOnly)
        throw fil::BadFile_t(__FILE__, __LINE__, mName);
    if (count == 0)
        return;
    if (mPosition + count > mBytes.size())
        mBytes.resize(mPosition + count);
    std::memcpy(mBytes.data() + mPosition, data, count);
    mPosition += count;
}

std::uint64_t MemoryMedia_t::Read(void* data, std::uint64_t count)
{
    const std::uint64_t available = std::min<std::uint64_t>(count, mBytes.size() - mPosition);
    if (available == 0)
        return 0;
    std::memcpy(data, mBytes.data() + mPosition, available);
    mPosition += available;
    return available;
}

void MemoryMedia_t::Seek(std::uint64_t offset)
{
    if (offset > mBytes.size())
        throw fil::BadPosition(__FILE__, __LINE__, mName, offset);
    mPosition = offset;
}
} // namespace dsk
