#pragma once
// The point addresses of a link: their places along the link and their positions (coordinate
// data read most significant bit first, deltas huffman-coded), and their labels in one or
// more languages. The link's address header tells where both lie. Statuses: 0, 1 bad data (a
// code the table does not hold, a record cut by the end of the data), or a host status.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/search/mdb_AdrBits.h"
#include "UNT/MDB/tile/mdb_AddressTypes.h"

#include <cstdint>

struct mdb_apt_adr_srch_wa_type;
struct MDB_lnk_dscrptr_type;
struct MDB_uline_type;

// One point address's place (a signed fraction of the link in units of 2^-20) and its two
// offsets with optional headings (semicircle angles).
struct mdb_addr_pnt_geo_info_type
{
    std::int32_t place;
    scposn_type offset1;
    std::uint8_t heading1_present;
    std::int32_t heading1;
    scposn_type offset2;
    std::uint8_t heading2_present;
    std::int32_t heading2;
};

struct mdb_addr_pnt_geo_stream_state_type
{
    MDB_work_area_tag_type* work_area;
    // Bits of the place field (0: none).
    std::uint8_t place_width;
    AdrBitCursor_t reader;
    std::uint32_t bits_read;
    std::uint32_t length_bits;
    std::uint8_t end;
    // Set when a code could not be decoded.
    std::uint8_t error;
    // Look-ahead bits, left-aligned, and their count.
    std::uint64_t window;
    std::uint8_t held;
    // The latitude and longitude delta tables; owned tables are freed by the destroy call.
    MDB_huffman_tbl_type tables[2];
    // Deltas are shifted up by this many bits.
    std::uint8_t shift;
};

// Loads the map's two coordinate tables (NET flags bits 6-9 and 10-13) and starts at the
// coordinate data (var-size length, then the data), in the side file when points is given.
[[nodiscard]] int mdb_init_point_address_geo_stream(MDB_work_area_tag_type* work_area,
                                                    std::int32_t offset,
                                                    mdb_addr_pnt_geo_stream_state_type* state,
                                                    mdb_apt_adr_srch_wa_type* points);
// The same with tables already made ready (not owned) and the delta shift given.
[[nodiscard]] int mdb_start_point_address_geo_stream(mdb_addr_pnt_geo_stream_state_type* state,
                                                     MDB_file_hndl_type file, std::int32_t offset,
                                                     const MDB_huffman_tbl_type& latitudes,
                                                     const MDB_huffman_tbl_type& longitudes,
                                                     std::uint8_t shift);
void mdb_destroy_point_address_geo_stream(mdb_addr_pnt_geo_stream_state_type* state);
// The next point address's record; sets end once the data is used up.
[[nodiscard]] int mdb_get_nxt_point_address_geo(mdb_addr_pnt_geo_stream_state_type* state,
                                                mdb_addr_pnt_geo_info_type* record);
[[nodiscard]] int read_coordinate(mdb_addr_pnt_geo_stream_state_type* state, scposn_type* offset,
                                  std::uint8_t* heading_present, std::int32_t* heading);
[[nodiscard]] int mdb_decode_huff_sym_frwd(mdb_addr_pnt_geo_stream_state_type* state,
                                           std::uint32_t table, std::uint32_t* symbol);

// The two positions of a point address on a link: its place measured along the link's lines
// (through the sub-link descriptor when given, else the lines of line->link_id at the current
// level, read into line with the point cap), the offsets rotated from the direction there
// (offset latitude along it, longitude across it to the right). 1 when the place lies beyond
// the lines or a direction is zero.
[[nodiscard]] int mdb_convert_point_address_geo_pnt(MDB_work_area_tag_type* work_area,
                                                    const MDB_lnk_dscrptr_type* sublinks,
                                                    MDB_uline_type* line, std::uint16_t resolution,
                                                    std::int32_t link_length,
                                                    const mdb_addr_pnt_geo_info_type* record,
                                                    scposn_type* first, scposn_type* second);
// The same on a shape of count points.
[[nodiscard]] int mdb_adr_pnt_place_on_shape(const scposn_type* points, std::uint32_t count,
                                             std::int32_t link_length,
                                             const mdb_addr_pnt_geo_info_type* record,
                                             scposn_type* first, scposn_type* second);
// An offset (along, across to the right) in the frame of a direction (north, east scaled by
// the cosine; its length) turned into a position around base; cosine of the base latitude.
void mdb_fxd_rot_to_latlon(const scposn_type* base, std::int32_t along, std::int32_t across,
                           std::int32_t north, std::int32_t east, std::uint32_t length,
                           std::int32_t cosine, scposn_type* out);

// Where the label reader of one link stands, and the label found.
struct mdb_addr_pnt_lbl_strm_state_type
{
    // All ones: none.
    std::int32_t label;
    std::uint8_t language;
    std::int32_t position;
    std::uint8_t bit_offset;
    std::uint8_t started;
};

// The next point address's label in the language (0: any); the first alternative when none
// has the language.
[[nodiscard]] int mdb_get_point_addr_lbl(const mdb_addr_pnt_lbl_state_type* labels,
                                         std::uint8_t language,
                                         mdb_addr_pnt_lbl_strm_state_type* stream);
// Reads count labels and gives the one at the wanted index (0-based).
[[nodiscard]] int mdb_get_point_addr_lbl_ex(const mdb_addr_pnt_lbl_state_type* labels,
                                            std::uint8_t language, std::uint32_t wanted,
                                            std::uint32_t count,
                                            mdb_addr_pnt_lbl_strm_state_type* stream,
                                            std::int32_t* label, std::uint8_t* label_language);
