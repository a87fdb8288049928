#include "IOG/iog_Displays.h"

#include "IOG/iog_Colors.h"

namespace iog
{
namespace
{
constexpr std::uint8_t gcColorBits = 0x1F;
constexpr std::uint8_t gcDsplBits = 0x03;

// The colour and display codes of the shared byte; false when the stream failed.
bool ReadShared(bin::istream& in, std::uint32_t& color, std::uint32_t& dspl)
{
    std::uint8_t byte = 0;
    in >> byte;
    color = byte & gcColorBits;
    dspl = byte >> 5 & gcDsplBits;
    return !in.fail();
}
} // namespace

// Symbol and name, symbol only, symbol and description.
const Dspl103_t::Pair_t Dspl103_t::mcArray[3] = {{0, 1}, {1, 0}, {2, 2}};
const Dspl103_t::Table_t Dspl103_t::mcTable = MakeTable<Table_t>(mcArray);

const Dspl104_t::Pair_t Dspl104_t::mcArray[3] = {{1, 0}, {3, 1}, {5, 2}};
const Dspl104_t::Table_t Dspl104_t::mcTable = MakeTable<Table_t>(mcArray);

const std::array<std::pair<DsplColor109_t::Code_t, odb::Color_t>, 17> DsplColor109_t::mcColorArray =
    ColorRows<16>(31);
const DsplColor109_t::ColorTable_t DsplColor109_t::mcColorTable =
    MakeTable<ColorTable_t>(mcColorArray);
const DsplColor109_t::DsplTable_t& DsplColor109_t::mcDsplTable = Dspl103_t::mcTable;

// Colour c + 1 for c = 0 to 16: the last row is transparent, and no colour set has none.
const std::array<std::pair<DsplColor110_t::Code_t, odb::Color_t>, 17> DsplColor110_t::mcColorArray =
    ColorRows<17, 17>(0);
const DsplColor110_t::ColorTable_t DsplColor110_t::mcColorTable =
    MakeTable<ColorTable_t>(mcColorArray);
const DsplColor110_t::DsplTable_t& DsplColor110_t::mcDsplTable = Dspl103_t::mcTable;

void Dspl104_t::Read(bin::istream& in)
{
    std::uint8_t code = 0;
    in >> code;
    if (in.fail())
        return;
    if (code == 0)
        mCode = 3;
    else if (HasRow(code))
        mCode = code;
    else
        in.setstate(bin::ios::gcFail);
}

void DsplColor109_t::Read(bin::istream& in)
{
    Code_t color = 0;
    Code_t dspl = 0;
    if (!ReadShared(in, color, dspl))
        return;
    if (mcColorTable.FindByFirst(color) != mcColorTable.end())
        mColor = color;
    else
        in.setstate(bin::ios::gcFail);
    if (mcDsplTable.FindByFirst(dspl) != mcDsplTable.end())
        mDspl = dspl;
    else
        in.setstate(bin::ios::gcFail);
}

void DsplColor110_t::Read(bin::istream& in)
{
    Code_t color = 0;
    Code_t dspl = 0;
    if (!ReadShared(in, color, dspl))
        return;
    mColor = mcColorTable.FindByFirst(color) != mcColorTable.end() ? color : 0;
    mDspl = mcDsplTable.FindByFirst(dspl) != mcDsplTable.end() ? dspl : 0;
}
} // namespace iog
