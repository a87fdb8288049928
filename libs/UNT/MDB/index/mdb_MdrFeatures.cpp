/*
 * Decodes single index records into plain structs, covering streets, city, state and country
 * locations, postal codes and features, and finds the group that lists a feature. Most readers
 * clear the output, fetch one record by number, and take its fields in stored order, with the
 * table's flags deciding which fields exist and how wide they are. The work area supplies the
 * tables, files and shared field sizes. Feature reads go to the companion's tables when one is
 * attached. Reading past a record's end is not checked field by field but once at the end, through
 * the reader's bad flag.
 */
#include "UNT/MDB/index/mdb_MdrRecords.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrRead.h"

#include <algorithm>

namespace
{
using mdb_mdr_detail::Record_t;

// Lets a decoder take its fields without testing each one: a failed read keeps its own status, and
// a record that turned bad while fields were taken becomes a failure here.
int MdrFeatDone(int status, const Record_t& r)
{
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return r.bad ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}

// Where the bits of a street layout's optional fields lie in its flags.
struct MdrFeatStreetBits_t
{
    std::uint32_t str_bit;
    std::uint32_t name_start_bit;
    // Position of the three-bit byte count of the packed trailer.
    std::uint32_t width_shift;
    // Position of the five-bit size of bit_set inside that trailer.
    std::uint32_t p_shift;
};

// Street flags hold the trailer width in bits 6 to 8 and the bit_set size in bits 9 to 13.
constexpr MdrFeatStreetBits_t gcMdrFeatStreetTable{0x1, 0x20, 6, 9};
// Location tables hold the same two numbers in bits 3 to 5 and 6 to 10, so the two layouts can't
// be swapped.
constexpr MdrFeatStreetBits_t gcMdrFeatLlocTable{0x1, 0x4, 3, 6};

// The order of the Take calls is the record layout. An optional field takes no bytes when its flag
// is off, so the output must already hold its default.
void MdrFeatStreetFields(const MDB_mdr_work_area_type* wa, std::uint32_t f,
                         const MdrFeatStreetBits_t& bits, Record_t& r, MDB_mdr_ustreet_type* s)
{
    s->map_rnum = r.Take(wa->map_rnum_size);
    s->map_lbl = r.Take(3);
    if (f & bits.str_bit)
        s->str_offset = r.Take(wa->str_offset_size);
    if (f & bits.name_start_bit)
        s->name_start = r.Take(1);
    const std::uint32_t width = f >> bits.width_shift & 7;
    const std::uint32_t p = f >> bits.p_shift & 0x1F;
    // The trailer packs group_flag in bit 0, then p bits of bit_set, then extra_value. With width
    // 2, p 4 and v 0x157, group_flag is 1, bit_set is 0xB and extra_value is 10.
    const std::uint64_t v = r.Take(width);
    s->group_flag = static_cast<std::uint32_t>(v & 1);
    s->bit_set = static_cast<std::uint32_t>(v >> 1 & ((std::uint64_t{1} << p) - 1));
    s->extra_value = static_cast<std::uint32_t>(v >> (p + 1));
}

// A compact street-location record: up to two flag bits at the low end, then the reference.
void MdrFeatCompact(std::uint32_t v, bool first, bool second, MDB_mdr_ustreet_type* s)
{
    if (first && second)
    {
        // With both flags present, bit 0 stays at bit 0 and bit 1 moves to bit 2, and the
        // reference starts at bit 2: v 0xB gives ref_flags 5 and ref 2.
        s->ref_flags = (v & 1) | (v >> 1 & 1) << 2;
        s->ref = v >> 2;
    }
    else if (first || second)
    {
        s->ref_flags = (v & 1) << (first ? 0 : 1);
        s->ref = v >> 1;
    }
    else
        s->ref = v;
}

// Absent offsets must read as gcMdrNone, which keeps them distinct from a stored offset of 0.
void MdrFeatClearStreet(MDB_mdr_ustreet_type* s)
{
    *s = {};
    s->str_offset = gcMdrNone;
}

// Does not clear the output, so the caller runs MdrFeatClearStreet first. A compact record sets
// just ref and ref_flags and leaves the other fields at their defaults.
int MdrFeatLloc(MDB_mdr_work_area_type* wa, const MDB_mdr_tbl_type& t, bool compact,
                bool first_flag, bool second_flag, MDB_mdr_ustreet_type* s, std::uint32_t n)
{
    Record_t r;
    const int status = mdb_mdr_detail::ReadRecord(wa, wa->mdr_file, t, n, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A compact record is one number as wide as the whole record; otherwise it has the field
    // layout of a street, with the location table's own bit positions.
    if (compact)
        MdrFeatCompact(r.Take(t.rec_size), first_flag, second_flag, s);
    else
        MdrFeatStreetFields(wa, t.flags, gcMdrFeatLlocTable, r, s);
    return MdrFeatDone(status, r);
}

// The feature tables and their file: the companion's when one is attached.
struct MdrFeatSource_t
{
    MDB_file_hndl_type file;
    const MDB_mdr_tbl_type* hdr;
    const MDB_mdr_tbl_type* grp;
    const MDB_mdr_tbl_type* feat;
    const MDB_mdr_tbl_type* lbl;
};

// File and tables are chosen together, because a table's offsets mean something only in its own
// file. The pointers refer into the work area or its companion and must not outlive them.
MdrFeatSource_t MdrFeatTables(const MDB_mdr_work_area_type* wa)
{
    if (wa->fbn)
        return {wa->fbn->file, &wa->fbn->feat_hdr_tbl, &wa->fbn->feat_grp_tbl, &wa->fbn->feat_tbl,
                &wa->fbn->feat_lbl_tbl};
    return {wa->mdr_file, &wa->feat_hdr_tbl, &wa->feat_grp_tbl, &wa->feat_tbl, &wa->feat_lbl_tbl};
}

// A feature label of 3 bytes (bit 23 widened to bit 31) or 4.
std::uint32_t MdrFeatLabel(Record_t& r, bool wide)
{
    const std::uint32_t v = r.Take(wide ? 4 : 3);
    // Bit 23 is a marker that moves to bit 31, so both label widths give the same form: 0x800005
    // becomes 0x80000005.
    if (!wide && (v & 0x800000))
        return (v & 0x7F7FFFFF) | 0x80000000;
    return v;
}

// Reads one feature record without following its link. The output is reset first, so it is
// overwritten even when the read fails.
int MdrFeatRead(MDB_mdr_work_area_type* wa, MDB_mdr_ufeat_type* feat, std::uint32_t n)
{
    const MdrFeatSource_t src = MdrFeatTables(wa);
    *feat = {};
    feat->str_offset = gcMdrNone;
    // Tables without the language byte leave both set and lang at 0.
    feat->own_name = feat->neutral = 1;
    Record_t r;
    int status = mdb_mdr_detail::ReadRecord(wa, src.file, *src.feat, n, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t f = src.feat->flags;
    const bool wide_label = (f & 0x200) != 0;
    feat->map_rnum = r.Take(wa->map_rnum_size);
    if (f & 0x100)
    {
        const std::uint32_t v = r.Take(4);
        // Spreads the packed type: bits 0 to 11 stay, bits 12 to 27 move to 16 to 31, and bit 31
        // moves to bit 15. For example, 0x82A0F123 becomes 0x2A0F8123.
        feat->type = (v & 0xFFF) | ((v << 4) & 0xFFFF0000) | ((v >> 16) & 0x8000);
    }
    else
    {
        const std::uint32_t v = r.Take(3);
        // The short form puts its three bytes in the same places: 0x2A0F12 becomes 0x2A0F0012.
        feat->type = (v >> 16 & 0xFF) << 24 | (v >> 8 & 0xFF) << 16 | (v & 0xFF);
    }
    // The raw label is kept because its second-highest bit is tested below, after the optional
    // fields have been taken.
    const std::uint32_t raw = r.Take(wide_label ? 4 : 3);
    feat->map_lbl = !wide_label && (raw & 0x800000) ? (raw & 0x7F7FFFFF) | 0x80000000 : raw;
    // The two-bit width is stored less 2, so 0 means a two-byte city number.
    if (f & 0x1)
        feat->city = r.Take((f >> 2 & 3) + 2);
    if (f & 0x2)
        feat->str_offset = r.Take(wa->str_offset_size);
    if (f & 0x400)
    {
        // Bit 7 is own_name, bit 6 is neutral and the low six bits are the language: 0x85 gives
        // own_name 1, neutral 0 and language 5.
        const std::uint32_t b = r.Take(1);
        feat->own_name = static_cast<std::uint8_t>(b >> 7 & 1);
        feat->neutral = static_cast<std::uint8_t>(b >> 6 & 1);
        feat->lang = static_cast<std::uint8_t>(b & 0x3F);
    }
    feat->link = r.Take(f >> 14 & 7);
    feat->extra_value = r.Take(f >> 17 & 7);
    status = MdrFeatDone(status, r);
    // The marker sits just below the label's top bit, and the bits under it are the record number
    // in the label table: a three-byte raw label of 0x400007 selects record 7.
    const std::uint32_t replaced = wide_label ? 0x40000000u : 0x400000u;
    if (status != MDB_STATUS_SUCCESS || !(f & 0x800) || !(raw & replaced))
        return status;
    // A replacement label from the feature label table.
    const std::uint32_t number = raw & (replaced - 1);
    // Cleared before the second read, so a failure there does not leave the marker and record
    // number looking like a label.
    feat->map_lbl = 0;
    feat->lang = 0;
    Record_t l;
    status = mdb_mdr_detail::ReadRecord(wa, src.file, *src.lbl, number, &l);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    feat->map_lbl = MdrFeatLabel(l, wide_label);
    const std::uint32_t b = l.Take(1);
    feat->own_name = static_cast<std::uint8_t>(b >> 7 & 1);
    feat->neutral = static_cast<std::uint8_t>(b >> 6 & 1);
    feat->lang = static_cast<std::uint8_t>(b & 0x3F);
    return MdrFeatDone(status, l);
}

// Splits a record into its first byte and the rest as one number. The test for size 0 keeps
// rec_size - 1 from wrapping to a huge width.
int MdrFeatPair(MDB_mdr_work_area_type* wa, MDB_file_hndl_type file, const MDB_mdr_tbl_type& t,
                std::uint32_t values[2], std::uint32_t n)
{
    values[0] = values[1] = 0;
    Record_t r;
    const int status = mdb_mdr_detail::ReadRecord(wa, file, t, n, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    values[0] = r.Take(1);
    values[1] = t.rec_size == 0 ? 0 : r.Take(t.rec_size - 1u);
    return MdrFeatDone(status, r);
}

// Context of the binary search. It carries the read status out, since the compare function can
// return just a compare result.
struct MdrFeatIdSearch_t
{
    MDB_mdr_work_area_type* wa;
    std::uint32_t feature;
    std::uint32_t values[2];
    int status;
};

// Relies on ascending feature numbers within the searched range. The index is 0-based while
// records are numbered from 1.
mdb_bscf_rslt_type MdrFeatIdCompare(void* context, std::int32_t index)
{
    auto* s = static_cast<MdrFeatIdSearch_t*>(context);
    s->status = MDB_mdr_get_feat_grp_rec(s->wa, s->values, static_cast<std::uint32_t>(index) + 1);
    if (s->status != MDB_STATUS_SUCCESS)
        return static_cast<mdb_bscf_rslt_type>(3);
    const std::uint32_t bytes = s->wa->feat_grp_tbl.rec_size - 1u;
    const std::uint32_t top = bytes >= 4 ? 0x80000000u : 1u << (8 * bytes - 1);
    // The number's top bit is not part of the feature number: with a four-byte record the number
    // has three bytes, and 0x800010 compares as 16.
    const std::uint32_t id = s->values[1] & ~top;
    return s->feature == id ? MDB_BSCF_MATCH : s->feature < id ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
}
} // namespace

int MDB_mdr_get_street(MDB_mdr_work_area_type* wa, MDB_mdr_ustreet_type* street, std::uint32_t n)
{
    if (!wa || !street)
        return MDB_STATUS_FAILURE;
    MdrFeatClearStreet(street);
    Record_t r;
    const int status = mdb_mdr_detail::ReadRecord(wa, wa->mdr_file, wa->street_tbl, n, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MdrFeatStreetFields(wa, wa->street_tbl.flags, gcMdrFeatStreetTable, r, street);
    return MdrFeatDone(status, r);
}

// Handles the compact and the field layout. When both high flags are set, entries are not whole
// bytes, so the call fails with the output cleared.
int MDB_mdr_get_city_lloc(MDB_mdr_work_area_type* wa, MDB_mdr_ustreet_type* lloc, std::uint32_t n)
{
    if (!wa || !lloc)
        return MDB_STATUS_FAILURE;
    MdrFeatClearStreet(lloc);
    const std::uint32_t f = wa->city_lloc_tbl.flags;
    const bool b17 = (f & 0x20000) != 0;
    const bool b18 = (f & 0x40000) != 0;
    if (b17 && b18)
        return MDB_STATUS_FAILURE; // bit-packed: MDB_mdr_get_bit_pckd_city_lloc_sc_ndx
    return MdrFeatLloc(wa, wa->city_lloc_tbl, (f & 0x800) != 0 || b17, (f & 0x8000) != 0,
                       (f & 0x10000) != 0, lloc, n);
}

int MDB_mdr_get_state_lloc(MDB_mdr_work_area_type* wa, MDB_mdr_ustreet_type* lloc, std::uint32_t n)
{
    if (!wa || !lloc)
        return MDB_STATUS_FAILURE;
    const MDB_mdr_tbl_type& t = wa->state_lloc_tbl;
    return MDB_mdr_get_cntrystate_lloc(wa, t.offset, t.rec_size, t.count, t.flags, lloc, n);
}

int MDB_mdr_get_cntry_lloc(MDB_mdr_work_area_type* wa, MDB_mdr_ustreet_type* lloc, std::uint32_t n)
{
    if (!wa || !lloc)
        return MDB_STATUS_FAILURE;
    const MDB_mdr_tbl_type& t = wa->cntry_lloc_tbl;
    return MDB_mdr_get_cntrystate_lloc(wa, t.offset, t.rec_size, t.count, t.flags, lloc, n);
}

// Serves both state and country tables. The flag bits differ from the city table's: compact is
// 0x1000 here, and 0x10000 announces the first flag bit, where for cities it announces the second.
int MDB_mdr_get_cntrystate_lloc(MDB_mdr_work_area_type* wa, std::uint32_t offset,
                                std::uint16_t rec_size, std::uint32_t count, std::uint32_t flags,
                                MDB_mdr_ustreet_type* lloc, std::uint32_t n)
{
    if (!wa || !lloc)
        return MDB_STATUS_FAILURE;
    MdrFeatClearStreet(lloc);
    const MDB_mdr_tbl_type t{offset, count * rec_size, rec_size, flags, count};
    return MdrFeatLloc(wa, t, (flags & 0x1000) != 0, (flags & 0x10000) != 0, (flags & 0x20000) != 0,
                       lloc, n);
}

// Reads entry c, counted from 0, of a run of entries of the given bit width that starts
// byte_offset bytes into the city table.
int MDB_mdr_get_bit_pckd_city_lloc_sc_ndx(MDB_mdr_work_area_type* wa, std::uint32_t* value,
                                          std::uint32_t byte_offset, std::uint32_t,
                                          std::uint32_t bits, std::uint32_t c)
{
    if (!wa || !value)
        return MDB_STATUS_FAILURE;
    *value = 0;
    const MDB_mdr_tbl_type& t = wa->city_lloc_tbl;
    if ((t.flags & 0x60000) != 0x60000 || bits == 0 || bits > 32)
        return MDB_STATUS_FAILURE;
    // Computed in 64 bits so that a large c cannot wrap and slip past the bounds test. With a
    // 10-byte table, offset 4 and 12-bit entries, c may be at most 3: 32 + 36 + 12 = 80 bits.
    const std::uint64_t first_bit = std::uint64_t{c} * bits;
    // The entry must end inside the table.
    if (std::uint64_t{byte_offset} * 8 + first_bit + bits > std::uint64_t{t.size} * 8)
        return MDB_STATUS_FAILURE;
    mdb_mdr_detail::Bits_t b;
    const int status = mdb_mdr_detail::ReadBits(wa, t.offset + byte_offset, first_bit, bits, &b);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *value = b.Lsb(bits);
    return b.bad ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}

int MDB_mdr_get_pcode(MDB_mdr_work_area_type* wa, MDB_mdr_upcode_type* pcode, std::uint32_t n)
{
    if (!wa || !pcode)
        return MDB_STATUS_FAILURE;
    *pcode = {0, 0, gcMdrNone};
    Record_t r;
    const int status = mdb_mdr_detail::ReadRecord(wa, wa->mdr_file, wa->pcode_tbl, n, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t f = wa->pcode_tbl.flags;
    pcode->map_rnum = r.Take(wa->map_rnum_size);
    // The index width is stored less 1, giving one to four bytes.
    pcode->pcode_ndx = r.Take((f & 3) + 1);
    if (f & 4)
        pcode->str_offset = r.Take(wa->str_offset_size);
    return MdrFeatDone(status, r);
}

// Works in two reads: the bit-packed finder entry names a block, and the block supplies the map,
// finder index and region that its entries share.
int MDB_mdr_get_pcode_fndr(MDB_mdr_work_area_type* wa, MDB_mdr_upcode_fndr_type* finder,
                           std::uint32_t n)
{
    if (!wa || !finder)
        return MDB_STATUS_FAILURE;
    *finder = {};
    finder->str_offset = gcMdrNone;
    const MDB_mdr_tbl_type& ft = wa->pcode_fndr_tbl;
    const MDB_mdr_tbl_type& bt = wa->pcode_fndr_blk_tbl;
    if (bt.count == 0 || n == 0 || n > ft.count)
        return MDB_STATUS_FAILURE;
    mdb_mdr_detail::Bits_t b;
    // Here rec_size counts bits, not bytes, so entries may start in the middle of a byte.
    int status = mdb_mdr_detail::ReadBits(wa, ft.offset, std::uint64_t{n - 1} * ft.rec_size,
                                          ft.rec_size, &b);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t block = b.Lsb(mdb_mdr_get_offset_bit_sz(bt.count));
    finder->key_byte = b.Lsb(8);
    if (ft.flags & 1)
        finder->str_offset = b.Lsb(8u * wa->str_offset_size);
    if (ft.flags & 2)
        finder->extra_bit = b.Lsb(1);
    // Block numbers start at 0, unlike n, so a number equal to the count is already out of range.
    // It must be checked before it is used to place the second read.
    if (b.bad || block >= bt.count)
        return MDB_STATUS_FAILURE;
    status = mdb_mdr_detail::ReadBits(wa, bt.offset, std::uint64_t{block} * bt.rec_size,
                                      bt.rec_size, &b);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Field widths follow from the table sizes and are not stored; an empty table gives a field of
    // no bits.
    const auto length = [](std::uint32_t v) { return v == 0 ? 0u : mdb_mdr_detail::BitsFor(v); };
    finder->map_rnum = b.Lsb(length(wa->map_tbl.count));
    finder->fndr_ndx = b.Lsb((bt.flags & 0x1F) + 1);
    // Flag 0x20 makes the region a country number instead of a state number, which also changes
    // the field's width.
    finder->region = b.Lsb((bt.flags & 0x20) ? length(wa->cntry_spell_tbl.count)
                                             : length(wa->state_spell_tbl.count));
    return b.bad ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}

int MDB_mdr_get_feat(MDB_mdr_work_area_type* wa, MDB_mdr_ufeat_type* feature, std::uint32_t n)
{
    return MDB_mdr_get_feat_ex(wa, feature, n, true);
}

// With follow set, each linked record replaces the previous one in the output, so the caller gets
// the last feature of the chain. Without it, the record comes back as stored, link included.
int MDB_mdr_get_feat_ex(MDB_mdr_work_area_type* wa, MDB_mdr_ufeat_type* feature, std::uint32_t n,
                        bool follow)
{
    if (!wa || !feature)
        return MDB_STATUS_FAILURE;
    int status = MdrFeatRead(wa, feature, n);
    // A chain longer than the table loops.
    const std::uint32_t limit = MdrFeatTables(wa).feat->count;
    for (std::uint32_t steps = 0; follow && status == MDB_STATUS_SUCCESS && feature->link != 0;
         ++steps)
    {
        // Bounds the walk: in a table of 5 features, at most 5 links are followed before the call
        // fails.
        if (steps >= limit)
            return MDB_STATUS_FAILURE;
        // The link is passed by value, so it survives the reset of the output it came from.
        status = MdrFeatRead(wa, feature, feature->link);
    }
    return status;
}

// Gives a group number and the 1-based group table entry where that group starts.
int MDB_mdr_get_feat_hdr_rec(MDB_mdr_work_area_type* wa, std::uint32_t values[2], std::uint32_t n)
{
    if (!wa || !values)
        return MDB_STATUS_FAILURE;
    const MdrFeatSource_t src = MdrFeatTables(wa);
    return MdrFeatPair(wa, src.file, *src.hdr, values, n);
}

int MDB_mdr_get_feat_grp_rec(MDB_mdr_work_area_type* wa, std::uint32_t values[2], std::uint32_t n)
{
    if (!wa || !values)
        return MDB_STATUS_FAILURE;
    const MdrFeatSource_t src = MdrFeatTables(wa);
    return MdrFeatPair(wa, src.file, *src.grp, values, n);
}

// Searches the groups in header order and stops at the first that lists the feature. The position
// is 1-based in the whole group table, not within the group. The outputs are written just on
// success.
int MDB_mdr_get_grp_stype_for_feat_id(MDB_mdr_work_area_type* wa, std::uint32_t feature,
                                      std::uint32_t* group, std::uint32_t* subtype,
                                      std::uint32_t* position)
{
    if (!wa || !group || !subtype || !position)
        return MDB_STATUS_FAILURE;
    const MdrFeatSource_t src = MdrFeatTables(wa);
    const std::uint32_t features = src.feat->count;
    // The upper limit keeps indexes within the search's signed 32-bit range and lets features + 1
    // below stay clear of wrapping.
    if (feature == 0 || feature > features || features > 0x7FFFFFFF)
        return MDB_STATUS_FAILURE;
    const std::uint32_t headers = src.hdr->count;
    if (headers == 0)
        return MDB_STATUS_NOTHING;
    std::uint32_t header[2];
    int status = MDB_mdr_get_feat_hdr_rec(wa, header, 1);
    for (std::uint32_t i = 1; i <= headers && status == MDB_STATUS_SUCCESS; ++i)
    {
        // A group ends where the next one starts; the last has no successor, so this stands in as
        // a start just past the table.
        std::uint32_t next[2] = {0, features + 1};
        if (i < headers)
        {
            status = MDB_mdr_get_feat_hdr_rec(wa, next, i + 1);
            if (status != MDB_STATUS_SUCCESS)
                break;
        }
        // Turns 1-based starts into 0-based inclusive bounds. With starts 1 and 4 and 10 features,
        // the ranges are 0 to 2 and 3 to 9. Signed 64-bit arithmetic lets an empty group show as
        // lo above hi, and its search is skipped.
        const std::int64_t lo = std::int64_t{header[1]} - 1;
        const std::int64_t hi = std::min<std::int64_t>(std::int64_t{next[1]} - 2, features - 1);
        MdrFeatIdSearch_t search{wa, feature, {0, 0}, MDB_STATUS_SUCCESS};
        std::int32_t at = 0;
        if (lo >= 0 && lo <= hi &&
            mdb_binary_search(MdrFeatIdCompare, &search, static_cast<std::int32_t>(lo),
                              static_cast<std::int32_t>(hi), &at) != 0)
        {
            // Read again, because the search's values hold whichever entry was compared last.
            status =
                MDB_mdr_get_feat_grp_rec(wa, search.values, static_cast<std::uint32_t>(at) + 1);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            *group = header[0];
            *subtype = search.values[0];
            *position = static_cast<std::uint32_t>(at) + 1;
            return MDB_STATUS_SUCCESS;
        }
        // A miss and a failed read both end the search without a match; the saved status tells
        // them apart.
        if (search.status != MDB_STATUS_SUCCESS)
            return search.status;
        // The next header becomes the current one, so no header is read twice.
        header[0] = next[0];
        header[1] = next[1];
    }
    return status == MDB_STATUS_SUCCESS ? MDB_STATUS_NOTHING : status;
}
