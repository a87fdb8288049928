#pragma once
// The buffered byte reader over a host file, and the readers of the two var-size encodings
// straight from a file. Statuses: 0 success, 1 failure, or the host's read status passed on.
// Nothing allocates; the caller owns the reader and its buffer (at most 255 bytes are used).

#include "UNT/MDB/core/mdb_Hooks.h"

#include <cstdint>

struct mdb_fbuf_type
{
    MDB_file_hndl_type file;
    // The file offset just past the bytes held in the buffer: the next refill reads here.
    std::int32_t file_pos;
    std::int32_t file_size;
    // Buffer bytes used (at most 255); the valid bytes run from read_index to capacity.
    std::uint8_t capacity;
    std::uint8_t read_index;
    // Bytes the last refill put in, which a seek may reuse.
    std::uint8_t last_refill;
    std::uint8_t* buffer;
};

// 1 when the file is not open or the buffer is empty; else 0, the reader empty at start.
[[nodiscard]] int mdb_fbuf_init(mdb_fbuf_type* reader, MDB_file_hndl_type file, std::int32_t start,
                                std::uint8_t* buffer, std::uint32_t length);
// Copies count bytes from the reader's position, then runs the byte-order hook (or null); 1
// when they would come from before the start of the file or past its end (nothing is read
// there).
[[nodiscard]] int mdb_fbuf_fetch(mdb_fbuf_type* reader, void* destination, std::uint16_t count,
                                 const mdb_ltoh_type* ltoh);
// Moves to a file offset, keeping the buffer when the offset lies in the last refill.
int mdb_fbuf_seek(mdb_fbuf_type* reader, std::int32_t offset);
[[nodiscard]] int mdb_fbuf_get_var_fld_size(mdb_fbuf_type* reader, std::uint32_t* value);
// Also gives the number's length in bytes (1-4).
[[nodiscard]] int mdb_fbuf_get_var_sz_fld(mdb_fbuf_type* reader, std::uint32_t* value,
                                          std::uint8_t* length);
// Each out-parameter may be null.
[[nodiscard]] int mdb_fbuf_get_sm_var_sz_fld(mdb_fbuf_type* reader, std::uint16_t* value,
                                             std::uint16_t* flags, std::uint8_t* flag_width);

// Read at *offset and advance it past what was read.
[[nodiscard]] int mdb_get_var_fld_size(MDB_file_hndl_type file, std::uint32_t* offset,
                                       std::uint32_t* value);
// A null offset gives 1.
[[nodiscard]] int mdb_get_sm_var_sz_fld(MDB_file_hndl_type file, std::uint32_t* offset,
                                        std::uint16_t* value, std::uint16_t* flags,
                                        std::uint8_t* flag_width);
