/*
 * Finds the signs that stand along a link and reads their labels from the map file. A sign list on
 * the link pairs a point index with a destination link, a key and a text number; the destination
 * link's own text block turns that key and number into label references. MDB_get_1st_road_sign
 * decodes the list header into the caller's record and hands over to MDB_get_nxt_road_sign, which
 * continues from the position kept there, so the first call must precede the others. The loc it
 * fills is the input of MDB_get_road_sign_text, whose references the label functions turn into
 * characters.
 */
#include "UNT/MDB/guidance/mdb_RoadSign.h"

#include "UNT/MDB/core/mdb_CodePage.h"
#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_VarSize.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/tile/mdb_Headers.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <algorithm>
#include <cstring>

namespace
{
// Where a link's sign data lie: the file, the first byte (the sign list's size field when the
// link has a list, else the text block's), the end of the section holding them and the sign
// flags (bit 0 a sign list, bit 1 sign texts).
struct RoadSignData_t
{
    MDB_file_hndl_type file;
    std::uint64_t at;
    std::uint64_t limit;
    std::uint8_t flags;
};

// Reads straight from the file. Offsets are 64-bit so that the sum with n cannot wrap before the
// limit test; those above 0x7FFFFFFF are refused because the host read takes a signed 32-bit
// position.
int RoadSignRead(MDB_file_hndl_type file, std::uint64_t at, std::uint64_t limit, void* bytes,
                 std::uint32_t n)
{
    if (at + n > limit || at > 0x7FFFFFFF)
        return MDB_STATUS_FAILURE;
    return mdb_fread(file, static_cast<std::int32_t>(at), bytes, n, nullptr);
}

// A window over one link's sign data, for the many small fields of a text block: one host
// read fills it, and the fields that lie inside it are copied from memory.
constexpr std::uint32_t gcRoadSignWindow = 512;
struct RoadSignBuf_t
{
    MDB_file_hndl_type file;
    std::uint64_t file_size;
    // File offset of bytes[0] and the bytes held (0: empty).
    std::uint64_t start;
    // Set to 0 before a refill and restored only after it succeeds, so a failed read cannot leave
    // stale bytes looking valid.
    std::uint32_t length;
    std::uint8_t bytes[gcRoadSignWindow];
};

// Must run before the window is used. The seek to the end supplies the file size, which later
// keeps a fill from asking for bytes past the end.
int RoadSignBufInit(RoadSignBuf_t* b, MDB_file_hndl_type file)
{
    if (!MDB_fopen_chk(file))
        return MDB_STATUS_FAILURE;
    const std::uint32_t size = mdb_fseek(file, 0, 2);
    if (size > 0x7FFFFFFFu)
        return MDB_STATUS_FAILURE;
    b->file = file;
    b->file_size = size;
    b->start = 0;
    b->length = 0;
    return MDB_STATUS_SUCCESS;
}

// Fills the window from `at`, which must leave n bytes before the end of the file.
int RoadSignFill(RoadSignBuf_t* b, std::uint64_t at, std::uint32_t n)
{
    // Nothing is read at or past the end of the file.
    if (at > 0x7FFFFFFF || at + n > b->file_size)
        return MDB_STATUS_FAILURE;
    // Near the end of the file the window is shorter: with 1000 bytes in the file and at = 900,
    // 100 bytes are read, not 512.
    const auto count =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(gcRoadSignWindow, b->file_size - at));
    b->length = 0;
    const int status = mdb_fread(b->file, static_cast<std::int32_t>(at), b->bytes, count, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    b->start = at;
    b->length = count;
    return MDB_STATUS_SUCCESS;
}

// The n bytes at `at`, in the window (filled when they lie outside it); null, with the
// status, when they run beyond limit or cannot be read.
inline const std::uint8_t* RoadSignBytes(RoadSignBuf_t* b, std::uint64_t at, std::uint64_t limit,
                                         std::uint32_t n, int* status)
{
    // The limit is tested even for bytes already in memory, since a window may reach past the
    // section or record being parsed.
    if (at + n > limit || n > gcRoadSignWindow)
    {
        *status = MDB_STATUS_FAILURE;
        return nullptr;
    }
    // An empty window has start and length 0, so a request for one byte or more fails the second
    // test and triggers a fill.
    if (at < b->start || at + n > b->start + b->length)
    {
        *status = RoadSignFill(b, at, n);
        if (*status != MDB_STATUS_SUCCESS)
            return nullptr;
    }
    // The pointer goes into the window and holds only until the next call that refills it; callers
    // copy what they need before asking for more.
    return b->bytes + (at - b->start);
}

// Has the same parameters as the direct read except for the source, which lets RoadSignLocate work
// with either a file or a window.
int RoadSignRead(RoadSignBuf_t* b, std::uint64_t at, std::uint64_t limit, void* bytes,
                 std::uint32_t n)
{
    int status = MDB_STATUS_SUCCESS;
    const std::uint8_t* p = RoadSignBytes(b, at, limit, n, &status);
    if (p)
        std::copy_n(p, n, static_cast<std::uint8_t*>(bytes));
    return status;
}

// The var-size field at *at; *at moves past it. 1 when the field or the bytes it counts run
// beyond limit.
int RoadSignVarSize(MDB_file_hndl_type file, std::uint64_t* at, std::uint64_t limit,
                    std::uint32_t* value)
{
    // Cleared because four bytes are decoded below whatever the field's length; bytes a short
    // field does not fill must count as zero.
    std::uint8_t b[4] = {};
    int status = RoadSignRead(file, *at, limit, b, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The first byte alone tells how long the field is, so it is read first and then read again as
    // part of the whole field.
    const std::uint8_t length = mdb_var_sz_len(b[0]);
    status = RoadSignRead(file, *at, limit, b, length);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *at += length;
    *value = mdb_var_sz_value(mdb_hdr_u32(b, 0));
    // On this failure *at and *value have already been changed, so a caller must give up rather
    // than go on from them.
    return *at + *value <= limit ? MDB_STATUS_SUCCESS : MDB_STATUS_FAILURE;
}

int RoadSignVarSize(RoadSignBuf_t* b, std::uint64_t* at, std::uint64_t limit, std::uint32_t* value)
{
    int status = MDB_STATUS_SUCCESS;
    const std::uint8_t* p = RoadSignBytes(b, *at, limit, 1, &status);
    if (!p)
        return status;
    const std::uint8_t length = mdb_var_sz_len(p[0]);
    // The pointer is fetched again because the field may straddle the window's end: a two-byte
    // field whose first byte is the window's last one forces a refill starting at that byte.
    if (!(p = RoadSignBytes(b, *at, limit, length, &status)))
        return status;
    *at += length;
    *value = mdb_var_sz_value(mdb_le(p, length));
    return *at + *value <= limit ? MDB_STATUS_SUCCESS : MDB_STATUS_FAILURE;
}

// The file of a sign list (NET with link format 2, else NOD).
MDB_file_hndl_type RoadSignFile(const MDB_work_area_tag_type* wa)
{
    return wa->net.value67_size != 0 ? wa->net.net_file : wa->nod_wa.nod_file;
}

// The sign data of a link: in the NET link record with link format 2, else in the link's NOD
// routing record after its node part.
template <typename Source_t>
int RoadSignLocate(MDB_work_area_tag_type* wa, std::uint32_t link, RoadSignData_t* d,
                   Source_t source)
{
    // The reader clears the record itself.
    MDB_ulnk_hdr_type h;
    h.link_id = link;
    int status = MDB_get_lnk_hdr(wa, &h, 0);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // With link format 2 the link record's two optional offsets lead directly to the sign list and
    // the texts, and the flags are derived from which of them are non-zero.
    if (wa->net.value67_size != 0)
    {
        d->file = wa->net.net_file;
        d->limit = std::uint64_t{wa->net.value67_offset} + wa->net.value67_size;
        d->flags = static_cast<std::uint8_t>((h.opt_offsets[0] != 0 ? 1 : 0) |
                                             (h.opt_offsets[1] != 0 ? 2 : 0));
        if (d->flags == 0)
            return MDB_STATUS_NOTHING;
        // The list comes first when there is one; the text reader then steps over it to reach the
        // texts.
        d->at = h.opt_offsets[0] != 0 ? h.opt_offsets[0] : h.opt_offsets[1];
        return MDB_STATUS_SUCCESS;
    }
    std::uint32_t position = 0, limit = 0;
    status = mdb_get_lnk_nodes_offset(wa, &h, &position, &limit);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    d->file = wa->nod_wa.nod_file;
    d->limit = limit;
    std::uint8_t b[5] = {};
    status = RoadSignRead(source, position, limit, b, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Bit 7 of the record's first byte tells that sign data follow; without it the link has none,
    // which is not an error.
    if ((b[0] & 0x80) == 0)
        return MDB_STATUS_NOTHING;
    std::uint64_t at = std::uint64_t{position} + 1;
    // Bit 0 announces a node part to step over: 5 bytes, whose last two give a number of bits,
    // then those bits rounded up to bytes. With 10 bits the step is 5 + 2 = 7 bytes. The test must
    // come before the read, which overwrites b[0].
    if (b[0] & 1)
    {
        status = RoadSignRead(source, at, limit, b, 5);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        at += 5 + (mdb_hdr_u16(b, 3) + 7u) / 8;
    }
    status = RoadSignRead(source, at, limit, b, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Both bits may be clear here and the result is still success, unlike in the NET branch, so
    // callers test the bit they need.
    d->flags = b[0] & 3;
    d->at = at + 1;
    return MDB_STATUS_SUCCESS;
}

// The bytes of the packed fields of an entry: ceil(bits / 8), or 5 (4 + 1) beyond 32 bits.
std::uint32_t RoadSignPackedBytes(const MDB_rte_sign_sws_type* s)
{
    // Widths of 4, 8 and 2 bits make 14 bits, so 2 bytes; 16, 16 and 2 make 34 bits, so 5 bytes.
    return (std::uint32_t{s->ndx_bits} + s->dest_ndx_bits + s->txt_bits + 7) / 8;
}

std::uint32_t RoadSignField(std::uint32_t packed, unsigned shift, unsigned bits)
{
    // Shifting a 32-bit value by 32 or more is undefined in C++, so such a field, like one of zero
    // width, reads as 0.
    if (bits == 0 || shift >= 32)
        return 0;
    const std::uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    return packed >> shift & mask;
}

// The groups of a text record in order, with their label kinds for bit 22 clear and set.
constexpr std::uint8_t kRoadSignGroupKinds[4][2] = {{0, 1}, {2, 3}, {4, 5}, {7, 6}};

// The references of one text record (F byte at *at, body ending at end) into refs, with the
// number stored per group and each reference's language code (0xFF: not given).
struct RoadSignRecord_t
{
    // Label value in the low 22 bits, kind from bit 23 up. References of a group are adjacent and
    // groups follow in order, so per_group is enough to split the array again.
    std::uint32_t refs[gcMdbRoadSignMaxLabels];
    std::uint8_t codes[gcMdbRoadSignMaxLabels];
    std::uint8_t per_group[4];
    std::uint32_t n;
};

// Appends to r, so the caller must have zeroed n and per_group.
int RoadSignReadRecord(RoadSignBuf_t* file, std::uint64_t at, std::uint64_t end,
                       RoadSignRecord_t* r)
{
    int status = MDB_STATUS_SUCCESS;
    const std::uint8_t* p = RoadSignBytes(file, at++, end, 1, &status);
    if (!p)
        return status;
    // Copied out of the window, because the reads below may refill it and invalidate p. Bits 0 to
    // 3 tell which groups are present, bit 4 whether language codes follow.
    const std::uint8_t f = *p;
    for (unsigned g = 0; g < 4; ++g)
    {
        if ((f >> g & 1) == 0)
            continue;
        for (;;)
        {
            if (!(p = RoadSignBytes(file, at, end, 3, &status)))
                return status;
            at += 3;
            const std::uint32_t e = mdb_le(p, 3);
            // References beyond the array's capacity are dropped but still stepped over, since the
            // next group and the codes start only after them.
            if (r->n < gcMdbRoadSignMaxLabels)
            {
                // Bit 22 picks the kind within the group and is then masked off. In group 1 the
                // entry 0x400012 gets kind 3 and is stored as 0x12 | 3 << 23 = 0x1800012.
                const std::uint32_t kind = kRoadSignGroupKinds[g][e >> 22 & 1];
                r->refs[r->n++] = (e & 0x3FFFFF) | kind << 23;
                ++r->per_group[g];
            }
            // Bit 23 marks the last reference of the group.
            if (e >> 23 & 1)
                break;
        }
    }
    // Stored codes are masked to 6 bits, at most 63, so 0xFF cannot be mistaken for one.
    std::fill(r->codes, r->codes + r->n, std::uint8_t{0xFF});
    if ((f & 0x10) == 0)
        return MDB_STATUS_SUCCESS;
    // Codes come in the order of the references. Bit 6 ends them early and leaves the remaining
    // labels at 0xFF.
    for (std::uint32_t i = 0; i < r->n; ++i)
    {
        if (!(p = RoadSignBytes(file, at++, end, 1, &status)))
            return status;
        r->codes[i] = *p & 0x3F;
        if (*p & 0x40)
            break;
    }
    return MDB_STATUS_SUCCESS;
}

// Keeps per group the labels in the engine language when the group has one, else those in the
// language of the group's first label. Labels without a code take their group's first label's.
void RoadSignChooseLanguages(RoadSignRecord_t* r)
{
    const std::uint8_t language = MDB_get_language();
    std::uint32_t from = 0, to = 0;
    for (unsigned g = 0; g < 4; ++g)
    {
        const std::uint32_t end = from + r->per_group[g];
        if (r->per_group[g] == 0)
            continue;
        // With codes 5, 9 and 0xFF the third label becomes 5. Engine language 9 then keeps only
        // the second label; engine language 7, absent from the group, keeps the first and third.
        for (std::uint32_t i = from; i < end; ++i)
            if (r->codes[i] == 0xFF)
                r->codes[i] = r->codes[from];
        const bool has_language =
            std::find(r->codes + from, r->codes + end, language) != r->codes + end;
        const std::uint8_t wanted = has_language ? language : r->codes[from];
        std::uint8_t kept = 0;
        for (std::uint32_t i = from; i < end; ++i)
            if (r->codes[i] == wanted)
            {
                // Compacts the arrays in place. The write position never passes the read position,
                // so labels still to be examined are not overwritten.
                r->refs[to] = r->refs[i];
                r->codes[to++] = r->codes[i];
                ++kept;
            }
        r->per_group[g] = kept;
        // end was computed from the stored count before per_group was lowered to the kept count;
        // the next group starts there in the uncompacted array.
        from = end;
    }
    r->n = to;
}
} // namespace

// The caller sets lnk_id and the index range, which is half open: strt_ndx is included, end_ndx is
// not. A range given backwards is swapped in the caller's record.
int MDB_get_1st_road_sign(MDB_work_area_tag_type* wa, MDB_rte_sign_sws_type* s)
{
    if (!s)
        return MDB_STATUS_FAILURE;
    // Cleared before the first test that can fail on the link, so after an early failure the
    // record describes an empty list and a further call for the next sign reports nothing.
    s->sign_cnt = s->nxt_sign = 0;
    s->entry_size = s->ndx_bits = s->dest_ndx_bits = s->txt_bits = 0;
    s->list_ofst = 0;
    if (s->strt_ndx > s->end_ndx)
        std::swap(s->strt_ndx, s->end_ndx);
    if (!wa || s->lnk_id == 0xFFFFFFFF)
        return MDB_STATUS_FAILURE;
    RoadSignData_t d{};
    int status = RoadSignLocate(wa, s->lnk_id, &d, RoadSignFile(wa));
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if ((d.flags & 1) == 0)
        return MDB_STATUS_NOTHING;
    std::uint64_t at = d.at;
    std::uint32_t size = 0;
    if ((status = RoadSignVarSize(d.file, &at, d.limit, &size)) != MDB_STATUS_SUCCESS)
        return status;
    // A list needs at least its header byte.
    if (size == 0)
        return MDB_STATUS_FAILURE;
    const std::uint64_t end = at + size;
    std::uint8_t h = 0;
    if ((status = RoadSignRead(d.file, at++, end, &h, 1)) != MDB_STATUS_SUCCESS)
        return status;
    // Two header bits give a width of 2, 4, 8 or 16. For h = 0x16 the index has 8 bits, the
    // destination index 4 and the text number 2: 14 bits, 2 bytes, and with the 3-byte link an
    // entry size of 5.
    s->ndx_bits = static_cast<std::uint8_t>(2 << (h & 3));
    s->dest_ndx_bits = static_cast<std::uint8_t>(2 << (h >> 2 & 3));
    s->txt_bits = (h & 0x10) ? 2 : 0;
    s->entry_size = static_cast<std::uint8_t>(RoadSignPackedBytes(s) + 3);
    // Without an explicit length the entries take up all that follows the header byte.
    std::uint64_t bytes = size - 1;
    // Bit 5 announces an explicit length of the entries in bytes, not in entries. Bit 0 of its
    // first byte asks for a second byte: 0x2D 0x01 gives 1 * 128 + 22 = 150 bytes, or 30 entries
    // of 5.
    if (h & 0x20)
    {
        std::uint8_t c[2] = {};
        status = RoadSignRead(d.file, at, end, c, 1);
        if (status == MDB_STATUS_SUCCESS && (c[0] & 1))
            status = RoadSignRead(d.file, at + 1, end, c + 1, 1);
        const unsigned count_bytes = (c[0] & 1) ? 2 : 1;
        s->list_ofst = static_cast<std::uint32_t>(at + count_bytes);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        at += count_bytes;
        bytes = (c[0] & 1) ? std::uint32_t{c[1]} * 128 + (c[0] >> 1) : c[0] >> 1;
    }
    s->list_ofst = static_cast<std::uint32_t>(at);
    // The division drops a remainder too short for an entry. The count has to fit the 16-bit
    // sign_cnt.
    const std::uint64_t count = bytes / s->entry_size;
    // The entries must lie within the list and be countable.
    if (count > 0xFFFF || at + count * s->entry_size > end)
        return MDB_STATUS_FAILURE;
    s->sign_cnt = static_cast<std::uint16_t>(count);
    return MDB_get_nxt_road_sign(wa, s);
}

// Walks the entries from nxt_sign on and stops at the first one inside the index range. The link,
// range and list fields of the record must stay unchanged between calls.
int MDB_get_nxt_road_sign(MDB_work_area_tag_type* wa, MDB_rte_sign_sws_type* s)
{
    if (!wa || !s)
        return MDB_STATUS_FAILURE;
    const MDB_file_hndl_type file = RoadSignFile(wa);
    const std::uint32_t packed_bytes = RoadSignPackedBytes(s);
    // Checks that the record still agrees with itself; the bound of 5 packed bytes plus 3 for the
    // link also keeps an entry within the 8-byte buffer below.
    if (s->entry_size != packed_bytes + 3 || packed_bytes > 5)
        return s->sign_cnt == 0 ? MDB_STATUS_NOTHING : MDB_STATUS_FAILURE;
    const std::uint64_t list_end =
        std::uint64_t{s->list_ofst} + std::uint64_t{s->sign_cnt} * s->entry_size;
    while (s->nxt_sign < s->sign_cnt)
    {
        const std::uint64_t at =
            std::uint64_t{s->list_ofst} + std::uint64_t{s->nxt_sign} * s->entry_size;
        std::uint8_t b[8] = {};
        int status = RoadSignRead(file, at, list_end, b, s->entry_size);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // Advanced before the range tests, so entries skipped or rejected there are not looked at
        // again.
        ++s->nxt_sign;
        // Beyond 32 bits (16 + 16 + 2) the fifth byte holds the two text-number bits.
        const std::uint32_t packed = mdb_hdr_le(b, 0, packed_bytes);
        const std::uint32_t high =
            packed_bytes > 4 ? b[4] & 3
                             : RoadSignField(packed, s->ndx_bits + s->dest_ndx_bits, s->txt_bits);
        // Filled in while entries are still being examined, so after a result other than success
        // its contents are not a found sign.
        MDB_rte_sign_loc_type& loc = s->loc;
        loc.lnk_id = s->lnk_id;
        loc.ndx = static_cast<std::uint16_t>(RoadSignField(packed, 0, s->ndx_bits));
        loc.dest_ndx =
            static_cast<std::uint16_t>(RoadSignField(packed, s->ndx_bits, s->dest_ndx_bits));
        // The text number has four bits: the upper two come from the packed fields, the lower two
        // from bits 22 and 23 of the link field. With high = 1 and a link field of 0xC00005 it is
        // 4 + 3 = 7, and the destination link is 5.
        loc.txt_ndx = static_cast<std::uint8_t>(high << 2);
        // Stopping here relies on entries being sorted by index. For a range of 5 to 12 an entry
        // at 12 already ends the search.
        if (loc.ndx >= s->end_ndx)
            return MDB_STATUS_NOTHING;
        if (loc.ndx < s->strt_ndx)
            continue;
        const std::uint32_t link = mdb_hdr_u24(b, packed_bytes);
        loc.txt_ndx = static_cast<std::uint8_t>(loc.txt_ndx + (link >> 22));
        loc.dest_lnk_id = link & 0x3FFFFF;
        return MDB_STATUS_SUCCESS;
    }
    return MDB_STATUS_NOTHING;
}

// Looks at the sign-list bit only, so a link with texts but no list gives 0. A read failure gives
// 0 as well and cannot be told apart from a link without a list.
std::uint8_t MDB_is_link_road_sign_dest(MDB_work_area_tag_type* wa, std::uint32_t link)
{
    if (!wa)
        return 0;
    RoadSignData_t d{};
    return RoadSignLocate(wa, link, &d, RoadSignFile(wa)) == MDB_STATUS_SUCCESS && (d.flags & 1)
               ? 1
               : 0;
}

// Works on the destination link, not the link the sign stands on: finds dest_ndx in the key table,
// steps to text number txt_ndx there and returns its references after the language choice. *count
// is 0 on all results but success.
int MDB_get_road_sign_text(MDB_work_area_tag_type* wa, const MDB_rte_sign_loc_type* loc,
                           std::uint32_t* labels, std::uint8_t max, std::uint8_t* count)
{
    if (count)
        *count = 0;
    if (!wa || !loc || !labels || !count)
        return MDB_STATUS_FAILURE;
    RoadSignBuf_t buf;
    int status = RoadSignBufInit(&buf, RoadSignFile(wa));
    if (status != MDB_STATUS_SUCCESS)
        return status;
    RoadSignBuf_t* const file = &buf;
    RoadSignData_t d{};
    // Reads through the window. This works because RoadSignFile and RoadSignLocate choose the file
    // by the same test, so the window's file is the one the data lie in.
    if ((status = RoadSignLocate(wa, loc->dest_lnk_id, &d, file)) != MDB_STATUS_SUCCESS)
        return status;
    if ((d.flags & 2) == 0)
        return MDB_STATUS_NOTHING;
    std::uint64_t at = d.at;
    std::uint32_t size = 0;
    if (d.flags & 1)
    {
        if ((status = RoadSignVarSize(file, &at, d.limit, &size)) != MDB_STATUS_SUCCESS)
            return status;
        // The size field has been passed but not the list it counts; the text block's own size
        // field comes right after that list.
        at += size;
    }
    if ((status = RoadSignVarSize(file, &at, d.limit, &size)) != MDB_STATUS_SUCCESS)
        return status;
    const std::uint64_t end = at + size;
    std::uint8_t b[4] = {};
    if ((status = RoadSignRead(file, at++, end, b, 1)) != MDB_STATUS_SUCCESS)
        return status;
    // Both widths are taken from b[0] before the next read reuses the buffer. They are at most 16
    // bits, so a key entry never exceeds 4 bytes.
    const unsigned key_bits = 2u << (b[0] & 3);
    const unsigned offset_bits = 2u << (b[0] >> 2 & 3);
    const unsigned count_bytes = (b[0] & 0x10) ? 2 : 1;
    if ((status = RoadSignRead(file, at, end, b, count_bytes)) != MDB_STATUS_SUCCESS)
        return status;
    at += count_bytes;
    const std::uint32_t keys = mdb_hdr_le(b, 0, count_bytes);
    const unsigned key_bytes = (key_bits + offset_bits + 7) / 8;
    // Widths of 8 and 16 bits make 3-byte entries, so 10 keys occupy 30 bytes and the records
    // start right behind them.
    const std::uint64_t table_end = at + std::uint64_t{keys} * key_bytes;
    if (table_end > end)
        return MDB_STATUS_FAILURE;
    std::uint64_t records = 0;
    bool found = false;
    for (; at < table_end; at += key_bytes)
    {
        const std::uint8_t* p = RoadSignBytes(file, at, table_end, key_bytes, &status);
        if (!p)
            return status;
        const std::uint32_t entry = mdb_le(p, key_bytes);
        const std::uint32_t key = RoadSignField(entry, 0, key_bits);
        // Keys are taken to be ascending, so a larger one proves that dest_ndx is absent.
        if (key > loc->dest_ndx)
            break;
        if (key == loc->dest_ndx)
        {
            // Offsets count from the end of the key table, not from the start of the block.
            records = table_end + RoadSignField(entry, key_bits, offset_bits);
            found = true;
            break;
        }
    }
    if (!found)
        return MDB_STATUS_NOTHING;
    // Records have no index of their own, so earlier texts are passed one by one by their size
    // fields. A text number beyond the last record runs into end and fails.
    for (unsigned t = 0; t < loc->txt_ndx; ++t)
    {
        if ((status = RoadSignVarSize(file, &records, end, &size)) != MDB_STATUS_SUCCESS)
            return status;
        records += size;
    }
    if ((status = RoadSignVarSize(file, &records, end, &size)) != MDB_STATUS_SUCCESS)
        return status;
    RoadSignRecord_t r;
    r.n = 0;
    std::fill(r.per_group, r.per_group + 4, std::uint8_t{0});
    if ((status = RoadSignReadRecord(file, records, records + size, &r)) != MDB_STATUS_SUCCESS)
        return status;
    RoadSignChooseLanguages(&r);
    *count = static_cast<std::uint8_t>(std::min<std::uint32_t>(max, r.n));
    // Labels beyond max are left out without an error status; the first ones, in group order, are
    // kept.
    std::copy(r.refs, r.refs + *count, labels);
    return MDB_STATUS_SUCCESS;
}

int MDB_get_road_sign_label(MDB_work_area_tag_type* wa, std::uint32_t label, void* buf,
                            std::uint16_t len, std::uint8_t convert, std::uint32_t options)
{
    return MDB_get_road_sign_label_ex(wa, label, buf, len, convert, options, nullptr);
}

int MDB_get_road_sign_label_ex(MDB_work_area_tag_type* wa, std::uint32_t label, void* buf,
                               std::uint16_t len, std::uint8_t convert, std::uint32_t options,
                               MDB_lbl_extra_data_list_type* extra)
{
    if (!wa || !buf || len == 0)
        return MDB_STATUS_FAILURE;
    char* text = static_cast<char*>(buf);
    // Zeroing the whole buffer provides the terminator for the digits written below and leaves an
    // empty string when nothing is written.
    std::memset(text, 0, len);
    if (extra)
        *extra = {};
    const std::uint32_t reader_options =
        (options & 1) == 0 ? 0x80004Cu : (convert ? 0x20004Cu : 0xA0004Cu);
    const std::uint8_t kind = mdb_road_sign_lbl_kind(label);
    std::uint32_t value = label & 0x3FFFFF;
    int status = MDB_STATUS_SUCCESS;
    // For kind 0 the low 22 bits are the exit number itself; for the others they are a label id to
    // look up. Kind 0 with option bit 0 set takes neither branch and succeeds with empty text.
    if (kind != 0)
    {
        status = MDB_get_lbl_id_ex(wa, &value, MDB_LBL_KIND_LABEL, text, len,
                                   reader_options | (kind == 1 ? 0u : 0x800u), extra);
    }
    else if ((options & 1) == 0)
    {
        // The exit number's hex digits from the highest nibble, leading zeros left out.
        static constexpr char kDigits[] = "0123456789ABCDEF";
        std::uint32_t used = 0;
        for (int shift = 20; shift >= 0 && status == MDB_STATUS_SUCCESS; shift -= 4)
        {
            // The value 0x00012A gives "12A". Excluding shift 0 from the skip makes a value of 0
            // come out as "0" instead of an empty string.
            const std::uint32_t digit = value >> shift & 0xF;
            if (digit == 0 && used == 0 && shift != 0)
                continue;
            // Keeps one byte for the terminator. With len = 3 the number "12A" ends as "12" and
            // the limit status.
            if (used + 1 >= len)
                status = MDB_STATUS_LIMIT;
            else
                text[used++] = kDigits[digit];
        }
    }
    // Conversion is done in place on the finished text, and only with option bit 0 clear; with the
    // bit set, convert merely selects the reader options above.
    if (status == MDB_STATUS_SUCCESS && (options & 1) == 0 && convert &&
        mdb_cnvt_str_to_sys_frmt(text, len, wa->lbl.code_page) != 1)
        status = MDB_STATUS_FAILURE;
    return status;
}
