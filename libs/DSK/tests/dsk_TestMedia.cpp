#include "dsk_TestMedia.h"

#include "FIL/fil_Exception.h"

#include <algorithm>

namespace dsk::test
{
void RecordingMedia_t::Write(const void* data, std::uint64_t count)
{
    if (mFailWrites)
        throw fil::BadFile_t(__FILE__, __LINE__, Name());
    MemoryMedia_t::Write(data, count);
    mWrites.emplace_back(mAt, count);
    mAt += count;
}

std::uint64_t RecordingMedia_t::Read(void* data, std::uint64_t count)
{
    mReads.emplace_back(mAt, count);
    const std::uint64_t read = MemoryMedia_t::Read(data, count);
    mAt += read;
    return read;
}

void RecordingMedia_t::Seek(std::uint64_t offset)
{
    MemoryMedia_t::Seek(offset);
    mAt = offset;
}

std::size_t WritesAt(const RecordingMedia_t& media, std::uint64_t offset)
{
    return static_cast<std::size_t>(std::count_if(media.mWrites.begin(), media.mWrites.end(),
                                                  [&](const auto& write)
                                                  { return write.first == offset; }));
}
} // namespace dsk::test
