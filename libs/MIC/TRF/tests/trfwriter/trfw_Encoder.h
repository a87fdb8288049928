#pragma once
// The tests' TRF encoder: a whole TRF file written from plain values, on utl::bit_buffer
// alone, so that a layout the reader or writer gets wrong does not pass by agreeing with
// itself. Layout choices: docs/trf.md.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace trfw
{
using Bytes_t = std::vector<std::uint8_t>;

// A label list: the language width code and (language id, index into File_t::labels).
struct Labels_t
{
    std::uint8_t code = 0;
    std::vector<std::pair<std::uint8_t, std::uint32_t>> entries;
};

struct MapInfo_t
{
    std::uint32_t map = 0; // position in the map table
    std::uint8_t direction = 0;
    std::uint32_t linkId = 0;
    std::uint32_t startAseg = 0;
    std::uint32_t endAseg = 0;
    std::uint32_t bounds[4] = {};
};

struct Point_t
{
    std::uint16_t id = 0;
    std::uint32_t position1 = 0;
    std::uint32_t position2 = 0;
    std::uint8_t carriedFlags = 0; // bits 6-7
    // Record numbers of the country's areas, roads and points.
    std::optional<std::uint32_t> area, road, posLoc, negLoc;
    std::optional<Labels_t> labels;
    // The map info section (none when maps is empty): explicit map indices, aseg and bounds
    // widths.
    std::vector<MapInfo_t> maps;
    bool explicitIndex = false;
    std::uint8_t asegBits = 1;
    std::uint8_t boundsBits = 1;
    // The map table record whose range holds the info record.
    std::uint32_t group = 0;
};

struct Road_t
{
    std::uint16_t id = 0;
    std::optional<std::uint32_t> posRoad, negRoad, location;
    std::optional<Labels_t> main, second, third;
    bool extension = false;
    std::optional<std::uint32_t> parent;
    std::optional<Labels_t> listA, listB;
    std::optional<std::uint32_t> ex2;
};

struct Area_t
{
    std::uint16_t id = 0;
    std::uint8_t carriedFlags = 0; // bits 2-7
    std::uint32_t corners[4] = {};
    std::optional<Labels_t> labels;
    std::optional<std::uint32_t> parent;
};

struct Country_t
{
    std::uint8_t extension = 0;
    std::uint8_t table = 0;
    std::uint8_t code = 0;
    std::uint8_t coordBits = 16; // W, 1 to 32
    std::int32_t bounds[4] = {};
    std::uint8_t carriedSizeBits = 0; // bits 6-7 of the info offset sizes
    std::vector<Point_t> points;
    std::vector<Road_t> roads;
    std::vector<Area_t> areas;
};

struct File_t
{
    std::uint16_t version = 2;
    std::uint8_t carried14[7] = {};
    std::uint8_t coordBits = 24; // Wc
    std::uint8_t linkIdBits = 8; // Wl
    std::uint16_t carried39 = 0;
    // Header flags bits 0 and 1 clear: road references + 2 and the older map info size coding.
    bool olderCoding = false;
    std::uint8_t wx = 0;
    std::vector<std::string> labels;
    std::vector<Country_t> countries;
    std::vector<std::uint32_t> mapIds;
};

// Where the encoder put things: table offsets and the file position of every info record.
struct Layout_t
{
    std::uint32_t labelOffset = 0, infoOffset = 0, locOffset = 0, mapOffset = 0, countryOffset = 0;
    std::uint16_t countryRecordSize = 0;
    // Per country, per record.
    std::vector<std::vector<std::uint32_t>> pointInfos, roadInfos, areaInfos;
    // Per country: the file positions of its point, road and area sub-tables.
    std::vector<std::uint32_t> pointTables, roadTables, areaTables;
};

Bytes_t Encode(const File_t& file, Layout_t* layout = nullptr);
} // namespace trfw
