#pragma once
// The file hooks' behaviour over a file object (fil::FileIntf_t), the one read behaviour of
// every host: the map library's and the tests' own call these, so that what the tests vouch
// for is what the program runs. The engine's bounds rely on it: a read that would cross the
// end of the file fails and reads nothing, and no seek leaves the file. Statuses and positions
// are those of the hook table (mdb_Hooks.h); the file's own exceptions (a disk error) pass to
// the hook, which keeps them for its thread (mdb_CallbackException.h).

#include "UNT/MDB/core/mdb_Status.h"

#include <cstdint>

namespace fil
{
class FileIntf_t;
}

namespace mdb
{
// count bytes at offset (negative: at the file's position): 0, or 1 when they would reach past
// the end of the file (the position is then unchanged). A count of 0 reads nothing.
[[nodiscard]] int HostFileRead(fil::FileIntf_t& file, std::int32_t offset, void* destination,
                               std::uint32_t count);
// The same read over a file of a type the host knows (a final class), so that the file's own
// calls are made, and inlined, without dispatch.
template <typename File>
[[nodiscard]] int HostFileReadFrom(File& file, std::int32_t offset, void* destination,
                                   std::uint32_t count)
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
// Mode 0 from the start, 1 from the position, 2 back from the end; the new position, or
// 0xFFFFFFFF for another mode or a position before the start or past the end.
std::uint32_t HostFileSeek(fil::FileIntf_t& file, std::int32_t offset, int mode);
// The position; 0 beyond 2 GiB.
std::uint32_t HostFileTell(const fil::FileIntf_t& file);
// The file's buffered bytes at the position (fil::FileIntf_t::GetBuffer); 0 with *data null
// when it has none.
std::uint32_t HostFilePage(fil::FileIntf_t& file, const std::uint8_t** data, std::uint32_t* before);
} // namespace mdb
