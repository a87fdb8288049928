/*
 * Builds the two-sided street address of a place on a link: house numbers, cities, postcodes,
 * street label, heading and, where present, point addresses. MDB_get_nrst_adr projects the
 * position onto the link and goes on to mdb_extract_adr, which also serves stored search records.
 * NearestAddrExtract then cuts the link into segments and address ranges, settles range index,
 * distance and range length, and NearestAddrInfo uses these to read the address data. That data
 * lies in sequential streams, so readers step through the earlier ranges to reach the wanted one.
 * Point addresses come last and overwrite the estimated numbers.
 */
#include "UNT/MDB/search/mdb_NearestAddr.h"

#include "UNT/MDB/core/mdb_FlatDistance.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/search/mdb_AdrHeader.h"
#include "UNT/MDB/search/mdb_AdrMatch.h"
#include "UNT/MDB/search/mdb_AdrStream.h"
#include "UNT/MDB/search/mdb_PointAddrGeo.h"
#include "UNT/MDB/sidefiles/mdb_PointAddrTable.h"
#include "UNT/MDB/tile/mdb_AddressNumber.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr std::uint32_t gcNearestAddrNone = 0xFFFFFFFF;
// Added to the point cap to have range boundaries marked in the lowest latitude bit.
constexpr std::uint16_t gcNearestAddrMarks = 0x8000;
constexpr std::uint8_t gcNearestAddrFinestBits = 24;
// The format of point addresses with units.
constexpr std::uint8_t gcNearestAddrUnits = mdb_adr_fmt(gcMdbAdrKindPoint, 0);

// Point addresses whose numbers have a text suffix (each with a label).
constexpr std::uint8_t gcNearestAddrSuffixed = mdb_adr_fmt(gcMdbAdrKindPoint, 6);

// The unit range of a point address (its start and format), or its label.
struct NearestAddrUnit
{
    std::int64_t point;
    // For a label entry this holds the label itself, and format is 0.
    std::int32_t start;
    std::uint8_t format;
};

// The link's shape points that place its point addresses.
constexpr std::size_t gcNearestAddrShapePoints = 256;

// One segment of the link in walking order.
struct NearestAddrSegment
{
    scposn_type a, b;
    // Comes from mdb_seglen with the line's cosine. It can be 0 when points coincide, so code that
    // divides by it or takes a direction from it has to check.
    std::uint32_t length;
    // Counts from 0 along the whole link; several segments, even of different lines, can share a
    // range.
    std::uint16_t range;
    // Ordinal of the line within the link and, below, the segment's index within that line.
    // Together they match line_id and seg_idx as MDB_get_lnk_xref stores them.
    std::int32_t line;
    std::uint16_t index;
    MDB_q31_type cosine;
};

// Difference of two longitudes that wraps around the circle. From 0x7FFFFFF0 to 0x80000010 it
// gives 32, where a signed subtraction would overflow.
std::int32_t NearestAddrDelta(std::int32_t to, std::int32_t from)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(to) -
                                     static_cast<std::uint32_t>(from));
}

// Walks the link's lines; a point whose latitude carries the mark starts a new range.
int NearestAddrSegments(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h, MDB_uline_type* line,
                        std::uint16_t rsltn, std::vector<NearestAddrSegment>* segments)
{
    const auto cap = static_cast<std::uint16_t>((rsltn & 0x7FFF) | gcNearestAddrMarks);
    std::uint16_t range = 0;
    // A mark on the link's first point opens no new range, so numbering starts at 0 whether or not
    // that point is marked.
    bool linkStart = true;
    std::int32_t ordinal = 0;
    int status = MDB_get_lnk_1st_line(wa, h, line, cap);
    for (; status == MDB_STATUS_SUCCESS;
         status = MDB_get_lnk_next_line(wa, h, line, cap), ++ordinal)
    {
        scposn_type* p = line->ual.points.items;
        const std::uint32_t count = line->ual.points.count;
        // Guards the p[0] and p[count - 1] below. The ordinal still advances, which keeps it in
        // step with the count made by MDB_get_lnk_xref.
        if (count == 0)
            continue;
        // One cosine serves the whole line, taken midway between the latitudes of its end points.
        // The sum is 64-bit because two latitudes can overflow 32 bits.
        MDB_q31_type cosine = mdb_fxd_cos_s32(
            static_cast<std::int32_t>((std::int64_t{p[0].lat} + p[count - 1].lat) / 2));
        cosine = cosine == 0 ? 1 : cosine;
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const bool boundary = (p[i].lat & 1) != 0;
            // Done before the break below so that the last point loses its mark as well. That mark
            // opens no range here; a boundary between lines counts through the next line's first
            // point.
            p[i].lat &= ~1;
            if (i + 1 == count)
                break;
            // With marks on points 0 and 2 of a first line of four points, segments 0 and 1 are
            // range 0 and segment 2 is range 1.
            if (boundary && !linkStart)
                ++range;
            linkStart = false;
            // The next point has not had its turn in the loop, so its mark is masked off here to
            // keep it out of the length and the stored end point.
            const std::uint32_t length = mdb_seglen(NearestAddrDelta(p[i + 1].lon, p[i].lon),
                                                    (p[i + 1].lat & ~1) - p[i].lat, cosine);
            segments->push_back({p[i],
                                 {p[i + 1].lat & ~1, p[i + 1].lon},
                                 length,
                                 range,
                                 ordinal,
                                 static_cast<std::uint16_t>(i),
                                 cosine});
        }
    }
    // Running out of lines is the normal end of the walk and counts as success.
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}

// The heading of a segment: its compass bearing less a quarter turn.
std::int32_t NearestAddrHeading(const NearestAddrSegment& s)
{
    const std::int32_t east = mdb_fxd_mul_s32(NearestAddrDelta(s.b.lon, s.a.lon), s.cosine);
    const std::int32_t north = s.b.lat - s.a.lat;
    // Subtracted as unsigned so that the angle wraps: 0x80000000 becomes 0x40000000, where signed
    // arithmetic would overflow.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mdb_fxd_atan2_s32(north, east)) -
                                     0x40000000u);
}

// Heading and segment of segment k, or of the last one before it with a length.
void NearestAddrSegmentOf(const std::vector<NearestAddrSegment>& segments, std::size_t k,
                          MDB_nrst_adrs_type* address)
{
    std::size_t at = k;
    // A segment without length has no direction, so the search goes back towards the start. With
    // lengths 5, 0, 0 and k = 2 segment 0 is used; if nothing before k has a length either, k
    // itself is kept. k must be a valid index.
    while (at > 0 && segments[at].length == 0)
        --at;
    const NearestAddrSegment& s = segments[at].length != 0 ? segments[at] : segments[k];
    address->heading = NearestAddrHeading(s);
    address->segment[0] = s.a;
    address->segment[1] = s.b;
}

// Sets the place and makes it the default position of both sides. mdb_extract_point_addr later
// measures from this place and replaces the points of a side for which it stores an address.
void NearestAddrPlace(MDB_nrst_adrs_type* address, const scposn_type& place)
{
    address->lat = place.lat;
    address->lon = place.lon;
    for (MDB_nrst_adrs_side_type* side : {&address->side_a, &address->side_b})
        side->point1 = side->point2 = place;
}

// Where the address's point addresses are looked for: the place (point index all ones) or a
// point, on the link's shape; none for range addresses only.
struct NearestAddrPoints
{
    bool wanted = false;
    // -1 asks for the point address nearest to the place; another value is a point's index counted
    // over the whole link.
    std::int32_t point_index = -1;
    std::vector<scposn_type> shape;
    std::int32_t link_length = 0;
    // Borrowed from mdb_extract_adr, which opens and closes it; null when it could not be opened.
    mdb_apt_adr_srch_wa_type* side_file = nullptr;
    // The alternate-format range a result names (1-based; 0 the house-number stream's).
    std::uint8_t alternate = 0;
};

// The alternate-format ranges of the address's range: the items of its group (at most 255).
int NearestAddrAlternates(MDB_work_area_tag_type* wa, mdb_uadr_hdr_type* adr,
                          std::uint16_t range_index, std::vector<mdb_strm_state_type>* items)
{
    // A reference, so reading advances the stream inside adr itself; the items handed back are
    // copies that keep their values.
    mdb_strm_state_type& alt = adr->alternates;
    if (alt.bytes_left == 0)
        return MDB_STATUS_SUCCESS;
    // They serve every street name until their own parity codes give a mask.
    if (alt.label_mask == 0)
        alt.label_mask = 15;
    std::uint8_t buffer[16];
    mdb_fbuf_type reader{};
    int status = mdb_fbuf_init(&reader, wa->net.net_file, alt.position, buffer, sizeof buffer);
    // Items belong to the same range until one has item_complete set. For range_index 1 and flags
    // 0, 1, 0, 1 the first two items are passed over and the last two collected. The limit of 255
    // lets an 8-bit, 1-based number name each collected item.
    for (std::uint32_t range = 0; status == MDB_STATUS_SUCCESS && range <= range_index &&
                                  alt.end_of_stream == 0 && items->size() < 255;)
    {
        if ((status = mdb_get_nxt_anum_rng(wa, &alt, &reader, 1)) != MDB_STATUS_SUCCESS)
            break;
        // A read that runs into the end of the stream brings no item, so the flag is tested again
        // before storing.
        if (range == range_index && alt.end_of_stream == 0)
            items->push_back(alt);
        if (alt.item_complete != 0)
            ++range;
    }
    return status;
}

// The point-address fields of the sides that have a point address there.
int NearestAddrPointFields(MDB_work_area_tag_type* wa, mdb_uadr_hdr_type* adr,
                           const NearestAddrPoints& where, MDB_nrst_adrs_type* address)
{
    if (adr->points.bytes_left == 0)
        return MDB_STATUS_SUCCESS;
    mdb_apt_adr_srch_wa_type* side = adr->points_in_side_file ? where.side_file : nullptr;
    // Points kept in a side file that is not open are treated as absent: the call succeeds and the
    // estimated numbers stay.
    if (adr->points_in_side_file && side == nullptr)
        return MDB_STATUS_SUCCESS;
    const MDB_file_hndl_type file = side ? side->sid.sid_file : wa->net.net_file;
    // Points and units are two streams of the same file read in turn, so they need separate
    // buffers and positions.
    std::uint8_t buffer[16], unitBuffer[16];
    mdb_fbuf_type reader{}, unitReader{};
    int status = mdb_fbuf_init(&reader, file, adr->points.position, buffer, sizeof buffer);
    if (status == MDB_STATUS_SUCCESS)
        status =
            mdb_fbuf_init(&unitReader, file, adr->points2.position, unitBuffer, sizeof unitBuffer);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Points without coordinate data keep the place as their positions.
    mdb_addr_pnt_geo_stream_state_type geo{};
    const bool placed = adr->point_geo_position != 0;
    if (placed && (status = mdb_init_point_address_geo_stream(wa, adr->point_geo_position, &geo,
                                                              side)) != MDB_STATUS_SUCCESS)
        return status;
    bool found = false;
    const mdb_point_addr_readers_type readers{
        &adr->points,      &reader, &adr->points2, &unitReader, placed ? &geo : nullptr,
        &adr->point_labels};
    // The status is held until the coordinate stream has been destroyed, so a failed read releases
    // it too. `found` is not passed on, because a range without point addresses is no error.
    status = mdb_extract_point_addr(wa, readers, where.shape.data(),
                                    static_cast<std::uint32_t>(where.shape.size()),
                                    where.link_length, where.point_index, address, &found);
    mdb_destroy_point_address_geo_stream(&geo);
    return status;
}

// Numbers, cities and postcodes of the address's range.
int NearestAddrInfo(MDB_work_area_tag_type* wa, const MDB_ulnk_hdr_type& h, std::uint8_t extraList,
                    const NearestAddrPoints& where, MDB_nrst_adrs_type* address)
{
    auto adr = std::make_unique<mdb_uadr_hdr_type>();
    int status = mdb_get_adr_hdr(wa, &h, adr.get(), nullptr, where.side_file);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const MDB_file_hndl_type file = wa->net.net_file;
    // Reaching range n takes n + 1 reads. The sum is 32-bit so that index 65535 does not wrap to 0
    // steps.
    const std::uint32_t steps = std::uint32_t{address->range_index} + 1;
    // Steps a list of value pairs up to the address's range. An empty list is left as the header
    // reader set it, and a list that ends early is not read further; the pair then standing in it
    // is used.
    const auto walkList = [&](mdb_list_state_type* list) -> int
    {
        if (list->bytes_left <= 0)
            return MDB_STATUS_SUCCESS;
        std::uint8_t buffer[16];
        mdb_fbuf_type reader{};
        int st = mdb_fbuf_init(&reader, file, list->position, buffer, sizeof buffer);
        for (std::uint32_t i = 0; i < steps && st == MDB_STATUS_SUCCESS && !list->end; ++i)
            st = mdb_get_nxt_list_item(list, &reader);
        return st;
    };
    if ((status = walkList(&adr->postcodes)) != MDB_STATUS_SUCCESS ||
        (status = walkList(&adr->cities)) != MDB_STATUS_SUCCESS)
        return status;
    // In these lists the first value belongs to side A and the second to side B.
    address->side_a.postcode = adr->postcodes.first;
    address->side_b.postcode = adr->postcodes.second;
    address->side_a.city = adr->cities.first;
    address->side_b.city = adr->cities.second;
    // The list number is 1-based, so 2 selects extra_cities[1], and 0 keeps the ordinary cities. A
    // number beyond the lists present is ignored.
    if (extraList != 0 && extraList <= adr->extra_city_count && extraList <= 7)
    {
        mdb_extra_city_list_type& e = adr->extra_cities[extraList - 1];
        if ((status = walkList(&e.list)) != MDB_STATUS_SUCCESS)
            return status;
        const auto city = [&](std::int32_t v)
        {
            // Such lists keep two extra bits below the city, so 21 gives city 5. -1 means no city
            // and has to bypass the shift, which would turn it into 0x3FFFFFFF.
            return e.self_kinded && v != -1
                       ? static_cast<std::int32_t>(static_cast<std::uint32_t>(v) >> 2)
                       : v;
        };
        address->side_a.city = city(e.list.first);
        address->side_b.city = city(e.list.second);
    }
    // A point address names its number; a place has the nearest point address of its range
    // where there is one, else the number of its range.
    if (where.wanted && where.point_index != -1)
        return NearestAddrPointFields(wa, adr.get(), where, address);
    // The house-number stream and the label masks, in step with the ranges.
    if (adr->numbers.bytes_left == 0)
        return where.wanted ? NearestAddrPointFields(wa, adr.get(), where, address)
                            : MDB_STATUS_SUCCESS;
    // 15 sets the bits of all four labels: with no mask given, the numbers serve every street name
    // of the link.
    if (adr->numbers.label_mask == 0 && (mdb_adr_is_frmt2(wa) || adr->label_masks.bytes_left <= 0))
        adr->numbers.label_mask = 15;
    std::uint8_t buffer[16], maskBuffer[4];
    mdb_fbuf_type reader{}, masks{};
    const bool maskList = adr->label_masks.bytes_left > 0;
    status = mdb_fbuf_init(&reader, file, adr->numbers.position, buffer, sizeof buffer);
    if (status == MDB_STATUS_SUCCESS && maskList)
        status =
            mdb_fbuf_init(&masks, file, adr->label_masks.position, maskBuffer, sizeof maskBuffer);
    // The mask list has one entry per number range, so both are read once per step. The mask goes
    // first because the number reader gets it through adr->numbers.
    for (std::uint32_t i = 0; i < steps && status == MDB_STATUS_SUCCESS; ++i)
    {
        if (maskList)
        {
            status = mdb_get_nxt_lbl_mask(&adr->label_masks, &masks, adr->numbers.label_count);
            adr->numbers.label_mask = static_cast<std::uint8_t>(adr->label_masks.mask);
        }
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_get_nxt_anum_rng(wa, &adr->numbers, &reader, 0);
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::vector<mdb_strm_state_type> alternates;
    if ((status = NearestAddrAlternates(wa, adr.get(), address->range_index, &alternates)) !=
        MDB_STATUS_SUCCESS)
        return status;
    const mdb_strm_state_type& n = adr->numbers;
    // Fills number and format of one side. The estimate depends on range_length and distance, so
    // both must be set in the address beforehand.
    const auto fill = [&](MDB_nrst_adrs_side_type* side, std::int32_t start, std::int32_t end,
                          std::uint8_t parity)
    {
        side->number = est_adr(start, end, parity, address->range_length, address->distance);
        side->format = 0;
        // The alternate range the result names, or the first that serves the street on a
        // side without numbers.
        const bool sideB = side == &address->side_b;
        const mdb_strm_state_type* alt = nullptr;
        // An alternate named by the search result takes precedence even on a side that has
        // ordinary numbers.
        if (where.alternate != 0 && where.alternate <= alternates.size())
            alt = &alternates[where.alternate - 1u];
        // Otherwise alternates are considered just for a side with parity 0, that is, without
        // ordinary numbers. The first one having numbers on that side and the bit of the side's
        // label is taken; mask 4, for example, serves label 2.
        for (std::size_t i = 0; alt == nullptr && parity == 0 && i < alternates.size(); ++i)
            if ((sideB ? alternates[i].parity_b : alternates[i].parity_a) != 0 &&
                (alternates[i].label_mask >> side->label_number & 1) != 0)
                alt = &alternates[i];
        if (alt != nullptr)
        {
            side->number = est_adr(
                sideB ? alt->start_b : alt->start_a, sideB ? alt->end_b : alt->end_a,
                sideB ? alt->parity_b : alt->parity_a, address->range_length, address->distance);
            side->format = sideB ? alt->format_b : alt->format_a;
            // Leaves before the label correction below, which goes by the mask of the ordinary
            // numbers and not by that of the alternate.
            return;
        }
        // If the ordinary numbers do not serve the label chosen so far, the side moves to the
        // lowest label they do serve: mask 6 with label 0 gives label 1. A mask of 0 changes
        // nothing.
        if ((n.label_mask >> side->label_number & 1) == 0)
            for (std::uint8_t k = 0; k < 4; ++k)
                if (n.label_mask >> k & 1)
                {
                    side->label_number = k;
                    side->street_label = static_cast<std::int32_t>(h.labels[k].label);
                    break;
                }
    };
    fill(&address->side_a, n.start_a, n.end_a, n.parity_a);
    fill(&address->side_b, n.start_b, n.end_b, n.parity_b);
    // Comes after the estimates because a point address found here overwrites number and format of
    // its side.
    return where.wanted ? NearestAddrPointFields(wa, adr.get(), where, address)
                        : MDB_STATUS_SUCCESS;
}

// Works out where on the link the address lies and then has NearestAddrInfo read it. In position
// mode the place is known and range and distance follow from it; in the other modes range and
// distance are given and the place is interpolated. The resolution must already be the finest, as
// mdb_extract_adr sets it.
int NearestAddrExtract(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t rsltn,
                       std::uint8_t mode, const mdb_extract_adr_type* record,
                       mdb_apt_adr_srch_wa_type* side_file, MDB_nrst_adrs_type* address)
{
    MDB_ulnk_hdr_type h{};
    h.link_id = record->link_id;
    int status = MDB_get_lnk_hdr(wa, &h, 0);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A link header has four labels, so the mask keeps the index within them.
    std::uint8_t labelNumber = record->label_number & 3;
    std::uint32_t label = h.labels[labelNumber].label;
    if (mode == gcMdbExtractPosition)
    {
        std::uint32_t from = h.link_id;
        std::uint8_t slot = 0;
        if (mdb_get_local_name(wa, &from, &label, &slot, true, false) == MDB_STATUS_SUCCESS)
        {
            labelNumber = slot & 3;
            // The name may come from a different link. Its header is adopted if it can be read and
            // either has addresses or this link has none; segments, ranges and numbers below then
            // come from that link.
            if (from != h.link_id)
            {
                MDB_ulnk_hdr_type other{};
                other.link_id = from;
                if (MDB_get_lnk_hdr(wa, &other, 0) == MDB_STATUS_SUCCESS &&
                    (other.adr_flag != 0 || h.adr_flag == 0))
                    h = other;
                else
                {
                    // The other link was turned down, so `from` is reset and the name is chosen
                    // again with the fifth argument false.
                    from = h.link_id;
                    if (mdb_get_local_name(wa, &from, &label, &slot, false, false) !=
                        MDB_STATUS_SUCCESS)
                        label = h.labels[0].label;
                    labelNumber = slot & 3;
                }
            }
        }
        else
            label = h.labels[0].label;
    }
    // Both sides start with the same label; NearestAddrInfo may move one of them to another label
    // when its numbers require it.
    for (MDB_nrst_adrs_side_type* side : {&address->side_a, &address->side_b})
    {
        side->street_label = static_cast<std::int32_t>(label);
        side->label_number = labelNumber;
    }

    std::vector<NearestAddrSegment> segments;
    if ((status = NearestAddrSegments(wa, &h, line, rsltn, &segments)) != MDB_STATUS_SUCCESS)
        return status;
    // The size serves as "not found", and heading and segment are set only for a smaller value.
    std::size_t place = segments.size();
    if (mode == gcMdbExtractPosition)
    {
        // Ordinal and segment index fit this list only if the record was measured with the same
        // rsltn, since another point cap could number the segments differently.
        for (std::size_t k = 0; k < segments.size(); ++k)
            if (segments[k].line == record->line && segments[k].index == record->segment)
                place = k;
        if (place < segments.size())
        {
            const NearestAddrSegment& s = segments[place];
            const scposn_type at{record->lat, record->lon};
            address->range_index = s.range;
            // Distance from the start of the range, not of the link. With segments of 100 in range
            // 0 and 40 and 60 in range 1, a place 25 into the last one gives 40 + 25 = 65.
            std::uint64_t before = 0;
            for (std::size_t k = 0; k < place; ++k)
                if (segments[k].range == s.range)
                    before += segments[k].length;
            before += mdb_seglen(NearestAddrDelta(at.lon, s.a.lon), at.lat - s.a.lat, s.cosine);
            // Summed in 64 bits and held at the largest 32-bit value instead of turning negative.
            address->distance =
                static_cast<std::int32_t>(before > 0x7FFFFFFF ? 0x7FFFFFFF : before);
            NearestAddrPlace(address, at);
            NearestAddrSegmentOf(segments, place, address);
        }
    }
    else
    {
        address->range_index = record->range_index;
        address->distance = record->distance;
        // Length of the range's segments already passed. For lengths 40 and 60 and distance 65 the
        // second segment is reached with 40 walked, and the place lies 25/60 of the way along it.
        std::int64_t walked = 0;
        for (std::size_t k = 0; k < segments.size(); ++k)
        {
            const NearestAddrSegment& s = segments[k];
            if (s.range != record->range_index)
                continue;
            // Noted before the distance test, so that a distance beyond the range's end still gets
            // the heading of its last segment.
            place = k;
            // A segment of length 0 is passed over because the length is the divisor below.
            if (walked + s.length >= record->distance && s.length > 0)
            {
                const std::int64_t part = record->distance - walked;
                // The products are formed in 64 bits. The longitude uses the wrapped difference
                // and an unsigned addition, so a segment crossing the wrap of the circle is
                // interpolated along its short way.
                const scposn_type at{
                    static_cast<std::int32_t>(s.a.lat +
                                              (std::int64_t{s.b.lat} - s.a.lat) * part / s.length),
                    static_cast<std::int32_t>(
                        static_cast<std::uint32_t>(s.a.lon) +
                        static_cast<std::uint32_t>(static_cast<std::int32_t>(
                            std::int64_t{NearestAddrDelta(s.b.lon, s.a.lon)} * part / s.length)))};
                NearestAddrPlace(address, at);
                break;
            }
            walked += s.length;
            // Moves the place to the end of the segment passed; if the distance is never reached,
            // the range's end remains as the place.
            NearestAddrPlace(address, s.b);
        }
        if (place < segments.size())
            NearestAddrSegmentOf(segments, place, address);
    }
    std::uint64_t length = 0;
    for (const NearestAddrSegment& s : segments)
        if (s.range == address->range_index)
            length += s.length;
    address->range_length = static_cast<std::int32_t>(length > 0x7FFFFFFF ? 0x7FFFFFFF : length);
    // A link without address data still yields place, heading, street label and range length.
    if (h.adr_flag == 0)
        return MDB_STATUS_SUCCESS;
    NearestAddrPoints where;
    where.side_file = side_file;
    where.wanted = mode == gcMdbExtractPosition || record->point_index != -1;
    where.point_index = mode == gcMdbExtractPosition ? -1 : record->point_index;
    where.alternate = mode == gcMdbExtractResult ? record->alternate : 0;
    // Measured over the whole link, not the range, because point addresses are placed along the
    // link's full shape.
    std::uint64_t linkLength = 0;
    for (const NearestAddrSegment& s : segments)
    {
        linkLength += s.length;
        // Room for two points is required, as a segment can add both ends. The loop goes on when
        // the shape is full so that linkLength still covers the remaining segments.
        if (where.shape.size() + 2 > gcNearestAddrShapePoints)
            continue;
        // Adjoining segments share a point, which is stored once: A-B and B-C give A, B, C. A gap
        // between lines keeps both ends.
        if (where.shape.empty() || where.shape.back().lat != s.a.lat ||
            where.shape.back().lon != s.a.lon)
            where.shape.push_back(s.a);
        where.shape.push_back(s.b);
    }
    where.link_length =
        static_cast<std::int32_t>(linkLength > 0x7FFFFFFF ? 0x7FFFFFFF : linkLength);
    return NearestAddrInfo(wa, h, mode == gcMdbExtractResult ? record->extra_city_list : 0, where,
                           address);
}
// Stores point `index` of the group that starts at `first` in its side of the address.
void NearestAddrStorePoint(const mdb_strm_state_type& points, std::int64_t first,
                           std::int64_t index, const std::vector<NearestAddrUnit>& units,
                           const std::vector<NearestAddrUnit>& labels, const scposn_type& one,
                           const scposn_type& two, MDB_nrst_adrs_type* address)
{
    // Indices in a group run through side A first and then side B. With first = 10 and count_a =
    // 3, points 10 to 12 are on side A and 13 is the first of side B.
    const int side = index - first < points.count_a ? 0 : 1;
    const std::int32_t start = side == 0 ? points.start_a : points.start_b;
    const std::int32_t end = side == 0 ? points.end_a : points.end_b;
    const std::uint8_t parity = side == 0 ? points.parity_a : points.parity_b;
    const std::int64_t within = index - first - (side == 0 ? 0 : points.count_a);
    // Parity 3 steps through consecutive numbers, another parity through every second one,
    // downwards if the range descends. Start 20, end 14, parity 1 and within 2 give 20 - 2 * 2 =
    // 16.
    const std::int64_t step = (parity == 3 ? 1 : 2) * (end < start ? -1 : 1);
    MDB_nrst_adrs_side_type& out = side == 0 ? address->side_a : address->side_b;
    out.number = static_cast<std::int32_t>(start + step * within);
    out.format = side == 0 ? points.format_a : points.format_b;
    out.point1 = one;
    out.point2 = two;
    // Reset first, since a nearer point without a unit may replace one that had a unit.
    out.unit_number = 0;
    out.unit_format = 0;
    for (const NearestAddrUnit& unit : units)
        if (unit.point == index)
        {
            out.unit_number = unit.start;
            out.unit_format = unit.format;
        }
    out.point_label = -1;
    for (const NearestAddrUnit& label : labels)
        if (label.point == index)
            out.point_label = label.start;
}
} // namespace

void mdb_clear_nrst_adrs(MDB_nrst_adrs_type* address)
{
    *address = {};
    // In these fields -1 stands for "none", which zero filling alone would not express.
    for (MDB_nrst_adrs_side_type* side : {&address->side_a, &address->side_b})
        side->city = side->postcode = side->street_label = side->point_label = -1;
}

int mdb_extract_adr(MDB_work_area_tag_type* work_area, MDB_uline_type* line, std::uint16_t rsltn,
                    std::uint8_t mode, const mdb_extract_adr_type* record,
                    MDB_nrst_adrs_type* address)
{
    mdb_clear_nrst_adrs(address);
    if (record->link_id == gcNearestAddrNone)
        return MDB_STATUS_NOTHING;
    // The finest level is needed for the walk over the link. NearestAddrExtract has many exits, so
    // the level is restored here, after it returns.
    const std::uint8_t remembered = work_area->search.rsltn_level;
    (void)MDB_set_rsltn(work_area, gcNearestAddrFinestBits, 0);
    // Without the map's point-address side file the point data in NET is still read.
    mdb_apt_adr_srch_wa_type side{};
    const bool sideOpen = mdb_apt_open_adr_srch_wa(work_area->id.map_id, &side) == 0;
    // A side file that could not be opened is passed as null, which NearestAddrPointFields takes
    // as no side-file points.
    const int status = NearestAddrExtract(work_area, line, rsltn, mode, record,
                                          sideOpen ? &side : nullptr, address);
    if (sideOpen)
        (void)mdb_apt_close_adr_srch_wa(&side);
    work_area->search.rsltn_level = remembered;
    return status;
}

int MDB_get_nrst_adr(MDB_work_area_tag_type* work_area, MDB_uline_type* line, std::uint16_t rsltn,
                     const MDB_nrst_linfo_type* nearest, MDB_nrst_adrs_type* address)
{
    // A copy, so the caller's record stays as it is. The position is projected again because
    // `nearest` may come from a coarser level, while the extraction needs line ordinal and segment
    // index at the finest one.
    MDB_nrst_linfo_type onLink = *nearest;
    const int status = MDB_get_lnk_xref(work_area, &nearest->nrst_posn, line, rsltn, &onLink);
    if (status != MDB_STATUS_SUCCESS)
    {
        mdb_clear_nrst_adrs(address);
        return status;
    }
    mdb_extract_adr_type record{};
    record.link_id = nearest->lnk_id;
    record.lat = onLink.nrst_posn.lat;
    record.lon = onLink.nrst_posn.lon;
    // After MDB_get_lnk_xref this is the line's ordinal in the link, not a feature id.
    record.line = static_cast<std::int32_t>(onLink.line_id);
    record.segment = onLink.seg_idx;
    record.point_index = -1;
    return mdb_extract_adr(work_area, line, rsltn, gcMdbExtractPosition, &record, address);
}

// Reads the address for a range already described in `address`: the caller must have set
// range_index, range_length and distance. Place, heading and segment are not worked out here, and
// failure clears the whole address.
int MDB_extract_nrst_adr(MDB_work_area_tag_type* work_area, std::uint32_t link_id,
                         MDB_nrst_adrs_type* address)
{
    MDB_ulnk_hdr_type h{};
    h.link_id = link_id;
    int status = MDB_get_lnk_hdr(work_area, &h, 0);
    // Without address data the call succeeds and leaves the address untouched, street labels
    // included.
    if (status == MDB_STATUS_SUCCESS && h.adr_flag == 0)
        return MDB_STATUS_SUCCESS;
    if (status == MDB_STATUS_SUCCESS)
    {
        std::uint32_t from = link_id, label = h.labels[0].label;
        std::uint8_t slot = 0;
        if (mdb_get_local_name(work_area, &from, &label, &slot, false, false) != MDB_STATUS_SUCCESS)
            label = h.labels[0].label;
        for (MDB_nrst_adrs_side_type* side : {&address->side_a, &address->side_b})
        {
            side->street_label = static_cast<std::int32_t>(label);
            side->label_number = slot & 3;
        }
        // The default NearestAddrPoints wants no points, so the numbers are estimates from the
        // ranges.
        status = NearestAddrInfo(work_area, h, 0, NearestAddrPoints{}, address);
    }
    if (status != MDB_STATUS_SUCCESS)
        mdb_clear_nrst_adrs(address);
    return status;
}

// Steps through the groups of point addresses together with their unit, label and coordinate
// streams. With point_index -1 it keeps the point nearest to the address's place, separately for
// side A and side B; otherwise it looks for that one point. Reaching the end of the groups without
// a hit is a success with *found false.
int mdb_extract_point_addr(MDB_work_area_tag_type* work_area,
                           const mdb_point_addr_readers_type& readers, const scposn_type* shape,
                           std::uint32_t shape_count, std::int32_t link_length,
                           std::int32_t point_index, MDB_nrst_adrs_type* address, bool* found)
{
    mdb_strm_state_type* points = readers.points;
    mdb_addr_pnt_geo_stream_state_type* geo = readers.geo;
    *found = false;
    const bool byPlace = point_index == -1;
    const scposn_type place{address->lat, address->lon};
    // Declared outside the group loop, because a range can have several groups and the nearest
    // point of a side may be in any of them.
    std::uint64_t nearest[2] = {std::numeric_limits<std::uint64_t>::max(),
                                std::numeric_limits<std::uint64_t>::max()};
    // Index of the next coordinate record. It runs on from group to group, since the stream is
    // read once from its start.
    std::int64_t read = 0;
    std::uint32_t range = 0;
    std::vector<NearestAddrUnit> units, labels;
    mdb_addr_pnt_lbl_strm_state_type labelStream{};
    labelStream.label = -1;
    // By place, reading goes on until the wanted range has been passed, as a later group of it may
    // hold a nearer point. By index, it stops at the hit.
    while (byPlace ? range <= address->range_index : !*found)
    {
        bool group = false;
        int status = mdb_get_next_point_addr_group(work_area, readers.reader, points, &group);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (!group)
            break;
        const std::int64_t first = points->point_index;
        const std::int64_t count = std::int64_t{points->count_a} + points->count_b;
        // Decided before the range counter moves on, because a group that completes its range
        // still belongs to it.
        const bool wanted = byPlace ? range == address->range_index
                                    : point_index >= first && point_index < first + count;
        if (points->item_complete != 0)
            ++range;
        // The unit ranges of the group's points with units, kept for the wanted group only.
        units.clear();
        for (int side = 0; side < 2; ++side)
        {
            const std::int32_t n = side == 0 ? points->count_a : points->count_b;
            const std::uint8_t format = side == 0 ? points->format_a : points->format_b;
            for (std::int32_t k = 0;
                 k < n && format == gcNearestAddrUnits && readers.units->end_of_stream == 0; ++k)
            {
                mdb_strm_state_type* u = readers.units;
                // Read for unwanted groups too. The stream has entries just for points in the unit
                // format, and leaving some unread would shift the units of later points.
                if ((status = mdb_get_next_point_addr_trail(work_area, readers.unit_reader, u)) !=
                    MDB_STATUS_SUCCESS)
                    return status;
                if (wanted)
                    units.push_back({first + (side == 0 ? 0 : points->count_a) + k,
                                     u->parity_a != 0 ? u->start_a : u->start_b,
                                     u->parity_a != 0 ? u->format_a : u->format_b});
            }
        }
        // The labels of the group's points with text suffixes, likewise.
        labels.clear();
        for (int side = 0; side < 2 && readers.labels != nullptr; ++side)
        {
            const std::int32_t n = side == 0 ? points->count_a : points->count_b;
            const std::uint8_t format = side == 0 ? points->format_a : points->format_b;
            for (std::int32_t k = 0;
                 k < n && format == gcNearestAddrSuffixed && readers.labels->code_width != 0; ++k)
            {
                if ((status = mdb_get_point_addr_lbl(readers.labels, 0, &labelStream)) !=
                    MDB_STATUS_SUCCESS)
                    return status;
                // -1 means no further label here, so the rest of this side's points go without
                // one.
                if (labelStream.label == -1)
                    break;
                if (wanted)
                    labels.push_back(
                        {first + (side == 0 ? 0 : points->count_a) + k, labelStream.label, 0});
            }
        }
        if (!wanted || count == 0)
            continue;
        // Without coordinates a result's point keeps the place; a place finds none.
        if (geo == nullptr)
        {
            if (!byPlace)
                NearestAddrStorePoint(*points, first, point_index, units, labels, place, place,
                                      address);
            *found = !byPlace;
            // By index the loop ends now that the point is found; by place it moves on to the next
            // group with nothing stored.
            continue;
        }
        while (read < first + count && geo->end == 0)
        {
            // The coordinate records come one per point address, in point order.
            mdb_addr_pnt_geo_info_type record{};
            if ((status = mdb_get_nxt_point_address_geo(geo, &record)) != MDB_STATUS_SUCCESS)
                return status;
            const std::int64_t index = read++;
            // Records of earlier, unwanted groups were not read when those groups were passed, so
            // they are consumed and dropped here.
            if (index < first || (!byPlace && index != point_index))
                continue;
            const int side = index - first < points->count_a ? 0 : 1;
            scposn_type one{}, two{};
            // A record that cannot be placed on the shape is passed over, and the remaining ones
            // are still tried.
            if (mdb_adr_pnt_place_on_shape(shape, shape_count, link_length, &record, &one, &two) !=
                MDB_STATUS_SUCCESS)
                continue;
            if (byPlace)
            {
                // Measured from the second of the two positions. The comparison is strict, so of
                // equally distant points on a side the one with the lower index stays.
                const std::uint64_t d = MDB_flat_dist(&two, &place);
                if (d >= nearest[side])
                    continue;
                nearest[side] = d;
            }
            NearestAddrStorePoint(*points, first, index, units, labels, one, two, address);
            *found = true;
        }
    }
    return MDB_STATUS_SUCCESS;
}
