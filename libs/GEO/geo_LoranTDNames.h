#pragma once
// The Loran-C chains and secondary-station slots: their numbers and names.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <map>
#include <string>

namespace geo
{
// A chain: the row 0 to 29 of the station table, in ascending group repetition interval.
enum LoranChainType_t : std::int32_t
{
    eLoranChain9960 = 27,
};

// A secondary-station slot.
enum LoranStationType_t : std::int32_t
{
    eLoranStationV = 0,
    eLoranStationW = 1,
    eLoranStationX = 2,
    eLoranStationY = 3,
    eLoranStationZ = 4,
};

// A chain outside the table; the reason is empty.
class ChainNumberNotFound_t : public glo::OutOfRange_t
{
public:
    ChainNumberNotFound_t(const char* file, std::uint16_t line) : glo::OutOfRange_t(file, line, L"")
    {
    }
};

// A station outside V to Z; the reason is empty.
class StationNameNotFound_t : public glo::OutOfRange_t
{
public:
    StationNameNotFound_t(const char* file, std::uint16_t line) : glo::OutOfRange_t(file, line, L"")
    {
    }
};

// The group repetition interval of each chain.
const std::map<LoranChainType_t, int>& ChainNumbers();
// The display name of each chain: the "GEO" string keyed "GRI_" and the interval.
const std::map<LoranChainType_t, std::wstring>& ChainNames();
// The letter of each station slot, "V" to "Z".
const std::map<LoranStationType_t, std::wstring>& StationNames();
} // namespace geo
