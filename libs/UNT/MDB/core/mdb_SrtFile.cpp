// Sort files: the file header, the two table directories, table headers and the lookups of
// character entries, extended entries and level weights.
#include "UNT/MDB/core/mdb_SrtRead.h"

#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace
{
constexpr std::uint32_t gcSrtFileHeaderMax = 37;
constexpr std::uint32_t gcSrtDirRecordMax = 16;
constexpr std::uint32_t gcSrtTableHeaderMax = 92;
constexpr std::uint64_t gcSrtOffsetLimit = 0x7FFFFFFF;

std::uint16_t SrtU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t SrtU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A record that starts with its own 16-bit length, read into a zeroed buffer of `max` bytes.
int SrtReadSized(const MDB_srt_wa_tag_type* srt, std::uint64_t offset, std::uint8_t* buffer,
                 std::uint32_t max)
{
    // Zeroing first lets callers read a field beyond the record's own length and get 0. A table
    // header of length 48, for example, ends before byte 48, so its contraction size reads as 0.
    std::memset(buffer, 0, max);
    int status = mdb_srt_read(srt, offset, buffer, 2);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t length = SrtU16(buffer);
    if (length > max)
        length = max;
    // The stored length counts its own two bytes, which are already in the buffer. A length of 0,
    // 1 or 2 therefore reads nothing more, and the test also keeps length - 2 from wrapping round.
    if (length > 2)
        status = mdb_srt_read(srt, offset + 2, buffer + 2, length - 2);
    return status;
}

struct SrtDirectory_t
{
    std::uint16_t count;
    std::uint32_t offset;
    std::uint16_t record_size;
};

int SrtReadFileHeader(const MDB_srt_wa_tag_type* srt, SrtDirectory_t dirs[2])
{
    std::uint8_t h[gcSrtFileHeaderMax];
    const int status = SrtReadSized(srt, 0, h, gcSrtFileHeaderMax);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The signature follows the two length bytes and is compared without a terminator; the word at
    // byte 12 must be 1. A header shorter than 13 bytes fails here, since its missing bytes are
    // zero.
    if (std::memcmp(h + 2, "ORVELT SRT", 10) != 0 || SrtU16(h + 12) != 1)
        return MDB_STATUS_FAILURE;
    for (unsigned d = 0; d < 2; ++d)
    {
        // Each directory descriptor takes 8 bytes: the first lies at 21 to 28, the second at 29 to
        // 36, which is exactly where the 37-byte buffer ends.
        const std::uint8_t* p = h + 21 + 8 * d;
        dirs[d] = {SrtU16(p), SrtU32(p + 2), SrtU16(p + 6)};
    }
    return MDB_STATUS_SUCCESS;
}

// Steps through the directory by the file's own record size but reads at most 16 bytes; what a
// shorter record lacks stays 0. The index is not checked here, so callers must keep it below
// dir.count.
int SrtReadDirRecord(const MDB_srt_wa_tag_type* srt, const SrtDirectory_t& dir, std::uint32_t index,
                     std::uint8_t record[gcSrtDirRecordMax])
{
    std::memset(record, 0, gcSrtDirRecordMax);
    const std::uint32_t size =
        dir.record_size < gcSrtDirRecordMax ? dir.record_size : gcSrtDirRecordMax;
    return mdb_srt_read(srt, dir.offset + static_cast<std::uint64_t>(index) * dir.record_size,
                        record, size);
}

// A table offset relative to the table header, as a file offset inside the offset limit.
bool SrtTableOffset(std::uint32_t table, std::uint32_t relative, std::uint32_t* offset)
{
    // The sum is taken in 64 bits so that it cannot wrap: 0x7FFFFFF0 plus 0x20 gives 0x80000010
    // and is refused. The truncated offset is written even then, so use it only when the result is
    // true.
    const std::uint64_t sum = static_cast<std::uint64_t>(table) + relative;
    *offset = static_cast<std::uint32_t>(sum);
    return sum <= gcSrtOffsetLimit;
}

// The bytes of the sort file: its image's, or the file's.
std::uint64_t SrtFileSize(const MDB_srt_wa_tag_type* srt)
{
    if (srt->image)
        return srt->image_size;
    // A size of all ones counts as a failed seek and becomes 0, which makes SrtFillTable refuse
    // any table that has contractions.
    const std::uint32_t size = mdb_fseek(srt->srt_file, 0, 2);
    return size == 0xFFFFFFFFu ? 0 : size;
}

// Fills the work area from the table header at `table` (h holds its bytes). A contraction
// table that reaches past the end of the file is refused: its size bounds every contraction
// run walked.
int SrtFillTable(MDB_srt_wa_tag_type* srt, std::uint32_t table, const std::uint8_t* h,
                 const std::uint8_t dir_record[gcSrtDirRecordMax])
{
    const std::uint32_t flags = SrtU32(h + 8);
    // Bits 0-2 of the flags may be at most 4 and bits 10-12 at most 3. The contraction table must
    // stay below 0x1000000 bytes because an entry stores an offset into it in three bytes at most.
    if ((flags & 7) > 4 || (flags >> 10 & 7) > 3 || SrtU32(h + 48) >= 0x1000000)
        return MDB_STATUS_FAILURE;
    // All fields are filled in a copy and assigned back only after the last check, so a refused
    // header leaves the caller's work area as it was. The copy also carries over the file handle
    // and the image.
    MDB_srt_wa_tag_type t = *srt;
    // The cache holds weights decoded from the previously chosen table, so it must not follow the
    // new offsets. A caller that wants one for the new table calls mdb_srt_reset_byte_weights
    // afterwards.
    t.byte_weights.reset();
    t.table_offset = table;
    t.code_page = SrtU16(h + 6);
    t.flags = flags;
    t.char_count = SrtU32(h + 16);
    t.char_entry_size = SrtU32(h + 20);
    t.expansion_count = SrtU32(h + 32);
    t.weight_size = SrtU32(h + 36);
    t.contraction_size = SrtU32(h + 48);
    t.first_page = SrtU32(h + 52);
    t.last_page = SrtU32(h + 56);
    t.page_record_size = SrtU32(h + 68);
    t.ext_entry_size = SrtU32(h + 84);
    const unsigned copied_at[5] = {40, 64, 72, 80, 88};
    for (unsigned i = 0; i < 5; ++i)
        t.copied[i] = SrtU32(h + copied_at[i]);
    t.dir_value_1 = SrtU32(dir_record);
    t.dir_value_2 = SrtU32(dir_record + 4);
    if (!SrtTableOffset(table, SrtU32(h + 12), &t.char_table) ||
        !SrtTableOffset(table, SrtU32(h + 28), &t.expansion_table) ||
        !SrtTableOffset(table, SrtU32(h + 44), &t.contraction_table) ||
        !SrtTableOffset(table, SrtU32(h + 60), &t.page_table) ||
        !SrtTableOffset(table, SrtU32(h + 76), &t.ext_table))
        return MDB_STATUS_FAILURE;
    // A table that ends exactly at the end of the file passes. Without contractions the file size
    // is not asked for at all.
    if (t.contraction_size != 0 &&
        std::uint64_t{t.contraction_table} + t.contraction_size > SrtFileSize(srt))
        return MDB_STATUS_FAILURE;
    *srt = t;
    return MDB_STATUS_SUCCESS;
}

int SrtReadTableHeader(const MDB_srt_wa_tag_type* srt, const SrtDirectory_t& dir,
                       std::uint32_t index, std::uint8_t record[gcSrtDirRecordMax],
                       std::uint8_t h[gcSrtTableHeaderMax])
{
    const int status = SrtReadDirRecord(srt, dir, index, record);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Bytes 8 to 11 of the directory record hold the file offset of the table header; the eight
    // bytes before them are the two values that SrtFillTable keeps.
    return SrtReadSized(srt, SrtU32(record + 8), h, gcSrtTableHeaderMax);
}

// Reads an entry (flags and contraction offset) at a file offset of the table.
int SrtReadEntry(const MDB_srt_wa_tag_type* srt, std::uint64_t offset,
                 mdb_srt_ndx_tbl_entry_type* entry, mdb_srt_record_copy_type* record = nullptr)
{
    // An entry is one flag byte, n bytes of contraction offset, then the weights. With a
    // contraction table of 0x1234 bytes n is 2 and the weights start at offset + 3. The 12-byte
    // buffer holds the largest case, 1 + 3 + 8.
    const std::uint32_t n = mdb_srt_cnt_offset_bytes(srt);
    std::uint8_t bytes[12] = {};
    std::uint32_t copy = 0;
    if (record)
    {
        // The size is set before any read, so after a failure the copy counts as empty and
        // mdb_srt_copy_weight answers false for it.
        record->size = 0;
        copy = srt->weight_size < 8 ? srt->weight_size : 8;
    }
    int status = mdb_srt_read(srt, offset, bytes, 1 + n + copy);
    if (status != MDB_STATUS_SUCCESS && copy > 0)
    {
        // Near the end of the file: the entry alone.
        copy = 0;
        status = mdb_srt_read(srt, offset, bytes, 1 + n);
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The offset is little-endian: bytes 34 12 (hex) give 0x1234.
    std::uint32_t cnt = 0;
    for (std::uint32_t i = 0; i < n; ++i)
        cnt |= static_cast<std::uint32_t>(bytes[1 + i]) << 8 * i;
    entry->flags = bytes[0];
    entry->contraction_offset = 0;
    // An offset of 0 stands for no contractions. An entry gets it when bit 0x04 is clear, and also
    // when its stored offset lies outside the contraction table, so a walk never starts beyond the
    // table.
    if ((bytes[0] & 0x04) && cnt < srt->contraction_size)
        entry->contraction_offset = static_cast<std::int32_t>(srt->contraction_table + cnt);
    const std::uint64_t weights = offset + 1 + n;
    if (weights > gcSrtOffsetLimit)
        return MDB_STATUS_FAILURE;
    entry->weights_offset = static_cast<std::int32_t>(weights);
    if (record)
    {
        std::memcpy(record->bytes, bytes + 1 + n, copy);
        record->size = static_cast<std::uint8_t>(copy);
    }
    return MDB_STATUS_SUCCESS;
}

// The first bit and the width of each level's field in a weight record, by the width flags:
// neither, 0x100, 0x200, both, and 0x4000.
struct SrtLevelField_t
{
    std::uint8_t bit;
    std::uint8_t width;
};
// Rows are chosen by the flags and columns by level 0 to 4. No field spans more than two bytes,
// and the longest row ends at bit 64, so an 8-byte record copy can hold all five levels. Changing
// a width means checking both limits.
constexpr SrtLevelField_t gcSrtLevelFields[5][5] = {
    {{0, 8}, {8, 4}, {12, 4}, {16, 4}, {20, 4}},      {{0, 16}, {16, 4}, {20, 4}, {24, 4}, {28, 4}},
    {{0, 8}, {8, 8}, {16, 8}, {24, 8}, {32, 8}},      {{0, 16}, {16, 8}, {24, 8}, {32, 8}, {40, 8}},
    {{0, 16}, {16, 10}, {26, 6}, {32, 16}, {48, 16}},
};
} // namespace

int mdb_srt_read_file(const MDB_srt_wa_tag_type* srt, std::uint64_t offset, void* destination,
                      std::uint32_t count)
{
    if (!srt->srt_file || offset + count > gcSrtOffsetLimit)
        return MDB_STATUS_FAILURE;
    // An empty read succeeds without calling the file hook.
    if (count == 0)
        return MDB_STATUS_SUCCESS;
    return mdb_fread(srt->srt_file, static_cast<std::int32_t>(offset), destination, count, nullptr);
}

std::uint32_t mdb_srt_cnt_offset_bytes(const MDB_srt_wa_tag_type* srt)
{
    const std::uint32_t size = srt->contraction_size;
    // The width follows from the table size, not from the offsets in use: 0xFF bytes give 1, 0x100
    // bytes give 2. Entry reads depend on it to find the weights, so contraction_size must be set
    // first.
    return size == 0 ? 0 : size < 0x100 ? 1 : size < 0x10000 ? 2 : 3;
}

void mdb_srt_reset_byte_weights(MDB_srt_wa_tag_type* srt)
{
    // This gives up only this work area's share; copies made earlier keep the old cache alive for
    // themselves.
    srt->byte_weights.reset();
    if ((srt->flags >> 10 & 7) != 0 || srt->contraction_size != 0)
        return;
    try
    {
        srt->byte_weights = std::make_shared<mdb_srt_byte_weights_type>();
    }
    catch (const std::bad_alloc&)
    {
        // Compared without the cache.
    }
}

bool mdb_srt_is_open(const MDB_srt_wa_tag_type* srt)
{
    return srt && (srt->srt_file || srt->image);
}

// Takes the first table, first directory before second, whose id matches and whose version is at
// least the one asked for. Asked for version 2 where versions 1, 3 and 4 are listed in that order,
// it takes 3. Without a match the result is MDB_STATUS_NOTHING; an unreadable header ends the
// search with its status.
int MDB_open_srt_work_area(MDB_srt_wa_tag_type* srt, std::uint16_t sort_id,
                           std::uint16_t sort_version)
{
    if (!srt || !srt->srt_file)
        return MDB_STATUS_FAILURE;
    // mdb_srt_read prefers an image to the file, so one left from before would hide the file just
    // opened. It is only detached here, not freed.
    srt->image = nullptr;
    srt->image_size = 0;
    SrtDirectory_t dirs[2];
    int status = SrtReadFileHeader(srt, dirs);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    for (unsigned d = 0; d < 2; ++d)
    {
        for (std::uint32_t i = 0; i < dirs[d].count; ++i)
        {
            std::uint8_t record[gcSrtDirRecordMax];
            std::uint8_t h[gcSrtTableHeaderMax];
            status = SrtReadTableHeader(srt, dirs[d], i, record, h);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            if (SrtU16(h + 2) != sort_id || SrtU16(h + 4) < sort_version)
                continue;
            status = SrtFillTable(srt, SrtU32(record + 8), h, record);
            // A code page of 0 is taken as 1252 for tables of the first directory only; a table
            // from the second keeps its 0.
            if (status == MDB_STATUS_SUCCESS && d == 0 && srt->code_page == 0)
                srt->code_page = 1252;
            // Must come after SrtFillTable, because whether a cache is made depends on the new
            // table's flags and contraction size.
            if (status == MDB_STATUS_SUCCESS)
                mdb_srt_reset_byte_weights(srt);
            return status;
        }
    }
    return MDB_STATUS_NOTHING;
}

// Chooses a table by its position in one directory, whatever its id. Unlike MDB_open_srt_work_area
// it keeps an attached image, leaves a code page of 0 alone and makes no byte-weight cache.
int mdb_open_srt_wa_by_ndx(MDB_srt_wa_tag_type* srt, std::uint32_t index, std::uint8_t directory)
{
    if (!srt || !srt->srt_file || directory > 1)
        return MDB_STATUS_FAILURE;
    SrtDirectory_t dirs[2];
    int status = SrtReadFileHeader(srt, dirs);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (index >= dirs[directory].count)
        return MDB_STATUS_NOTHING;
    std::uint8_t record[gcSrtDirRecordMax];
    std::uint8_t h[gcSrtTableHeaderMax];
    status = SrtReadTableHeader(srt, dirs[directory], index, record, h);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return SrtFillTable(srt, SrtU32(record + 8), h, record);
}

// Lists the id and version of the tables in directory order, first directory first. A full array
// ends the listing with success, so a count equal to capacity does not tell whether more tables
// follow. After a read error the entries counted so far remain valid.
int mdb_get_srt_file_info(MDB_file_hndl_type file, mdb_srt_info_type* info, std::uint32_t capacity,
                          std::uint32_t* count)
{
    if (!count || (!info && capacity > 0))
        return MDB_STATUS_FAILURE;
    *count = 0;
    for (std::uint32_t i = 0; i < capacity; ++i)
        info[i] = {};
    // A temporary work area with just the handle set: its image is null, so the reads go to the
    // file. The handle stays the caller's to close.
    MDB_srt_wa_tag_type srt{};
    srt.srt_file = file;
    if (!file)
        return MDB_STATUS_FAILURE;
    SrtDirectory_t dirs[2];
    int status = SrtReadFileHeader(&srt, dirs);
    for (unsigned d = 0; d < 2 && status == MDB_STATUS_SUCCESS; ++d)
    {
        for (std::uint32_t i = 0; i < dirs[d].count && *count < capacity; ++i)
        {
            std::uint8_t record[gcSrtDirRecordMax];
            std::uint8_t h[gcSrtTableHeaderMax];
            status = SrtReadTableHeader(&srt, dirs[d], i, record, h);
            // This leaves the inner loop only; the outer loop then stops on its own test of
            // status.
            if (status != MDB_STATUS_SUCCESS)
                break;
            info[(*count)++] = {SrtU16(h + 2), SrtU16(h + 4)};
        }
    }
    return status;
}

int mdb_open_srt_file(MDB_work_area_tag_type* work_area, const char* name)
{
    if (!work_area || !name)
        return MDB_STATUS_FAILURE;
    MDB_srt_wa_tag_type* srt = &work_area->srt_wa;
    // The old file must be closed before the reset below, which overwrites the handle.
    if (srt->srt_file)
        mdb_fclose(&srt->srt_file);
    MDB_init_srt_work_area(srt);
    int status = mdb_fopen(work_area->id.user_hndl, &srt->srt_file, name);
    if (status != MDB_STATUS_SUCCESS)
    {
        MDB_init_srt_work_area(srt);
        return status;
    }
    // The sort id and version come from the label header, so that must have been read before. The
    // version's top bit is masked off: 0x8002 asks for version 2.
    status =
        MDB_open_srt_work_area(srt, work_area->lbl.sort_id,
                               static_cast<std::uint16_t>(work_area->lbl.sort_version & 0x7FFF));
    if (status != MDB_STATUS_SUCCESS)
    {
        // Whenever no table is chosen, MDB_STATUS_NOTHING included, the file is closed and the
        // state cleared, so that mdb_srt_is_open answers false.
        mdb_fclose(&srt->srt_file);
        MDB_init_srt_work_area(srt);
    }
    return status;
}

int mdb_open_map_srt(MDB_work_area_tag_type* work_area, const char* srt_name)
{
    if (!srt_name)
        return MDB_STATUS_FAILURE;
    // The temporary string lives until the call returns, so the pointer stays valid for its whole
    // length.
    return mdb_open_srt_file(work_area, (std::string(srt_name) + ".SRT").c_str());
}

// The table starts with byte value 1, so 'A' (65) has index 64. With a table at 0x200 and entries
// of 5 bytes, its entry lies at 0x200 + 320 = 0x340.
int mdb_chr_get_ndx_info(const MDB_srt_wa_tag_type* srt, mdb_srt_ndx_tbl_entry_type* entry,
                         std::uint32_t index)
{
    if (!mdb_srt_is_open(srt) || !entry || index >= srt->char_count)
        return MDB_STATUS_FAILURE;
    return SrtReadEntry(
        srt, srt->char_table + static_cast<std::uint64_t>(index) * srt->char_entry_size, entry);
}

// The entry pointer must not be null, as it is not tested here. A null record reads the entry
// alone.
int mdb_srt_get_entry(const MDB_srt_wa_tag_type* srt, std::uint32_t index,
                      mdb_srt_ndx_tbl_entry_type* entry, mdb_srt_record_copy_type* record)
{
    if (!mdb_srt_is_open(srt) || index >= srt->char_count)
        return MDB_STATUS_FAILURE;
    return SrtReadEntry(srt,
                        srt->char_table + static_cast<std::uint64_t>(index) * srt->char_entry_size,
                        entry, record);
}

bool mdb_srt_is_han(std::uint32_t code_point)
{
    return (code_point >= 0x4E00 && code_point <= 0x9FBB) ||
           (code_point >= 0x3400 && code_point <= 0x4DBF) ||
           (code_point >= 0x20000 && code_point <= 0x2A6D6);
}

// Looks up a code point in two steps: its page record gives a base, its low byte the entry after
// it. For 0x0416 with first_page 0, base 0x100 and 5-byte entries, page record 4 is read and the
// entry lies at ext_table + 256 + 22 * 5.
int mdb_chr_get_ext_ndx_info(const MDB_srt_wa_tag_type* srt, mdb_srt_ndx_tbl_entry_type* entry,
                             std::uint32_t code_point, bool* implicit)
{
    if (!mdb_srt_is_open(srt) || !entry || !implicit || code_point < 255)
        return MDB_STATUS_FAILURE;
    *implicit = mdb_srt_is_han(code_point);
    // Han code points succeed with the entry left unwritten, so a caller must look at implicit
    // before using the entry.
    if (*implicit)
        return MDB_STATUS_SUCCESS;
    const std::uint32_t page = code_point >> 8;
    if (page < srt->first_page || page > srt->last_page)
        return MDB_STATUS_FAILURE;
    std::uint8_t base_bytes[4];
    const int status =
        mdb_srt_read(srt,
                     srt->page_table +
                         static_cast<std::uint64_t>(page - srt->first_page) * srt->page_record_size,
                     base_bytes, 4);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return SrtReadEntry(srt,
                        static_cast<std::uint64_t>(srt->ext_table) + SrtU32(base_bytes) +
                            static_cast<std::uint64_t>(code_point & 0xFF) * srt->ext_entry_size,
                        entry);
}

// Decodes one UTF-8 character. On failure the code point is 0 and the length 1; null and empty
// text count as failures.
int mdb_chr_get_unicode_val(const MDB_srt_wa_tag_type*, const char* text, std::uint32_t* code_point,
                            std::uint32_t* length)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(text);
    *code_point = 0;
    *length = 1;
    if (!p || p[0] == 0)
        return MDB_STATUS_FAILURE;
    if (p[0] < 0x80)
    {
        *code_point = p[0];
        return MDB_STATUS_SUCCESS;
    }
    std::uint32_t n;
    std::uint32_t cp;
    if ((p[0] & 0xE0) == 0xC0)
        n = 2, cp = p[0] & 0x1Fu;
    else if ((p[0] & 0xF0) == 0xE0)
        n = 3, cp = p[0] & 0x0Fu;
    else if ((p[0] & 0xF8) == 0xF0)
        n = 4, cp = p[0] & 0x07u;
    else
        return MDB_STATUS_FAILURE;
    // The terminator is not a continuation byte, so the loop never passes it.
    for (std::uint32_t i = 1; i < n; ++i)
    {
        if ((p[i] & 0xC0) != 0x80)
            return MDB_STATUS_FAILURE;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 << 6 | 0x29 =
        // 0xE9.
        cp = cp << 6 | (p[i] & 0x3Fu);
    }
    *code_point = cp;
    *length = n;
    return MDB_STATUS_SUCCESS;
}

bool mdb_srt_copy_weight(const MDB_srt_wa_tag_type* srt, std::uint8_t level,
                         const mdb_srt_record_copy_type& record, std::uint16_t* weight)
{
    if (level > 4)
        return false;
    const SrtLevelField_t field =
        gcSrtLevelFields[srt->flags & 0x4000 ? 4 : srt->flags >> 8 & 3][level];
    // Only the bytes that the field touches must be in the copy, so a short copy can still serve
    // the lower levels. On false the weight is left unwritten.
    const unsigned first = field.bit / 8u;
    const unsigned bytes = (field.bit % 8u + field.width + 7) / 8;
    if (first + bytes > record.size)
        return false;
    // In the first row, level 2 is 4 bits at bit 12: byte 1 is taken, shifted by 4 and masked.
    // Bytes 41 35 (hex) give 3 there, and 5 for level 1.
    std::uint32_t raw = 0;
    for (unsigned i = 0; i < bytes; ++i)
        raw |= static_cast<std::uint32_t>(record.bytes[first + i]) << 8 * i;
    *weight = static_cast<std::uint16_t>(raw >> field.bit % 8 & ((1u << field.width) - 1));
    return true;
}

int mdb_srt_lvl_weight(const MDB_srt_wa_tag_type* srt, std::uint8_t level, std::uint64_t offset,
                       std::uint16_t* weight)
{
    *weight = 0;
    if (level > 4)
        return MDB_STATUS_FAILURE;
    // Flag 0x4000 overrides the two width flags. The choice of field must stay the same as in
    // mdb_srt_copy_weight, or a weight would depend on which of the two read it.
    const SrtLevelField_t field =
        gcSrtLevelFields[srt->flags & 0x4000 ? 4 : srt->flags >> 8 & 3][level];
    const unsigned bit = field.bit;
    const unsigned width = field.width;
    const unsigned bytes = (bit % 8 + width + 7) / 8;
    std::uint8_t b[3] = {};
    const int status = mdb_srt_read(srt, offset + bit / 8, b, bytes);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t raw = b[0] | b[1] << 8 | b[2] << 16;
    *weight = static_cast<std::uint16_t>(raw >> bit % 8 & ((1u << width) - 1));
    return MDB_STATUS_SUCCESS;
}

// The status is dropped: a closed table, a level above 4 or a failed read gives 0, which a caller
// cannot tell from a stored weight of 0.
std::uint16_t mdb_chr_get_lvl_weight(const MDB_srt_wa_tag_type* srt, std::uint8_t level,
                                     std::uint32_t offset)
{
    std::uint16_t weight = 0;
    if (mdb_srt_is_open(srt))
        (void)mdb_srt_lvl_weight(srt, level, offset, &weight);
    return weight;
}
