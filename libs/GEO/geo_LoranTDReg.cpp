/*
 * Loads and stores the Loran-C grid as five separate settings under one key. Get repairs the
 * station pair, writes a repair back and returns a grid with its stations loaded; Set writes the
 * values of a grid.
 */
#include "GEO/geo_LoranTDReg.h"

namespace geo
{
namespace
{
// The row of chain 8970.
constexpr auto scDefaultChain = static_cast<LoranChainType_t>(22);
constexpr auto scFirstChain = static_cast<LoranChainType_t>(0);
constexpr auto scLastChain = static_cast<LoranChainType_t>(29);
} // namespace

// The settings are built from mKey, so it has to stay the first member declared.
LoranTDReg_t::LoranTDReg_t(const win::RegKey_t& parent)
    : mKey(parent, L"Loran TD"), mChain(mKey, L"Chain", scDefaultChain, scFirstChain, scLastChain),
      mStation1(mKey, L"Station1", eLoranStationW, eLoranStationV, eLoranStationZ),
      mStation2(mKey, L"Station2", eLoranStationY, eLoranStationV, eLoranStationZ),
      mOffset1(mKey, L"Offset1", 0.0), mOffset2(mKey, L"Offset2", 0.0)
{
}

LoranTD_t LoranTDReg_t::Get()
{
    LoranStationType_t first = mStation1.Get();
    LoranStationType_t second = mStation2.Get();
    if (!GEO_vldt_scndry_td_stns(mChain.Get(), first, second))
    {
        // With chain 0 and the default stations W and Y, Y is missing and 2 for X is stored.
        mStation1.Write(first);
        mStation2.Write(second);
    }
    LoranTD_t grid(mChain.Get(), first, second, mOffset1.Get(), mOffset2.Get());
    grid.SetLoranParameters(grid.Chain(), grid.FirstStation(), grid.SecondStation());
    return grid;
}

void LoranTDReg_t::Set(const LoranTD_t& grid)
{
    mChain.Write(grid.Chain());
    mStation1.Write(grid.FirstStation());
    mStation2.Write(grid.SecondStation());
    mOffset1.Write(grid.FirstOffset());
    mOffset2.Write(grid.SecondOffset());
}
} // namespace geo
