/*
 * Reads bit fields forwards or backwards through a 32-bit word that is refilled four bytes at a
 * time. The bytes come from cursor; when they run out, the reader's rebuffer callback sets cursor
 * and end anew for the current position. Least-significant-first reading counts in bit_count the
 * bits still unread, at the top of the word; most-significant-first and backward reading count the
 * bits already used, from the top. A reader must therefore stay with one form. position lies
 * beyond the bytes already loaded into the word, not at the next unread bit.
 */
#include "UNT/MDB/core/mdb_BitBuffer.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_VarSize.h"

#include <algorithm>
#include <cstring>

namespace
{
// The farthest offset that still fits the signed offset mdb_fseek is given.
constexpr std::uint32_t gcBitBufferMaxOffset = 0x7FFFFFFFu;

// Bytes buffered from the position onwards (forward) or downwards (backward).
std::uint32_t BitBufferForwardAvail(const mdb_fbitbuf_tag_type* r)
{
    // position can lie past end after a word cut short (BitBufferGather), where the plain
    // difference would wrap to a huge count.
    return r->cursor && r->end > r->position ? r->end - r->position : 0;
}

std::uint32_t BitBufferBackwardAvail(const mdb_fbitbuf_tag_type* r)
{
    // The byte at position is still to be read and end is exclusive: position 10 and end 7 leave
    // the three bytes at 10, 9 and 8.
    return r->cursor ? r->position - r->end : 0;
}

bool BitBufferForwardByte(mdb_fbitbuf_tag_type* r, std::uint8_t* byte)
{
    if (BitBufferForwardAvail(r) == 0)
    {
        // With cursor cleared first, a callback that delivers nothing reads as no data. Its status
        // is not looked at; what is available afterwards decides.
        r->cursor = nullptr;
        r->rebuffer(r);
        if (BitBufferForwardAvail(r) == 0)
            return false;
    }
    *byte = *r->cursor++;
    ++r->position;
    return true;
}

bool BitBufferBackwardByte(mdb_fbitbuf_tag_type* r, std::uint8_t* byte)
{
    if (BitBufferBackwardAvail(r) == 0)
    {
        r->cursor = nullptr;
        r->rebuffer(r);
        if (BitBufferBackwardAvail(r) == 0)
            return false;
    }
    *byte = *r->cursor;
    // Never step the pointer below the first buffered byte.
    r->cursor = BitBufferBackwardAvail(r) > 1 ? r->cursor - 1 : nullptr;
    // Only after the cursor has been set, as that still counts with the old position. With one
    // byte left the cursor became null, which makes the next call refill.
    --r->position;
    return true;
}

// The next four bytes in reading order (fewer at the end of the data, zero after them);
// returns how many were there. A forward word cut by the end of the data still moves the
// position by four, as if zeros followed the data: the word's unread bits then end at the
// position, and a prepend moves back to the first unread byte.
unsigned BitBufferGather(mdb_fbitbuf_tag_type* r, std::uint8_t bytes[4], bool backward)
{
    // Four bytes in one piece are copied at once; otherwise they come singly, so that a word can
    // span two buffers.
    if (!backward && BitBufferForwardAvail(r) >= 4)
    {
        std::memcpy(bytes, r->cursor, 4);
        r->cursor += 4;
        r->position += 4;
        return 4;
    }
    unsigned got = 0;
    std::memset(bytes, 0, 4);
    while (got < 4 && (backward ? BitBufferBackwardByte(r, bytes + got)
                                : BitBufferForwardByte(r, bytes + got)))
        ++got;
    if (!backward && got > 0)
        r->position += 4 - got;
    return got;
}

// The first byte read goes lowest: 01 02 03 04 give 0x04030201, so the bits next in order are the
// low ones.
std::uint32_t BitBufferLittle(const std::uint8_t b[4])
{
    return b[0] | static_cast<std::uint32_t>(b[1]) << 8 | static_cast<std::uint32_t>(b[2]) << 16 |
           static_cast<std::uint32_t>(b[3]) << 24;
}

// The first byte read goes highest: 01 02 03 04 give 0x01020304, for readers that take bits from
// the top.
std::uint32_t BitBufferBig(const std::uint8_t b[4])
{
    return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
           static_cast<std::uint32_t>(b[2]) << 8 | b[3];
}

std::uint32_t BitBufferMask(std::uint32_t n)
{
    // Shifting a 32-bit value by 32 is undefined, hence the separate case; n 5 gives 0x1F.
    return n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1;
}

// The used-bits form shared by the most-significant-first and the backward readers.
int BitBufferFetchUsed(mdb_fbitbuf_tag_type* r, std::uint32_t* value, std::uint32_t n,
                       bool backward)
{
    if (n == 0 || n > 32)
        return MDB_STATUS_FAILURE;
    if (32 - r->bit_count >= n)
        return mdb_fbitbuf_take_used_bits(r, value, n);
    // The word's unused low bits become the top of the value and the next word's top bits complete
    // it. With 28 bits used and n 12, the 4 old bits move up by 8, the next word gives its top 8,
    // and bit_count becomes 8.
    const std::uint32_t unused = 32 - r->bit_count;
    const std::uint64_t high =
        unused
            ? (static_cast<std::uint64_t>(r->word) << r->bit_count & 0xFFFFFFFFu) >> (32 - unused)
            : 0;
    std::uint8_t bytes[4];
    // Fails when not one byte is left; a word cut short is filled with zeros and succeeds. On
    // failure word and bit_count stay as they were.
    if (BitBufferGather(r, bytes, backward) == 0)
        return MDB_STATUS_FAILURE;
    const std::uint32_t word = BitBufferBig(bytes);
    // unused is below n here, so rest is 1 to 32 and the word's shift stays below 32; high is 64
    // bits wide, as it may be shifted by 32.
    const std::uint32_t rest = n - unused;
    *value = static_cast<std::uint32_t>(high << rest | word >> (32 - rest));
    r->word = word;
    r->bit_count = rest;
    return MDB_STATUS_SUCCESS;
}

// A var-size number or small var-size field, one byte at a time from any of the readers.
template <typename Byte_t> int BitBufferVarSize(Byte_t take_byte, std::uint32_t* value)
{
    // The first byte tells the length and the later ones go above it: a, b, c give a | b << 8 | c
    // << 16. The value is written only when every byte was read.
    std::uint32_t byte = 0;
    int status = take_byte(&byte);
    std::uint32_t bytes = byte;
    const unsigned n = mdb_var_sz_len(static_cast<std::uint8_t>(byte));
    for (unsigned i = 1; status == MDB_STATUS_SUCCESS && i < n; ++i)
    {
        status = take_byte(&byte);
        bytes |= byte << (8 * i);
    }
    if (status == MDB_STATUS_SUCCESS)
        *value = mdb_var_sz_value(bytes);
    return status;
}

// Works as BitBufferVarSize does, with the small form's own length and decoding. Each of the three
// results may be null when it is not wanted, and none is written on failure.
template <typename Byte_t>
int BitBufferSmallVarSize(Byte_t take_byte, std::uint16_t* value, std::uint16_t* flags,
                          std::uint8_t* flag_width)
{
    std::uint32_t byte = 0;
    int status = take_byte(&byte);
    std::uint32_t bytes = byte;
    const unsigned n = mdb_sm_var_sz_len(static_cast<std::uint8_t>(byte));
    for (unsigned i = 1; status == MDB_STATUS_SUCCESS && i < n; ++i)
    {
        status = take_byte(&byte);
        bytes |= byte << (8 * i);
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const mdb_sm_var_sz_type field = mdb_sm_var_sz_decode(bytes);
    if (value)
        *value = field.value;
    if (flags)
        *flags = field.flags;
    if (flag_width)
        *flag_width = field.flag_width;
    return MDB_STATUS_SUCCESS;
}
} // namespace

int mdb_fbitbuf_init(MDB_file_hndl_type file, std::uint32_t start, std::uint32_t skip_bits,
                     mdb_fbitbuf_tag_type* reader)
{
    return mdb_fbitbuf_init_custom(file, start, skip_bits, forward_rebuffer, nullptr, reader);
}

int mdb_fbitbuf_init_custom(MDB_file_hndl_type file, std::uint32_t start, std::uint32_t skip_bits,
                            mdb_fbitbuf_rebuffer_type rebuffer, void* user,
                            mdb_fbitbuf_tag_type* reader)
{
    *reader = {};
    reader->position = start;
    reader->end = start;
    reader->file = file;
    reader->rebuffer = rebuffer;
    reader->user = user;
    // The reader is still empty here, so the callback has to supply the first bytes; a start
    // without any is a failure.
    rebuffer(reader);
    if (BitBufferForwardAvail(reader) == 0)
        return MDB_STATUS_FAILURE;
    // One get takes at most 32 bits, so 70 are skipped as 32, 32 and 6.
    for (std::uint32_t value = 0; skip_bits > 0;)
    {
        const std::uint32_t n = std::min<std::uint32_t>(skip_bits, 32);
        const int status = mdb_fbitbuf_get_bits(reader, &value, n);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        skip_bits -= n;
    }
    return MDB_STATUS_SUCCESS;
}

// Joins the unread rest of the word with the low bits of the next one. With 3 bits left and n 8,
// those 3 become bits 0 to 2, the new word's low 5 become bits 3 to 7, and bit_count becomes 27.
// If no further byte can be had it fails and keeps the word's unread bits.
int mdb_fbitbuf_fetch(mdb_fbitbuf_tag_type* reader, std::uint32_t* value, std::uint32_t n)
{
    if (n == 0 || n > 32)
        return MDB_STATUS_FAILURE;
    if (reader->bit_count >= n)
        return mdb_fbitbuf_get_bits(reader, value, n);
    const std::uint32_t left = reader->bit_count;
    // With nothing left the shift would be by 32, which is undefined.
    const std::uint32_t low = left ? reader->word >> (32 - left) : 0;
    std::uint8_t bytes[4];
    if (BitBufferGather(reader, bytes, false) == 0)
        return MDB_STATUS_FAILURE;
    const std::uint32_t word = BitBufferLittle(bytes);
    const std::uint32_t rest = n - left;
    *value = low | static_cast<std::uint32_t>(static_cast<std::uint64_t>(word & BitBufferMask(rest))
                                              << left);
    reader->word = word;
    reader->bit_count = 32 - rest;
    return MDB_STATUS_SUCCESS;
}

// Bytes are taken forwards, but bits from the top of each byte down. bit_count must count used
// bits here, 32 standing for an empty word.
int mdb_fbitbuf_fetch_rev(mdb_fbitbuf_tag_type* reader, std::uint32_t* value, std::uint32_t n)
{
    return BitBufferFetchUsed(reader, value, n, false);
}

// Whole bytes still in the word go out first, the others are copied straight from the buffer. With
// 20 unread bits and count 5, two bytes come from the word, its last 4 bits are dropped and three
// bytes follow from position on. A failure can leave the destination partly filled.
int mdb_fbitbuf_fetch_bytes(mdb_fbitbuf_tag_type* reader, void* destination, std::uint32_t count)
{
    auto* out = static_cast<std::uint8_t*>(destination);
    for (std::uint32_t byte = 0; count > 0 && reader->bit_count >= 8; --count)
    {
        const int status = mdb_fbitbuf_get_bits(reader, &byte, 8);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        *out++ = static_cast<std::uint8_t>(byte);
    }
    // Returning before the word is cleared keeps its unread bits for the next get.
    if (count == 0)
        return MDB_STATUS_SUCCESS;
    // The word is used up (on a byte boundary nothing is left of it): on from memory.
    reader->bit_count = 0;
    while (count > 0)
    {
        if (BitBufferForwardAvail(reader) == 0)
        {
            reader->cursor = nullptr;
            reader->rebuffer(reader);
            if (BitBufferForwardAvail(reader) == 0)
                return MDB_STATUS_FAILURE;
        }
        // A buffer may hold less than count, so each round copies what is there and the next one
        // refills.
        const std::uint32_t n = std::min(count, BitBufferForwardAvail(reader));
        std::memcpy(out, reader->cursor, n);
        out += n;
        reader->cursor += n;
        reader->position += n;
        count -= n;
    }
    return MDB_STATUS_SUCCESS;
}

// Needs at most two gets: a three-byte number takes 8 bits, then 16 at once.
// Least-significant-first order puts the earlier byte lower, just as joining single bytes would.
int mdb_fbitbuf_get_var_sz(mdb_fbitbuf_tag_type* reader, std::uint32_t* value)
{
    std::uint32_t first = 0;
    int status = mdb_fbitbuf_get_bits(reader, &first, 8);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const unsigned n = mdb_var_sz_len(static_cast<std::uint8_t>(first));
    std::uint32_t rest = 0;
    if (n > 1)
        status = mdb_fbitbuf_get_bits(reader, &rest, 8 * (n - 1));
    if (status == MDB_STATUS_SUCCESS)
        *value = mdb_var_sz_value(first | rest << 8);
    return status;
}

int mdb_fbitbuf_get_var_fld_size(mdb_fbitbuf_tag_type* reader, std::uint32_t* value)
{
    return BitBufferVarSize(
        [reader](std::uint32_t* byte) { return mdb_fbitbuf_get_bits(reader, byte, 8); }, value);
}

int mdb_fbitbuf_get_sm_var_sz(mdb_fbitbuf_tag_type* reader, std::uint16_t* value,
                              std::uint16_t* flags, std::uint8_t* flag_width)
{
    return BitBufferSmallVarSize([reader](std::uint32_t* byte)
                                 { return mdb_fbitbuf_get_bits(reader, byte, 8); },
                                 value, flags, flag_width);
}

// Puts n bits in front of what is read next: the word's unread whole bytes go back to the data and
// value becomes the new word. With 16 bits unread, position goes back by 2; value 5 with n 3 gives
// the word 0xA0000000 and bit_count 3. Unread bits short of a whole byte are dropped, so the
// reader should stand on a byte boundary.
int mdb_fbitbuf_prepend(mdb_fbitbuf_tag_type* reader, std::uint32_t value, std::uint32_t n)
{
    if (n == 0 || n > 32)
        return MDB_STATUS_SUCCESS;
    const std::uint32_t back = reader->bit_count / 8;
    reader->position -= back;
    // Once position has moved back, cursor no longer fits it and the bytes may lie before the
    // buffer, so it is filled anew.
    if (back > 0 || BitBufferForwardAvail(reader) == 0)
    {
        reader->cursor = nullptr;
        reader->rebuffer(reader);
        if (BitBufferForwardAvail(reader) == 0)
            return MDB_STATUS_FAILURE;
    }
    // The gets expect unread bits at the top of the word; bits of value above its lowest n fall
    // off in the cast.
    reader->word = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) << (32 - n));
    reader->bit_count = n;
    return MDB_STATUS_SUCCESS;
}

void mdb_init_multi_read_bitbuf_user_hndl(MDB_file_hndl_type file,
                                          mdb_mbitbuf_multi_read_user_type* user)
{
    *user = {};
    user->file = file;
    // Measures the file by seeking to its end and then returns to the old place. A length beyond
    // the signed offset range is stored as 0, with which mdb_fbitbuf_in_mem_mutli_read_rebuf finds
    // no data.
    const std::uint32_t here = mdb_ftell(file);
    const std::uint32_t length = mdb_fseek(file, 0, 2);
    user->file_length = length > gcBitBufferMaxOffset ? 0 : length;
    mdb_fseek(file, static_cast<std::int32_t>(std::min(here, gcBitBufferMaxOffset)), 0);
}

// Moves the file to position and points the reader at the file's own buffer, without a copy. A
// failed seek or an empty buffer returns success too: the caller tells by cursor and end that
// nothing came.
int forward_rebuffer(mdb_fbitbuf_tag_type* reader)
{
    reader->cursor = nullptr;
    reader->end = reader->position;
    if (reader->position > gcBitBufferMaxOffset ||
        mdb_fseek(reader->file, static_cast<std::int32_t>(reader->position), 0) != reader->position)
        return MDB_STATUS_SUCCESS;
    const std::uint8_t* data = nullptr;
    const std::uint32_t n = mdb_get_fbuf(reader->file, &data, nullptr);
    if (n > 0 && data)
    {
        reader->cursor = data;
        reader->end = reader->position + n;
    }
    return MDB_STATUS_SUCCESS;
}

// Like forward_rebuffer, but counts the buffered bytes before position, as reading goes down from
// there: position 100 with 40 bytes before it gives end 60. With none before it the reader stays
// empty.
int reverse_rebuffer(mdb_fbitbuf_tag_type* reader)
{
    reader->cursor = nullptr;
    reader->end = reader->position;
    if (reader->position > gcBitBufferMaxOffset ||
        mdb_fseek(reader->file, static_cast<std::int32_t>(reader->position), 0) != reader->position)
        return MDB_STATUS_SUCCESS;
    const std::uint8_t* data = nullptr;
    std::uint32_t before = 0;
    if (mdb_get_fbuf(reader->file, &data, &before) > 0 && data && before > 0)
    {
        reader->cursor = data;
        reader->end = reader->position - before;
    }
    return MDB_STATUS_SUCCESS;
}

// Offers all of the block from position on at once, without a copy, so the block must outlive the
// reader's use of it.
int mdb_fbitbuf_in_mem_rebuf(mdb_fbitbuf_tag_type* reader)
{
    const auto* block = static_cast<const mdb_fbitbuf_in_mem_user_type*>(reader->user);
    reader->end = block->length;
    reader->cursor = reader->position < block->length ? block->block + reader->position : nullptr;
    return MDB_STATUS_SUCCESS;
}

// Copies the next piece of the file into the user's buffer, where cursor then points. The user
// structure must stay in place while the reader is in use, and readers sharing one would overwrite
// each other's bytes.
int mdb_fbitbuf_in_mem_mutli_read_rebuf(mdb_fbitbuf_tag_type* reader)
{
    auto* user = static_cast<mdb_mbitbuf_multi_read_user_type*>(reader->user);
    reader->cursor = nullptr;
    reader->end = reader->position;
    if (reader->position >= user->file_length)
        return MDB_STATUS_FAILURE;
    const std::uint32_t n =
        std::min<std::uint32_t>(sizeof user->buffer, user->file_length - reader->position);
    const int status = mdb_fread(user->file, static_cast<std::int32_t>(reader->position),
                                 user->buffer, n, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    reader->cursor = user->buffer;
    reader->end = reader->position + n;
    return MDB_STATUS_SUCCESS;
}

// end_offset names the first byte to be read, not the one after it; reading goes down from there,
// taking each byte's bits from the top.
int mdb_fbitbuf_rev_init(MDB_file_hndl_type file, std::uint32_t end_offset, std::uint32_t skip_bits,
                         mdb_fbitbuf_tag_type* reader)
{
    *reader = {};
    // 32 used bits stand for an empty word, so the first get loads one.
    reader->bit_count = 32;
    reader->position = end_offset;
    reader->end = end_offset;
    reader->file = file;
    reader->rebuffer = reverse_rebuffer;
    reverse_rebuffer(reader);
    if (BitBufferBackwardAvail(reader) == 0)
        return MDB_STATUS_FAILURE;
    for (std::uint32_t value = 0; skip_bits > 0;)
    {
        const std::uint32_t n = std::min<std::uint32_t>(skip_bits, 32);
        const int status = mdb_fbitbuf_rev_get_bits(reader, &value, n);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        skip_bits -= n;
    }
    return MDB_STATUS_SUCCESS;
}

int mdb_fbitbuf_rev_fetch(mdb_fbitbuf_tag_type* reader, std::uint32_t* value, std::uint32_t n)
{
    return BitBufferFetchUsed(reader, value, n, true);
}

// Delivers the bytes in reading order, so the one with the highest offset comes first in the
// destination. With 12 bits used and count 4, two bytes come from the word, its last 4 bits are
// dropped and two come from the buffer.
int mdb_fbitbuf_rev_get_bytes(mdb_fbitbuf_tag_type* reader, void* destination, std::uint32_t count)
{
    auto* out = static_cast<std::uint8_t*>(destination);
    for (std::uint32_t byte = 0; count > 0 && reader->bit_count <= 24; --count)
    {
        const int status = mdb_fbitbuf_rev_get_bits(reader, &byte, 8);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        *out++ = static_cast<std::uint8_t>(byte);
    }
    if (count == 0)
        return MDB_STATUS_SUCCESS;
    reader->bit_count = 32;
    for (; count > 0; --count)
        if (!BitBufferBackwardByte(reader, out++))
            return MDB_STATUS_FAILURE;
    return MDB_STATUS_SUCCESS;
}

// The byte that tells the length lies at the highest offset, the number's other bytes below it.
int mdb_fbitbuf_rev_get_var_sz(mdb_fbitbuf_tag_type* reader, std::uint32_t* value)
{
    return BitBufferVarSize(
        [reader](std::uint32_t* byte) { return mdb_fbitbuf_rev_get_bits(reader, byte, 8); }, value);
}

int mdb_fbitbuf_rev_get_sm_var_sz(mdb_fbitbuf_tag_type* reader, std::uint16_t* value,
                                  std::uint16_t* flags, std::uint8_t* flag_width)
{
    return BitBufferSmallVarSize([reader](std::uint32_t* byte)
                                 { return mdb_fbitbuf_rev_get_bits(reader, byte, 8); },
                                 value, flags, flag_width);
}

namespace
{
// Bytes loaded into the word but not yet read count towards the skip, so they are added back to
// position first. With position 100, 8 bits used and length 10, next is 103 - 10 = 93 and down is
// 7. Bits short of a whole byte are dropped.
int BitBufferRevSkip(mdb_fbitbuf_tag_type* reader, std::uint32_t length)
{
    const std::uint32_t next = reader->position + (32 - reader->bit_count) / 8 - length;
    const std::uint32_t down = reader->position - next;
    reader->bit_count = 32;
    reader->word = 0;
    // A length below the unread bytes puts next above position, where down has wrapped; the first
    // test catches that. Landing on end itself leaves nothing buffered, so that case refills as
    // well.
    if (next <= reader->position && down < BitBufferBackwardAvail(reader))
    {
        reader->cursor -= down;
        reader->position = next;
        return MDB_STATUS_SUCCESS;
    }
    // A length past the start of the file wraps: position 10 and length 20 with an empty word give
    // 0xFFFFFFF6, which reverse_rebuffer turns down, and the skip fails.
    reader->position = next;
    reader->cursor = nullptr;
    reader->rebuffer(reader);
    return BitBufferBackwardAvail(reader) == 0 ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}
} // namespace

// length counts the bytes that follow the number in reading order, so the skip starts where
// reading the number ended.
int mdb_fbitbuf_rev_skip_var_sz(mdb_fbitbuf_tag_type* reader)
{
    std::uint32_t length = 0;
    const int status = mdb_fbitbuf_rev_get_var_sz(reader, &length);
    return status != MDB_STATUS_SUCCESS ? status : BitBufferRevSkip(reader, length);
}

int mdb_fbitbuf_rev_skip_sm_var_sz(mdb_fbitbuf_tag_type* reader)
{
    std::uint16_t length = 0;
    const int status = mdb_fbitbuf_rev_get_sm_var_sz(reader, &length, nullptr, nullptr);
    return status != MDB_STATUS_SUCCESS ? status : BitBufferRevSkip(reader, length);
}
