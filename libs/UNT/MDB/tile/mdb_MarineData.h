#pragma once
// The decoded forms of the marine class fields (depths and heights, colours and line styles,
// isolated dangers, buoys, lights, routes, chart ids), held in a feature's auxiliary
// information (mdb_ClassFields.h). Codes are handed out as read; positions are RGN positions,
// 0 for none.

#include <cstdint>

struct MDB_chart_id_data_type
{
    std::uint32_t value;
};

struct MDB_color_linestyle_data_type
{
    std::uint8_t colour;
    std::uint8_t line_style;
    std::uint8_t third;
};

struct MDB_depth_height_data_type
{
    std::uint8_t unit;
    // Range form only.
    std::uint8_t range_code;
    std::int32_t value;
    std::uint32_t second;
};

struct MDB_isolated_danger_data_type
{
    std::uint8_t danger;
    std::uint8_t depth_kind;
    std::uint8_t unit;
    std::uint8_t second_code;
    std::uint32_t depth;
};

struct MDB_marine_buoy_data_type
{
    std::uint8_t code;
    std::uint8_t pattern;
    std::uint8_t colour_count;
    std::uint8_t set;
    std::uint8_t flash_count;
    // Bit 8 a flag.
    std::uint16_t extra;
    // 0xFFFFFFFF for none.
    std::uint32_t labels[3];
    std::uint32_t flash_pos;
};

struct MDB_marine_light_data_type
{
    std::uint8_t code;
    std::uint8_t codes[2];
    std::uint8_t set;
    // 4 bits.
    std::uint8_t cls;
    // 3 bits.
    std::uint8_t colour;
    std::uint8_t flash_count;
    // 5 bits, or 31 plus the next byte.
    std::uint16_t range;
    std::uint16_t extra;
    // 12 bits; 0xFFFF for none.
    std::uint16_t period;
    std::uint32_t value1, value2;
    // 24 bits each; 0xFFFFFFFF for none.
    std::uint32_t labels[3];
    std::uint32_t sector_pos;
    std::uint32_t colour_tbl_pos;
    std::uint32_t flash_pos;
};

struct MDB_marine_route_data_type
{
    std::uint32_t value;
};

struct MDB_rcmnd_route_data_type
{
    std::uint8_t kind;
    // 10 bits.
    std::uint16_t bearing;
    std::uint8_t distance_given;
    std::uint8_t width_given;
    std::uint16_t distance;
    std::uint16_t width;
    // 8 for none.
    std::uint8_t cls;
    std::uint8_t subclass;
};
