#pragma once
// The unpacked address data of one road link and the states of the readers that walk it:
// the postcode and city lists, the label-mask list, the house-number range streams and the
// point-address label section. mdb_AdrHeader.h fills them, mdb_AdrStream.h reads the range
// streams. Plain records, zeroed and set up by the address header reader.

#include "UNT/MDB/core/mdb_BitBuffer.h"

#include <cstdint>

// A list of per-range values of the two sides (postcodes or cities).
struct mdb_list_state_type
{
    // Set once the list is exhausted.
    std::uint8_t end;
    // All ones: none.
    std::int32_t second;
    std::int32_t first;
    // Items left for the current values.
    std::int16_t repeat;
    // File offset of the list body.
    std::int32_t position;
    std::int16_t bytes_left;
    // Value width in bytes (1-3).
    std::int16_t width;
};

// The label masks of the ranges: which of the link's street names each range belongs to.
struct mdb_lbl_amask_state_type
{
    std::int32_t position;
    std::int32_t bytes_left;
    std::uint32_t mask;
    std::uint8_t repeat;
};

// One bit-packed house-number range stream (mdb_AdrStream.h).
struct mdb_strm_state_type
{
    std::int32_t cursor_a, cursor_b;
    std::int32_t start_a, start_b;
    std::int32_t end_a, end_b;
    std::int32_t last_length_a, last_length_b;
    // Field descriptors: bits 0-5 the width, bit 6 a negated magnitude, bit 7 two's
    // complement. A skip descriptor of 0 means the stream header is not read yet.
    std::uint8_t length_desc;
    std::uint8_t skip_desc;
    // 0 none, 1 even, 2 odd, 3 all.
    std::uint8_t parity_a, parity_b;
    std::uint8_t default_parity_a, default_parity_b;
    // Up to 64 bits not yet taken, the next one lowest.
    std::uint64_t window;
    // File offset of the stream's first byte.
    std::int32_t position;
    // Bytes of the stream not yet loaded into the window.
    std::uint16_t bytes_left;
    std::uint16_t pending_skips;
    std::uint8_t bits_left;
    // Number formats of the two sides (point-address streams).
    std::uint8_t format_a, format_b;
    // 1 when the item just read closes a group (always for house-number streams).
    std::uint8_t item_complete;
    std::uint8_t end_of_stream;
    // The link's street labels (0-4) and the current range's mask of them.
    std::uint8_t label_count;
    std::uint8_t label_mask;
    // Point-address streams: the first point of the current group and the points of the
    // current ranges.
    std::int32_t point_index;
    std::int32_t count_a, count_b;
};

// Where the point-address labels of a link lie and how they are coded.
struct mdb_addr_pnt_lbl_state_type
{
    std::int32_t position;
    std::uint8_t bit_offset;
    // Bits of a label reference (8-22).
    std::uint8_t code_width;
    // Bits of the language field (6 or 0).
    std::uint8_t language_width;
    std::int32_t end;
    mdb_fbitbuf_tag_type reader;
    mdb_mbitbuf_multi_read_user_type multi_read;
};

// An extra list of cities of the link's ranges.
struct mdb_extra_city_list_type
{
    // Two bits, 255 when unused.
    std::uint8_t kind;
    // Each value carries its kind in its two lowest bits.
    std::uint8_t self_kinded;
    mdb_list_state_type list;
};

// The address data of one link, unpacked.
struct mdb_uadr_hdr_type
{
    // The 24-bit link reference (the road's next link); all ones when absent.
    std::uint32_t next_link;
    // Bytes of the link's address data from its first byte, whatever follows the house-number
    // stream included: the link's routing pointer lies that far after its start.
    std::uint32_t length = 0;
    // Format 1: the ranges of the link and the bytes up to the house-number stream's end.
    std::uint16_t range_count = 0;
    std::uint16_t header_length = 0;
    std::uint8_t extra_city_count = 0;
    mdb_list_state_type postcodes{};
    mdb_list_state_type cities{};
    mdb_strm_state_type numbers{};
    // Ranges in other number formats of the range just read from numbers.
    mdb_strm_state_type alternates{};
    mdb_strm_state_type points{};
    // A second reader over the point-address stream.
    mdb_strm_state_type points2{};
    mdb_lbl_amask_state_type label_masks{};
    mdb_extra_city_list_type extra_cities[7]{};
    // File offset of the point-address coordinate data (0: none).
    std::int32_t point_geo_position = 0;
    mdb_addr_pnt_lbl_state_type point_labels{};
    // Whether the point-address data lies in the side file (the readers start there).
    std::uint8_t points_in_side_file = 0;
};
