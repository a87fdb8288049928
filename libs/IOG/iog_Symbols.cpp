#include "IOG/iog_Symbols.h"

namespace iog
{
namespace
{
// Symbols and codes that rise together: count rows from (symbol, code), the symbol rising by
// step from row to row and the code by one.
struct Run_t
{
    odb::Symbol_t mSymbol;
    std::uint32_t mCode;
    std::uint32_t mCount = 1;
    odb::Symbol_t mStep = 1;
};

constexpr Run_t gcSymbolRuns[] = {
    {0, 0, 20},      // Anchor ... Shipwreck
    {20, 21, 17},    // Man Overboard ... Radio Beacon
    {37, 150, 18},   // Boat Ramp ... Restricted Area
    {55, 169, 11},   // Ball Park ... Circle with X
    {66, 8195, 6},   // Mile Marker ... City (Large)
    {72, 8203, 19},  // City (Capitol) ... Live Theater
    {91, 8226, 2},   // Scales, Toll Booth
    {93, 8233, 14},  // Bridge ... Summit
    {107, 16384},    // Airport
    {108, 16388, 8}, // Heliport ... Parachute Area
    {116, 16402},    // Seaplane Base
    {117, 8255, 2},  // Geocache, Geocache Found
    // The twenty contact symbols.
    {119, 8262},
    {120, 8272},
    {121, 8258},
    {122, 8259},
    {123, 8271},
    {124, 8273},
    {125, 8274},
    {126, 8275},
    {127, 8263},
    {128, 8264},
    {129, 8265},
    {130, 8266},
    {131, 8261},
    {132, 8268},
    {133, 8276},
    {134, 8270},
    {135, 8267},
    {136, 8257},
    {137, 8260},
    {138, 8269},
    {139, 8282}, // Water Hydrant
    // Flags, pins and blocks: red, blue, green.
    {140, 8286},
    {141, 8284},
    {142, 8285},
    {143, 8289},
    {144, 8287},
    {145, 8288},
    {146, 8292},
    {147, 8290},
    {148, 8291},
    {149, 8293},    // Bike Trail
    {150, 181},     // Fishing Hot Spot Facility
    {151, 8249},    // Police Station
    {152, 8251, 3}, // Ski Resort, Ice Skating, Wrecker
    {155, 184, 10}, // Anchor Prohibited ... Stump
    {165, 8294, 3}, // Circle, Red ... Circle, Blue
    {168, 8299, 7}, // Diamond, Blue ... Rectangle, Blue
    {175, 8308, 2}, // Square, Blue; Letter A, Red
    // Letter A, Green ... Letter D, Blue.
    {177, 8313},
    {178, 8317},
    {179, 8310},
    {180, 8315},
    {181, 8318},
    {182, 8311},
    {183, 8314},
    {184, 8319},
    {185, 8312},
    {186, 8316},
    {187, 8320},
    // Number 0 to 9, each red, green and blue in turn.
    {188, 8321, 10, 3},
    {189, 8331, 10, 3},
    {190, 8341, 10, 3},
    {218, 8351, 3},  // Triangle, Blue; Triangle, Green; Triangle, Red
    {221, 8277, 4},  // Contact, Blonde ... Contact, Panda
    {225, 8382, 3},  // Multi-Cache, Letterbox Cache, Puzzle Cache
    {228, 8354, 4},  // Library ... Winery
    {232, 8364, 17}, // ATV ... Water Source
    {500, 7680, 64}, // the custom symbols
};

constexpr std::array<Smbl102_t::Pair_t, 313> SymbolRows()
{
    std::array<Smbl102_t::Pair_t, 313> rows{};
    std::size_t next = 0;
    for (const Run_t& run : gcSymbolRuns)
        for (std::uint32_t i = 0; i < run.mCount; ++i)
            rows.at(next++) = {run.mCode + i,
                               run.mSymbol + static_cast<odb::Symbol_t>(i) * run.mStep};
    return next == rows.size() ? rows : throw "the runs do not fill the table";
}
} // namespace

const std::array<Smbl102_t::Pair_t, 313> Smbl102_t::mcArray = SymbolRows();
const Smbl102_t::Table_t Smbl102_t::mcTable = MakeTable<Table_t>(mcArray);

// Waypoint, Residence, Gas Station, Car, Fishing Area, Boat Ramp, Anchor, Shipwreck, Exit,
// Skull and Crossbones, Flag, Campground, Circle with X, Hunting Area, Medical Facility,
// Sondrath Point.
const Smbl103_t::Pair_t Smbl103_t::mcArray[16] = {
    {0, 18}, {1, 10}, {2, 8},   {3, 56},  {4, 7},   {5, 37},  {6, 0},   {7, 19},
    {8, 63}, {9, 14}, {10, 64}, {11, 38}, {12, 65}, {13, 57}, {14, 43}, {15, 67}};
const Smbl103_t::Table_t Smbl103_t::mcTable = MakeTable<Table_t>(mcArray);

void Smbl102_t::Read(bin::istream& in)
{
    ReadCode<std::uint16_t>(in);
}

void Smbl102_t::Write(bin::ostream& out) const
{
    out << static_cast<std::uint16_t>(mCode);
}

void Smbl101_t::Read(bin::istream& in)
{
    ReadCode<std::uint8_t>(in);
}

void Smbl101_t::Write(bin::ostream& out) const
{
    out << static_cast<std::uint8_t>(mCode > 255 ? gcReplacementCode : mCode);
}
} // namespace iog
