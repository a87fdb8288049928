#pragma once
// The address at a place on a road link: the house numbers on both sides (interpolated along
// the link's address range), their cities, postcodes and street names, the place itself, the
// heading of the link there and its segment. The place is a position near one of the link's
// lines (position mode) or a result of the address search (result mode). Statuses: 0, 3 a
// link id all ones, or a reader's status. Nothing here throws.
//
// Where the link has point addresses, a place reports on each side the point address of its
// range nearest to it (position mode), a result the point it names (result mode); elsewhere
// the point fields keep the place (positions) and none (labels), and the numbers come from the
// ranges.

#include "UNT/MDB/search/mdb_LinkXref.h"

#include <cstdint>

struct MDB_work_area_tag_type;
struct MDB_uline_type;
struct mdb_strm_state_type;
struct mdb_fbuf_type;
struct mdb_addr_pnt_geo_stream_state_type;
struct mdb_addr_pnt_lbl_state_type;

// The extract record: the link and either layout.
struct mdb_extract_adr_type
{
    std::uint32_t link_id;
    // Position mode (1).
    std::int32_t lat, lon;
    // The ordinal of the nearest line within the link and the segment's index on it.
    std::int32_t line;
    std::uint16_t segment;
    // Result mode (0): point index (all ones: not a point address), distance along the range,
    // range index, label number, extra city list (1-based; 0 the city list), alternate item.
    std::int32_t point_index;
    std::int32_t distance;
    std::uint16_t range_index;
    std::uint8_t label_number;
    std::uint8_t extra_city_list;
    std::uint8_t alternate;
};

// One side of the address at a place.
struct MDB_nrst_adrs_side_type
{
    std::int32_t number;
    // All ones none.
    std::int32_t city;
    std::int32_t postcode;
    std::int32_t street_label;
    std::uint8_t format;
    std::uint8_t label_number;
    std::int32_t unit_number;
    std::uint8_t unit_format;
    // All ones none.
    std::int32_t point_label;
    scposn_type point1, point2;
};

struct MDB_nrst_adrs_type
{
    // From the start of the place's range, flat units.
    std::int32_t distance;
    std::int32_t lat, lon;
    // The link's direction at the place as a semicircle angle.
    std::int32_t heading;
    std::uint16_t range_index;
    MDB_nrst_adrs_side_type side_a, side_b;
    std::int32_t range_length;
    scposn_type segment[2];
};

constexpr std::uint8_t gcMdbExtractResult = 0;
constexpr std::uint8_t gcMdbExtractPosition = 1;

// All zeros with cities, postcodes, street labels and point labels all ones.
void mdb_clear_nrst_adrs(MDB_nrst_adrs_type* address);

// The address at the place given by the record; rsltn is the point cap of the line reads.
[[nodiscard]] int mdb_extract_adr(MDB_work_area_tag_type* work_area, MDB_uline_type* line,
                                  std::uint16_t rsltn, std::uint8_t mode,
                                  const mdb_extract_adr_type* record, MDB_nrst_adrs_type* address);

// The address at the nearest point of a line found near a position: the point is
// cross-referenced onto the line's link first. On a failure the address is cleared.
[[nodiscard]] int MDB_get_nrst_adr(MDB_work_area_tag_type* work_area, MDB_uline_type* line,
                                   std::uint16_t rsltn, const MDB_nrst_linfo_type* nearest,
                                   MDB_nrst_adrs_type* address);

// Fills the numbers, cities and postcodes for the range index, distance and range length the
// address already holds, with both sides' street names from the road's local name. A link
// without address data leaves the address as it is; on a failure it is cleared.
[[nodiscard]] int MDB_extract_nrst_adr(MDB_work_area_tag_type* work_area, std::uint32_t link_id,
                                       MDB_nrst_adrs_type* address);

// The readers of a link's point addresses, each standing at the start of its data: the
// point-address stream, a second reader over the same stream for the unit ranges, the
// coordinate stream (null: none, the points keep the place as their positions) and the labels
// of the points with text suffixes (null: none).
struct mdb_point_addr_readers_type
{
    mdb_strm_state_type* points;
    mdb_fbuf_type* reader;
    mdb_strm_state_type* units;
    mdb_fbuf_type* unit_reader;
    mdb_addr_pnt_geo_stream_state_type* geo;
    const mdb_addr_pnt_lbl_state_type* labels;
};

// The point-address fields of both sides: with point_index all ones the point of the
// address's range whose second position lies nearest to the address's place, on each side;
// else the side and point that point_index names. A point with units (kind 17 class 0) takes
// the start and format of its unit range (the unit ranges follow their group, one per point,
// side A's first), a point with a text suffix (kind 17 class 6) its label (one per point). shape
// holds the link's points in order and link_length its flat length. *found tells whether a point
// was stored; a point that does not lie on the shape is passed over. Statuses: 0 or a reader's
// status.
[[nodiscard]] int mdb_extract_point_addr(MDB_work_area_tag_type* work_area,
                                         const mdb_point_addr_readers_type& readers,
                                         const scposn_type* shape, std::uint32_t shape_count,
                                         std::int32_t link_length, std::int32_t point_index,
                                         MDB_nrst_adrs_type* address, bool* found);
