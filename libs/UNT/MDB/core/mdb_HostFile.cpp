#include "UNT/MDB/core/mdb_HostFile.h"

#include "UNT/MDB/core/mdb_Status.h"

#include "FIL/fil_FileIntf.h"

#include <limits>

namespace
{
constexpr std::uint32_t gcHostFileBadPosition = 0xFFFFFFFFu;
} // namespace

namespace mdb
{
int HostFileRead(fil::FileIntf_t& file, std::int32_t offset, void* destination, std::uint32_t count)
{
    const std::uint64_t size = file.Size();
    const std::uint64_t at =
        offset >= 0 ? static_cast<std::uint64_t>(offset) : file.CurrentPosition();
    if (at > size || count > size - at)
        return MDB_STATUS_FAILURE;
    if (offset >= 0)
        file.AbsoluteSeek(at);
    if (count == 0)
        return MDB_STATUS_SUCCESS;
    return file.Read(destination, count) == count ? MDB_STATUS_SUCCESS : MDB_STATUS_FAILURE;
}

std::uint32_t HostFileSeek(fil::FileIntf_t& file, std::int32_t offset, int mode)
{
    const std::uint64_t size = file.Size();
    std::int64_t to = -1;
    if (mode == 0 && offset >= 0)
        to = offset;
    else if (mode == 1)
        to = static_cast<std::int64_t>(file.CurrentPosition()) + offset;
    else if (mode == 2 && offset >= 0)
        to = static_cast<std::int64_t>(size) - offset;
    if (to < 0 || static_cast<std::uint64_t>(to) > size)
        return gcHostFileBadPosition;
    const std::uint64_t position = file.AbsoluteSeek(static_cast<std::uint64_t>(to));
    return position >= gcHostFileBadPosition ? gcHostFileBadPosition
                                             : static_cast<std::uint32_t>(position);
}

std::uint32_t HostFileTell(const fil::FileIntf_t& file)
{
    const std::uint64_t position = file.CurrentPosition();
    return position > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
               ? 0
               : static_cast<std::uint32_t>(position);
}

std::uint32_t HostFilePage(fil::FileIntf_t& file, const std::uint8_t** data, std::uint32_t* before)
{
    *data = nullptr;
    const std::uint32_t n = file.GetBuffer(data, before);
    if (n == 0)
        *data = nullptr;
    return n;
}
} // namespace mdb
