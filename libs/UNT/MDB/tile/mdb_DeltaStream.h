#pragma once
// Coordinate delta streams of RGN shapes: a start point followed by a bit stream of longitude
// and latitude differences, and the two kinds of refinement streams that add precision to an
// already decoded shape. The decoders read the work area's RGN file from its current position,
// page by page through the host's cached pages, least significant bit first.
//
// End of a stream: a value is read only when the bits left, rounded down to whole bytes, hold
// it; the bits of a stream's last partial byte never decode. The end of the stream in the
// middle of a point ends the decoding and keeps the points decoded before it.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

// A growing list of positions (a plain heap block; mdb_posn_list_free releases it).
struct MDB_posn_list_type
{
    scposn_type* items;
    std::uint32_t count;
    std::uint32_t capacity;
};

// 0, or 2 when the list cannot grow.
[[nodiscard]] int mdb_posn_list_append(MDB_posn_list_type* list, scposn_type position);
void mdb_posn_list_free(MDB_posn_list_type* list);

// Delta flags: one extra latitude bit per point; extra bits into the latitude's low bits;
// the stream begins with an extra-bits descriptor.
constexpr std::uint8_t gcMdbDltExtraBit = 0x01;
constexpr std::uint8_t gcMdbDltExtraInLat = 0x02;
constexpr std::uint8_t gcMdbDltExtraDescriptor = 0x04;

// The shared bit reader of the delta decoders (kept in their states).
struct MDB_dlt_reader_type
{
    MDB_file_hndl_type file;
    // Stream bytes not yet loaded into the bit store.
    std::int32_t bytes_left;
    // File offset where the next host page starts, and what is left of the current one.
    std::int32_t next_page_offset;
    std::uint32_t page_left;
    const std::uint8_t* cursor;
    // Loaded bits, least significant first.
    std::uint64_t store;
    std::uint8_t bits_available;
};

struct MDB_unpck_dlts_ws_type
{
    // Coordinate bits of the stream: every delta is shifted left by 32 - bits.
    std::uint8_t bits;
    std::uint8_t flags;
    // Stream length in bytes.
    std::int32_t bytes_left;
    std::int32_t start_lat, start_lon;
    MDB_work_area_tag_type* work_area;
    // High nibble: extra bits per point (0-8); bit 2: presence bits; bit 3: flags bit 1.
    std::uint8_t extra_ctrl;
    MDB_dlt_reader_type reader;
    // Per axis: bits 0-4 bits per value, bit 6 fixed sign, bit 7 negative, bits 8-31 the
    // escape value -2^base.
    std::uint32_t lon_desc, lat_desc;
    std::int32_t adj_start_lat, adj_start_lon;
    // The decoded shape's box; east and west relative to the start longitude while decoding.
    std::int32_t north, east, south, west;
    // Set when the stream carried extra bits.
    std::uint8_t extra_flag;
};

struct MDB_unpck_er_dlts_ws_type
{
    std::uint8_t bits;
    std::uint32_t bytes_left;
    MDB_work_area_tag_type* work_area;
    MDB_dlt_reader_type reader;
    std::int32_t north, east, south, west;
};

// Refinement mode 0 decodes the shape and appends its points (the start point first), giving
// their number; mode 1 adds the deltas to the first count positions of the list, giving the
// number refined. 0 when the file gives no bytes at the stream position.
std::uint32_t mdb_unpck_dlts(MDB_unpck_dlts_ws_type* ws, MDB_posn_list_type* list,
                             std::uint16_t count, std::uint8_t refine);
// The shape decoder after the stream's header; with store 0 only the box is computed.
std::uint32_t mdb_unpck_more_dlts_pl(MDB_unpck_dlts_ws_type* ws, MDB_posn_list_type* list,
                                     std::uint16_t store);
// The refinement loop after the stream's header.
std::uint32_t mdb_unpck_dlt_er_dlts_pl(MDB_unpck_dlts_ws_type* ws, MDB_posn_list_type* list,
                                       std::uint16_t count);
// Fixed-width refinement: adds (bits + 1)-bit deltas to the positions in turn and cuts the
// list to the refined ones; gives the new length (0 when the file gives no bytes).
std::uint32_t mdb_unpck_nbit_er_dlts(MDB_unpck_er_dlts_ws_type* ws, MDB_posn_list_type* list);

// The next n (1-32) bits as the top bits of a value; at the end of the data the bits there
// are, zero-filled.
std::uint32_t get_stream_bits(MDB_dlt_reader_type* reader, std::uint32_t n);
// The same, but 1 when the bits left, rounded down to whole bytes, are fewer than n.
std::uint32_t get_stream_bits_more(MDB_dlt_reader_type* reader, std::uint32_t n);
// One delta in semicircles by its descriptor; false at the end of the stream.
bool get_dlt(MDB_unpck_dlts_ws_type* ws, std::uint32_t descriptor, std::int32_t* delta);
// One fixed-width refinement value (bits + 1 wide) shifted by 8 - bits; false at the end
// marker or the end of the stream.
bool get_er_dlt(MDB_unpck_er_dlts_ws_type* ws, std::int32_t* delta);
