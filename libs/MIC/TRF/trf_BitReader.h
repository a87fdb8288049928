#pragma once
// Small steps on the engine's forward bit reader that the record readers share: fields of 0
// to 32 bits, the reading position, byte alignment and moving to a byte of the file. Each
// answers false where the reader cannot go; the callers raise trf::Assert_t with their own
// message.

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <cstdint>

namespace trf
{
// The next n bits, least significant first; n = 0 gives 0, n above 32 fails.
[[nodiscard]] inline bool FetchBits(mdb_fbitbuf_tag_type& reader, std::uint32_t n,
                                    std::uint32_t& value)
{
    value = 0;
    if (n == 0)
        return true;
    return n <= 32 && mdb_fbitbuf_get_bits(&reader, &value, n) == MDB_STATUS_SUCCESS;
}
// The file position of the next unread bit, in bits.
std::uint64_t BitPosition(const mdb_fbitbuf_tag_type& reader);
// Drops the bits left of the current byte.
void SkipToByteBoundary(mdb_fbitbuf_tag_type& reader);
// Moves to a byte of the file, within the loaded bits or the buffered bytes when it can,
// else by loading afresh there.
[[nodiscard]] bool MoveToByte(mdb_fbitbuf_tag_type& reader, std::uint32_t position);
} // namespace trf
