#pragma once
// The record of the Loran-C grid in the settings: sub-key "Loran TD" with "Chain" (0 to 29,
// default 22), "Station1" and "Station2" (0 to 4 for V to Z, defaults W and Y) and the
// offsets "Offset1" and "Offset2" (microseconds, default 0). Missing, unreadable, wrongly sized
// and out-of-range values take their defaults, written at once; a station that the chain
// lacks is replaced as GEO_vldt_scndry_td_stns replaces it, and written when read.

#include "GEO/geo_LoranTD.h"
#include "GEO/geo_SettingValue.h"
#include "WIN/win_RegKey.h"

namespace geo
{
class LoranTDReg_t
{
public:
    explicit LoranTDReg_t(const win::RegKey_t& parent);

    // With its stations repaired and loaded, ready to convert.
    LoranTD_t Get();
    void Set(const LoranTD_t& grid);

private:
    win::RegKey_t mKey;
    SettingValue_t<LoranChainType_t> mChain;
    SettingValue_t<LoranStationType_t> mStation1;
    SettingValue_t<LoranStationType_t> mStation2;
    SettingValue_t<double> mOffset1;
    SettingValue_t<double> mOffset2;
};
} // namespace geo
