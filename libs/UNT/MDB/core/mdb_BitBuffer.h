#pragma once
// Bit readers over a host file's cached pages or a block of memory. Forward readers take bits
// least significant first (or, in most-significant-first mode, top bit first); backward
// readers read a range from its last byte down, top bit of each byte first. The readers copy
// nothing: a rebuffer callback points the cursor at the bytes around the position. Statuses:
// 0 success, 1 nothing (more) buffered, or a host read status.

#include "UNT/MDB/core/mdb_Hooks.h"

#include <cstdint>

struct mdb_fbitbuf_tag_type;
// Sets cursor and end for the reader's position (cursor null when nothing is there).
using mdb_fbitbuf_rebuffer_type = int (*)(mdb_fbitbuf_tag_type* reader);

struct mdb_fbitbuf_tag_type
{
    // Forward: unread bits of the current word (its top bits). Most-significant-first and
    // backward: bits of the current word already used (32: used up).
    std::uint32_t bit_count;
    std::uint32_t word;
    // Forward: file offset of the next byte to load. Backward: offset of the next byte to load
    // going down (the one just below the bytes loaded last).
    std::uint32_t position;
    MDB_file_hndl_type file;
    // The byte at position in memory, or null when nothing is buffered.
    const std::uint8_t* cursor;
    // Forward: file offset just past the buffered bytes. Backward: just below the lowest
    // buffered byte (taken modulo 2^32).
    std::uint32_t end;
    mdb_fbitbuf_rebuffer_type rebuffer;
    void* user;
};

// User data of mdb_fbitbuf_in_mem_rebuf: the block holds the file offsets 0 to length - 1.
struct mdb_fbitbuf_in_mem_user_type
{
    const std::uint8_t* block;
    std::uint32_t length;
};

// User data of the multi-read rebuffer.
struct mdb_mbitbuf_multi_read_user_type
{
    MDB_file_hndl_type file;
    std::uint32_t file_length;
    std::uint8_t buffer[16];
};

// Forward reader on the file's pages.
[[nodiscard]] int mdb_fbitbuf_init(MDB_file_hndl_type file, std::uint32_t start,
                                   std::uint32_t skip_bits, mdb_fbitbuf_tag_type* reader);
[[nodiscard]] int mdb_fbitbuf_init_custom(MDB_file_hndl_type file, std::uint32_t start,
                                          std::uint32_t skip_bits,
                                          mdb_fbitbuf_rebuffer_type rebuffer, void* user,
                                          mdb_fbitbuf_tag_type* reader);
// The next n (1-32) bits, least significant first, when fewer than n are left in the word.
[[nodiscard]] int mdb_fbitbuf_fetch(mdb_fbitbuf_tag_type* reader, std::uint32_t* value,
                                    std::uint32_t n);
// The same in most-significant-first mode.
[[nodiscard]] int mdb_fbitbuf_fetch_rev(mdb_fbitbuf_tag_type* reader, std::uint32_t* value,
                                        std::uint32_t n);
// Whole bytes; the reader stands on a byte boundary.
[[nodiscard]] int mdb_fbitbuf_fetch_bytes(mdb_fbitbuf_tag_type* reader, void* destination,
                                          std::uint32_t count);
[[nodiscard]] int mdb_fbitbuf_get_var_sz(mdb_fbitbuf_tag_type* reader, std::uint32_t* value);
[[nodiscard]] int mdb_fbitbuf_get_var_fld_size(mdb_fbitbuf_tag_type* reader, std::uint32_t* value);
[[nodiscard]] int mdb_fbitbuf_get_sm_var_sz(mdb_fbitbuf_tag_type* reader, std::uint16_t* value,
                                            std::uint16_t* flags, std::uint8_t* flag_width);
// Puts n (1-32) bits of value back in front of the stream; other n do nothing.
[[nodiscard]] int mdb_fbitbuf_prepend(mdb_fbitbuf_tag_type* reader, std::uint32_t value,
                                      std::uint32_t n);

// The next n (1-32) bits, taken from the current word in place when it holds them.
[[nodiscard]] inline int mdb_fbitbuf_get_bits(mdb_fbitbuf_tag_type* reader, std::uint32_t* value,
                                              std::uint32_t n)
{
    if (reader->bit_count < n)
        return mdb_fbitbuf_fetch(reader, value, n);
    *value = static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(reader->word) << (reader->bit_count - n) & 0xFFFFFFFFu) >>
        (32 - n));
    reader->bit_count -= n;
    return 0;
}

// Turns a freshly started forward reader into most-significant-first mode.
inline void mdb_fbitbuf_make_msb_first(mdb_fbitbuf_tag_type* reader)
{
    reader->bit_count = 32 - reader->bit_count;
}

void mdb_init_multi_read_bitbuf_user_hndl(MDB_file_hndl_type file,
                                          mdb_mbitbuf_multi_read_user_type* user);

// Rebuffer callbacks: the host file's page, a memory block (user data
// mdb_fbitbuf_in_mem_user_type) and 16-byte reads (mdb_mbitbuf_multi_read_user_type).
int forward_rebuffer(mdb_fbitbuf_tag_type* reader);
int mdb_fbitbuf_in_mem_rebuf(mdb_fbitbuf_tag_type* reader);
int mdb_fbitbuf_in_mem_mutli_read_rebuf(mdb_fbitbuf_tag_type* reader);

// Backward reader; end_offset is the offset of the range's last byte.
[[nodiscard]] int mdb_fbitbuf_rev_init(MDB_file_hndl_type file, std::uint32_t end_offset,
                                       std::uint32_t skip_bits, mdb_fbitbuf_tag_type* reader);
[[nodiscard]] int mdb_fbitbuf_rev_fetch(mdb_fbitbuf_tag_type* reader, std::uint32_t* value,
                                        std::uint32_t n);
[[nodiscard]] int mdb_fbitbuf_rev_get_bytes(mdb_fbitbuf_tag_type* reader, void* destination,
                                            std::uint32_t count);
[[nodiscard]] int mdb_fbitbuf_rev_get_var_sz(mdb_fbitbuf_tag_type* reader, std::uint32_t* value);
[[nodiscard]] int mdb_fbitbuf_rev_get_sm_var_sz(mdb_fbitbuf_tag_type* reader, std::uint16_t* value,
                                                std::uint16_t* flags, std::uint8_t* flag_width);
// Read a length and skip that many bytes further back.
[[nodiscard]] int mdb_fbitbuf_rev_skip_var_sz(mdb_fbitbuf_tag_type* reader);
[[nodiscard]] int mdb_fbitbuf_rev_skip_sm_var_sz(mdb_fbitbuf_tag_type* reader);
int reverse_rebuffer(mdb_fbitbuf_tag_type* reader);

// The next n (1-32) bits of a most-significant-first reader (msb) or a backward reader,
// taken from the current word in place when it holds them.
[[nodiscard]] inline int mdb_fbitbuf_take_used_bits(mdb_fbitbuf_tag_type* reader,
                                                    std::uint32_t* value, std::uint32_t n)
{
    *value = static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(reader->word) << reader->bit_count & 0xFFFFFFFFu) >> (32 - n));
    reader->bit_count += n;
    return 0;
}

[[nodiscard]] inline int mdb_fbitbuf_get_bits_msb(mdb_fbitbuf_tag_type* reader,
                                                  std::uint32_t* value, std::uint32_t n)
{
    if (32 - reader->bit_count < n)
        return mdb_fbitbuf_fetch_rev(reader, value, n);
    return mdb_fbitbuf_take_used_bits(reader, value, n);
}

[[nodiscard]] inline int mdb_fbitbuf_rev_get_bits(mdb_fbitbuf_tag_type* reader,
                                                  std::uint32_t* value, std::uint32_t n)
{
    if (32 - reader->bit_count < n)
        return mdb_fbitbuf_rev_fetch(reader, value, n);
    return mdb_fbitbuf_take_used_bits(reader, value, n);
}
