/*
 * Finds a run of target records by name prefix, reading one sorted entry at a time from the index
 * file or its companion. AccelGetTable locates a table and decodes its format word. Callers hand
 * the resulting table to a search, which runs a binary search whose callback reads entries through
 * AccelGetEntry. A run's length is the distance from the matched entry's record number to that of
 * the entry after the run, or to last_target. State and country searches first narrow the table,
 * either to a separate block with its own format and base or to a range of entries.
 */
#include "UNT/MDB/index/mdb_MdrAccel.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_FileBuffer.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <algorithm>
#include <cstring>

namespace
{
// The three decoders split one format word. For example 0x323 gives a record number width of 2, an
// entry size of 6 and a key length of 4.
std::uint32_t AccelRnumWidth(std::uint32_t format)
{
    return (format >> 1 & 3) + 1;
}

// The result lies between 2 and 33, so dividing by it needs no zero check.
std::uint32_t AccelEntrySize(std::uint32_t format)
{
    return (format >> 3 & 0x1F) + 2;
}

// The result lies between 1 and 16, which leaves room for the terminator in the 20-byte key of an
// entry.
std::uint32_t AccelKeyLength(std::uint32_t format)
{
    return (format >> 8 & 0xF) + 1;
}

// Tables have no directory, so table `number` is reached by stepping over the ones before it. The
// caller gets the position of the entries, not the entries themselves.
int AccelGetTable(MDB_mdr_work_area_type* wa, MDB_file_hndl_type file,
                  const MDB_mdr_area_type& area, std::uint32_t number, std::uint32_t last_target,
                  MDB_mdr_splfnd_tbl_type* table)
{
    if (!wa || !table)
        return MDB_STATUS_FAILURE;
    *table = {};
    table->last_target = last_target;
    if (area.size == 0 || number == 0 || !file)
        return MDB_STATUS_FAILURE;
    // The end is kept in 64 bits so that an offset plus a large size compares correctly instead of
    // wrapping.
    const std::uint64_t end = std::uint64_t{area.offset} + area.size;
    std::uint32_t offset = area.offset;
    std::uint32_t size = 0;
    for (std::uint32_t i = 1; i <= number; ++i)
    {
        if (offset >= end)
            return MDB_STATUS_FAILURE;
        const int status = mdb_get_var_fld_size(file, &offset, &size);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (std::uint64_t{offset} + size > end)
            return MDB_STATUS_FAILURE;
        // The last pass keeps the offset at the table's first data byte; earlier passes jump over
        // the data to the next size field.
        if (i < number)
            offset += size;
    }
    std::uint8_t words[4];
    if (size < 2)
        return MDB_STATUS_FAILURE;
    int status = mdb_mdr_read(wa, file, offset, words, 2);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    table->format = static_cast<std::uint16_t>(words[0] | words[1] << 8);
    // The count rounds down, so leftover bytes are ignored: 60 bytes of 6-byte entries give 10. A
    // table without one whole entry is a failure.
    if (table->format & 1)
    {
        table->start = offset + 2;
        table->bytes = size - 2;
        table->count = table->bytes / AccelEntrySize(table->format);
        return table->count == 0 ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
    }
    // The count of a blocked table stays 0, so AccelGetEntry and the unrestricted searches refuse
    // it. mdb_mdr_csc_accel_srch supplies the count and format of one block instead.
    if (table->format & 0x8000)
    {
        if (size < 4)
            return MDB_STATUS_FAILURE;
        status = mdb_mdr_read(wa, file, offset + 2, words + 2, 2);
        table->second = static_cast<std::uint16_t>(words[2] | words[3] << 8);
        table->start = offset + 4;
        table->bytes = size - 4;
        return status;
    }
    // Neither a plain nor a blocked table: nothing the searches can use.
    return MDB_STATUS_FAILURE;
}

// Reads entry n, counted from 1, as key bytes followed by the record number. A failure after the
// argument checks leaves the entry zeroed.
int AccelGetEntry(MDB_mdr_work_area_type* wa, MDB_file_hndl_type file,
                  const MDB_mdr_splfnd_tbl_type* table, MDB_mdr_splfnd_entry_type* entry,
                  std::uint32_t n)
{
    if (!wa || !table || !entry)
        return MDB_STATUS_FAILURE;
    *entry = {};
    if (n == 0 || n > table->count)
        return MDB_STATUS_FAILURE;
    const std::uint32_t size = AccelEntrySize(table->format);
    const std::uint32_t key = AccelKeyLength(table->format);
    const std::uint32_t width = AccelRnumWidth(table->format);
    // An entry may be longer than its key and number, and the surplus is not read; a shorter one
    // would make the number overlap the next entry.
    if (key + width > size)
        return MDB_STATUS_FAILURE;
    const std::uint64_t at = table->start + std::uint64_t{n - 1} * size;
    if (at > 0xFFFFFFFFu)
        return MDB_STATUS_FAILURE;
    // At most 16 key bytes and 4 number bytes are read, so the buffer is large enough for each
    // format.
    std::uint8_t bytes[40];
    const int status = mdb_mdr_read(wa, file, static_cast<std::uint32_t>(at), bytes, key + width);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::memcpy(entry->key, bytes, key);
    entry->key[key] = '\0';
    // The number is stored low byte first: bytes 34 12 (hex) give 0x1234.
    for (std::uint32_t i = 0; i < width; ++i)
        entry->rnum |= std::uint32_t{bytes[key + i]} << (8 * i);
    return MDB_STATUS_SUCCESS;
}

// Context handed through the binary search to AccelCompare. The status field carries a read
// failure back, because the callback's return value only tells the order.
struct AccelSearch_t
{
    MDB_mdr_work_area_type* wa;
    MDB_file_hndl_type file;
    const MDB_mdr_splfnd_tbl_type* table;
    const char* key;
    std::uint32_t n;
    int status;
};

// Reads the probed entry from the file and orders the key against it: BEFORE means the key sorts
// ahead of the entry. The search index counts from 0 and entries from 1, hence the added 1.
mdb_bscf_rslt_type AccelCompare(void* context, std::int32_t index)
{
    auto* s = static_cast<AccelSearch_t*>(context);
    MDB_mdr_splfnd_entry_type entry;
    s->status =
        AccelGetEntry(s->wa, s->file, s->table, &entry, static_cast<std::uint32_t>(index) + 1);
    if (s->status != MDB_STATUS_SUCCESS)
        return static_cast<mdb_bscf_rslt_type>(3);
    const int c = mdb_chr_strncmp_lvls(&s->wa->srt_wa, s->key, entry.key, s->n, 0);
    return c == 0 ? MDB_BSCF_MATCH : c < 0 ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
}

// The search of steps 1-5 over the entries lo .. hi (0-based) of the table. Without
// count_matches, a key without a match gives 0 unless `last_run` lets the key that sorts
// after the last entry take that entry's run.
int AccelSearch(MDB_mdr_work_area_type* wa, MDB_file_hndl_type file,
                const MDB_mdr_splfnd_tbl_type* table, std::uint32_t lo, std::uint32_t hi,
                std::uint32_t base, std::uint32_t* first, std::uint32_t* count,
                std::uint32_t* position, const char* key, std::uint32_t key_length,
                bool count_matches, bool last_run)
{
    *first = *count = 0;
    // This also catches an empty table whose caller passed count - 1 as hi, which wraps to the
    // largest value. The upper limit on the count keeps the indexes within the signed type of the
    // binary search.
    if (table->count == 0 || lo > hi || hi >= table->count || table->count > 0x7FFFFFFF)
        return MDB_STATUS_FAILURE;
    // Comparison stops at the shorter of the two lengths. A 6-character key against 4-character
    // entries is compared on 4, and a 2-character key matches the whole group of entries that
    // begin with it.
    AccelSearch_t search{wa,
                         file,
                         table,
                         key,
                         std::min(key_length, AccelKeyLength(table->format)),
                         MDB_STATUS_SUCCESS};
    std::int32_t at = 0;
    const std::uint32_t c = mdb_binary_search(AccelCompare, &search, static_cast<std::int32_t>(lo),
                                              static_cast<std::int32_t>(hi), &at);
    // The status must be checked before the position is used, since a failed read leaves no
    // meaningful result.
    if (search.status != MDB_STATUS_SUCCESS)
        return search.status;
    // Without a match the position can fall outside lo .. hi. Negative values are raised to 0
    // before the cast, which would otherwise turn them into huge ones.
    const std::uint32_t p =
        std::clamp<std::uint32_t>(static_cast<std::uint32_t>(std::max(at, 0)), lo, hi);
    MDB_mdr_splfnd_entry_type entry;
    int status = AccelGetEntry(wa, file, table, &entry, p + 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *first = entry.rnum + base;
    if (position)
        *position = p;
    // Here the count is in table entries, not target records. The first record is set even when
    // the count is 0, so callers must test the count.
    if (count_matches)
    {
        *count = c;
        return MDB_STATUS_SUCCESS;
    }
    if (c == 0 && !(last_run && p == hi))
        return MDB_STATUS_SUCCESS;
    // The end is exclusive and 64 bits wide, so adding 1 to the largest last_target does not wrap.
    // With records 1, 40, 90 and last_target 120, matching the second entry gives 90 - 40 = 50,
    // and matching the third gives 121 - 90 = 31.
    std::uint64_t end = std::uint64_t{table->last_target} + 1;
    const std::uint32_t next = p + std::max<std::uint32_t>(c, 1); // 0-based, after the run
    // The limit is the table's count rather than hi, so a run at the end of an owner's range stops
    // at the next owner's first entry.
    if (next < table->count)
    {
        status = AccelGetEntry(wa, file, table, &entry, next + 1);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The base is added here as it was to *first, so that both ends use the same numbering.
        end = std::uint64_t{entry.rnum} + base;
    }
    *count = end > *first ? static_cast<std::uint32_t>(end - *first) : 0;
    return MDB_STATUS_SUCCESS;
}

// Gives state and country spell records one shape for the callers. States have no second reference
// and report 0; the outputs are meaningful only on success.
int AccelSpellStarts(MDB_mdr_work_area_type* wa, bool country, std::uint32_t n,
                     std::uint32_t* acc_start, std::uint32_t* format, std::uint32_t* lloc,
                     std::uint32_t* lloc2, std::uint8_t* own)
{
    if (country)
    {
        MDB_mdr_ucntry_alpha_spl_type s;
        const int status = MDB_mdr_get_cntry_alpha_spl(wa, &s, n);
        *acc_start = s.acc_start;
        *format = s.acc_format;
        *lloc = s.lloc_ref;
        *lloc2 = s.lloc_ref2;
        *own = s.own_name;
        return status;
    }
    MDB_mdr_ustate_alpha_spl_type s;
    const int status = MDB_mdr_get_state_alpha_spl(wa, &s, n);
    *acc_start = s.acc_start;
    *format = s.acc_format;
    *lloc = s.lloc_ref;
    *lloc2 = 0;
    *own = s.own_name;
    return status;
}

// Works out where the owner's block lies and which target records it covers. The end is not
// stored, so it is derived from the spell records that follow the owner.
int AccelBlock(MDB_mdr_work_area_type* wa, bool country, std::uint32_t owner, std::uint32_t bytes,
               mdb_mdr_accel_blk_info_type* block)
{
    if (!wa || !block)
        return MDB_STATUS_FAILURE;
    *block = {};
    const std::uint32_t spells = country ? wa->cntry_spell_tbl.count : wa->state_spell_tbl.count;
    if (owner == 0 || owner > spells)
        return MDB_STATUS_FAILURE;
    std::uint32_t start = 0, format = 0, lloc = 0, lloc2 = 0;
    std::uint8_t own = 0;
    int status = AccelSpellStarts(wa, country, owner, &start, &format, &lloc, &lloc2, &own);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A country whose first reference is 0 is numbered by its second one. The base, the default
    // last target and the references of later records must then all come from that same numbering.
    const bool zone = country && lloc == 0;
    block->format = format;
    block->base = zone ? lloc2 : lloc;
    block->start = start;
    const std::uint32_t lloc_count = country ? wa->cntry_lloc_tbl.count : wa->state_lloc_tbl.count;
    block->last_target = zone ? wa->cntry_range_end : lloc_count;
    // By default the block reaches the end of the table. The signed type lets a start beyond the
    // end show up as a negative size, which is refused below.
    std::int64_t size = std::int64_t{bytes} - start;
    bool sized = false;
    for (std::uint32_t n = owner + 1; n <= spells; ++n)
    {
        std::uint32_t s = 0, f = 0, l = 0, l2 = 0;
        std::uint8_t o = 0;
        status = AccelSpellStarts(wa, country, n, &s, &f, &l, &l2, &o);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // For states each visited record replaces the size, so the record that ends the loop
        // decides it. For countries the first larger start fixes it, because neighbours can share
        // a start: starts 0, 0, 60 give the first a size of 60. The loop then goes on to find the
        // last target.
        if (!country)
            size = std::int64_t{s} - start;
        else if (!sized && s > start)
        {
            size = std::int64_t{s} - start;
            sized = true;
        }
        // The next record with its own name and a usable reference begins the following group, so
        // this one ends just before it: a reference of 501 gives a last target of 500.
        const std::uint32_t ref = zone ? l2 : l;
        if (o && ref != 0)
        {
            block->last_target = ref - 1;
            break;
        }
    }
    // A size that is not a whole number of entries means that the start and format do not fit
    // together.
    const std::uint32_t entry = AccelEntrySize(format);
    if (size <= 0 || size % entry != 0)
        return MDB_STATUS_FAILURE;
    block->size = static_cast<std::uint32_t>(size);
    block->count = block->size / entry;
    return MDB_STATUS_SUCCESS;
}
} // namespace

int mdb_mdr_get_splfnd_tbl(MDB_mdr_work_area_type* wa, std::uint32_t number,
                           std::uint32_t last_target, MDB_mdr_splfnd_tbl_type* table)
{
    if (!wa)
        return MDB_STATUS_FAILURE;
    return AccelGetTable(wa, wa->mdr_file, wa->acc_area, number, last_target, table);
}

int mdb_fbn_get_splfnd_tbl(MDB_mdr_work_area_type* wa, std::uint32_t number,
                           std::uint32_t last_target, MDB_mdr_splfnd_tbl_type* table)
{
    if (!wa || !wa->fbn)
        return MDB_STATUS_FAILURE;
    return AccelGetTable(wa, wa->fbn->file, wa->fbn->splfnd_area, number, last_target, table);
}

// A null work area passes a null file, and AccelGetEntry refuses the work area before the file is
// used.
int mdb_mdr_get_splfnd_entry(MDB_mdr_work_area_type* wa, const MDB_mdr_splfnd_tbl_type* table,
                             MDB_mdr_splfnd_entry_type* entry, std::uint32_t n)
{
    return AccelGetEntry(wa, wa ? wa->mdr_file : nullptr, table, entry, n);
}

int mdb_fbn_get_splfnd_entry(MDB_mdr_work_area_type* wa, const MDB_mdr_splfnd_tbl_type* table,
                             MDB_mdr_splfnd_entry_type* entry, std::uint32_t n)
{
    if (!wa || !wa->fbn)
        return MDB_STATUS_FAILURE;
    return AccelGetEntry(wa, wa->fbn->file, table, entry, n);
}

// Searches the whole table. A key that ends on the last entry without a match still gets that
// entry's run, unlike in mdb_fbn_accel_srch, where it gets a count of 0.
int mdb_mdr_accel_srch(MDB_mdr_work_area_type* wa, const MDB_mdr_splfnd_tbl_type* table,
                       std::uint32_t* first, std::uint32_t* count, std::uint32_t* position,
                       const char* key, std::uint32_t key_length, bool count_matches)
{
    if (!wa || !table || !first || !count || !key)
        return MDB_STATUS_FAILURE;
    return AccelSearch(wa, wa->mdr_file, table, 0, table->count - 1, 0, first, count, position, key,
                       key_length, count_matches, true);
}

int mdb_fbn_accel_srch(MDB_mdr_work_area_type* wa, const MDB_mdr_splfnd_tbl_type* table,
                       std::uint32_t* first, std::uint32_t* count, std::uint32_t* position,
                       const char* key, std::uint32_t key_length, bool count_matches)
{
    if (!wa || !table || !first || !count || !key || !wa->fbn)
        return MDB_STATUS_FAILURE;
    return AccelSearch(wa, wa->fbn->file, table, 0, table->count - 1, 0, first, count, position,
                       key, key_length, count_matches, false);
}

// Limits the search to one owner. *position counts from the start of the block in a blocked table,
// but from the start of the whole table otherwise.
int mdb_mdr_csc_accel_srch(MDB_mdr_work_area_type* wa, const MDB_mdr_splfnd_tbl_type* table,
                           std::uint32_t* first, std::uint32_t* count, std::uint32_t* position,
                           const char* key, std::uint32_t key_length, std::uint32_t owner,
                           std::uint8_t kind, bool count_matches)
{
    if (!wa || !table || !first || !count || !key)
        return MDB_STATUS_FAILURE;
    const bool blocked = (kind == gcMdrAccelCountry && (wa->cntry_spell_tbl.flags & 0x40)) ||
                         (kind == gcMdrAccelState && (wa->state_spell_tbl.flags & 0x20));
    if (blocked)
    {
        mdb_mdr_accel_blk_info_type block;
        const int status =
            kind == gcMdrAccelCountry
                ? mdb_mdr_get_cntry_lloc_accel_block_info(wa, owner, table->bytes, &block)
                : mdb_mdr_get_state_lloc_accel_block_info(wa, owner, table->bytes, &block);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The caller's table is const, so a copy is narrowed to the block. Replacing count and
        // last_target keeps a run from reaching into the next block, whose record numbers have
        // another base.
        MDB_mdr_splfnd_tbl_type t = *table;
        t.format = static_cast<std::uint16_t>(block.format);
        t.start += block.start;
        t.count = block.count;
        t.last_target = block.last_target;
        return AccelSearch(wa, wa->mdr_file, &t, 0, t.count - 1, block.base, first, count, position,
                           key, key_length, count_matches, false);
    }
    std::uint32_t from = 0, to = 0;
    const int status = mdb_mdr_get_csc_acc_tbl_range(wa, table->count, owner, kind, &from, &to);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A range starting at 0 means that the owner has no entries.
    if (from == 0 || to < from)
        return MDB_STATUS_FAILURE;
    // The range counts from 1 and the search from 0: entries 11 .. 20 become 10 .. 19.
    return AccelSearch(wa, wa->mdr_file, table, from - 1, to - 1, 0, first, count, position, key,
                       key_length, count_matches, false);
}

int mdb_mdr_get_state_lloc_accel_block_info(MDB_mdr_work_area_type* wa, std::uint32_t owner,
                                            std::uint32_t bytes, mdb_mdr_accel_blk_info_type* block)
{
    return AccelBlock(wa, false, owner, bytes, block);
}

int mdb_mdr_get_cntry_lloc_accel_block_info(MDB_mdr_work_area_type* wa, std::uint32_t owner,
                                            std::uint32_t bytes, mdb_mdr_accel_blk_info_type* block)
{
    return AccelBlock(wa, true, owner, bytes, block);
}

int mdb_mdr_get_csc_acc_tbl_range(MDB_mdr_work_area_type* wa, std::uint32_t entry_count,
                                  std::uint32_t owner, std::uint8_t kind, std::uint32_t* first,
                                  std::uint32_t* last)
{
    if (!wa || !first || !last || (kind != gcMdrAccelState && kind != gcMdrAccelCountry))
        return MDB_STATUS_FAILURE;
    const bool country = kind == gcMdrAccelCountry;
    const MDB_mdr_tbl_type& spell = country ? wa->cntry_spell_tbl : wa->state_spell_tbl;
    if (owner == 0 || owner == gcMdrNone || spell.count == 0)
        return MDB_STATUS_FAILURE;
    // These flag bits tell whether the spell records carry start positions. Without them, entries
    // can be assigned to an owner only if there is a single spell record, which then gets the
    // whole table.
    const bool starts = (spell.flags & (country ? 0x30u : 0x18u)) != 0;
    if (!starts)
    {
        if (spell.count != 1)
            return MDB_STATUS_FAILURE;
        *first = entry_count == 0 ? 0 : 1;
        *last = entry_count;
        return MDB_STATUS_SUCCESS;
    }
    std::uint32_t start = 0, format = 0, lloc = 0, lloc2 = 0;
    std::uint8_t own = 0;
    int status = AccelSpellStarts(wa, country, owner, &start, &format, &lloc, &lloc2, &own);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *first = start;
    *last = entry_count;
    // Records with a start of 0 have no entries and are passed over. An owner starting at 11,
    // followed by starts 0 and 21, gets 11 .. 20; if no later start is found, the range runs to
    // the end of the table.
    for (std::uint32_t n = owner + 1; n <= spell.count; ++n)
    {
        std::uint32_t s = 0;
        status = AccelSpellStarts(wa, country, n, &s, &format, &lloc, &lloc2, &own);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (s != 0)
        {
            *last = s - 1;
            break;
        }
    }
    return MDB_STATUS_SUCCESS;
}
