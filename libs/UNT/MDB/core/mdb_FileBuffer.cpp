/*
 * Reads a file through a small caller-owned buffer and decodes variable-length numbers, either
 * through that buffer or straight from a file offset. A refill places its bytes at the end of the
 * buffer, so a read index equal to the capacity means empty, and the current file offset is
 * file_pos less the unread bytes. Fetch and seek both rely on this layout. The number readers take
 * one byte, learn the length from it, fetch the rest and decode only when both reads succeeded.
 * mdb_fbuf_init must succeed before any other mdb_fbuf function is used.
 */
#include "UNT/MDB/core/mdb_FileBuffer.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_VarSize.h"

#include <algorithm>
#include <cstring>

namespace
{
// The count must not exceed 4, or the shift would pass the width of the result. Bytes 34 12 (hex)
// give 0x1234.
std::uint32_t FileBufferLittleEndian(const std::uint8_t* bytes, unsigned count)
{
    std::uint32_t value = 0;
    for (unsigned i = 0; i < count; ++i)
        value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return value;
}
} // namespace

int mdb_fbuf_init(mdb_fbuf_type* reader, MDB_file_hndl_type file, std::int32_t start,
                  std::uint8_t* buffer, std::uint32_t length)
{
    if (!MDB_fopen_chk(file) || !buffer || length == 0)
        return MDB_STATUS_FAILURE;
    const std::uint32_t size = mdb_fseek(file, 0, 2);
    // Offsets are signed 32-bit values, so a larger file could not be addressed.
    if (size > 0x7FFFFFFFu)
        return MDB_STATUS_FAILURE;
    reader->file = file;
    // The start is stored unchecked; a bad one shows up as a failure of the first fetch that needs
    // bytes.
    reader->file_pos = start;
    reader->file_size = static_cast<std::int32_t>(size);
    // The index fields are single bytes, so anything beyond 255 bytes of the buffer stays unused.
    reader->capacity = static_cast<std::uint8_t>(std::min<std::uint32_t>(length, 255));
    reader->read_index = reader->capacity;
    reader->last_refill = 0;
    reader->buffer = buffer;
    return MDB_STATUS_SUCCESS;
}

// A request may span several refills. When a later one fails, the bytes already copied stay in the
// destination and the reader stays advanced, so the caller must not treat a failure as having
// changed nothing.
int mdb_fbuf_fetch(mdb_fbuf_type* reader, void* destination, std::uint16_t count,
                   const mdb_ltoh_type* ltoh)
{
    auto* out = static_cast<std::uint8_t*>(destination);
    std::uint32_t wanted = count;
    while (wanted > 0)
    {
        if (reader->read_index >= reader->capacity)
        {
            // Nothing is read before the start or at the end: a negative offset would read at
            // the file's position, and the offset would run on past the end.
            if (reader->file_pos < 0 || reader->file_pos >= reader->file_size)
                return MDB_STATUS_FAILURE;
            const std::int64_t left =
                static_cast<std::int64_t>(reader->file_size) - reader->file_pos;
            // A short last block is placed against the end of the buffer. With a capacity of 255
            // and a file of 300 bytes read from 0, the second refill reads 45 bytes to index 210.
            const std::uint8_t e =
                static_cast<std::uint8_t>(std::clamp<std::int64_t>(left, 1, reader->capacity));
            const int status = mdb_fread(reader->file, reader->file_pos,
                                         reader->buffer + (reader->capacity - e), e, nullptr);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            reader->read_index = static_cast<std::uint8_t>(reader->capacity - e);
            reader->file_pos += e;
            reader->last_refill = e;
        }
        const std::uint32_t n =
            std::min<std::uint32_t>(wanted, reader->capacity - reader->read_index);
        std::memcpy(out, reader->buffer + reader->read_index, n);
        reader->read_index = static_cast<std::uint8_t>(reader->read_index + n);
        out += n;
        wanted -= n;
    }
    // The hook runs once on the complete destination, after the last byte has arrived, as a value
    // may straddle two refills.
    if (ltoh && ltoh->callback)
        ltoh->callback(destination, ltoh->user);
    return MDB_STATUS_SUCCESS;
}

int mdb_fbuf_seek(mdb_fbuf_type* reader, std::int32_t offset)
{
    // The last refill covers the offsets from first up to, but not including, file_pos. With
    // capacity 255, file_pos 300 and 45 bytes refilled, a seek to 260 sets the index to 255 - 40 =
    // 215.
    const std::int64_t first = static_cast<std::int64_t>(reader->file_pos) - reader->last_refill;
    if (first <= offset && offset < reader->file_pos)
    {
        reader->read_index =
            static_cast<std::uint8_t>(reader->capacity - (reader->file_pos - offset));
        return MDB_STATUS_SUCCESS;
    }
    // Outside that window the buffer is marked empty and nothing is read yet. The offset is not
    // checked here, so a bad one fails at the next fetch.
    reader->read_index = reader->capacity;
    reader->file_pos = offset;
    reader->last_refill = 0;
    return MDB_STATUS_SUCCESS;
}

int mdb_fbuf_get_var_sz_fld(mdb_fbuf_type* reader, std::uint32_t* value, std::uint8_t* length)
{
    // Zeroed so that the length below is computed from a defined byte even when the read failed;
    // the status then prevents its use.
    std::uint8_t bytes[4] = {};
    int status = mdb_fbuf_fetch(reader, bytes, 1, nullptr);
    const std::uint8_t n = mdb_var_sz_len(bytes[0]);
    if (status == MDB_STATUS_SUCCESS && n > 1)
        status = mdb_fbuf_fetch(reader, bytes + 1, static_cast<std::uint16_t>(n - 1), nullptr);
    // The value is left untouched on failure, though the reader may already have passed the first
    // byte.
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *value = mdb_var_sz_value(FileBufferLittleEndian(bytes, n));
    if (length)
        *length = n;
    return MDB_STATUS_SUCCESS;
}

int mdb_fbuf_get_var_fld_size(mdb_fbuf_type* reader, std::uint32_t* value)
{
    return mdb_fbuf_get_var_sz_fld(reader, value, nullptr);
}

int mdb_fbuf_get_sm_var_sz_fld(mdb_fbuf_type* reader, std::uint16_t* value, std::uint16_t* flags,
                               std::uint8_t* flag_width)
{
    std::uint8_t bytes[3] = {};
    int status = mdb_fbuf_fetch(reader, bytes, 1, nullptr);
    const std::uint8_t n = mdb_sm_var_sz_len(bytes[0]);
    if (status == MDB_STATUS_SUCCESS && n > 1)
        status = mdb_fbuf_fetch(reader, bytes + 1, static_cast<std::uint16_t>(n - 1), nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const mdb_sm_var_sz_type field = mdb_sm_var_sz_decode(FileBufferLittleEndian(bytes, n));
    if (value)
        *value = field.value;
    if (flags)
        *flags = field.flags;
    if (flag_width)
        *flag_width = field.flag_width;
    return MDB_STATUS_SUCCESS;
}

// Unlike the buffered readers, a failure leaves the position as it was, since the offset moves
// only after both reads succeed.
int mdb_get_var_fld_size(MDB_file_hndl_type file, std::uint32_t* offset, std::uint32_t* value)
{
    std::uint8_t bytes[4] = {};
    int status = mdb_fread(file, static_cast<std::int32_t>(*offset), bytes, 1, nullptr);
    const std::uint8_t n = mdb_var_sz_len(bytes[0]);
    if (status == MDB_STATUS_SUCCESS && n > 1)
        status =
            mdb_fread(file, static_cast<std::int32_t>(*offset + 1), bytes + 1, n - 1u, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *value = mdb_var_sz_value(FileBufferLittleEndian(bytes, n));
    *offset += n;
    return MDB_STATUS_SUCCESS;
}

int mdb_get_sm_var_sz_fld(MDB_file_hndl_type file, std::uint32_t* offset, std::uint16_t* value,
                          std::uint16_t* flags, std::uint8_t* flag_width)
{
    // The offset is needed for the read itself, whereas the three outputs may each be null.
    if (!offset)
        return MDB_STATUS_FAILURE;
    std::uint8_t bytes[3] = {};
    int status = mdb_fread(file, static_cast<std::int32_t>(*offset), bytes, 1, nullptr);
    const std::uint8_t n = mdb_sm_var_sz_len(bytes[0]);
    if (status == MDB_STATUS_SUCCESS && n > 1)
        status =
            mdb_fread(file, static_cast<std::int32_t>(*offset + 1), bytes + 1, n - 1u, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const mdb_sm_var_sz_type field = mdb_sm_var_sz_decode(FileBufferLittleEndian(bytes, n));
    if (value)
        *value = field.value;
    if (flags)
        *flags = field.flags;
    if (flag_width)
        *flag_width = field.flag_width;
    *offset += n;
    return MDB_STATUS_SUCCESS;
}
