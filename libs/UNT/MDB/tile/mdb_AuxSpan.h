#pragma once
// A bounded reader of the bytes of one field of an extended record: it reads the RGN file
// from pos up to (not including) end, through the work area's read-ahead window, and refuses
// any read that would reach past end. The local-field and marine readers take their counts
// from the file; going through this reader keeps every such count inside its field. Statuses:
// 0, 1 for a read past the end (or a position beyond 2 GiB), or the host's read status.

#include "UNT/MDB/core/mdb_VarSize.h"
#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

struct mdb_aux_span_type
{
    MDB_aux_window_type* window;
    MDB_file_hndl_type file;
    // The next byte to read and the end of the field (RGN positions).
    std::uint32_t pos, end;
};

// A span of the work area's RGN file.
inline void mdb_aux_span_init(mdb_aux_span_type* span, MDB_work_area_tag_type* work_area,
                              std::uint32_t pos, std::uint32_t end)
{
    span->window = &work_area->aux.window;
    span->file = work_area->rgn.rgn_file;
    span->pos = pos;
    span->end = end;
}
// The size of the work area's RGN file (at most 2 GiB), measured once per window.
std::uint32_t mdb_aux_rgn_size(MDB_work_area_tag_type* work_area);

// Makes the window hold [span->pos, span->pos + count) (count at most its 1,024 bytes).
[[nodiscard]] int mdb_aux_span_fill(mdb_aux_span_type* span, std::uint32_t count);

// Whether the window holds the span's next count bytes; 1 when they pass the span's end.
[[nodiscard]] inline int mdb_aux_span_ready(mdb_aux_span_type* span, std::uint32_t count)
{
    if (span->pos > span->end || count > span->end - span->pos)
        return 1;
    const MDB_aux_window_type& w = *span->window;
    if (w.file == span->file && span->pos >= w.start &&
        std::uint64_t{span->pos} + count <= std::uint64_t{w.start} + w.length)
        return 0;
    return mdb_aux_span_fill(span, count);
}

// count: at most the window's 1,024 bytes.
[[nodiscard]] inline int mdb_aux_span_bytes(mdb_aux_span_type* span, void* destination,
                                            std::uint32_t count)
{
    const int status = mdb_aux_span_ready(span, count);
    if (status != 0)
        return status;
    const std::uint8_t* from = span->window->bytes + (span->pos - span->window->start);
    auto* to = static_cast<std::uint8_t*>(destination);
    for (std::uint32_t i = 0; i < count; ++i)
        to[i] = from[i];
    span->pos += count;
    return 0;
}

// A little-endian value of count (0-4) bytes; 0 bytes give 0.
[[nodiscard]] inline int mdb_aux_span_le(mdb_aux_span_type* span, std::uint32_t count,
                                         std::uint32_t* value)
{
    if (count > 4)
        return 1;
    const int status = mdb_aux_span_ready(span, count);
    if (status != 0)
        return status;
    const std::uint8_t* from = span->window->bytes + (span->pos - span->window->start);
    std::uint32_t v = 0;
    for (std::uint32_t i = 0; i < count; ++i)
        v |= static_cast<std::uint32_t>(from[i]) << 8 * i;
    *value = v;
    span->pos += count;
    return 0;
}

// A var-size number (the size prefix of a variable-size field).
[[nodiscard]] inline int mdb_aux_span_var_size(mdb_aux_span_type* span, std::uint32_t* value)
{
    std::uint32_t first = 0;
    int status = mdb_aux_span_le(span, 1, &first);
    if (status != 0)
        return status;
    const std::uint32_t length = mdb_var_sz_len(static_cast<std::uint8_t>(first));
    std::uint32_t rest = 0;
    status = mdb_aux_span_le(span, length - 1, &rest);
    if (status != 0)
        return status;
    *value = mdb_var_sz_value(first | rest << 8);
    return 0;
}

// Moves on by count bytes (1 past the end).
[[nodiscard]] inline int mdb_aux_span_skip(mdb_aux_span_type* span, std::uint32_t count)
{
    if (span->pos > span->end || count > span->end - span->pos)
        return 1;
    span->pos += count;
    return 0;
}

// Bits of a span, least significant bit of each byte first.
struct mdb_aux_bits_type
{
    mdb_aux_span_type span;
    std::uint64_t store;
    std::uint8_t count;
};

// Starts at byte pos of the field [pos, end) after skip (0-7) bits.
[[nodiscard]] int mdb_aux_bits_init(mdb_aux_bits_type* bits, MDB_work_area_tag_type* work_area,
                                    std::uint32_t pos, std::uint32_t end, std::uint32_t skip);
// The next n (0-32) bits; 1 when the field ends before them.
[[nodiscard]] int mdb_aux_bits_take(mdb_aux_bits_type* bits, std::uint32_t n, std::uint32_t* value);
// A var-size number from the bit stream (its first 8 bits say its length).
[[nodiscard]] int mdb_aux_bits_var_size(mdb_aux_bits_type* bits, std::uint32_t* value);
// The byte and bit (0-7) of the next bit to read.
void mdb_aux_bits_tell(const mdb_aux_bits_type* bits, std::uint32_t* byte, std::uint8_t* bit);
