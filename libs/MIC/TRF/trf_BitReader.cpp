/*
 * Works out and changes the reading position from two fields: position, the byte after the loaded
 * word, and bit_count, the bits of it still unread.
 */
#include "MIC/TRF/trf_BitReader.h"

#include "UNT/MDB/core/mdb_Status.h"

namespace trf
{
std::uint64_t BitPosition(const mdb_fbitbuf_tag_type& reader)
{
    // The unread bits of the current word were loaded from the bytes just before position.
    return std::uint64_t{reader.position} * 8 - reader.bit_count;
}

void SkipToByteBoundary(mdb_fbitbuf_tag_type& reader)
{
    reader.bit_count -= reader.bit_count % 8;
}

bool MoveToByte(mdb_fbitbuf_tag_type& reader, std::uint32_t position)
{
    const std::uint64_t target = std::uint64_t{position} * 8;
    const std::uint64_t loaded = std::uint64_t{reader.position} * 8;
    if (target >= BitPosition(reader) && target <= loaded)
    {
        // Lowering bit_count alone skips bits. With position 12 and 20 bits unread, the next bit
        // is 76; moving to byte 10 leaves 96 - 80 = 16.
        reader.bit_count = static_cast<std::uint32_t>(loaded - target);
        return true;
    }
    if (reader.cursor && position > reader.position && position < reader.end)
    {
        reader.cursor += position - reader.position;
        reader.position = position;
        reader.bit_count = 0;
        reader.word = 0;
        return true;
    }
    return mdb_fbitbuf_init(reader.file, position, 0, &reader) == MDB_STATUS_SUCCESS;
}
} // namespace trf
