/*
 * Decodes positions and labels of point addresses from bit streams.
 * mdb_init_point_address_geo_stream fetches two Huffman tables and opens the data;
 * mdb_get_nxt_point_address_geo then reads the records in file order, since the width of the place
 * field carries over from one to the next. mdb_convert_point_address_geo_pnt joins the shape of
 * the road link and has mdb_adr_pnt_place_on_shape turn a record into two positions. Labels come
 * from a section of their own, whose reading point the caller keeps between calls. After a
 * successful init the caller must call mdb_destroy_point_address_geo_stream to give the tables
 * back.
 */
#include "UNT/MDB/search/mdb_PointAddrGeo.h"

#include "UNT/MDB/core/mdb_Huffman.h"
#include "UNT/MDB/core/mdb_Math.h"
#include "UNT/MDB/graph/mdb_NetLines.h"
#include "UNT/MDB/sidefiles/mdb_PointAddrTable.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <vector>

namespace
{
constexpr std::uint32_t gcPointGeoLimit = 0x7FFFFFFF;
// The unit length of a direction from a heading.
constexpr std::int32_t gcPointGeoUnit = 0x7FFFFFFF;
// Points gathered from a link's lines, at most.
constexpr std::size_t gcPointGeoMaxPoints = 1u << 20;

// Adds modulo 2^32, so a longitude pushed past 180 degrees comes out on the other side: 0x7FFFFFFF
// plus 2 gives 0x80000001.
std::int32_t PointGeoAdd(std::int32_t a, std::int64_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint64_t>(b));
}

// The direction of a point address's offset and the position it turns around.
struct PointGeoFrame_t
{
    // North and east divided by length give the unit direction; length 0 means there is none.
    std::int32_t north;
    std::int32_t east;
    std::uint32_t length;
};

// One position from the frame: a heading replaces the direction; a zero offset stays on base.
int PointGeoPlace(const scposn_type& base, PointGeoFrame_t* frame, const scposn_type& offset,
                  std::uint8_t heading_present, std::int32_t heading, scposn_type* out)
{
    if (heading_present)
    {
        frame->north = static_cast<std::int32_t>(std::int64_t{mdb_fxd_cos_s32(heading)});
        frame->east = static_cast<std::int32_t>(std::int64_t{mdb_fxd_sin_s32(heading)});
        frame->length = gcPointGeoUnit;
    }
    *out = base;
    // The heading is in the frame before this return, so a heading without an offset still turns
    // the next placement made with the same frame.
    if (offset.lat == 0 && offset.lon == 0)
        return MDB_STATUS_SUCCESS;
    if (frame->length == 0)
        return MDB_STATUS_FAILURE;
    mdb_fxd_rot_to_latlon(&base, offset.lat, offset.lon, frame->north, frame->east, frame->length,
                          mdb_fxd_cos_s32(base.lat), out);
    return MDB_STATUS_SUCCESS;
}

// Tops the look-ahead window up to more than 56 bits, no further than the data's end.
int PointGeoFill(mdb_addr_pnt_geo_stream_state_type* s)
{
    while (s->held <= 56)
    {
        // Held bits have left the reader but are not yet consumed, so both counts come off. With
        // 20 bits of data the loop takes 8, 8 and 4 bits and stops. The second test below catches
        // a difference that wrapped below zero.
        const std::uint64_t left = std::uint64_t{s->length_bits} - s->bits_read - s->held;
        if (left == 0 || s->length_bits < s->bits_read + s->held)
            return MDB_STATUS_SUCCESS;
        const auto n = static_cast<std::uint32_t>(left < 8 ? left : 8);
        std::uint32_t bits = 0;
        const int status = s->reader.Bits(n, &bits);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        s->window |= std::uint64_t{bits} << (64 - s->held - n);
        s->held = static_cast<std::uint8_t>(s->held + n);
    }
    return MDB_STATUS_SUCCESS;
}

void PointGeoConsume(mdb_addr_pnt_geo_stream_state_type* s, std::uint32_t n)
{
    // The callers make sure that n is not above held. A shift by 64 is undefined, so a full window
    // that is used up is set to zero.
    s->window = n >= 64 ? 0 : s->window << n;
    s->held = static_cast<std::uint8_t>(s->held - n);
    s->bits_read += n;
}

// The next n (0-32) bits; 1 when the data ends first.
int PointGeoBits(mdb_addr_pnt_geo_stream_state_type* s, std::uint32_t n, std::uint32_t* value)
{
    *value = 0;
    // Without this return the window would be shifted by 64 below, which is undefined.
    if (n == 0)
        return MDB_STATUS_SUCCESS;
    const int status = PointGeoFill(s);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (s->held < n)
    {
        s->error = 1;
        return MDB_STATUS_FAILURE;
    }
    *value = static_cast<std::uint32_t>(s->window >> (64 - n));
    PointGeoConsume(s, n);
    return MDB_STATUS_SUCCESS;
}

// The label reader of one link: a cursor on its section.
AdrBitCursor_t PointLabelCursor(const mdb_addr_pnt_lbl_state_type* labels,
                                const mdb_addr_pnt_lbl_strm_state_type* stream)
{
    AdrBitCursor_t c(labels->reader.file, 0, static_cast<std::uint32_t>(labels->end));
    if (c.SeekBit(static_cast<std::uint32_t>(stream->position), stream->bit_offset) !=
        MDB_STATUS_SUCCESS)
        return AdrBitCursor_t();
    return c;
}
} // namespace

int mdb_start_point_address_geo_stream(mdb_addr_pnt_geo_stream_state_type* s,
                                       MDB_file_hndl_type file, std::int32_t offset,
                                       const MDB_huffman_tbl_type& latitudes,
                                       const MDB_huffman_tbl_type& longitudes, std::uint8_t shift)
{
    s->place_width = 0;
    s->bits_read = s->length_bits = 0;
    s->end = s->error = 0;
    s->window = 0;
    s->held = 0;
    // The tables are stored before the first check because mdb_init_point_address_geo_stream
    // releases them through the stream when this function fails.
    s->tables[0] = latitudes;
    s->tables[1] = longitudes;
    s->shift = shift;
    if (offset < 0)
        return MDB_STATUS_FAILURE;
    AdrBitCursor_t head(file, static_cast<std::uint32_t>(offset), gcPointGeoLimit);
    std::uint32_t length = 0;
    const int status = head.VarSize(&length);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint64_t start = head.Offset();
    // Up to 0x1FFFFFFF bytes the number of bits still fits 32 bits: times 8 it is 0xFFFFFFF8.
    if (length > (gcPointGeoLimit - start) || length > 0x1FFFFFFF)
        return MDB_STATUS_FAILURE;
    s->reader = AdrBitCursor_t(file, start, start + length);
    s->length_bits = length * 8;
    s->end = length == 0 ? 1 : 0;
    return MDB_STATUS_SUCCESS;
}

int mdb_init_point_address_geo_stream(MDB_work_area_tag_type* wa, std::int32_t offset,
                                      mdb_addr_pnt_geo_stream_state_type* s,
                                      mdb_apt_adr_srch_wa_type* points)
{
    *s = {};
    s->work_area = wa;
    MDB_huffman_tbl_type tables[2] = {};
    const std::uint32_t flags = wa->net.net_flags;
    // The four-bit table numbers start at bits 6 and 10: flags 0xC80 choose table 2 for latitudes
    // and table 3 for longitudes.
    int status = mdb_get_huffman_tbl(wa, flags >> 6 & 15, &tables[0]);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_get_huffman_tbl(wa, flags >> 10 & 15, &tables[1]);
    if (status != MDB_STATUS_SUCCESS)
    {
        mdb_release_huffman_tbl(&tables[0]);
        return status;
    }
    const std::uint32_t bits = wa->tre.level_bits[wa->tre.min_level % gcMdbLevelCount];
    const std::uint32_t precision = wa->tre.ext_ofs_flags >> 11 & 7;
    // The shift brings decoded symbols to 32-bit coordinate units: 24 level bits and precision 2
    // leave a shift of 6, so one step is 64 units.
    const auto shift = static_cast<std::uint8_t>(bits + precision < 32 ? 32 - bits - precision : 0);
    const MDB_file_hndl_type file = points ? points->sid.sid_file : wa->net.net_file;
    status = mdb_start_point_address_geo_stream(s, file, offset, tables[0], tables[1], shift);
    if (status != MDB_STATUS_SUCCESS)
        mdb_destroy_point_address_geo_stream(s);
    return status;
}

void mdb_destroy_point_address_geo_stream(mdb_addr_pnt_geo_stream_state_type* s)
{
    mdb_release_huffman_tbl(&s->tables[0]);
    mdb_release_huffman_tbl(&s->tables[1]);
}

int mdb_decode_huff_sym_frwd(mdb_addr_pnt_geo_stream_state_type* s, std::uint32_t table,
                             std::uint32_t* symbol)
{
    int status = PointGeoFill(s);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint8_t length = 0;
    // The lookup sees 32 bits without consuming them; afterwards just the code's own length is
    // dropped. Past the end of the data the window holds zeros, which could pass for a code, so a
    // length above the held bits is refused.
    status = mdb_get_huffman_sym(&s->tables[table & 1], static_cast<std::uint32_t>(s->window >> 32),
                                 symbol, &length);
    if (status != MDB_STATUS_SUCCESS || length == 0 || length > s->held)
    {
        s->error = 1;
        return MDB_STATUS_FAILURE;
    }
    PointGeoConsume(s, length);
    return MDB_STATUS_SUCCESS;
}

// Reads one offset: a presence bit, a sign bit, a heading bit with an optional 8-bit angle, the
// part along the direction, and a bit with an optional part across it. An absent offset is a
// success with zeros. The sign applies to the along part; the across part has none and runs to the
// right of the direction.
int read_coordinate(mdb_addr_pnt_geo_stream_state_type* s, scposn_type* offset,
                    std::uint8_t* heading_present, std::int32_t* heading)
{
    *offset = {0, 0};
    *heading_present = 0;
    *heading = 0;
    std::uint32_t p = 0;
    int status = PointGeoBits(s, 1, &p);
    if (status != MDB_STATUS_SUCCESS || p == 0)
        return status;
    std::uint32_t sign = 0;
    std::uint32_t h = 0;
    if ((status = PointGeoBits(s, 1, &sign)) != MDB_STATUS_SUCCESS ||
        (status = PointGeoBits(s, 1, &h)) != MDB_STATUS_SUCCESS)
        return status;
    if (h)
    {
        // Angle 128 becomes 0x40000000, a quarter turn, and the largest angle, 255, stays just
        // under half a turn.
        std::uint32_t angle = 0;
        if ((status = PointGeoBits(s, 8, &angle)) != MDB_STATUS_SUCCESS)
            return status;
        *heading = static_cast<std::int32_t>(angle << 23);
        *heading_present = 1;
    }
    std::uint32_t symbol = 0;
    if ((status = mdb_decode_huff_sym_frwd(s, 0, &symbol)) != MDB_STATUS_SUCCESS)
        return status;
    // A shift by 32 or more is undefined, hence the test. Symbol 5 with shift 6 gives 320, or -320
    // when the sign bit was set.
    const std::uint32_t lat = s->shift >= 32 ? 0 : symbol << s->shift;
    offset->lat = static_cast<std::int32_t>(sign ? 0u - lat : lat);
    std::uint32_t q = 0;
    if ((status = PointGeoBits(s, 1, &q)) != MDB_STATUS_SUCCESS || q == 0)
        return status;
    if ((status = mdb_decode_huff_sym_frwd(s, 1, &symbol)) != MDB_STATUS_SUCCESS)
        return status;
    offset->lon = static_cast<std::int32_t>(s->shift >= 32 ? 0 : symbol << s->shift);
    return MDB_STATUS_SUCCESS;
}

int mdb_get_nxt_point_address_geo(mdb_addr_pnt_geo_stream_state_type* s,
                                  mdb_addr_pnt_geo_info_type* r)
{
    *r = {};
    std::uint32_t w = 0;
    int status = PointGeoBits(s, 1, &w);
    // A set bit announces a new width of the place field, which stays in force for later records:
    // codes 1 to 7 give 7, 9 and so on up to 19 bits, and code 0 drops the field, leaving place 0.
    if (status == MDB_STATUS_SUCCESS && w)
    {
        std::uint32_t c = 0;
        if ((status = PointGeoBits(s, 3, &c)) == MDB_STATUS_SUCCESS)
            s->place_width = static_cast<std::uint8_t>(c ? 2 * c + 5 : 0);
    }
    if (status == MDB_STATUS_SUCCESS && s->place_width != 0)
    {
        std::uint32_t v = 0;
        if ((status = PointGeoBits(s, s->place_width, &v)) == MDB_STATUS_SUCCESS)
        {
            // The value is aligned to a signed fraction in which 2^20 is the whole link. With
            // width 7, 0x20 becomes 0x80000, the middle of the link, while 0x40 sets bit 20 and is
            // extended to -0x100000.
            std::uint32_t place = v << (21 - s->place_width);
            if (place & 0x100000)
                place |= 0xFFE00000u;
            r->place = static_cast<std::int32_t>(place);
        }
    }
    if (status == MDB_STATUS_SUCCESS)
        status = read_coordinate(s, &r->offset1, &r->heading1_present, &r->heading1);
    if (status == MDB_STATUS_SUCCESS)
        status = read_coordinate(s, &r->offset2, &r->heading2_present, &r->heading2);
    // This is set along with the last good record, so a caller must use the record before acting
    // on the end flag.
    if (s->bits_read >= s->length_bits)
        s->end = 1;
    return status;
}

void mdb_fxd_rot_to_latlon(const scposn_type* base, std::int32_t along, std::int32_t across,
                           std::int32_t north, std::int32_t east, std::uint32_t length,
                           std::int32_t cosine, scposn_type* out)
{
    *out = *base;
    if (length == 0)
        return;
    // With a direction due north, along goes north and across goes east.
    const std::int64_t n = (std::int64_t{along} * north - std::int64_t{across} * east) / length;
    const std::int64_t e = (std::int64_t{along} * east + std::int64_t{across} * north) / length;
    // The eastward part is scaled by the cosine; longitude is that much wider.
    const std::int64_t lon = cosine > 0 ? e * 0x80000000ll / cosine : e;
    // At 60 degrees latitude the cosine is one half, so 100 units eastward become 200 units of
    // longitude. With a cosine of 0 or below the eastward part stays unscaled.
    out->lat = PointGeoAdd(base->lat, n);
    out->lon = PointGeoAdd(base->lon, lon);
}

int mdb_adr_pnt_place_on_shape(const scposn_type* points, std::uint32_t count,
                               std::int32_t link_length, const mdb_addr_pnt_geo_info_type* record,
                               scposn_type* first, scposn_type* second)
{
    // The distance to walk; link_length must be in the unit of mdb_seglen. Length 8000 and place
    // 0x80000 give 4000.
    const std::int64_t wanted = std::int64_t{link_length} * record->place / (1 << 20);
    if (wanted < 0 || count == 0)
        return MDB_STATUS_FAILURE;
    std::int64_t walked = 0;
    for (std::uint32_t i = 0; i + 1 < count; ++i)
    {
        const scposn_type& a = points[i];
        const scposn_type& b = points[i + 1];
        const std::int32_t dlat = static_cast<std::int32_t>(std::int64_t{b.lat} - a.lat);
        const std::int32_t dlon = static_cast<std::int32_t>(std::int64_t{b.lon} - a.lon);
        const std::int32_t mean = static_cast<std::int32_t>((std::int64_t{a.lat} + b.lat) / 2);
        const std::int32_t cosine = mdb_fxd_cos_s32(mean);
        const std::uint32_t length = mdb_seglen(dlon, dlat, cosine);
        // Segments of length 0 are passed over because they have no direction and length is a
        // divisor below. With segments of 3000 and 2000 and 4000 wanted, the first is walked and
        // the point falls 1000 into the second. A distance beyond the last segment ends in
        // failure.
        if (length == 0 || walked + length < wanted)
        {
            walked += length;
            continue;
        }
        const std::int64_t into = wanted - walked;
        const scposn_type base{PointGeoAdd(a.lat, std::int64_t{dlat} * into / length),
                               PointGeoAdd(a.lon, std::int64_t{dlon} * into / length)};
        // East is scaled by the cosine so that both components and the length share one measure.
        PointGeoFrame_t frame{dlat, mdb_fxd_mul_s32(dlon, cosine), length};
        const int status = PointGeoPlace(base, &frame, record->offset1, record->heading1_present,
                                         record->heading1, first);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The second position starts from the first and uses the same frame, so a heading in the
        // first offset steers the second too unless that brings its own.
        return PointGeoPlace(*first, &frame, record->offset2, record->heading2_present,
                             record->heading2, second);
    }
    return MDB_STATUS_FAILURE;
}

int mdb_convert_point_address_geo_pnt(MDB_work_area_tag_type* wa,
                                      const MDB_lnk_dscrptr_type* sublinks, MDB_uline_type* line,
                                      std::uint16_t resolution, std::int32_t link_length,
                                      const mdb_addr_pnt_geo_info_type* record, scposn_type* first,
                                      scposn_type* second)
{
    std::vector<scposn_type> shape;
    const auto take = [&]
    {
        // The points are copied because the next read reuses the line buffer. Where one line ends
        // on the point the next begins with, the double point makes a segment of length 0, which
        // the walk skips.
        const MDB_posn_list_type& p = line->ual.points;
        for (std::uint32_t i = 0; i < p.count && shape.size() < gcPointGeoMaxPoints; ++i)
            shape.push_back(p.items[i]);
    };
    int status = MDB_STATUS_SUCCESS;
    if (sublinks)
    {
        MDB_netline_ws_type state{};
        for (status = MDB_get_1st_net_line(wa, line, resolution, sublinks, &state);
             status == MDB_STATUS_SUCCESS;
             status = MDB_get_nxt_net_line(wa, line, resolution, sublinks, &state))
            take();
        if (status != MDB_STATUS_LIMIT && status != MDB_STATUS_NOTHING)
            return status;
    }
    else
    {
        MDB_ulnk_hdr_type header{};
        // The link id is taken from the caller's line buffer before the first read overwrites it.
        header.link_id = line->link_id;
        if ((status = MDB_get_lnk_hdr(wa, &header, 0)) != MDB_STATUS_SUCCESS)
            return status;
        for (status = MDB_get_lnk_1st_line(wa, &header, line, resolution);
             status == MDB_STATUS_SUCCESS;
             status = MDB_get_lnk_next_line(wa, &header, line, resolution))
            take();
        if (status != MDB_STATUS_NOTHING)
            return status;
    }
    return mdb_adr_pnt_place_on_shape(shape.data(), static_cast<std::uint32_t>(shape.size()),
                                      link_length, record, first, second);
}

// Reads one group of alternatives and leaves the stream at the next group. The first alternative
// in the wanted language wins; failing that, the first of the group is kept. With label 10 in
// language 1 and label 20 in language 2, asking for 2 gives 20 and asking for 3 gives 10. Language
// 0 takes the first.
int mdb_get_point_addr_lbl(const mdb_addr_pnt_lbl_state_type* labels, std::uint8_t language,
                           mdb_addr_pnt_lbl_strm_state_type* stream)
{
    if (!stream->started)
    {
        stream->position = labels->position;
        stream->bit_offset = labels->bit_offset;
        stream->started = 1;
    }
    stream->label = -1;
    stream->language = 0;
    AdrBitCursor_t c = PointLabelCursor(labels, stream);
    bool found = false;
    // The section ends in padding bits fewer than one alternative.
    const std::uint64_t need = 1u + labels->language_width + labels->code_width;
    for (std::uint32_t last = 0; last == 0 && c.Position() < c.Limit() &&
                                 (c.Limit() - c.Position()) * 8 - c.BitOffset() >= need;)
    {
        std::uint32_t lang = 0;
        std::uint32_t label = 0;
        int status = c.Bits(1, &last);
        if (status == MDB_STATUS_SUCCESS)
            status = c.Bits(labels->language_width, &lang);
        if (status == MDB_STATUS_SUCCESS)
            status = c.Bits(labels->code_width, &label);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const bool matches = language == 0 || labels->language_width == 0 || lang == language;
        // After a match the loop still reads on to the alternative that carries the last bit, or
        // the next call would start inside this group.
        if (!found && (matches || stream->label == -1))
        {
            stream->label = static_cast<std::int32_t>(label);
            stream->language = static_cast<std::uint8_t>(lang);
            found = matches;
        }
    }
    // After a read error this is not reached, so the stream still points at the start of the
    // group.
    stream->position = static_cast<std::int32_t>(c.Position());
    stream->bit_offset = c.BitOffset();
    return MDB_STATUS_SUCCESS;
}

int mdb_get_point_addr_lbl_ex(const mdb_addr_pnt_lbl_state_type* labels, std::uint8_t language,
                              std::uint32_t wanted, std::uint32_t count,
                              mdb_addr_pnt_lbl_strm_state_type* stream, std::int32_t* label,
                              std::uint8_t* label_language)
{
    *label = -1;
    *label_language = 0;
    // The groups after the wanted one are read too, so that the stream ends up behind all of them.
    // With wanted at or above count the label stays -1 while the stream still moves on.
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const int status = mdb_get_point_addr_lbl(labels, language, stream);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (i == wanted)
        {
            *label = stream->label;
            *label_language = stream->language;
        }
    }
    return MDB_STATUS_SUCCESS;
}
