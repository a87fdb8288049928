/*
 * Finds Huffman table records in the region file, parses them into tables and decodes single
 * symbols or whole byte runs with them. mdb_get_huffman_tbl fetches the record's bytes, from the
 * work area's cache or freshly read, and parses them; the table points into those bytes, so they
 * must outlive it, and mdb_release_huffman_tbl ends its use. mdb_get_huffman_sym reads the code
 * table in place for one symbol. mdb_unpack_huffman instead expands the code table into per-thread
 * storage, runs a fast loop for byte symbols where it can and finishes in a general loop.
 */
#include "UNT/MDB/core/mdb_Huffman.h"

#include "UNT/MDB/core/mdb_FileBuffer.h"
#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_VarSize.h"

#include "GLO/glo_Assert.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace
{
// Records 0 to 3 are kept in the work area, which owns their bytes; a higher record is read anew
// for each table, which then owns it.
constexpr std::uint32_t gcHuffmanCachedRecords = 4;

// Most significant byte first, so that codes compare in bit order: bytes 0x12, 0x34 give 0x1234.
// Indexes and symbols are little-endian and go through mdb_le instead.
std::uint32_t HuffmanBig(const std::uint8_t* bytes, unsigned count)
{
    std::uint32_t value = 0;
    for (unsigned i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// A var-size number inside a buffer; false when it does not fit.
bool HuffmanVarSize(const std::uint8_t* buffer, std::uint32_t size, std::uint32_t* pos,
                    std::uint32_t* value, std::uint8_t* length)
{
    // Must come first: the first byte, which tells the length, has to lie in the buffer, and size
    // - *pos below would otherwise wrap.
    if (*pos >= size)
        return false;
    const std::uint8_t n = mdb_var_sz_len(buffer[*pos]);
    if (size - *pos < n)
        return false;
    *value = mdb_var_sz_value(mdb_le(buffer + *pos, n));
    *length = n;
    *pos += n;
    return true;
}
} // namespace

// Adds up the two-bit fields of the word, lowest first: 0x1B holds 3, 2 and 1 and adds 6. *size is
// added to and not set, so the caller gives it a starting value.
int mdb_get_gbl_flds(MDB_work_area_tag_type*, const MDB_aux_table_type* table, std::uint32_t* size)
{
    for (std::uint32_t word = table->gbl_flds(); word != 0; word >>= 2)
    {
        *size += word & 3;
        if (word <= 3)
            break;
    }
    return MDB_STATUS_SUCCESS;
}

// The records have no directory, so the walk starts at the first one and steps over each by its
// length field; the cost grows with the record number. MDB_STATUS_NOTHING means the area ends
// before the wanted record or a record would cross its end.
int mdb_get_huffman_rec_info(MDB_work_area_tag_type* work_area, std::uint32_t record,
                             std::uint32_t* size, std::uint32_t* offset)
{
    const MDB_rgn_block_type& rgn = work_area->rgn;
    const std::uint64_t end = static_cast<std::uint64_t>(rgn.huff_recs_offset) + rgn.huff_recs_size;
    std::uint32_t at = rgn.huff_recs_offset;
    for (std::uint32_t k = 0;; ++k)
    {
        if (rgn.huff_recs_size == 0 || at >= end)
            return MDB_STATUS_NOTHING;
        // Kept because the reported size and offset include the length field, which
        // mdb_huffman_tbl_from_buffer parses again. A record at 100 with a one-byte length field
        // holding 20 has its next record at 121, so its size is 21.
        const std::uint32_t start = at;
        std::uint32_t length = 0;
        const int status = mdb_get_var_fld_size(rgn.rgn_file, &at, &length);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint64_t next = static_cast<std::uint64_t>(at) + length;
        if (next > end)
            return MDB_STATUS_NOTHING;
        if (k == record)
        {
            *size = static_cast<std::uint32_t>(next - start);
            *offset = start;
            return MDB_STATUS_SUCCESS;
        }
        at = static_cast<std::uint32_t>(next);
    }
}

int get_huff_buff(MDB_work_area_tag_type* work_area, std::uint32_t record, std::uint8_t** buffer,
                  std::uint32_t* size)
{
    glo::Assert(buffer != nullptr, __FILE__, __LINE__);
    std::uint32_t length = 0;
    std::uint32_t offset = 0;
    int status = mdb_get_huffman_rec_info(work_area, record, &length, &offset);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The record must lie in the file before its size is allocated.
    const std::uint32_t file_size = mdb_fseek(work_area->rgn.rgn_file, 0, 2);
    if (file_size == 0xFFFFFFFFu || static_cast<std::uint64_t>(offset) + length > file_size)
        return MDB_STATUS_FAILURE;
    // On success the bytes belong to the caller, who releases them with free(); on a failure
    // *buffer is not touched.
    auto* bytes = static_cast<std::uint8_t*>(std::malloc(length));
    if (!bytes)
        return MDB_STATUS_FAILURE;
    status = mdb_fread(work_area->rgn.rgn_file, static_cast<std::int32_t>(offset), bytes, length,
                       nullptr);
    if (status != MDB_STATUS_SUCCESS)
    {
        std::free(bytes);
        return status;
    }
    *buffer = bytes;
    if (size)
        *size = length;
    return MDB_STATUS_SUCCESS;
}

int mdb_get_huffman_buffer(MDB_work_area_tag_type* work_area, std::uint32_t record,
                           std::uint8_t* cached, std::uint8_t** buffer, std::uint32_t* size)
{
    // The cached flag tells the caller who owns the bytes: 0 means the caller has to free them, 1
    // that the work area keeps them.
    if (record >= gcHuffmanCachedRecords)
    {
        *cached = 0;
        return get_huff_buff(work_area, record, buffer, size);
    }
    MDB_rgn_block_type& rgn = work_area->rgn;
    *cached = 1;
    if (!rgn.huff_cache[record] || rgn.huff_stale[record])
    {
        // Tables parsed from the old bytes point into them, so none may still be in use when a
        // record marked stale is asked for again.
        std::free(rgn.huff_cache[record]);
        rgn.huff_cache[record] = nullptr;
        rgn.huff_cache_size[record] = 0;
        // The mark is cleared only after a good read, and the slot is null until then, so a failed
        // load is tried again on the next call.
        rgn.huff_stale[record] = 1;
        const int status =
            get_huff_buff(work_area, record, &rgn.huff_cache[record], &rgn.huff_cache_size[record]);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        rgn.huff_stale[record] = 0;
    }
    *buffer = rgn.huff_cache[record];
    if (size)
        *size = rgn.huff_cache_size[record];
    return MDB_STATUS_SUCCESS;
}

// Parses, in order, a var-size record length, four header bytes, a var-size symbol count, the code
// table, the optional lookup table and the symbols. Nothing is copied: the table keeps pointers
// into buffer. *table is written only when all of it fits. The result is marked cached, so
// releasing it does not free a buffer that the caller owns.
int mdb_huffman_tbl_from_buffer(std::uint8_t* buffer, std::uint32_t size,
                                MDB_huffman_tbl_type* table)
{
    if (!buffer || !table)
        return MDB_STATUS_FAILURE;
    std::uint32_t pos = 0;
    std::uint32_t record_length = 0;
    std::uint32_t symbol_count = 0;
    std::uint8_t n = 0;
    std::uint8_t z = 0;
    // The record length is read just to step over it; the bounds below come from size.
    if (!HuffmanVarSize(buffer, size, &pos, &record_length, &n) || size - pos < 4)
        return MDB_STATUS_FAILURE;
    const std::uint8_t flags = buffer[pos];
    const std::uint8_t max_code_len = buffer[pos + 1];
    const std::uint8_t code_count = buffer[pos + 2];
    const std::uint8_t width = buffer[pos + 3];
    pos += 4;
    // The byte length of this field, z, is also the width of the first-symbol index in each code
    // entry.
    if (!HuffmanVarSize(buffer, size, &pos, &symbol_count, &z))
        return MDB_STATUS_FAILURE;
    // These ranges keep code and symbol fields within 4 bytes and the later shifts by 32 -
    // max_code_len below 32.
    if (max_code_len < 1 || max_code_len > 32 || width < 1 || width > 32)
        return MDB_STATUS_FAILURE;

    MDB_huffman_tbl_type t{};
    // 0 means no lookup table; 8 means 256 entries, one for each value of the window's top 8 bits.
    t.lookup_bits = flags & 0xF;
    t.max_code_len = max_code_len;
    t.code_bytes = static_cast<std::uint8_t>((max_code_len + 7) / 8);
    t.symbol_width = width;
    t.symbol_bytes = static_cast<std::uint8_t>((width + 7) / 8);
    t.lookup_entry_size = static_cast<std::uint8_t>(t.symbol_bytes + 1);
    t.symbol_mode = (flags & 0x10) ? 1 : 8;
    t.index_bytes = z;
    // A code, its length byte and the index of its first symbol. Codes of up to 12 bits with a
    // one-byte index take 2 + 1 + 1 = 4 bytes.
    t.code_entry_size = static_cast<std::uint8_t>(t.code_bytes + 1 + z);
    t.code_count = code_count;
    t.symbol_count = symbol_count;
    const std::uint64_t code_size = static_cast<std::uint64_t>(code_count) * t.code_entry_size;
    const std::uint64_t lookup_size =
        t.lookup_bits ? (std::uint64_t{1} << t.lookup_bits) * t.lookup_entry_size : 0;
    // Mode 8 stores symbols in whole bytes, mode 1 packs them: 10 symbols of 6 bits are 60 bits,
    // rounded up to 8 bytes.
    const std::uint64_t symbols_size =
        t.symbol_mode == 8 ? static_cast<std::uint64_t>(symbol_count) * t.symbol_bytes
                           : (static_cast<std::uint64_t>(symbol_count) * width + 7) / 8;
    // Summed in 64 bits so that a huge symbol count cannot wrap. The decoders check indexes
    // against the counts only, and rely on this test for the bytes behind them.
    if (pos + code_size + lookup_size + symbols_size > size)
        return MDB_STATUS_FAILURE;
    t.buffer = buffer;
    t.buffer_size = size;
    t.code_tbl_offset = pos;
    t.code_tbl = buffer + pos;
    t.lookup_tbl = t.code_tbl + code_size;
    t.symbols = t.lookup_tbl + lookup_size;
    t.symbols_size = static_cast<std::uint32_t>(symbols_size);
    t.cached = 1;
    *table = t;
    return MDB_STATUS_SUCCESS;
}

int mdb_get_huffman_tbl(MDB_work_area_tag_type* work_area, std::uint32_t record,
                        MDB_huffman_tbl_type* table)
{
    if (!work_area || !table)
        return MDB_STATUS_FAILURE;
    std::uint8_t cached = 0;
    std::uint8_t* buffer = nullptr;
    std::uint32_t size = 0;
    const int status = mdb_get_huffman_buffer(work_area, record, &cached, &buffer, &size);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (mdb_huffman_tbl_from_buffer(buffer, size, table) != MDB_STATUS_SUCCESS)
    {
        // Bytes from the cache stay with the work area even when they do not parse.
        if (!cached)
            std::free(buffer);
        return MDB_STATUS_FAILURE;
    }
    // Replaces the 1 set by the parser, so that the release frees exactly the uncached buffers.
    table->cached = cached;
    return MDB_STATUS_SUCCESS;
}

void mdb_release_huffman_tbl(MDB_huffman_tbl_type* table)
{
    if (!table->cached)
        std::free(table->buffer);
    *table = {};
}

namespace
{
// A table's code table decoded once for a string: run codes, lengths and first indexes.
// Padded with codes above every window value, so that a search may count in blocks of 8.
struct HuffmanRuns_t
{
    // The count of codes fits a byte, so at most 255 entries and 8 of padding are filled.
    std::uint32_t code[256 + 8];
    // Index of the symbol that belongs to the run's first code; later codes of the same length
    // take the following symbols.
    std::uint32_t first[256];
    std::uint8_t length[256];
    // The codes rise strictly and lie below 2^31 (L < 32): the last code not above a value is
    // then found by counting.
    bool countable;
    // Besides, every length lies in 1 to L and every code has zero bits below its length:
    // symbol index = offset + (v >> shift).
    bool direct;
    unsigned blocks;
    // Signed, because first may be smaller than the shifted code.
    std::int64_t offset[256];
    std::uint8_t shift[256];

    // The same three accessors as HuffmanTableRuns_t, so that HuffmanDecode serves both forms.
    std::uint32_t Code(unsigned i) const { return code[i]; }
    unsigned Length(unsigned i) const { return length[i]; }
    std::uint32_t First(unsigned i) const { return first[i]; }
};

void HuffmanFillRuns(const MDB_huffman_tbl_type* t, HuffmanRuns_t* runs)
{
    // With 32-bit codes a window value could reach 0xFFFFFFFF, and the padding would then be
    // counted as a code.
    runs->countable = t->max_code_len < 32;
    for (unsigned i = 0; i < t->code_count; ++i)
    {
        const std::uint8_t* entry = t->code_tbl + i * t->code_entry_size;
        runs->code[i] = HuffmanBig(entry, t->code_bytes);
        runs->length[i] = entry[t->code_bytes];
        runs->first[i] = mdb_le(entry + t->code_bytes + 1, t->index_bytes);
        runs->countable = runs->countable && (i == 0 || runs->code[i] > runs->code[i - 1]);
    }
    for (unsigned i = t->code_count; i < t->code_count + 8u; ++i)
        runs->code[i] = 0xFFFFFFFFu;
    runs->blocks = (t->code_count + 7u) / 8;
    runs->direct = runs->countable;
    for (unsigned i = 0; i < t->code_count && runs->direct; ++i)
    {
        const unsigned length = runs->length[i];
        // The length is tested before it is used in a shift. Zero bits below the length are needed
        // because only then does (v - code) >> shift equal (v >> shift) - (code >> shift).
        runs->direct = length >= 1 && length <= t->max_code_len &&
                       (runs->code[i] & ((1u << (t->max_code_len - length)) - 1)) == 0;
        if (!runs->direct)
            break;
        runs->shift[i] = static_cast<std::uint8_t>(t->max_code_len - length);
        // For L = 4, code 1000 of length 3 and first 2: the shift is 1 and the offset 2 - 4 = -2,
        // so v = 1010 gives 5 - 2 = 3.
        runs->offset[i] = static_cast<std::int64_t>(runs->first[i]) -
                          static_cast<std::int64_t>(runs->code[i] >> runs->shift[i]);
    }
}

// The code table read in place from the table's bytes.
struct HuffmanTableRuns_t
{
    const MDB_huffman_tbl_type* t;

    std::uint32_t Code(unsigned i) const
    {
        return HuffmanBig(t->code_tbl + i * t->code_entry_size, t->code_bytes);
    }
    unsigned Length(unsigned i) const
    {
        return t->code_tbl[i * t->code_entry_size + t->code_bytes];
    }
    std::uint32_t First(unsigned i) const
    {
        return mdb_le(t->code_tbl + i * t->code_entry_size + t->code_bytes + 1, t->index_bytes);
    }
};

// One symbol from the window: the lookup entry, else the last code-table run whose code is
// not above the window's top L bits; false when the code leads outside the table.
template <typename Runs_t>
bool HuffmanDecode(const MDB_huffman_tbl_type* t, const Runs_t& runs, std::uint32_t window,
                   std::uint32_t* symbol, unsigned* code_length)
{
    unsigned low = 0;
    unsigned high = 0;
    if (t->lookup_bits > 0)
    {
        const std::uint8_t* entry =
            t->lookup_tbl + (window >> (32 - t->lookup_bits)) * t->lookup_entry_size;
        // Bit 0 of the entry says that the code is complete; then this field is its length and the
        // symbol follows. Otherwise the field is the lowest run to search and the next byte the
        // highest.
        const unsigned field = entry[0] >> 1 & 0x1F;
        if (entry[0] & 1)
        {
            // A length of 0 would use no input, and a decoding loop would not advance.
            if (field == 0 || field > t->max_code_len)
                return false;
            *symbol = t->symbol_bytes == 1 ? entry[1] : mdb_le(entry + 1, t->symbol_bytes);
            *code_length = field;
            return true;
        }
        low = field;
        high = entry[1];
    }
    else
    {
        if (t->code_count == 0)
            return false;
        high = t->code_count - 1u;
    }
    // The bounds may come from the record's own bytes, so they are checked before they index the
    // code table.
    if (high >= t->code_count || low > high)
        return false;
    const unsigned bits = t->max_code_len;
    // The top L bits as a number, comparable with the codes; the shift is skipped for L = 32,
    // where it would be by 0.
    const std::uint32_t v = bits == 32 ? window : window >> (32 - bits);
    if constexpr (std::is_same_v<Runs_t, HuffmanRuns_t>)
        if (runs.countable && low == 0)
        {
            // Codes rise strictly: the entries not above v are the first ones; the result is
            // the one the halving search below reaches.
            unsigned count = 0;
            for (unsigned i = 0; i <= high; i += 8)
                for (unsigned j = 0; j < 8; ++j)
                    count += runs.code[i + j] <= v;
            // Blocks run past high, so codes beyond it may have been counted. With high = 3 and a
            // count of 6, the clamp gives 4 and run 3 is chosen.
            count = count > high + 1 ? high + 1 : count;
            // A count of 0 still picks run 0; the test of code against v below then rejects it.
            low = count == 0 ? 0 : count - 1;
            high = low;
        }
    while (low < high)
    {
        // Rounded up so that low = probe always moves: between 2 and 3 the probe is 3, whereas 2
        // would repeat for ever.
        const unsigned probe = (low + high + 1) / 2;
        const std::uint32_t code = runs.Code(probe);
        if (code < v)
            low = probe;
        else if (code > v)
            high = probe - 1;
        else
        {
            low = probe;
            break;
        }
    }
    const unsigned length = runs.Length(low);
    const std::uint32_t code = runs.Code(low);
    if (code > v || length == 0 || length > bits)
        return false;
    // Drops the bits after the code and counts codes from the run's first. With L = 12, code
    // 0x800, length 5 and first 10, v = 0x9A3 gives 0x1A3 >> 7 = 3, so symbol 13.
    const std::uint64_t index =
        runs.First(low) + static_cast<std::uint64_t>((v - code) >> (bits - length));
    if (index >= t->symbol_count)
        return false;
    if (t->symbol_mode == 8)
        *symbol = t->symbol_bytes == 1
                      ? t->symbols[index]
                      : mdb_le(t->symbols + index * t->symbol_bytes, t->symbol_bytes);
    else
    {
        // W bits from the bit offset; the bits above W (the next symbols') are left in.
        const std::uint64_t bit = index * t->symbol_width;
        // A symbol of up to 32 bits starting at bit 7 of a byte spans 39 bits, hence up to five
        // bytes, stopping at the end of the symbols.
        const std::uint64_t first = bit / 8;
        std::uint64_t bytes = 0;
        for (unsigned i = 0; i < 5 && first + i < t->symbols_size; ++i)
            bytes |= static_cast<std::uint64_t>(t->symbols[first + i]) << (8 * i);
        *symbol = static_cast<std::uint32_t>(bytes >> (bit % 8));
    }
    *code_length = length;
    return true;
}
} // namespace

// The window holds the next bits from its top down. The length returned may exceed the number of
// real bits in a padded window, so the caller compares the two, as HuffStateSymbol does. Nothing
// is prepared or kept between calls.
int mdb_get_huffman_sym(const MDB_huffman_tbl_type* table, std::uint32_t window,
                        std::uint32_t* symbol, std::uint8_t* code_length)
{
    unsigned length = 0;
    if (!HuffmanDecode(table, HuffmanTableRuns_t{table}, window, symbol, &length))
        return MDB_STATUS_FAILURE;
    *code_length = static_cast<std::uint8_t>(length);
    return MDB_STATUS_SUCCESS;
}

namespace
{
// The number of runs whose code is not above v (codes rising strictly).
inline unsigned HuffmanCount(const HuffmanRuns_t& runs, std::uint32_t v)
{
    unsigned count = 0;
    // Scans whole blocks without an early exit; the padding is above v and adds nothing to the
    // count.
    for (unsigned i = 0; i < runs.blocks * 8; ++i)
        count += runs.code[i] <= v;
    return count;
}

// A table's code table decoded, and, for a table without a lookup table whose runs give the
// symbol index directly, for each value of the top 8 code bits the run that every code
// starting so falls in when there is one such run (bit 8 set). Kept for the table this thread
// decoded last: a table of the same code table and layout is not prepared again.
struct HuffmanPrepared_t
{
    HuffmanRuns_t runs;
    bool prefixed;
    // Bit 8 marks a usable entry and the low 8 bits give the run; 0 sends the decoder to the full
    // count.
    std::uint16_t prefix[256];
    // What the preparation depends on: the layout fields and the code table's bytes (up to
    // 256 entries of at most 4 code bytes, a length and 4 index bytes).
    bool kept;
    std::uint8_t layout[6];
    std::uint8_t codes[256 * 9];
};

// One per thread, so no lock is needed. It starts zeroed, which makes kept false before the first
// use.
thread_local HuffmanPrepared_t tHuffmanPrepared;

// The reference returned stays good until the same thread prepares a different table, so it must
// not be held across such a call.
const HuffmanPrepared_t& HuffmanPrepare(const MDB_huffman_tbl_type* t)
{
    HuffmanPrepared_t& p = tHuffmanPrepared;
    const std::uint8_t layout[6] = {t->code_count,  t->code_entry_size, t->code_bytes,
                                    t->index_bytes, t->max_code_len,    t->lookup_bits};
    const std::size_t bytes = std::size_t{t->code_count} * t->code_entry_size;
    // Compares contents and not addresses, since a freed buffer's address can come back with
    // another table. The layout goes first: equal counts and entry sizes make the byte lengths
    // equal too.
    if (p.kept && std::memcmp(p.layout, layout, sizeof layout) == 0 &&
        std::memcmp(p.codes, t->code_tbl, bytes) == 0)
        return p;
    HuffmanFillRuns(t, &p.runs);
    const unsigned bits = t->max_code_len;
    p.prefixed = t->lookup_bits == 0 && p.runs.direct && bits >= 8;
    const unsigned shift = bits >= 8 ? bits - 8 : 0;
    for (std::uint32_t v = 0; p.prefixed && v < 256; ++v)
    {
        // Runs counted for the smallest and the largest code value with this prefix; if they
        // agree, one run covers them all. With L = 10, prefix 5 stands for 20 to 23, and a count
        // of 3 at both ends stores 0x102, run 2.
        const unsigned low = HuffmanCount(p.runs, v << shift);
        const unsigned high = HuffmanCount(p.runs, ((v + 1) << shift) - 1);
        p.prefix[v] = static_cast<std::uint16_t>(low != 0 && low == high ? 0x100 | (low - 1) : 0);
    }
    // A code table too big for the copy is prepared again on each call.
    p.kept = bytes <= sizeof p.codes;
    if (p.kept)
    {
        std::memcpy(p.layout, layout, sizeof layout);
        std::memcpy(p.codes, t->code_tbl, bytes);
    }
    return p;
}

// Byte symbols while at least four input bytes remain, so that the window always holds more
// bits than the longest code: the same decoding as the general loop, without its per-symbol
// tests. Stops before a bad code and leaves it to the general loop.
void HuffmanFastBytes(const MDB_huffman_tbl_type* t, const HuffmanPrepared_t& prepared,
                      const std::uint8_t* input, std::uint32_t input_length, std::uint8_t* output,
                      std::uint32_t limit, bool string_mode, std::uint64_t* acc_io,
                      unsigned* avail_io, std::uint32_t* in_io, std::uint32_t* written_io,
                      bool* done)
{
    std::uint64_t acc = *acc_io;
    unsigned avail = *avail_io;
    std::uint32_t in = *in_io;
    std::uint32_t written = *written_io;
    const HuffmanRuns_t& runs = prepared.runs;
    const unsigned k = t->lookup_bits;
    const std::uint8_t* lookup = t->lookup_tbl;
    const unsigned bits = t->max_code_len;
    const bool prefix_runs = prepared.prefixed;
    const std::uint16_t* prefix = prepared.prefix;
    const unsigned prefix_shift = bits >= 8 ? bits - 8 : 0;
    while (written < limit && input_length - in >= 4)
    {
        // 32 new bits fit below the unused ones only while at most 32 are held; afterwards at
        // least 32 bits are there for the window.
        if (avail <= 32)
        {
            acc |= static_cast<std::uint64_t>(HuffmanBig(input + in, 4)) << (32 - avail);
            avail += 32;
            in += 4;
        }
        const auto window = static_cast<std::uint32_t>(acc >> 32);
        unsigned length = 0;
        std::uint32_t symbol = 0;
        // Entries are 2 bytes here, a length byte and a one-byte symbol, because the caller enters
        // this loop only for 8-bit symbols stored in whole bytes.
        if (k > 0 && (lookup[(window >> (32 - k)) * 2] & 1))
        {
            const std::uint8_t* entry = lookup + (window >> (32 - k)) * 2;
            length = entry[0] >> 1 & 0x1F;
            symbol = entry[1];
            if (length == 0 || length > bits)
                break;
        }
        else if (k == 0 && runs.direct)
        {
            // The runs are direct only when L is below 32, so the shift stays within 1 to 31.
            const std::uint32_t v = window >> (32 - bits);
            const std::uint16_t hint = prefix_runs ? prefix[v >> prefix_shift] : 0;
            unsigned count = hint & 0x100 ? (hint & 0xFF) + 1u : HuffmanCount(runs, v);
            if (count == 0)
                break;
            const unsigned run = count - 1;
            const std::int64_t index = runs.offset[run] + (v >> runs.shift[run]);
            // Leaving here uses up no bits, so the general loop meets the same code again and
            // decides what to do.
            if (index < 0 || index >= static_cast<std::int64_t>(t->symbol_count))
                break;
            length = runs.length[run];
            symbol = t->symbols[index];
        }
        else if (!HuffmanDecode(t, runs, window, &symbol, &length))
            break;
        acc <<= length;
        avail -= length;
        output[written++] = static_cast<std::uint8_t>(symbol);
        // The zero byte is written and counted before the loop stops.
        if (string_mode && static_cast<std::uint8_t>(symbol) == 0)
        {
            *done = true;
            break;
        }
    }
    *done = *done || written >= limit;
    *acc_io = acc;
    *avail_io = avail;
    *in_io = in;
    *written_io = written;
}
} // namespace

// Decodes until the output is full, the input runs out or a code is bad, and returns the bytes
// written; a short count is the sign of an early end. Given both pending pointers, the bits of an
// unfinished code are carried from one call to the next, so a stream can be fed in pieces.
std::int32_t mdb_unpack_huffman(std::uint8_t* output, std::int32_t output_size,
                                const MDB_huffman_tbl_type* table, const std::uint8_t* input,
                                std::uint32_t input_length, std::uint32_t* pending_bits,
                                std::uint8_t* pending_count, std::uint32_t* bits_used)
{
    const bool pending = pending_bits && pending_count;
    // A negative size asks for a string: -20 means at most 20 bytes, ending after the first zero
    // byte. No terminator is added when the limit comes first.
    const bool string_mode = output_size < 0;
    const std::uint32_t limit = string_mode ? 0u - static_cast<std::uint32_t>(output_size)
                                            : static_cast<std::uint32_t>(output_size);
    const unsigned longest = table->max_code_len;
    const unsigned width = table->symbol_width;
    const HuffmanPrepared_t& prepared = HuffmanPrepare(table);
    const HuffmanRuns_t& runs = prepared.runs;

    // The input bits not yet used, most significant first, in the top avail bits of acc.
    std::uint64_t acc = 0;
    unsigned avail = 0;
    if (pending && *pending_count > 0 && *pending_count <= 32)
    {
        avail = *pending_count;
        // Carried bits are right-aligned and move to the top: 3 bits 101 become 5 << 61. The count
        // test above keeps a count of 0 from shifting by 64.
        acc = static_cast<std::uint64_t>(*pending_bits) << (64 - avail);
    }
    std::uint32_t in = 0;
    std::uint32_t written = 0;
    std::uint64_t packed = 0;
    unsigned packed_bits = 0;
    bool done = limit == 0;
    bool stored = false;
    if (width == 8 && table->symbol_mode == 8)
        HuffmanFastBytes(table, prepared, input, input_length, output, limit, string_mode, &acc,
                         &avail, &in, &written, &done);
    while (!done)
    {
        // Input is taken inside [input, input + input_length) only, four bytes at a time
        // while they are there.
        if (avail <= 32 && input_length - in >= 4)
        {
            acc |= static_cast<std::uint64_t>(HuffmanBig(input + in, 4)) << (32 - avail);
            avail += 32;
            in += 4;
        }
        // Takes the last one to three bytes, which the four-byte step cannot, and otherwise fills
        // up the room left in acc.
        while (avail <= 56 && in < input_length)
        {
            acc |= static_cast<std::uint64_t>(input[in++]) << (56 - avail);
            avail += 8;
        }
        // Fewer bits than the longest code means that the input is used up. They are all stored,
        // even if a short code would fit in them, since the next piece may complete a longer one.
        if (avail < longest && pending)
        {
            *pending_bits = avail ? static_cast<std::uint32_t>(acc >> (64 - avail)) : 0;
            *pending_count = static_cast<std::uint8_t>(avail);
            // Zeroed so that bits_used counts the stored bits as taken.
            avail = 0;
            stored = true;
            break;
        }
        std::uint32_t symbol = 0;
        unsigned length = 0;
        // Bits below avail are zeros, so a code found partly in them is longer than avail and ends
        // the decoding.
        if (avail == 0 ||
            !HuffmanDecode(table, runs, static_cast<std::uint32_t>(acc >> 32), &symbol, &length) ||
            length > avail)
            break;
        acc <<= length;
        avail -= length;
        if (width == 8)
        {
            output[written++] = static_cast<std::uint8_t>(symbol);
            done = written >= limit || (string_mode && static_cast<std::uint8_t>(symbol) == 0);
        }
        else if (width % 8 == 0)
            for (unsigned b = 0; b < width / 8 && !done; ++b)
            {
                // Low byte first: 0x1234 gives 0x34, then 0x12. In string mode a zero in any byte
                // of a symbol ends the text.
                const auto byte = static_cast<std::uint8_t>(symbol >> (8 * b));
                output[written++] = byte;
                done = written >= limit || (string_mode && byte == 0);
            }
        else
        {
            // The mask removes the neighbours' bits that HuffmanDecode leaves in. Symbols are then
            // joined from the low end: 6-bit values 1 and 2 make 0x81, which is written as one
            // byte, with 4 bits kept for the next round. Fewer than 8 bits left at the end are
            // dropped.
            packed |= static_cast<std::uint64_t>(symbol & ((1u << width) - 1)) << packed_bits;
            packed_bits += width;
            for (; packed_bits >= 8 && !done; packed_bits -= 8, packed >>= 8)
            {
                const auto byte = static_cast<std::uint8_t>(packed);
                output[written++] = byte;
                done = written >= limit || (string_mode && byte == 0);
            }
        }
    }
    if (pending && !stored)
    {
        // A full output or a bad code: nothing is carried over.
        *pending_bits = 0;
        *pending_count = 0;
    }
    // The bits this call took from its input: those loaded, less those still unused (the
    // bits stored as pending count as taken).
    if (bits_used)
        *bits_used = 8ull * in > avail ? static_cast<std::uint32_t>(8ull * in - avail) : 0;
    return static_cast<std::int32_t>(written);
}

// Returns 1 when value is among those remembered, else remembers it and returns 0. The array is a
// ring: once 256 values are held the oldest is overwritten, so a repeat is found only among the
// last 256 distinct values.
int check_duplicate(std::uint32_t values[256], std::uint32_t value, std::uint32_t* next,
                    std::uint32_t* used)
{
    for (std::uint32_t i = 0; i < *used; ++i)
        if (values[i] == value)
            return 1;
    values[*next] = value;
    *next = (*next + 1) % 256;
    if (*used < 256)
        ++*used;
    return 0;
}

int mdb_check_huffman_duplicates(const MDB_huffman_tbl_type* table, bool* repeats)
{
    if (!table && !repeats)
        return MDB_STATUS_FAILURE;
    if (!table || !repeats)
        return MDB_STATUS_SUCCESS;
    *repeats = false;
    // Steps back over the symbol count field and the four header bytes. With one-byte length and
    // count fields the code table starts at 6, and the flags are at 6 - 1 - 4 = 1.
    const std::uint8_t flags_byte = table->buffer[table->code_tbl_offset - table->index_bytes - 4];
    // A set bit answers the question without a scan.
    if (flags_byte & 0x20)
    {
        *repeats = true;
        return MDB_STATUS_SUCCESS;
    }
    std::uint32_t values[256];
    std::memset(values, 0xFF, sizeof values);
    std::uint32_t next = 0;
    std::uint32_t used = 0;
    const std::uint32_t lookup_count = table->lookup_bits ? 1u << table->lookup_bits : 0;
    for (std::uint32_t i = 0; i < lookup_count;)
    {
        const std::uint8_t* entry = table->lookup_tbl + i * table->lookup_entry_size;
        // Sets how far i jumps below: with 8 lookup bits a code of length 3 fills 2^5 = 32 entries
        // in a row, and visiting them one by one would report the code as its own repeat.
        const unsigned length = entry[0] >> 1 & 0x1F;
        // An entry that only narrows the search holds run numbers and no symbol.
        if ((entry[0] & 1) == 0)
        {
            ++i;
            continue;
        }
        if (check_duplicate(values, mdb_le(entry + 1, table->symbol_bytes), &next, &used))
        {
            *repeats = true;
            return MDB_STATUS_SUCCESS;
        }
        // The entries after it that hold the same code.
        i += length >= 1 && length <= table->lookup_bits ? 1u << (table->lookup_bits - length) : 1u;
    }
    // The same ring carries on from the lookup entries, so a symbol held in both places can count
    // as a repeat.
    for (std::uint32_t s = 0; s < table->symbol_count; ++s)
    {
        std::uint32_t value = 0;
        if (table->symbol_mode == 8)
            value = mdb_le(table->symbols + s * table->symbol_bytes, table->symbol_bytes);
        else
        {
            const std::uint64_t bit = static_cast<std::uint64_t>(s) * table->symbol_width;
            std::uint64_t bytes = 0;
            for (unsigned i = 0; i < 5 && bit / 8 + i < table->symbols_size; ++i)
                bytes |= static_cast<std::uint64_t>(table->symbols[bit / 8 + i]) << (8 * i);
            // Masked here because a neighbour's bits would make equal symbols look different;
            // width 32 is set apart since a shift by 32 is undefined.
            value = static_cast<std::uint32_t>(bytes >> (bit % 8)) &
                    (table->symbol_width >= 32 ? 0xFFFFFFFFu : (1u << table->symbol_width) - 1);
        }
        if (check_duplicate(values, value, &next, &used))
        {
            *repeats = true;
            return MDB_STATUS_SUCCESS;
        }
    }
    return MDB_STATUS_SUCCESS;
}
