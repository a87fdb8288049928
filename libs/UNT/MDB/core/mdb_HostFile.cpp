/*
 * Applies the hook table's file rules to a fil::FileIntf_t, narrowing its 64-bit positions to the
 * table's 32-bit results; the read is the header's shared template.
 */
#include "UNT/MDB/core/mdb_HostFile.h"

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
    return HostFileReadFrom(file, offset, destination, count);
}

std::uint32_t HostFileSeek(fil::FileIntf_t& file, std::int32_t offset, int mode)
{
    const std::uint64_t size = file.Size();
    // Stays -1 for an unknown mode or a negative offset in modes 0 and 2, so one range test
    // refuses them all. In a 100-byte file mode 2 with offset 30 gives 70, and offset 101 gives
    // -1.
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
    // A position that would equal the error value or not fit 32 bits is reported as an error.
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
    // Keeps a count of 0 paired with a null pointer, whatever GetBuffer stored.
    if (n == 0)
        *data = nullptr;
    return n;
}
} // namespace mdb
