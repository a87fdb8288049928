/*
 * Opens a map index file, turns its header into table descriptors in the work area, and supplies
 * the bounded record and bit reads for those tables. MDB_mdr_open checks the names, opens the file
 * and takes its size, then MdrOpenHeader reads the directory, derives field widths and refuses
 * tables that reach past the end of the file. An optional sort file follows, chosen by the
 * header's sort values. A failure after the file open is attempted ends in MDB_mdr_close. Reads go
 * through mdb_mdr_read, which depends on the stored file size, and the Huffman table is loaded by
 * a separate call after opening.
 */
#include "UNT/MDB/index/mdb_Mdr.h"

#include "UNT/MDB/core/mdb_Huffman.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrRead.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace
{
constexpr char gcMdrSignature[] = "ORVELT MDR";
constexpr std::uint32_t gcMdrNameMax = 10;
// The bytes of the PLS header read after its length word.
constexpr std::uint32_t gcMdrPlsHeaderMax = 80;
// The Bloom delimiter string is read in pieces of this many bytes.
constexpr std::uint32_t gcMdrDelimPiece = 64;

// The header as read, zero beyond the bytes that were there.
struct MdrOpenHeader_t
{
    std::uint8_t bytes[gcMdrHeaderMax] = {};

    // Little-endian: bytes 0x34 0x12 give 0x1234. There is no range check, so callers keep at + 1
    // inside the array.
    std::uint32_t U16(std::uint32_t at) const
    {
        return bytes[at] | std::uint32_t{bytes[at + 1]} << 8;
    }
    std::uint32_t U32(std::uint32_t at) const { return U16(at) | U16(at + 2) << 16; }
};

// Decodes a 14-byte directory entry: offset, size, a 16-bit record size and flags. The count is
// the number of whole records, so size 100 with records of 12 gives 8, and a zero record size
// gives an empty table instead of a division by zero.
MDB_mdr_tbl_type MdrOpenTbl(const std::uint8_t* b)
{
    const auto u32 = [b](int at)
    {
        return b[at] | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
               std::uint32_t{b[at + 3]} << 24;
    };
    MDB_mdr_tbl_type t{};
    t.offset = u32(0);
    t.size = u32(4);
    t.rec_size = static_cast<std::uint16_t>(b[8] | b[9] << 8);
    t.flags = u32(10);
    t.count = t.rec_size == 0 ? 0 : t.size / t.rec_size;
    return t;
}

// The phone layout is 16 bytes, with a 32-bit record size where the plain layout has 16 bits.
MDB_mdr_phone_tbl_type MdrOpenPhone(const MdrOpenHeader_t& h, std::uint32_t at)
{
    MDB_mdr_phone_tbl_type t{h.U32(at), h.U32(at + 4), h.U32(at + 8), h.U32(at + 12), 0};
    t.count = t.rec_size == 0 ? 0 : t.size / t.rec_size;
    return t;
}

// floor(size x 8 / bits) without overflow.
std::uint32_t MdrOpenBitCount(std::uint32_t size, std::uint32_t bits)
{
    if (bits == 0)
        return 0;
    // Whole multiples and the remainder are scaled apart. For size 100 and 12 bits: 100 / 12 = 8
    // gives 64, the remainder 4 gives 32 / 12 = 2, together 66, the same as 800 / 12.
    return (size / bits) * 8 + ((size % bits) * 8) / bits;
}

bool MdrOpenInside(const MDB_mdr_work_area_type* wa, std::uint32_t offset, std::uint64_t bytes)
{
    // The sum is made in 64 bits so that a large offset cannot wrap round and look small. An area
    // may end exactly at the end of the file, and an absent table with offset and size 0 passes.
    return std::uint64_t{offset} + bytes <= wa->file_size;
}

bool MdrOpenTblInside(const MDB_mdr_work_area_type* wa, const MDB_mdr_tbl_type& t, bool bits)
{
    // A size in bits is rounded up to whole bytes, so 9 bits need 2 bytes.
    return MdrOpenInside(wa, t.offset, bits ? (std::uint64_t{t.size} + 7) / 8 : t.size);
}

bool MdrOpenPhoneInside(const MDB_mdr_work_area_type* wa, const MDB_mdr_phone_tbl_type& t)
{
    return MdrOpenInside(wa, t.offset, t.size);
}

// Whether every table the directory names lies inside the file.
bool MdrOpenAllInside(const MDB_mdr_work_area_type* wa)
{
    // These descriptors keep no size, so their extent is worked out from count and record size.
    for (const MDB_mdr_legacy_tbl_type& t : wa->legacy)
        if (!MdrOpenInside(wa, t.offset, std::uint64_t{t.count} * t.rec_size))
            return false;
    const MDB_mdr_tbl_type* bytes[] = {
        &wa->map_tbl,         &wa->city_tbl,        &wa->pcode_tbl,       &wa->street_tbl,
        &wa->lloc_ndx_tbl,    &wa->feat_hdr_tbl,    &wa->feat_grp_tbl,    &wa->feat_tbl,
        &wa->feat_ndx_tbl,    &wa->state_tbl,       &wa->cntry_tbl,       &wa->huff_tbl,
        &wa->feat_flist_tbl,  &wa->feat_frecs_tbl,  &wa->city_lloc_tbl,   &wa->state_lloc_tbl,
        &wa->cntry_lloc_tbl,  &wa->state_alpha_tbl, &wa->cntry_alpha_tbl, &wa->cntry_city_tbl,
        &wa->cntry_state_tbl, &wa->state_city_tbl,  &wa->state_spell_tbl, &wa->cntry_spell_tbl,
        &wa->prefix_tbl.tbl,  &wa->suffix_tbl.tbl,  &wa->feat_lbl_tbl};
    for (const MDB_mdr_tbl_type* t : bytes)
        if (!MdrOpenTblInside(wa, *t, false))
            return false;
    // The sizes of these tables, and of the pls tables below, are in bits; checking them as bytes
    // would refuse good files.
    const MDB_mdr_tbl_type* bits[] = {&wa->pcode_fndr_tbl, &wa->pcode_fndr_blk_tbl,
                                      &wa->state_pcode_fndr_tbl, &wa->cntry_pcode_fndr_tbl};
    for (const MDB_mdr_tbl_type* t : bits)
        if (!MdrOpenTblInside(wa, *t, true))
            return false;
    for (const MDB_mdr_tbl_type& t : wa->pls)
        if (!MdrOpenTblInside(wa, t, true))
            return false;
    for (const MDB_mdr_phone_tbl_type* t :
         {&wa->phone_tbl, &wa->phone_list_tbl, &wa->japan_addr_tbl, &wa->phone_area_tbl,
          &wa->addr_frmt_tbl, &wa->cntry_zone_tbl})
        if (!MdrOpenPhoneInside(wa, *t))
            return false;
    for (const MDB_mdr_area_type* a :
         {&wa->acc_area, &wa->phone_cont, &wa->phone_list_cont, &wa->japan_addr_to_poi})
        if (!MdrOpenInside(wa, a->offset, a->size))
            return false;
    for (const MDB_blm_dscr_type& d : wa->blm.dscr)
        if (!MdrOpenInside(wa, d.offset, d.size))
            return false;
    for (const MDB_flist_info_type* l :
         {&wa->point_types, &wa->ext_point_types, &wa->area_types, &wa->ext_area_types})
        if (!MdrOpenInside(wa, l->offset, std::uint64_t{l->count} * l->rec_size))
            return false;
    // Japanese address records may be counted beyond the table's size (header word 728).
    if (!MdrOpenInside(wa, wa->japan_addr_tbl.offset,
                       std::uint64_t{wa->japan_addr_tbl.count} * wa->japan_addr_tbl.rec_size))
        return false;
    // A delimiter offset of 0 means there is none. Just its start can be checked, because the
    // directory gives no length.
    return MdrOpenInside(wa, wa->str_tbl.offset, wa->str_tbl.size) &&
           (wa->delims_offset == 0 || wa->delims_offset < wa->file_size);
}

// The Bloom delimiter string: the bytes from offset up to and including the first NUL, which
// must come before the file's end.
int MdrOpenBloomDelims(MDB_mdr_work_area_type* wa, std::uint32_t offset)
{
    // The length is not stored, so a first pass finds the NUL piece by piece and a second reads
    // the whole string into a buffer of that size.
    std::uint32_t length = 0;
    bool ended = false;
    std::uint8_t piece[gcMdrDelimPiece];
    while (!ended)
    {
        const std::uint64_t at = std::uint64_t{offset} + length;
        if (at >= wa->file_size)
            return MDB_STATUS_FAILURE;
        // The last piece is cut to what the file still holds, as mdb_mdr_read refuses a read that
        // passes the end.
        const std::uint32_t n = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(gcMdrDelimPiece, wa->file_size - at));
        const int status = mdb_mdr_read(wa, wa->mdr_file, static_cast<std::uint32_t>(at), piece, n);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const void* nul = std::memchr(piece, 0, n);
        // The NUL is counted in. If it sits at position 10 of the second piece, used is 11 and
        // length becomes 64 + 11 = 75.
        const std::uint32_t used =
            nul ? static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(nul) - piece) + 1 : n;
        length += used;
        ended = nul != nullptr;
    }
    wa->blm_delims = static_cast<char*>(std::malloc(length));
    if (!wa->blm_delims)
        return MDB_STATUS_LIMIT;
    const int status = mdb_mdr_read(wa, wa->mdr_file, offset, wa->blm_delims, length);
    if (status != MDB_STATUS_SUCCESS)
    {
        // The pointer is cleared because MDB_mdr_close, which runs after a failed open, frees it
        // again.
        std::free(wa->blm_delims);
        wa->blm_delims = nullptr;
    }
    return status;
}

int MdrOpenPlsHeader(MDB_mdr_work_area_type* wa, std::uint32_t offset, std::uint32_t size)
{
    if (size == 0)
        return MDB_STATUS_SUCCESS;
    std::uint8_t length_bytes[2];
    int status = mdb_mdr_read(wa, wa->mdr_file, offset, length_bytes, 2);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t length = length_bytes[0] | std::uint32_t{length_bytes[1]} << 8;
    // The length word counts its own 2 bytes: a value of 72 leaves 70, just the five 14-byte
    // entries. A value below 2 or above 82 is not used, and 80 bytes are read instead.
    const std::uint32_t n =
        length < 2 || length > gcMdrPlsHeaderMax + 2 ? gcMdrPlsHeaderMax : length - 2;
    // Zeroed so that entries beyond a short header decode as empty tables.
    std::uint8_t bytes[gcMdrPlsHeaderMax] = {};
    status = mdb_mdr_read(wa, wa->mdr_file, offset + 2, bytes, n);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    for (unsigned k = 0; k < 5; ++k)
        wa->pls[k] = MdrOpenTbl(bytes + 14 * k);
    return MDB_STATUS_SUCCESS;
}

// Steps 1-8 of reading the header and its directory.
int MdrOpenHeader(MDB_mdr_work_area_type* wa)
{
    MdrOpenHeader_t h;
    // The first 14 bytes hold the length word, the signature and a word that must be 1. They are
    // checked before the length is used for a further read.
    int status = mdb_mdr_read(wa, wa->mdr_file, 0, h.bytes, 14);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (std::memcmp(h.bytes + 2, gcMdrSignature, 10) != 0 || h.U16(12) != 1)
        return MDB_STATUS_FAILURE;
    // Taken as signed, so a word of 0x8000 or more is negative, and none of the optional fields
    // below are read.
    const std::int32_t length = static_cast<std::int16_t>(h.U16(0));
    if (length > 14)
    {
        const std::uint32_t n =
            std::min<std::uint32_t>(static_cast<std::uint32_t>(length), gcMdrHeaderMax);
        status = mdb_mdr_read(wa, wa->mdr_file, 14, h.bytes + 14, n - 14);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // Shorter headers are accepted: a group of fields is taken when the header length reaches its
    // end, and otherwise keeps the zeros from MDB_init_mdr_work_area.
    const auto has = [length](std::int32_t needs) { return length >= needs; };
    const auto tbl = [&h](std::uint32_t at) { return MdrOpenTbl(h.bytes + at); };
    if (has(29))
    {
        wa->code_page = static_cast<std::uint16_t>(h.U16(21));
        wa->sort_id = static_cast<std::uint16_t>(h.U16(23));
        wa->sort_version = static_cast<std::uint16_t>(h.U16(25));
    }
    // The rows of the plain table layout from the map table to the country spell table.
    const std::pair<std::uint32_t, MDB_mdr_tbl_type*> rows[] = {{29, &wa->map_tbl},
                                                                {85, &wa->city_tbl},
                                                                {99, &wa->pcode_tbl},
                                                                {113, &wa->street_tbl},
                                                                {127, &wa->lloc_ndx_tbl},
                                                                {141, &wa->feat_hdr_tbl},
                                                                {167, &wa->feat_tbl},
                                                                {181, &wa->feat_ndx_tbl},
                                                                {195, &wa->state_tbl},
                                                                {209, &wa->cntry_tbl},
                                                                {232, &wa->huff_tbl},
                                                                {258, &wa->feat_flist_tbl},
                                                                {272, &wa->feat_frecs_tbl},
                                                                {286, &wa->city_lloc_tbl},
                                                                {300, &wa->state_lloc_tbl},
                                                                {314, &wa->cntry_lloc_tbl},
                                                                {328, &wa->state_alpha_tbl},
                                                                {342, &wa->cntry_alpha_tbl},
                                                                {356, &wa->cntry_city_tbl},
                                                                {370, &wa->cntry_state_tbl},
                                                                {384, &wa->state_city_tbl},
                                                                {398, &wa->state_spell_tbl},
                                                                {412, &wa->cntry_spell_tbl},
                                                                {498, &wa->feat_lbl_tbl},
                                                                {512, &wa->pcode_fndr_tbl},
                                                                {526, &wa->pcode_fndr_blk_tbl},
                                                                {540, &wa->state_pcode_fndr_tbl},
                                                                {554, &wa->cntry_pcode_fndr_tbl}};
    // An entry ends 14 bytes after its start, so the map table at 29 needs a header of at least 43
    // bytes.
    for (const auto& [at, table] : rows)
        if (has(static_cast<std::int32_t>(at + 14)))
            *table = tbl(at);
    if (has(167))
    {
        // This entry is 12 bytes and has no record size; record size and count are derived at the
        // end, once the feature count is known.
        wa->feat_grp_tbl.offset = h.U32(155);
        wa->feat_grp_tbl.size = h.U32(159);
        wa->feat_grp_tbl.flags = h.U32(163);
    }
    if (has(232))
        wa->str_tbl = {h.U32(223), h.U32(227), h.bytes[231]};
    if (has(258))
        wa->acc_area = {h.U32(246), h.U32(250), h.U32(254)};
    const std::uint32_t legacy_at[] = {43, 57, 71, 470, 484};
    for (unsigned k = 0; k < 5; ++k)
    {
        // The same 14-byte layout as the plain tables, but the flags are not kept and the size
        // survives only as a record count.
        const std::uint32_t at = legacy_at[k];
        if (!has(static_cast<std::int32_t>(at + 14)))
            continue;
        const std::uint32_t rec = h.U16(at + 8);
        wa->legacy[k] = {h.U32(at), static_cast<std::uint16_t>(rec == 0 ? 0 : h.U32(at + 4) / rec),
                         static_cast<std::uint16_t>(rec)};
    }
    if (has(448))
        wa->prefix_tbl = {tbl(426), {h.U32(440), h.U32(444)}};
    if (has(470))
        wa->suffix_tbl = {tbl(448), {h.U32(462), h.U32(466)}};
    if (has(584))
    {
        wa->phone_tbl = MdrOpenPhone(h, 568);
        // Record size is in bits here while the table size is in bytes, so the count made by
        // MdrOpenPhone is replaced.
        wa->phone_tbl.count = MdrOpenBitCount(wa->phone_tbl.size, wa->phone_tbl.rec_size);
    }
    if (has(600))
        wa->phone_list_tbl = MdrOpenPhone(h, 584);
    if (has(616))
        wa->japan_addr_tbl = MdrOpenPhone(h, 600);
    if (has(620))
        wa->value_616 = h.U32(616);

    // Street names lose their bit 14 when a street-location table says otherwise.
    if ((wa->street_tbl.flags & 0x4000) != 0 &&
        ((wa->city_lloc_tbl.flags | wa->state_lloc_tbl.flags | wa->cntry_lloc_tbl.flags) & 0x38) !=
            0)
        wa->street_tbl.flags &= ~0x4000u;

    // A header of exactly 700 bytes gets none of the fields from 620 on, although its length would
    // cover several of them. They stay zero, which the later checks treat as absent.
    if (length != 700)
    {
        if (has(624))
            wa->delims_offset = h.U32(620);
        if (has(640))
            wa->addr_frmt_tbl = MdrOpenPhone(h, 624);
        if (has(644))
            wa->cntry_range_end = h.U32(640);
        if (has(660))
            wa->cntry_zone_tbl = MdrOpenPhone(h, 644);
        if (has(668))
        {
            // Checked at once because the header is read right below, before the general check of
            // the directory.
            if (!MdrOpenInside(wa, h.U32(660), h.U32(664)))
                return MDB_STATUS_FAILURE;
            status = MdrOpenPlsHeader(wa, h.U32(660), h.U32(664));
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        for (unsigned k = 0; k < 3; ++k)
            if (has(static_cast<std::int32_t>(680 + 12 * k)))
                wa->blm.dscr[k] = {h.U32(668 + 12 * k), h.U32(672 + 12 * k), h.U32(676 + 12 * k)};
        // Offset 0 stands for no delimiter string.
        if (has(708) && h.U32(704) != 0)
        {
            status = MdrOpenBloomDelims(wa, h.U32(704));
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        // Adds the records of a further area, whose size in bytes is header word 728. The record
        // size test also guards the division.
        if (has(732) && h.U32(728) != 0 && wa->japan_addr_tbl.rec_size != 0)
            wa->japan_addr_tbl.count += h.U32(728) / wa->japan_addr_tbl.rec_size;
        // The count uses the record size of phone_tbl, so that table must have been decoded first;
        // the next area depends on phone_list_tbl in the same way.
        if (has(740))
            wa->phone_cont = {h.U32(732), h.U32(736),
                              MdrOpenBitCount(h.U32(736), wa->phone_tbl.rec_size)};
        if (has(748))
            wa->phone_list_cont = {
                h.U32(740), h.U32(744),
                wa->phone_list_tbl.rec_size == 0 ? 0 : h.U32(744) / wa->phone_list_tbl.rec_size};
        if (has(764))
            wa->phone_area_tbl = MdrOpenPhone(h, 748);
        if (has(772))
            wa->japan_addr_to_poi = {h.U32(764), h.U32(768), 0};
        MDB_flist_info_type* lists[] = {&wa->point_types, &wa->ext_point_types, &wa->area_types,
                                        &wa->ext_area_types};
        // Each list takes 8 bytes, a 32-bit offset and two 16-bit values, so the last of the four
        // needs a header of 804 bytes.
        for (unsigned k = 0; k < 4; ++k)
            if (has(static_cast<std::int32_t>(780 + 8 * k)))
                *lists[k] = {h.U32(772 + 8 * k), static_cast<std::uint16_t>(h.U16(776 + 8 * k)),
                             static_cast<std::uint16_t>(h.U16(778 + 8 * k))};
    }

    wa->map_rnum_size = mdb_mdr_get_rnum_fld_sz(wa->map_tbl.count);
    // Three bytes reach offsets up to 0xFFFFFF, which covers a string table smaller than 0x1000000
    // bytes.
    wa->str_offset_size = wa->str_tbl.size >= 0x1000000 ? 4 : 3;
    // A group record is one byte plus a number wide enough for twice the feature count. With
    // 40,000 features, 80,000 needs 3 bytes and the record has 4. The result is at least 2, so the
    // division below cannot be by zero.
    wa->feat_grp_tbl.rec_size =
        static_cast<std::uint16_t>(1 + mdb_mdr_get_rnum_fld_sz(2 * wa->feat_tbl.count));
    wa->feat_grp_tbl.count = wa->feat_grp_tbl.size / wa->feat_grp_tbl.rec_size;
    // Comes last because it works on the finished descriptors, including the counts enlarged
    // above.
    return MdrOpenAllInside(wa) ? MDB_STATUS_SUCCESS : MDB_STATUS_FAILURE;
}

// A name from product data: not empty (when required), no folder separator, no "..".
bool MdrOpenNameOk(const char* name)
{
    return name[0] != '\0' && std::strpbrk(name, "/\\") == nullptr &&
           std::strstr(name, "..") == nullptr;
}

void MdrOpenCopyName(char (&to)[11], const char* from)
{
    // A longer name is cut to 10 characters without an error. strncpy writes no NUL in that case,
    // so the last byte is set by hand.
    std::strncpy(to, from, gcMdrNameMax);
    to[gcMdrNameMax] = '\0';
}
} // namespace

// The bytes needed to store a number up to count: 0xFF gives 1, 0x100 gives 2, and 0 still gives
// 1.
std::uint8_t mdb_mdr_get_rnum_fld_sz(std::uint32_t count)
{
    return count <= 0xFF ? 1 : count <= 0xFFFF ? 2 : count <= 0xFFFFFF ? 3 : 4;
}

// The bits needed for values 0 to n - 1: n = 5 gives 3 and n = 256 gives 8. Small n is handled
// apart, since n = 1 would pass 0 to __builtin_clz, whose result is then undefined.
std::uint8_t mdb_mdr_get_offset_bit_sz(std::uint32_t n)
{
    if (n == 0)
        return 0;
    if (n <= 2)
        return 1;
    return static_cast<std::uint8_t>(32 - __builtin_clz(n - 1));
}

// Only clears memory: it closes no file and frees nothing. Use it on a new work area, or after
// MDB_mdr_close, or the handles and the delimiter string are lost.
void MDB_init_mdr_work_area(MDB_mdr_work_area_type* work_area)
{
    if (work_area)
        std::memset(static_cast<void*>(work_area), 0, sizeof *work_area);
}

int MDB_mdr_open(MDB_mdr_work_area_type* wa, const char* base_name, const char* srt_base_name,
                 MDB_user_hndl_type_struct* user)
{
    if (!wa || !base_name)
        return MDB_STATUS_FAILURE;
    // The old handle is looked at here, so the work area must have been initialised before its
    // first open.
    if (wa->mdr_file)
        MDB_mdr_close(wa);
    // Wipes everything, including the progress callback and the Huffman buffer pointer, so the
    // host sets those after opening.
    MDB_init_mdr_work_area(wa);
    if (!MdrOpenNameOk(base_name) ||
        (srt_base_name && srt_base_name[0] != '\0' && !MdrOpenNameOk(srt_base_name)))
        return MDB_STATUS_FAILURE;
    MdrOpenCopyName(wa->base_name, base_name);
    if (srt_base_name)
        MdrOpenCopyName(wa->srt_base_name, srt_base_name);
    wa->user = user;
    // Room for 10 characters, the 4 of the extension and the NUL.
    char name[gcMdrNameMax + 5];
    std::strcpy(name, wa->base_name);
    std::strcat(name, ".MDR");
    int status = mdb_fopen(user, &wa->mdr_file, name);
    if (status == MDB_STATUS_SUCCESS)
    {
        const std::uint32_t end = mdb_fseek(wa->mdr_file, 0, 2);
        // A failed seek gives size 0, which makes the first header read fail its range check.
        wa->file_size = end == 0xFFFFFFFFu ? 0 : end;
        status = MdrOpenHeader(wa);
    }
    // The sort file waits for the header, which supplies the sort_id and sort_version it is opened
    // with. An empty sort name skips it.
    if (status == MDB_STATUS_SUCCESS && wa->srt_base_name[0] != '\0')
    {
        std::strcpy(name, wa->srt_base_name);
        std::strcat(name, ".SRT");
        status = mdr_open_srt_file(wa, name);
    }
    if (status != MDB_STATUS_SUCCESS)
        MDB_mdr_close(wa);
    return status;
}

int mdr_open_srt_file(MDB_mdr_work_area_type* wa, const char* name)
{
    MDB_init_srt_work_area(&wa->srt_wa);
    int status = mdb_fopen(wa->user, &wa->srt_wa.srt_file, name);
    // The top bit of sort_version is masked off before the value is passed on.
    if (status == MDB_STATUS_SUCCESS)
        status = MDB_open_srt_work_area(&wa->srt_wa, wa->sort_id,
                                        static_cast<std::uint16_t>(wa->sort_version & 0x7FFF));
    if (status != MDB_STATUS_SUCCESS && wa->srt_wa.srt_file)
        mdb_fclose(&wa->srt_wa.srt_file);
    return status;
}

// Accepts null and a partly opened work area, as MDB_mdr_open calls it after any failed step. The
// table descriptors and names are left in place.
void MDB_mdr_close(MDB_mdr_work_area_type* wa)
{
    if (!wa)
        return;
    if (wa->mdr_file)
        mdb_fclose(&wa->mdr_file);
    if (wa->srt_wa.srt_file)
        mdb_fclose(&wa->srt_wa.srt_file);
    // The filters are closed before wa->blm is reset, since the reset would wipe the state the
    // close works from.
    for (std::uint8_t kind = 0; kind < 3; ++kind)
        MDB_blm_close_filter(&wa->blm, kind);
    std::free(wa->blm_delims);
    wa->blm_delims = nullptr;
    wa->blm = {};
}

// Call after MDB_mdr_open, with wa->huff_buffer pointing to room for the whole table. An index
// without the table succeeds and needs no buffer.
int MDB_mdr_init_huff_tbl(MDB_mdr_work_area_type* wa)
{
    if (!wa)
        return MDB_STATUS_FAILURE;
    const MDB_mdr_tbl_type& t = wa->huff_tbl;
    if (t.count == 0)
        return MDB_STATUS_SUCCESS;
    // The whole table: count x record size may pass 65,535 bytes.
    const std::uint64_t bytes = std::uint64_t{t.count} * t.rec_size;
    if (!wa->huff_buffer || bytes > t.size)
        return MDB_STATUS_FAILURE;
    const int status = mdb_mdr_read(wa, wa->mdr_file, t.offset, wa->huff_buffer,
                                    static_cast<std::uint32_t>(bytes));
    if (status != MDB_STATUS_SUCCESS)
        return status;
    wa->huff = {};
    if (mdb_huffman_tbl_from_buffer(wa->huff_buffer, static_cast<std::uint32_t>(bytes),
                                    &wa->huff) != MDB_STATUS_SUCCESS)
    {
        // Cleared again so that a half-built table is not left behind.
        wa->huff = {};
        return MDB_STATUS_FAILURE;
    }
    wa->huff.cached = 1; // the host owns the buffer
    return MDB_STATUS_SUCCESS;
}

int MDB_mdr_set_srch_prg_cb(MDB_mdr_work_area_type* wa, MDB_srch_prg_cb_type callback, void* user)
{
    if (!wa)
        return MDB_STATUS_FAILURE;
    wa->prg_cb = callback;
    wa->prg_user = user;
    return MDB_STATUS_SUCCESS;
}

int mdb_mdr_borrow_map(MDB_mdr_work_area_type* wa, std::uint32_t map_rnum)
{
    // Cleared first so that a load that reports success but sets no map is noticed below and
    // turned into a failure.
    wa->map_wa = nullptr;
    const int status = MDB_mdr_load_usr_data(wa, map_rnum);
    if (status != MDB_STATUS_SUCCESS)
    {
        // A failed borrow releases by itself, so a caller pairs mdb_mdr_release_map only with a
        // successful one.
        mdb_mdr_release_map(wa);
        return status;
    }
    if (!wa->map_wa)
    {
        mdb_mdr_release_map(wa);
        return MDB_STATUS_FAILURE;
    }
    return MDB_STATUS_SUCCESS;
}

void mdb_mdr_release_map(MDB_mdr_work_area_type* wa)
{
    (void)MDB_mdr_rel_usr_data(wa);
    wa->map_wa = nullptr;
}

int mdb_mdr_read(const MDB_mdr_work_area_type* wa, MDB_file_hndl_type file, std::uint32_t offset,
                 void* destination, std::uint32_t count)
{
    if (!file)
        return MDB_STATUS_FAILURE;
    // A negative offset would read at the current position.
    if (offset > 0x7FFFFFFFu ||
        (file == wa->mdr_file && std::uint64_t{offset} + count > wa->file_size))
        return MDB_STATUS_FAILURE;
    // A read of nothing succeeds without touching the file, but only after the handle and offset
    // have passed the checks.
    if (count == 0)
        return MDB_STATUS_SUCCESS;
    return mdb_fread(file, static_cast<std::int32_t>(offset), destination, count, nullptr);
}

namespace mdb_mdr_detail
{
int ReadRecord(const MDB_mdr_work_area_type* wa, MDB_file_hndl_type file,
               const MDB_mdr_tbl_type& table, std::uint32_t n, Record_t* record)
{
    // Reset before the checks, so a bad record number leaves an empty record rather than the
    // previous one.
    record->length = 0;
    record->at = 0;
    record->bad = false;
    // Record numbers start at 1; 0 is refused here, which also keeps n - 1 from wrapping.
    if (n == 0 || n > table.count)
        return MDB_STATUS_FAILURE;
    // With offset 1000 and records of 12 bytes, record 3 starts at 1000 + 2 x 12 = 1024.
    const std::uint64_t at = table.offset + std::uint64_t{n - 1} * table.rec_size;
    if (at > 0xFFFFFFFFu)
        return MDB_STATUS_FAILURE;
    // Longer records are cut to the buffer, and length tells how many bytes were asked for.
    record->length = std::min<std::uint32_t>(table.rec_size, gcMdrRecordMax);
    return mdb_mdr_read(wa, file, static_cast<std::uint32_t>(at), record->bytes, record->length);
}

int ReadPhoneRecord(const MDB_mdr_work_area_type* wa, const MDB_mdr_phone_tbl_type& table,
                    std::uint32_t n, Record_t* record)
{
    // Repacked as a plain table so that ReadRecord does the checks. A record size too large for 16
    // bits gets a count of 0, so each record number is refused.
    const MDB_mdr_tbl_type t{
        table.offset, table.size,
        static_cast<std::uint16_t>(std::min<std::uint32_t>(table.rec_size, 0xFFFF)), table.flags,
        table.rec_size > 0xFFFF ? 0 : table.count};
    return ReadRecord(wa, wa->mdr_file, t, n, record);
}

std::uint32_t Bits_t::Msb(std::uint32_t n)
{
    // The bad flag stays set: later reads give 0 as well, so a caller can take several fields and
    // test it once at the end.
    if (bad || n > 32 || at + n > available)
    {
        bad = true;
        return 0;
    }
    std::uint64_t value = 0;
    for (std::uint32_t i = 0; i < n; ++i, ++at)
    {
        const std::uint32_t bit = first + at;
        // Takes the highest bit of a byte first. From 0xB4 (10110100) with first = 0, reading 3
        // bits gives 101 = 5, and 2 more give 10 = 2.
        value = value << 1 | ((bytes[bit / 8] >> (7 - bit % 8)) & 1);
    }
    return static_cast<std::uint32_t>(value);
}

std::uint32_t Bits_t::Lsb(std::uint32_t n)
{
    if (bad || n > 32 || at + n > available)
    {
        bad = true;
        return 0;
    }
    std::uint64_t value = 0;
    for (std::uint32_t i = 0; i < n; ++i, ++at)
    {
        const std::uint32_t bit = first + at;
        // Takes the lowest bit first and fills the value from the bottom: the first 3 bits of 0xB4
        // are 0, 0, 1, which gives 4.
        value |= std::uint64_t{(bytes[bit / 8] >> (bit % 8)) & 1u} << i;
    }
    return static_cast<std::uint32_t>(value);
}

int ReadBits(const MDB_mdr_work_area_type* wa, std::uint32_t offset, std::uint64_t bit,
             std::uint32_t count, Bits_t* bits)
{
    bits->at = 0;
    bits->bad = false;
    // Stays 0 until the read succeeds, so after a failure a request for one or more bits sets bad.
    bits->available = 0;
    count = std::min(count, gcMdrBitsMax);
    const std::uint64_t start = offset + bit / 8;
    bits->first = static_cast<std::uint32_t>(bit % 8);
    // The bits before the start are counted in. For offset 100, bit 21 and count 12, the read
    // starts at byte 102 with first = 5 and takes (5 + 12 + 7) / 8 = 3 bytes.
    const std::uint32_t bytes = (bits->first + count + 7) / 8;
    if (start > 0xFFFFFFFFu)
        return MDB_STATUS_FAILURE;
    const int status =
        mdb_mdr_read(wa, wa->mdr_file, static_cast<std::uint32_t>(start), bits->bytes, bytes);
    if (status == MDB_STATUS_SUCCESS)
        bits->available = count;
    return status;
}

// The bits needed for n itself, and at least 1: 8 gives 4, where mdb_mdr_get_offset_bit_sz, which
// covers values below n, gives 3.
std::uint32_t BitsFor(std::uint32_t n)
{
    return n <= 1 ? 1 : 32 - static_cast<std::uint32_t>(__builtin_clz(n));
}
} // namespace mdb_mdr_detail
