// Phonetic labels: the phonetic field that follows a label, coded in 8-bit or huffman bytes
// that select entries of the phonetic table, each a character or a label of its own.

#include "UNT/MDB/core/mdb_CodePage.h"
#include "UNT/MDB/core/mdb_FileBuffer.h"
#include "UNT/MDB/core/mdb_Huffman.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_LabelCodings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Size of a decoded field or part with its NUL. A huffman text of more than 150 bytes therefore
// ends the call with a status and is not cut.
constexpr std::uint32_t gcPhoneticScratch = 151;

// Releases the huffman table on each way out of mdb_lbl_phonetic. The table starts zeroed because
// the release also runs when the field is 8-bit and no table was fetched.
struct PhoneticTableFree_t
{
    MDB_huffman_tbl_type table{};
    ~PhoneticTableFree_t() { mdb_release_huffman_tbl(&table); }
};

// The phonetic table's entries (3 bytes each) in the work area, loaded once.
int PhoneticEntries(MDB_work_area_tag_type* wa, const std::uint32_t** entries)
{
    // The cache is set only after a complete load, so a failed load is tried again by the next
    // call. With a count of 0 nothing is loaded and *entries is null; the caller then never reads
    // it, as it skips indexes above the count.
    const MDB_tbl_desc_type& t = wa->lbl.phonetic_tbl;
    if (!wa->lbl.phonetic_cache && t.count != 0)
    {
        std::uint8_t* raw = nullptr;
        int status = t.rec_size < 3
                         ? MDB_STATUS_FAILURE
                         : mdb_lbl_load_table(wa->lbl.lbl_file, t.offset, t.size, 0, &raw);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        auto* values = static_cast<std::uint32_t*>(std::malloc(t.count * sizeof(std::uint32_t)));
        if (!values)
            status = MDB_STATUS_LIMIT;
        else
            for (std::uint32_t k = 0; k < t.count; ++k)
            {
                // An entry is little-endian: bytes 23 01 C0 give 0xC00123. Bytes after the third
                // of a longer record are ignored, and a record shorter than 3 was refused above.
                const std::uint8_t* e = raw + std::uint64_t{k} * t.rec_size;
                values[k] = e[0] | std::uint32_t{e[1]} << 8 | std::uint32_t{e[2]} << 16;
            }
        std::free(raw);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        wa->lbl.phonetic_cache = values;
    }
    *entries = static_cast<const std::uint32_t*>(wa->lbl.phonetic_cache);
    return MDB_STATUS_SUCCESS;
}

// The output of system characters of a width (1, or the system width).
struct PhoneticOut_t
{
    char* text;
    std::uint32_t capacity;
    std::uint32_t width;
    std::uint32_t used = 0;

    // False when the character does not fit (room for the terminator is kept).
    bool Put(std::uint32_t value)
    {
        // Asks for room for this character and a terminator of the same width. With width 1 and
        // capacity 4, three characters fit and the fourth is refused.
        if (used + 2 * width > capacity)
            return false;
        for (std::uint32_t i = 0; i < width; ++i)
            text[used++] = static_cast<char>(value >> (8 * i));
        return true;
    }
    void End() { std::memset(text + used, 0, std::min(width, capacity - used)); }
};

// Decodes a label of the phonetic coding (huffman with the table, else 8-bit raw).
int PhoneticDecodeLabel(MDB_work_area_tag_type* wa, const MDB_huffman_tbl_type* table,
                        std::uint32_t label, char* text, std::uint32_t capacity)
{
    std::uint32_t offset = 0;
    std::uint32_t next = 0;
    int status = mdb_lbl_data_offset(wa, label, &offset);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A part label is coded like the field that refers to it, so the field's own table is used
    // again here.
    if (table)
        return mdb_lbl_decode_huffman(table, wa->lbl.lbl_file, offset, text, capacity, &next);
    mdb_lbl_markers_type markers{};
    return mdb_lbl_decode_8bit(wa->lbl.lbl_file, offset, text, capacity, true, 0, &markers, &next);
}
} // namespace

int mdb_lbl_phonetic(MDB_work_area_tag_type* wa, MDB_file_hndl_type file, std::uint32_t next,
                     char* text, std::uint32_t capacity, std::uint32_t options)
{
    // Bit 0 says that labels carry a phonetic field, bit 1 that it is huffman coded, bits 2-3 give
    // the bytes before its text, bits 4-7 the huffman table and bits 8-15 the default alphabet.
    // For example 0x1235 means 8-bit text after 1 leading byte.
    const std::uint32_t flags = wa->lbl.phonetic_tbl.flags;
    if ((flags & 1) == 0)
    {
        mdb_lbl_clear_sys_text(text, capacity);
        return MDB_STATUS_SUCCESS;
    }
    std::uint32_t start = next;
    std::uint32_t length = 0;
    int status = mdb_get_var_fld_size(file, &start, &length);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (length == 0)
    {
        mdb_lbl_clear_sys_text(text, capacity);
        return MDB_STATUS_SUCCESS;
    }
    // Only the first of the leading bytes is read, however many are skipped. Its bit 0 makes the
    // text run to a NUL, and its upper seven bits replace the default alphabet.
    const std::uint32_t skip = flags >> 2 & 3;
    std::uint8_t flag_byte = 0;
    if (skip != 0)
    {
        if (length < skip)
            return MDB_STATUS_FAILURE;
        status = mdb_fread(file, static_cast<std::int32_t>(start), &flag_byte, 1, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        start += skip;
        length -= skip;
    }
    const bool to_nul = skip != 0 && (flag_byte & 1) != 0;
    const bool huffman = (flags & 2) != 0;
    PhoneticTableFree_t owned;
    const MDB_huffman_tbl_type* table = nullptr;
    if (huffman)
    {
        // Running to a NUL is accepted in the 8-bit coding only.
        if (to_nul)
            return MDB_STATUS_FAILURE;
        status = mdb_get_huffman_tbl(wa, flags >> 4 & 0xF, &owned.table);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        table = &owned.table;
    }

    // The field's text, decoded into the scratch buffer.
    char scratch[gcPhoneticScratch] = {};
    if (huffman)
    {
        // More bytes than the scratch can take are never decoded.
        const std::uint32_t count = std::min<std::uint32_t>(
            length, (gcPhoneticScratch * std::max<std::uint8_t>(table->max_code_len, 1) + 7) / 8);
        // With a longest code of 12 bits the limit is (151 * 12 + 7) / 8 = 227 bytes, however long
        // the field claims to be.
        std::vector<std::uint8_t> bytes(count);
        status = mdb_fread(file, static_cast<std::int32_t>(start), bytes.data(), count, nullptr);
        std::uint32_t bits = 0;
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_lbl_decode_huffman_mem(table, bytes.data(), count, scratch,
                                                gcPhoneticScratch, &bits);
    }
    else
    {
        mdb_lbl_markers_type markers{};
        std::uint32_t end = 0;
        // Without the NUL form the field's length also bounds the decoder, which keeps it from
        // running on into the data after the field.
        const std::uint32_t room =
            to_nul ? gcPhoneticScratch : std::min<std::uint32_t>(gcPhoneticScratch, length);
        status = mdb_lbl_decode_8bit(file, start, scratch, room, true, 0, &markers, &end);
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;

    const std::uint32_t* entries = nullptr;
    status = PhoneticEntries(wa, &entries);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The first character put out is made from this code by moving bits 4-6 down by one: 0x23
    // gives 3 + 16 = 19.
    const std::uint32_t alphabet = skip != 0 ? flag_byte >> 1 : flags >> 8 & 0xFF;
    PhoneticOut_t out{text, capacity,
                      (options & MDB_LBL_MAP_CODE_PAGE) ? 1u : mdb_get_sys_char_wdth()};
    // Clearing the whole text first keeps it terminated even when a part label fails halfway and
    // the function returns without End.
    std::memset(text, 0, capacity);
    if (out.Put((alphabet & 0x0F) + ((alphabet >> 1) & 0x38)))
    {
        bool first = true;
        for (const char* c = scratch; *c; ++c)
        {
            const auto index = static_cast<std::uint8_t>(*c);
            // Indexes count from 1, since the NUL that would be index 0 ends the loop. An index
            // beyond the table is skipped and does not count as the first entry.
            if (index > wa->lbl.phonetic_tbl.count)
                continue;
            const std::uint32_t entry = entries[index - 1];
            bool fits = true;
            // Bit 23 marks a label and bit 22 a space before it: 0xC00123 is label 0x123, preceded
            // by a space unless it comes first. Other entries give their low byte.
            if ((entry & 0x800000) == 0)
                fits = out.Put(entry & 0xFF);
            else
            {
                if ((entry & 0x400000) && !first)
                    fits = out.Put(' ');
                char part[gcPhoneticScratch] = {};
                status = PhoneticDecodeLabel(wa, table, entry & 0x3FFFFF, part, sizeof part);
                if (status != MDB_STATUS_SUCCESS)
                    return status;
                for (const char* p = part; fits && *p; ++p)
                    fits = out.Put(static_cast<std::uint8_t>(*p));
            }
            first = false;
            // A full text is no error: it is cut at the last character that fitted and the call
            // succeeds.
            if (!fits)
                break;
        }
    }
    out.End();
    return MDB_STATUS_SUCCESS;
}
