/*
 * Decodes restriction records of the NOD file at three levels: link-level records, reached through
 * a list of offsets into the block's restriction area, and block-level and nod-level records,
 * which lie end to end in areas of their own. A reader pairs a buffered file position with an end,
 * and its byte reads and seeks are refused beyond that end, while bit-packed tails go through a
 * separate bit buffer. A first call sets up a cursor and returns the first record, and next calls
 * go on from that cursor. The all-levels cursor runs through the three levels in turn and moves on
 * when a level answers MDB_STATUS_NOTHING.
 */
#include "UNT/MDB/graph/mdb_RteRestr.h"

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteDtm.h"
#include "UNT/MDB/graph/mdb_RteLink.h"

#include <cstring>

namespace
{
// The file layer takes positions as signed 32-bit numbers, so larger ones are refused before they
// are cast.
constexpr std::uint32_t kRestrMaxPos = 0x7FFFFFFFu;
// Stands in landmark_lat until a record supplies a position; landmark_lon has no such mark and
// simply starts at 0.
constexpr std::int32_t kRestrNoLatitude = static_cast<std::int32_t>(0xBFFFFFFFu);

// Limits the reader to the bytes from pos up to, but not including, end. Equal values are accepted
// and give a reader from which no byte can be read. The sums come in as 64 bits so that they
// cannot wrap before the check.
int RestrOpen(MDB_rte_restr_reader_type* r, MDB_file_hndl_type file, std::uint64_t pos,
              std::uint64_t end)
{
    if (pos > end || end > kRestrMaxPos)
        return MDB_STATUS_FAILURE;
    r->pos = static_cast<std::uint32_t>(pos);
    r->end = static_cast<std::uint32_t>(end);
    return mdb_fbuf_init(&r->fbuf, file, static_cast<std::int32_t>(pos), r->buffer,
                         gcMdbRestrBufSize);
}

int RestrBytes(MDB_rte_restr_reader_type* r, void* out, std::uint32_t n)
{
    // pos never passes end, so the difference cannot wrap. With pos 100 and end 102 a request for
    // 3 bytes fails and the reader stays where it is.
    if (n > r->end - r->pos)
        return MDB_STATUS_FAILURE;
    const int status = mdb_fbuf_fetch(&r->fbuf, out, static_cast<std::uint16_t>(n), nullptr);
    // pos follows the buffer's own position; the end checks and the file positions stored in
    // records are both taken from it.
    r->pos += n;
    return status;
}

// Reads a little-endian number of n bytes, at most 4, the size of b. The loop starts at the
// highest byte: 01 02 03 gives 0x030201. When the read is refused at the end, the value is 0.
int RestrUint(MDB_rte_restr_reader_type* r, std::uint32_t n, std::uint32_t* value)
{
    std::uint8_t b[4] = {};
    const int status = RestrBytes(r, b, n);
    *value = 0;
    for (std::uint32_t i = n; i > 0; --i)
        *value = *value << 8 | b[i - 1];
    return status;
}

// Moves pos and the buffer together, since a later fetch uses the one and its end check the other.
// Seeking to end itself is allowed, as the last record finishes there.
int RestrSeek(MDB_rte_restr_reader_type* r, std::uint64_t pos)
{
    if (pos > r->end)
        return MDB_STATUS_FAILURE;
    r->pos = static_cast<std::uint32_t>(pos);
    mdb_fbuf_seek(&r->fbuf, static_cast<std::int32_t>(pos));
    return MDB_STATUS_SUCCESS;
}

// Moves over the date/time modifier list at the reader.
int RestrSkipDtm(MDB_rte_restr_reader_type* r)
{
    // The skipper works on the file handle and a copy of the position, not on the reader's buffer,
    // so the reader must seek to the result afterwards. On failure the reader has not moved.
    std::uint32_t pos = r->pos;
    const int status = mdb_skip_date_time_mods(r->fbuf.file, &pos, r->end);
    return status != MDB_STATUS_SUCCESS ? status : RestrSeek(r, pos);
}

// Kind and sub-code low nibble of a header, with the escape of kind 15.
void RestrKind(std::uint32_t h, MDB_rte_restriction_type* out)
{
    // The low byte 0x3C gives kind 12 with sub 3; 0x2F is the escape and gives kind 18 with sub 0.
    // Kinds are thus 0 to 14 and 16 to 31, which lets a 32-bit mask select them.
    const std::uint32_t k = h & 0xF, nibble = h >> 4 & 0xF;
    out->kind = static_cast<std::uint8_t>(k == 15 ? 16 + nibble : k);
    out->sub = static_cast<std::uint16_t>(k == 15 ? 0 : nibble);
}

// Bits 4 and 8 trade places when exactly one is set.
void RestrExchangeAccess(MDB_rte_restriction_type* out)
{
    // Flipping both bits swaps them only because they differ: 0x010 becomes 0x100, while 0x110 and
    // 0x000 stay as they are.
    const std::uint16_t a = out->access;
    if (((a >> 4) ^ (a >> 8)) & 1)
        out->access = static_cast<std::uint16_t>(a ^ 0x110);
}

// The byte supplies access bits 0 to 7; the header's two bits, already stored at 8 and 9, must
// survive, hence the OR.
int RestrAccessByte(MDB_rte_restr_reader_type* r, MDB_rte_restriction_type* out)
{
    std::uint32_t v = 0;
    const int status = RestrUint(r, 1, &v);
    out->access = static_cast<std::uint16_t>(out->access | v);
    return status;
}

// Bytes of the lane-connection data of a kind 12 or 26 record.
std::uint32_t RestrLaneBytes(const MDB_rte_restriction_type* x)
{
    std::uint32_t n = 0, f = 0;
    if (x->kind == 12)
    {
        // The count is stored less one, so n = 0 means one connection. Kind 12 keeps count and
        // format in sub, kind 26 in a byte of its own.
        n = x->sub >> 4 & 0x3F;
        f = x->sub & 3;
    }
    else if (x->kind == 26)
    {
        n = x->lane_format >> 2;
        f = x->lane_format & 3;
    }
    // Formats 0 and 3 store no connections, and a lane_pos of 0 says that the record has none.
    if (x->lane_pos == 0 || (f != 1 && f != 2))
        return 0;
    // Format 1 takes 4 bits a connection, format 2 takes 10, rounded up to whole bytes: three
    // connections in format 2 are 30 bits, so 4 bytes.
    return ((n + 1) * (f == 1 ? 4 : 10) + 7) / 8;
}

// Adds to used, which callers later round up to bytes to find where the packed fields end. A width
// of 0 is valid: it reads nothing and gives 0.
int RestrBits(mdb_fbitbuf_tag_type* b, std::uint32_t n, std::uint32_t* value, std::uint32_t* used)
{
    *used += n;
    *value = 0;
    return n == 0 ? MDB_STATUS_SUCCESS : mdb_fbitbuf_get_bits(b, value, n);
}

// Sign-extends an n-bit field; n must be 1 to 32 and v must have no bits above it. For n = 4 the
// value 14 becomes (14 ^ 8) - 8 = -2.
std::int32_t RestrSigned(std::uint32_t v, std::uint32_t n)
{
    const std::uint32_t sign = 1u << (n - 1);
    return static_cast<std::int32_t>((v ^ sign) - sign);
}

// The landmark fields of a kind-27 record.
int RestrLandmark(MDB_rte_nod_wa_type* wa, const MDB_rte_node_block_type* blk,
                  MDB_rte_restr_reader_type* r, bool list_follows, MDB_rte_restriction_type* out)
{
    std::uint32_t v = 0;
    int status = RestrUint(r, 2, &v);
    out->landmark_flags = static_cast<std::uint16_t>(v);
    if (status == MDB_STATUS_SUCCESS)
        status = RestrUint(r, 4, &out->landmark_word);
    mdb_fbitbuf_tag_type b{};
    // After six whole bytes the record goes on in packed bits. The bit buffer reads them from the
    // reader's position, while the reader itself stands still until the seek near the end of this
    // function.
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_fbitbuf_init(r->fbuf.file, r->pos, 0, &b);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // This word holds the widths of the packed fields, each stored less one: bits 0 to 3 for the
    // type, 4 to 8 for the label and 9 to 13 for a coordinate. Bits 14 to 18 give the coordinate
    // precision.
    const std::uint32_t w = wa->nod.ext_value30;
    const bool has_id = out->landmark_flags >> 10 & 1;
    std::uint32_t used = 0;
    // This field is in the record even when has_id is clear, so it must be read and counted; only
    // its value is then ignored. The label is present only with has_id.
    if ((status = RestrBits(&b, (w & 0xF) + 1, &v, &used)) != MDB_STATUS_SUCCESS)
        return status;
    if (has_id)
    {
        out->landmark_type = static_cast<std::uint16_t>(v);
        if ((status = RestrBits(&b, (w >> 4 & 0x1F) + 1, &v, &used)) != MDB_STATUS_SUCCESS)
            return status;
        out->landmark_label = static_cast<std::int32_t>(v);
    }
    if ((status = RestrBits(&b, 1, &v, &used)) != MDB_STATUS_SUCCESS)
        return status;
    // One bit tells whether 29 more bits follow; without them landmark_bits keeps its -1.
    if (v)
    {
        std::uint32_t lo = 0, hi = 0, flag = 0;
        if ((status = RestrBits(&b, 12, &lo, &used)) != MDB_STATUS_SUCCESS ||
            (status = RestrBits(&b, 16, &hi, &used)) != MDB_STATUS_SUCCESS ||
            (status = RestrBits(&b, 1, &flag, &used)) != MDB_STATUS_SUCCESS)
            return status;
        // The three parts leave bits 12 to 14 at 0: lo 0x123, hi 0x4567 and flag 1 give
        // 0x45678123.
        out->landmark_bits = static_cast<std::int32_t>(lo | hi << 16 | flag << 15);
    }
    if (out->landmark_flags >> 13 & 1)
    {
        const std::uint32_t n = (w >> 9 & 0x1F) + 1;
        // The result is 1 to 32. At 32 the offset is taken as 0, because shifting a 32-bit value
        // by 32 is undefined.
        const std::uint32_t shift = 32 - (w >> 14 & 0x1F);
        std::uint32_t lat = 0, lon = 0;
        if ((status = RestrBits(&b, n, &lat, &used)) != MDB_STATUS_SUCCESS ||
            (status = RestrBits(&b, n, &lon, &used)) != MDB_STATUS_SUCCESS)
            return status;
        // Coordinates are signed offsets from the block's position, scaled up by shift: field
        // value -3 with shift 12 adds -12288. The sum is formed unsigned so that it wraps instead
        // of overflowing.
        const auto place = [shift, n](std::int32_t base, std::uint32_t field)
        {
            const std::uint32_t d =
                shift >= 32 ? 0u : static_cast<std::uint32_t>(RestrSigned(field, n)) << shift;
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(base) + d);
        };
        out->landmark_lat = place(blk->lat, lat);
        out->landmark_lon = place(blk->lon, lon);
    }
    // The reader now catches up with the bit buffer, rounded up to a whole byte: 37 bits used move
    // it 5 bytes. A record whose fields run past the area fails here.
    if ((status = RestrSeek(r, std::uint64_t{r->pos} + (used + 7) / 8)) != MDB_STATUS_SUCCESS)
        return status;
    if (list_follows)
        out->landmark_list_pos = static_cast<std::int32_t>(r->pos);
    return MDB_STATUS_SUCCESS;
}

// The link-level record at the reader.
int RestrLinkRecord(MDB_rte_nod_wa_type* wa, const MDB_rte_node_block_type* blk,
                    MDB_rte_restr_reader_type* r, _MDB_rte_adj_link_cache_type* cache,
                    std::uint32_t kind_mask, MDB_rte_restriction_type* out)
{
    // Header bits: 0 to 7 kind and low part of sub, 8 date/time list present, 9 and 10 access, 11
    // access byte follows, 12 both directions, 13 to 17 node count less one, 18 to 23 high part of
    // sub.
    std::uint32_t h = 0;
    int status = RestrUint(r, 3, &h);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    RestrKind(h, out);
    const bool dtm = h >> 8 & 1;
    out->access = static_cast<std::uint16_t>((h >> 9 & 3) << 8);
    out->both_directions = h >> 12 & 1;
    out->node_count = static_cast<std::uint8_t>((h >> 13 & 0x1F) + 1);
    out->sub = static_cast<std::uint16_t>(out->sub | (h >> 18 & 0x3F) << 4);
    // An unwanted kind is no error: the call succeeds with node_count 0, which a decoded record
    // never has, since its count is 1 to 32. Callers must test for this before they use nodes or
    // links.
    if (!(kind_mask >> out->kind & 1))
    {
        out->node_count = 0;
        return MDB_STATUS_SUCCESS;
    }
    if ((h >> 11 & 1) && (status = RestrAccessByte(r, out)) != MDB_STATUS_SUCCESS)
        return status;
    // The byte has to be read first, because bit 4 comes from it and bit 8 from the header.
    // Without the byte bit 4 is 0, so a header value of 0x100 ends as 0x010.
    RestrExchangeAccess(out);
    const MDB_nod_wa_type* nod = &wa->nod;
    for (std::uint32_t i = 0; i < out->node_count; ++i)
    {
        // Each node takes 16 bits. With the top bit set, the other 15 are a distance back from the
        // block's base; otherwise the low 8 bits are an index for the external node lookup.
        std::uint32_t v = 0;
        if ((status = RestrUint(r, 2, &v)) != MDB_STATUS_SUCCESS)
            return status;
        if (v & 0x8000)
        {
            // Example with byte33 6 and byte34 1: block 5 has its base at 320, the entry 0x8010
            // means 16 back, 304, and the node is 304 >> 1 = 152. A shift of 32 or more is
            // undefined or loses the base, so byte33 then gives base 0 and byte34 is refused, as
            // is a distance greater than the base.
            const std::uint64_t base =
                nod->byte33 < 32 ? std::uint64_t{blk->blk_id} << nod->byte33 : 0;
            if (nod->byte34 >= 32 || base < (v & 0x7FFF))
                return MDB_STATUS_FAILURE;
            out->nodes[i] = static_cast<std::uint32_t>((base - (v & 0x7FFF)) >> nod->byte34);
        }
        else
        {
            // The lookup gets a copy, so that the caller's block stays as it is.
            MDB_rte_node_block_type own = *blk;
            if ((status = MDB_rte_get_external_node_id(wa, &own, v & 0xFF, &out->nodes[i],
                                                       cache)) != MDB_STATUS_SUCCESS)
                return status;
        }
    }
    // A path of n nodes has n - 1 links, so a single node has none. Each byte is an index into the
    // block's links, and the link's link_ref is what gets stored.
    for (std::uint32_t i = 0; i + 1 < out->node_count; ++i)
    {
        std::uint32_t v = 0;
        if ((status = RestrUint(r, 1, &v)) != MDB_STATUS_SUCCESS)
            return status;
        if (v >= blk->n_links)
            return MDB_STATUS_FAILURE;
        MDB_rte_link_info_frmt2_type info{};
        info.blk_id = blk->blk_id;
        info.link_ndx = static_cast<std::uint8_t>(v);
        MDB_rte_node_block_type own = *blk;
        if ((status = MDB_rte_get_link_info_by_index(wa, &info, &own, cache, true)) !=
            MDB_STATUS_SUCCESS)
            return status;
        out->links[i] = info.link_ref;
    }
    // The date/time list, when there is one, starts right after the link bytes; 0 stands for no
    // list.
    out->dtm_pos = dtm ? static_cast<std::int32_t>(r->pos) : 0;
    out->lane_pos = 0;
    // In such blocks a further byte follows the kind's own data, so the reader has to pass over
    // the whole tail, even parts whose values are not kept, to arrive at it.
    const bool lanes = blk->has_lane_cons != 0;
    const auto skip_dtm = [&]() { return dtm ? RestrSkipDtm(r) : MDB_STATUS_SUCCESS; };
    std::uint32_t v = 0;
    switch (out->kind)
    {
    case 12:
        if (lanes || (out->sub & 3) == 1 || (out->sub & 3) == 2)
            status = skip_dtm();
        // lane_pos must be set before skip_lane_cons, which takes a lane_pos of 0 to mean that
        // there is nothing to skip.
        if (status == MDB_STATUS_SUCCESS && ((out->sub & 3) == 1 || (out->sub & 3) == 2))
            out->lane_pos = static_cast<std::int32_t>(r->pos);
        if (status == MDB_STATUS_SUCCESS && lanes)
            status = skip_lane_cons(r, out);
        break;
    case 17:
        if ((status = skip_dtm()) != MDB_STATUS_SUCCESS)
            return status;
        // Set before the decoder below is called, as that starts reading at transport_pos.
        out->transport_pos = r->pos;
        if (lanes)
        {
            // The transport data has no stored length, so it is decoded just to learn where it
            // ends; the decoded values are dropped.
            MDB_rte_transport_type t{};
            std::uint32_t end = 0;
            status = mdb_rte_get_transport_info_with_end_location(r->fbuf.file, out, &t, &end);
            if (status == MDB_STATUS_SUCCESS)
                status = RestrSeek(r, end);
        }
        break;
    case 19:
        if ((status = skip_dtm()) != MDB_STATUS_SUCCESS ||
            (status = RestrUint(r, 1, &v)) != MDB_STATUS_SUCCESS)
            return status;
        out->speed_code = static_cast<std::uint8_t>(v);
        // Bit 4 of sub announces a run of modifiers. The run ends with the one flagged as last;
        // one that never ends fails at the reader's end. Only the position of the first is kept,
        // for MDB_rte_get_trans_mod.
        if (out->sub >> 4 & 1)
        {
            out->trans_mod_pos = static_cast<std::int32_t>(r->pos);
            for (bool last = false; !last && status == MDB_STATUS_SUCCESS;)
            {
                std::uint32_t pos = r->pos;
                if ((status = skip_trans_mod(r, &pos, &last)) == MDB_STATUS_SUCCESS)
                    status = RestrSeek(r, pos);
            }
        }
        break;
    default:
        // Elsewhere the tail follows the link references directly.
        if (lanes || out->kind == 25 || out->kind == 26 || out->kind == 27)
            status = skip_dtm();
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (out->kind == 21)
        {
            status = RestrUint(r, 1, &v);
            out->code21 = static_cast<std::uint8_t>(v);
        }
        else if (out->kind == 10 && ((out->sub >> 4 & 0xF) == 6 || (out->sub >> 4 & 0xF) == 7))
            status = RestrUint(r, 4, (out->sub >> 4 & 0xF) == 6 ? &out->fee_class : &out->fee_id);
        else if (out->kind == 26)
        {
            // The format byte comes before the connections, and skip_lane_cons needs it to work
            // out their length. A failed read leaves v at 0 or is caught by the status check that
            // follows the switch.
            status = RestrUint(r, 1, &v);
            out->lane_format = static_cast<std::uint8_t>(v);
            if ((v & 3) == 1 || (v & 3) == 2)
                out->lane_pos = static_cast<std::int32_t>(r->pos);
            if (status == MDB_STATUS_SUCCESS && lanes)
                status = skip_lane_cons(r, out);
        }
        else if (out->kind == 8)
            out->speed_code = static_cast<std::uint8_t>(out->sub >> 4 & 0x3F);
        else if (out->kind == 25)
        {
            status = RestrUint(r, 2, &v);
            out->value25 = static_cast<std::uint16_t>(v);
        }
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Bit 0 is the group flag; bit 1 matters for kind 27 alone, where it tells that a list follows
    // the landmark fields. In blocks without this byte both count as 0.
    std::uint32_t trailing = 0;
    if (lanes)
    {
        if ((status = RestrUint(r, 1, &trailing)) != MDB_STATUS_SUCCESS)
            return status;
        out->group_flag = trailing & 1;
    }
    if (out->kind == 27)
        return RestrLandmark(wa, blk, r, trailing >> 1 & 1, out);
    if (out->kind == 29)
    {
        if ((status = RestrUint(r, 1, &v)) != MDB_STATUS_SUCCESS)
            return status;
        // The low six bits count the marking bytes that follow this one. A count of 0 makes the
        // record fail, with code29_pos at -1.
        out->code29 = static_cast<std::uint8_t>(v);
        out->code29_pos = (v & 0x3F) != 0 ? static_cast<std::int32_t>(r->pos) : -1;
        if ((v & 0x3F) == 0)
            return MDB_STATUS_FAILURE;
    }
    return MDB_STATUS_SUCCESS;
}

// Gives optional fields their value for absent before a link-level record is decoded. It does not
// clear the whole record: after a skipped kind, nodes, links and dtm_pos can still hold values of
// an earlier record, so go by node_count and kind.
void RestrInitLink(MDB_rte_restriction_type* out)
{
    out->speed_code = out->code21 = out->lane_format = 0;
    out->value25 = 0;
    out->group_flag = 0;
    out->fee_id = out->fee_class = 0;
    out->landmark_flags = out->landmark_type = 0;
    out->trans_mod_pos = 0;
    out->landmark_label = out->landmark_list_pos = out->landmark_bits = -1;
    out->landmark_lat = kRestrNoLatitude;
    out->landmark_lon = 0;
}

// The area of a block-level cursor: 3 when the block has none.
int RestrBlockArea(MDB_rte_nod_wa_type* wa, const MDB_rte_node_block_type* blk,
                   MDB_rte_hl_restr_iter_type* c)
{
    if (!mdb_rte_is_frmt2(&wa->nod) || blk->blk_restr_len == 0)
        return MDB_STATUS_NOTHING;
    std::uint32_t at = 0;
    const int status = mdb_rte_get_blk_block_restr_offset_frmt2(&wa->nod, blk, &at);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    c->start = at;
    c->length = blk->blk_restr_len;
    // Levels are 1 for a block, 2 for nod and 0 for link records; the number is copied into each
    // record that the cursor returns.
    c->level = 1;
    return MDB_STATUS_SUCCESS;
}

// The nod-level area belongs to the whole work area, not to a block: ext_value14 is its start and
// ext_value18 its length, with 0 for none.
int RestrNodArea(MDB_rte_nod_wa_type* wa, MDB_rte_hl_restr_iter_type* c)
{
    if (wa->nod.ext_value18 == 0)
        return MDB_STATUS_NOTHING;
    c->start = wa->nod.ext_value14;
    c->length = wa->nod.ext_value18;
    c->level = 2;
    return MDB_STATUS_SUCCESS;
}

int RestrHlFirst(MDB_rte_nod_wa_type* wa, const MDB_rte_node_block_type* blk,
                 MDB_rte_hl_restr_iter_type* c, MDB_rte_restriction_type* out, bool block_level)
{
    c->consumed = 0;
    c->block = *blk;
    // Only the choice of the area depends on the level. Once the reader is open, both levels are
    // read by the same code.
    int status = block_level ? RestrBlockArea(wa, blk, c) : RestrNodArea(wa, c);
    if (status == MDB_STATUS_SUCCESS)
        status =
            RestrOpen(&c->reader, wa->nod.nod_file, c->start, std::uint64_t{c->start} + c->length);
    if (status != MDB_STATUS_SUCCESS)
    {
        // With length 0, a later next call answers nothing instead of reading through a reader
        // that was not opened.
        c->length = 0;
        return status;
    }
    return MDB_get_high_level_restr(wa, c, out);
}

// Serves both levels, since the cursor itself carries the area, the level and the bytes consumed.
int RestrHlNext(MDB_rte_nod_wa_type* wa, MDB_rte_hl_restr_iter_type* c,
                MDB_rte_restriction_type* out)
{
    return MDB_get_high_level_restr(wa, c, out);
}

int RestrAllStart(MDB_rte_nod_wa_type* wa, MDB_rte_all_restr_iter_type* c,
                  const MDB_rte_node_block_type* blk, MDB_rte_restriction_type* out,
                  std::uint32_t kind_mask, std::uint32_t list_pos,
                  _MDB_rte_adj_link_cache_type* cache)
{
    // The block and nod stages share c->hl: the second starts only after the first has run out,
    // and its start sets the cursor up afresh.
    switch (c->stage)
    {
    case 0:
        return MDB_rte_get_first_link_level_restr(wa, list_pos, blk, &c->link, out, cache,
                                                  kind_mask);
    case 1:
        return MDB_rte_get_first_block_level_restr(wa, blk, &c->hl, out);
    case 2:
        return MDB_rte_get_first_nod_level_restr(wa, blk, &c->hl, out);
    default:
        return MDB_STATUS_NOTHING;
    }
}

int RestrAllNext(MDB_rte_nod_wa_type* wa, MDB_rte_all_restr_iter_type* c,
                 MDB_rte_restriction_type* out, std::uint32_t kind_mask)
{
    switch (c->stage)
    {
    case 0:
        return MDB_rte_get_next_link_level_restr(wa, &c->link, out, kind_mask);
    case 1:
    case 2:
        return RestrHlNext(wa, &c->hl, out);
    default:
        return MDB_STATUS_NOTHING;
    }
}

// Runs the cursor on, moving to the next level while a level has no more records.
int RestrAllRun(MDB_rte_nod_wa_type* wa, MDB_rte_all_restr_iter_type* c,
                const MDB_rte_node_block_type* blk, MDB_rte_restriction_type* out,
                std::uint32_t kind_mask, std::uint32_t list_pos,
                _MDB_rte_adj_link_cache_type* cache)
{
    // One call can cross several levels: with no link list and an empty block area, the stage goes
    // 0, 1, 2 and the first nod-level record is returned. Errors are returned at once and do not
    // move the stage.
    for (;;)
    {
        if (c->stage >= 3)
            return MDB_STATUS_NOTHING;
        const int status = c->stage_first
                               ? RestrAllStart(wa, c, blk, out, kind_mask, list_pos, cache)
                               : RestrAllNext(wa, c, out, kind_mask);
        // Cleared whatever the status was, so that the following call continues this level instead
        // of starting it again.
        c->stage_first = 0;
        if (status != MDB_STATUS_NOTHING)
            return status;
        ++c->stage;
        c->stage_first = 1;
    }
}
} // namespace

// The top bit of a list entry marks the last one, which leaves 7, 15 or 23 bits for the offset. An
// area of 127 bytes has 1-byte entries, one of 128 has 2-byte entries and one of 32767 has 3-byte
// entries.
std::uint8_t mdb_rte_restr_entry_width(std::uint32_t area_size)
{
    return area_size <= 127 ? 1 : area_size <= 32766 ? 2 : 3;
}

int MDB_rte_get_restr(MDB_rte_nod_wa_type* wa, const MDB_rte_node_block_type* block,
                      MDB_rte_restriction_type* restriction, std::uint32_t area_offset,
                      _MDB_rte_adj_link_cache_type* link_cache, std::uint32_t kind_mask)
{
    RestrInitLink(restriction);
    // The offset must lie inside the block's area, so any offset fails when the area is empty.
    if (area_offset >= block->restr_len)
        return MDB_STATUS_FAILURE;
    const std::uint32_t start = get_blk_dr_offset(wa, block);
    if (start == 0)
        return MDB_STATUS_FAILURE;
    MDB_rte_restr_reader_type r{};
    // The reader ends with the area, so a record that runs beyond it fails instead of taking in
    // the bytes after it.
    const int status = RestrOpen(&r, wa->nod.nod_file, std::uint64_t{start} + area_offset,
                                 std::uint64_t{start} + block->restr_len);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    restriction->level = 0;
    return RestrLinkRecord(wa, block, &r, link_cache, kind_mask, restriction);
}

int MDB_get_high_level_restr(MDB_rte_nod_wa_type* /*wa*/, MDB_rte_hl_restr_iter_type* c,
                             MDB_rte_restriction_type* out)
{
    // The whole record is cleared here, so absent fields are 0, not the -1 or the latitude mark
    // that link-level records carry.
    std::memset(out, 0, sizeof *out);
    if (c->consumed >= c->length)
        return MDB_STATUS_NOTHING;
    MDB_rte_restr_reader_type* r = &c->reader;
    const std::uint32_t begin = r->pos;
    std::uint32_t h = 0;
    int status = RestrUint(r, 3, &h);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    RestrKind(h, out);
    out->access = static_cast<std::uint16_t>((h >> 9 & 3) << 8);
    // These records have no node count and no direction bit, so header bits 12 to 23 all go to
    // sub, which becomes up to 16 bits wide.
    out->sub = static_cast<std::uint16_t>(out->sub | (h >> 12 & 0xFFF) << 4);
    out->level = c->level;
    if (h >> 11 & 1)
    {
        if ((status = RestrAccessByte(r, out)) != MDB_STATUS_SUCCESS)
            return status;
        RestrExchangeAccess(out);
    }
    if (h >> 8 & 1)
    {
        out->dtm_pos = static_cast<std::int32_t>(r->pos);
        if ((status = RestrSkipDtm(r)) != MDB_STATUS_SUCCESS)
            return status;
    }
    // A length of variable width precedes the body. It lets the cursor pass over kinds whose body
    // is not decoded here.
    std::uint32_t size = 0;
    std::uint8_t width = 0;
    if (r->pos >= r->end)
        return MDB_STATUS_FAILURE;
    if ((status = mdb_fbuf_get_var_sz_fld(&r->fbuf, &size, &width)) != MDB_STATUS_SUCCESS)
        return status;
    // The length is fetched straight from the buffer and not through RestrBytes, so its width is
    // checked afterwards and pos is moved by hand to stay in step with the buffer.
    if (width > r->end - r->pos)
        return MDB_STATUS_FAILURE;
    r->pos += width;
    const std::uint64_t body_end = std::uint64_t{r->pos} + size;
    if (body_end > r->end)
        return MDB_STATUS_FAILURE;
    // Kind 19 is the only one whose body is looked into: a speed code, then modifiers if bit 4 of
    // sub is set. The size test keeps the read inside the body.
    if (out->kind == 19 && size > 0)
    {
        std::uint32_t v = 0;
        if ((status = RestrUint(r, 1, &v)) != MDB_STATUS_SUCCESS)
            return status;
        out->speed_code = static_cast<std::uint8_t>(v);
        if (out->sub >> 4 & 1)
            out->trans_mod_pos = static_cast<std::int32_t>(r->pos);
    }
    // Goes to the end given by the length, however much of the body was read above, because the
    // next header starts there.
    if ((status = RestrSeek(r, body_end)) != MDB_STATUS_SUCCESS)
        return status;
    // Counts the whole record, from header to end of body, against the area's length. A total
    // equal to the length ends the walk.
    c->consumed += r->pos - begin;
    return MDB_STATUS_SUCCESS;
}

int MDB_rte_get_first_link_level_restr(MDB_rte_nod_wa_type* wa, std::uint32_t list_pos,
                                       const MDB_rte_node_block_type* block,
                                       MDB_rte_link_restr_iter_type* cursor,
                                       MDB_rte_restriction_type* restriction,
                                       _MDB_rte_adj_link_cache_type* link_cache,
                                       std::uint32_t kind_mask)
{
    // The block is copied, so next calls do not need it again. The link cache is kept as a pointer
    // and must live as long as the cursor.
    cursor->block = *block;
    cursor->link_cache = link_cache;
    cursor->list_pos = list_pos;
    cursor->area_offset = 0;
    // A width of 0 also serves as the end mark, so a block without a restriction area gives an
    // empty walk from the start.
    cursor->entry_width = block->restr_len == 0 ? 0 : mdb_rte_restr_entry_width(block->restr_len);
    return MDB_rte_get_next_link_level_restr(wa, cursor, restriction, kind_mask);
}

int MDB_rte_get_next_link_level_restr(MDB_rte_nod_wa_type* wa, MDB_rte_link_restr_iter_type* c,
                                      MDB_rte_restriction_type* restriction,
                                      std::uint32_t kind_mask)
{
    if (c->entry_width == 0)
        return MDB_STATUS_NOTHING;
    const std::uint32_t width = c->entry_width;
    // The reader covers just this one entry; the record itself is read through a second reader in
    // MDB_rte_get_restr.
    int status =
        RestrOpen(&c->reader, wa->nod.nod_file, c->list_pos, std::uint64_t{c->list_pos} + width);
    std::uint32_t v = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = RestrUint(&c->reader, width, &v);
    if (status != MDB_STATUS_SUCCESS)
    {
        // A list that cannot be read ends the walk: the next call answers nothing.
        c->entry_width = 0;
        return status;
    }
    // For 1-byte entries top is 0x80: the entry 0x85 is the last one and points to offset 5, while
    // 0x05 is the same offset with more to come.
    const std::uint32_t top = 1u << (8 * width - 1);
    // The cursor moves on before the record is decoded, so a record that fails does not hold it in
    // place; the next call takes the following entry.
    c->list_pos += width;
    if (v & top)
        c->entry_width = 0;
    c->area_offset = v & (top - 1);
    return MDB_rte_get_restr(wa, &c->block, restriction, c->area_offset, c->link_cache, kind_mask);
}

int MDB_rte_get_first_block_level_restr(MDB_rte_nod_wa_type* wa,
                                        const MDB_rte_node_block_type* block,
                                        MDB_rte_hl_restr_iter_type* cursor,
                                        MDB_rte_restriction_type* restriction)
{
    return RestrHlFirst(wa, block, cursor, restriction, true);
}

int MDB_rte_get_next_block_level_restr(MDB_rte_nod_wa_type* wa, MDB_rte_hl_restr_iter_type* cursor,
                                       MDB_rte_restriction_type* restriction)
{
    return RestrHlNext(wa, cursor, restriction);
}

int MDB_rte_get_first_nod_level_restr(MDB_rte_nod_wa_type* wa, const MDB_rte_node_block_type* block,
                                      MDB_rte_hl_restr_iter_type* cursor,
                                      MDB_rte_restriction_type* restriction)
{
    return RestrHlFirst(wa, block, cursor, restriction, false);
}

int MDB_rte_get_next_nod_level_restr(MDB_rte_nod_wa_type* wa, MDB_rte_hl_restr_iter_type* cursor,
                                     MDB_rte_restriction_type* restriction)
{
    return RestrHlNext(wa, cursor, restriction);
}

int MDB_rte_get_first_restr_all_levels(MDB_rte_nod_wa_type* wa, std::uint32_t list_pos,
                                       const MDB_rte_node_block_type* block,
                                       MDB_rte_all_restr_iter_type* cursor,
                                       MDB_rte_restriction_type* restriction,
                                       _MDB_rte_adj_link_cache_type* link_cache,
                                       std::uint32_t kind_mask, bool with_link_level)
{
    // Without the link level the walk begins with the block's area, and list_pos and the kind mask
    // have no effect. The mask applies to link-level records alone.
    cursor->stage = with_link_level ? 0 : 1;
    cursor->stage_first = 1;
    cursor->link.entry_width = 0;
    // Kept in the cursor because the next call takes both from there.
    cursor->link.list_pos = list_pos;
    cursor->link.link_cache = link_cache;
    return RestrAllRun(wa, cursor, block, restriction, kind_mask, list_pos, link_cache);
}

// block must be the one given to the first call: the block and nod levels are often started only
// here, and the block's area is located through it.
int MDB_rte_get_next_restr_all_levels(MDB_rte_nod_wa_type* wa, MDB_rte_all_restr_iter_type* cursor,
                                      const MDB_rte_node_block_type* block,
                                      MDB_rte_restriction_type* restriction,
                                      std::uint32_t kind_mask)
{
    // list_pos has moved on with the link walk by now. That does no harm, as it is used only to
    // start the link level, which the first call has already done.
    return RestrAllRun(wa, cursor, block, restriction, kind_mask, cursor->link.list_pos,
                       cursor->link.link_cache);
}

int MDB_rte_get_trans_mod(std::uint32_t* pos, MDB_file_hndl_type nod_file,
                          mdb_rte_trans_mod_type_tag* modifier)
{
    // Three bytes of type and flags, then a value of at most 7 bytes, as its length is held in
    // three bits.
    std::uint8_t b[3 + 7] = {};
    // Leaves room for the longest modifier, so the second read needs no check of its own.
    if (*pos > kRestrMaxPos - sizeof b)
        return MDB_STATUS_FAILURE;
    int status = mdb_fread(nod_file, static_cast<std::int32_t>(*pos), b, 3, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    modifier->type = b[0];
    modifier->flags = static_cast<std::uint16_t>(b[1] | b[2] << 8);
    const std::uint32_t n = modifier->flags & 7;
    if (n > 0 && (status = mdb_fread(nod_file, static_cast<std::int32_t>(*pos + 3), b + 3, n,
                                     nullptr)) != MDB_STATUS_SUCCESS)
        return status;
    // A value longer than the field keeps its first four bytes.
    modifier->cut = n > 4;
    // The value is little-endian and starts at b[3]: bytes 10 02 give 0x0210. pos still moves by
    // the full length when the value is cut, and it does not move on failure.
    modifier->value = 0;
    for (std::uint32_t i = n < 4 ? n : 4; i > 0; --i)
        modifier->value = modifier->value << 8 | b[2 + i];
    *pos += 3 + n;
    return MDB_STATUS_SUCCESS;
}

int skip_trans_mod(MDB_rte_restr_reader_type* reader, std::uint32_t* pos, bool* is_last)
{
    int status = RestrSeek(reader, *pos);
    std::uint32_t head = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = RestrUint(reader, 3, &head);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The low byte of head is the type, so the flags start at bit 8. Flags 0x12 mean the last
    // modifier, with 2 value bytes, 5 bytes in all.
    const std::uint32_t flags = head >> 8;
    *is_last = flags >> 4 & 1;
    if ((status = RestrSeek(reader, std::uint64_t{reader->pos} + (flags & 7))) !=
        MDB_STATUS_SUCCESS)
        return status;
    *pos = reader->pos;
    return MDB_STATUS_SUCCESS;
}

int skip_lane_cons(MDB_rte_restr_reader_type* reader, const MDB_rte_restriction_type* restriction)
{
    return RestrSeek(reader, std::uint64_t{reader->pos} + RestrLaneBytes(restriction));
}

int MDB_get_restriction_offsets(MDB_rte_nod_wa_type* wa, std::uint32_t list_pos,
                                const MDB_rte_node_block_type* block, std::uint32_t* offsets,
                                std::uint32_t max_count, std::uint32_t* count)
{
    *count = 0;
    const std::uint32_t width = mdb_rte_restr_entry_width(block->restr_len);
    const std::uint32_t top = 1u << (8 * width - 1);
    // A full array is a success, too: when count equals max_count, the list may have more entries
    // that were not read.
    for (std::uint64_t at = list_pos; *count < max_count; at += width)
    {
        std::uint8_t b[3] = {};
        if (at + width > kRestrMaxPos)
            return MDB_STATUS_FAILURE;
        const int status =
            mdb_fread(wa->nod.nod_file, static_cast<std::int32_t>(at), b, width, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // b starts as zeros, so a narrower entry leaves the upper bytes 0 and one expression
        // serves all three widths.
        const std::uint32_t v = b[0] | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16;
        offsets[*count] = v & (top - 1);
        // The entry is not yet counted, so on failure count covers just the valid offsets before
        // it.
        if (offsets[*count] >= block->restr_len)
            return MDB_STATUS_FAILURE;
        ++*count;
        if (v & top)
            break;
    }
    return MDB_STATUS_SUCCESS;
}

int mdb_rte_get_transport_info_with_end_location(MDB_file_hndl_type nod_file,
                                                 const MDB_rte_restriction_type* x,
                                                 MDB_rte_transport_type* t, std::uint32_t* end_pos)
{
    *t = {};
    if (x->kind != 17 || x->transport_pos == 0 || x->transport_pos > kRestrMaxPos)
        return MDB_STATUS_NOTHING;
    mdb_fbitbuf_tag_type b{};
    int status = mdb_fbitbuf_init(nod_file, x->transport_pos, 0, &b);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // used gathers the bits so that end_pos can be rounded up to a whole byte: the 56 fixed bits
    // alone take 7 bytes, and with a metric bit and a 15-bit value 72 bits take 9. end_pos is
    // written on success only.
    std::uint32_t used = 0, code = 0, lat = 0, lon = 0;
    if ((status = RestrBits(&b, 8, &code, &used)) != MDB_STATUS_SUCCESS ||
        (status = RestrBits(&b, 24, &lat, &used)) != MDB_STATUS_SUCCESS ||
        (status = RestrBits(&b, 24, &lon, &used)) != MDB_STATUS_SUCCESS)
        return status;
    t->transport_code = static_cast<std::uint8_t>(code);
    // Coordinates are stored as their upper 24 bits. Shifting by 8 also puts the sign bit in
    // place: 0xFFFFFF becomes 0xFFFFFF00, which is -256.
    t->end_lat = static_cast<std::int32_t>(lat << 8);
    t->end_lon = static_cast<std::int32_t>(lon << 8);
    t->dimension = static_cast<std::uint8_t>(x->sub >> 4 & 0xF);
    std::uint32_t metric = 0, value = 0, width = 0;
    bool has_metric = true;
    // Bit 8 of sub tells whether a value follows; its width depends on the dimension and in two
    // cases on the code as well.
    if (x->sub >> 8 & 1)
    {
        switch (t->dimension)
        {
        case 0:
        case 3:
        case 4:
            width = 15;
            break;
        case 5:
            width = 14;
            // Here the value is a 4-bit number stored less one, with no metric bit; the 1 is added
            // back after the read, giving 1 to 16.
            if (code == 16)
            {
                has_metric = false;
                width = 4;
            }
            break;
        case 9:
            width = 7;
            break;
        case 10:
            has_metric = false;
            // Other codes have no value in this dimension; the width of 0 makes the read below
            // yield 0 and use no bits.
            width = code == 17 || code == 18 ? 8 : 0;
            break;
        case 1:
        case 2:
        case 6:
        case 7:
        case 8:
            width = 14;
            break;
        default:
            has_metric = false;
        }
        // The metric bit comes before the value, so it must be read first; where it is absent,
        // metric stays 0.
        if (has_metric && (status = RestrBits(&b, 1, &metric, &used)) != MDB_STATUS_SUCCESS)
            return status;
        if ((status = RestrBits(&b, width, &value, &used)) != MDB_STATUS_SUCCESS)
            return status;
        if (t->dimension == 5 && code == 16)
            ++value;
    }
    t->value = value;
    t->metric = static_cast<std::uint8_t>(metric);
    *end_pos = x->transport_pos + (used + 7) / 8;
    return MDB_STATUS_SUCCESS;
}

int MDB_rte_get_transport_info(MDB_file_hndl_type nod_file, const MDB_rte_restriction_type* x,
                               MDB_rte_transport_type* transport)
{
    std::uint32_t end = 0;
    return mdb_rte_get_transport_info_with_end_location(nod_file, x, transport, &end);
}

int MDB_get_lane_cons_from_restriction(MDB_nod_wa_type* nod, const MDB_rte_restriction_type* x,
                                       MDB_rte_lane_con_type* cons, std::uint32_t capacity,
                                       std::uint32_t* count)
{
    *count = 0;
    if (x->kind != 12 && x->kind != 26)
        return MDB_STATUS_NOTHING;
    const std::uint32_t layout = x->kind == 12 ? x->sub : x->lane_format;
    if ((layout & 3) == 3)
        return MDB_STATUS_NOTHING;
    // Both layouts store the count less one, so n is 1 to 64.
    const std::uint32_t n = x->kind == 12 ? (x->sub >> 4 & 0x3F) + 1u : (x->lane_format >> 2) + 1u;
    mdb_fbitbuf_tag_type b{};
    if (x->lane_pos > 0)
    {
        const int status =
            mdb_fbitbuf_init(nod->nod_file, static_cast<std::uint32_t>(x->lane_pos), 0, &b);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // Bits for one lane of a pair; the pair takes 4 or 10 bits, the same sizes that RestrLaneBytes
    // uses to skip the list.
    const std::uint32_t half = (layout & 3) == 1 ? 2 : 5;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        // On this status the array holds the first capacity connections and count equals capacity.
        if (*count == capacity)
            return MDB_STATUS_LIMIT;
        MDB_rte_lane_con_type& c = cons[(*count)++];
        if (x->lane_pos <= 0)
        {
            c.from_lane = c.to_lane = static_cast<std::uint8_t>(i);
            continue;
        }
        std::uint32_t v = 0, used = 0;
        const int status = RestrBits(&b, 2 * half, &v, &used);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The from lane is in the low half and both are stored less one: with 2-bit halves, v = 6
        // (binary 0110) gives from 3 and to 2. The bit buffer runs on from pair to pair without
        // alignment.
        c.from_lane = static_cast<std::uint8_t>((v & ((1u << half) - 1)) + 1);
        c.to_lane = static_cast<std::uint8_t>((v >> half) + 1);
    }
    return MDB_STATUS_SUCCESS;
}

int MDB_get_lane_markings_from_restriction(MDB_nod_wa_type* nod, const MDB_rte_restriction_type* x,
                                           std::uint8_t* markings, std::uint32_t lane_count)
{
    const std::uint32_t n = x->code29 & 63;
    if (x->kind != 29 || n == 0 || x->code29_pos <= 0)
        return MDB_STATUS_FAILURE;
    // The caller has to pass the exact number of lanes, not just a large enough buffer, because
    // exactly n bytes are written.
    if (lane_count != n)
        return MDB_STATUS_LIMIT;
    const int status = mdb_fread(nod->nod_file, x->code29_pos, markings, n, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // With this flag the order is reversed in place: markings 1 2 3 become 3 2 1. For an odd count
    // the middle one stays where it is.
    if (nod->flags >> 8 & 1)
        for (std::uint32_t i = 0; i < n / 2; ++i)
        {
            const std::uint8_t t = markings[i];
            markings[i] = markings[n - 1 - i];
            markings[n - 1 - i] = t;
        }
    return MDB_STATUS_SUCCESS;
}
