#pragma once
// The display codes of the waypoint records, alone (D103, D104) or sharing one byte with the
// colour code (D109, D110).

#include "IOG/iog_CodedField.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/waypoints/odb_Waypoint.h"

#include <array>

namespace iog
{
// D103, D107, D108, D403: codes 0 to 2.
class Dspl103_t : public CodedField_t<Dspl103_t, std::uint8_t, odb::DisplayMode_t>
{
public:
    using Dspl_t = Code_t;
    static constexpr Code_t gcDefaultCode = 0;
    static constexpr odb::DisplayMode_t gcNoRowValue = 0;
    static const Pair_t mcArray[3];
    static const Table_t mcTable;

    Dspl103_t() : CodedField_t(0) {}
};

// D104, D155: codes 1, 3 and 5; a received 0 is stored as 3.
class Dspl104_t : public CodedField_t<Dspl104_t, std::uint8_t, odb::DisplayMode_t>
{
public:
    using Dspl_t = Code_t;
    static constexpr Code_t gcDefaultCode = 3;
    static constexpr odb::DisplayMode_t gcNoRowValue = 1;
    static const Pair_t mcArray[3];
    static const Table_t mcTable;

    Dspl104_t() : CodedField_t(3) {}
    void Read(bin::istream& in);
};

// One byte: the colour code in bits 0 to 4, the display code in bits 5 and 6. The display
// table is Dspl103_t's. Derived names its colour table and its two default codes.
template <class Derived> class DsplColorField_t
{
public:
    using Code_t = std::uint32_t;
    using ColorTable_t = glo::TwoWayLookupTable_t<Code_t, odb::Color_t>;
    using DsplTable_t = Dspl103_t::Table_t;

    Code_t ColorCode() const { return mColor; }
    Code_t DsplCode() const { return mDspl; }

    // The code of the value's row, or the default code.
    void Color(const odb::Color_t& color)
    {
        const auto row = Derived::mcColorTable.FindBySecond(color);
        mColor = row == Derived::mcColorTable.end() ? Derived::gcDefaultColor : row->first;
    }
    odb::Color_t Color() const
    {
        const auto row = Derived::mcColorTable.FindByFirst(mColor);
        glo::Assert(row != Derived::mcColorTable.end(), __FILE__, __LINE__);
        return row->second;
    }
    void DisplayMode(const odb::DisplayMode_t& mode)
    {
        const auto row = Derived::mcDsplTable.FindBySecond(mode);
        mDspl = row == Derived::mcDsplTable.end() ? Derived::gcDefaultDspl : row->first;
    }
    // A stored display code without a row halts (glo::Assert).
    odb::DisplayMode_t DisplayMode() const
    {
        const auto row = Derived::mcDsplTable.FindByFirst(mDspl);
        glo::Assert(row != Derived::mcDsplTable.end(), __FILE__, __LINE__);
        return row->second;
    }

    void Write(bin::ostream& out) const { out << static_cast<std::uint8_t>(mDspl << 5 | mColor); }

protected:
    DsplColorField_t(Code_t color, Code_t dspl) : mColor(color), mDspl(dspl) {}

    Code_t mColor;
    Code_t mDspl;
};

// D109: colours 0 to 15 and 31 (no colour set), displays 0 to 2; anything else fails.
class DsplColor109_t : public DsplColorField_t<DsplColor109_t>
{
public:
    static constexpr Code_t gcDefaultColor = 31;
    static constexpr Code_t gcDefaultDspl = 0;
    static const std::array<std::pair<Code_t, odb::Color_t>, 17> mcColorArray;
    static const ColorTable_t mcColorTable;
    static const DsplTable_t& mcDsplTable;

    DsplColor109_t() : DsplColorField_t(31, 0) {}
    void Read(bin::istream& in);
};

// D110: colours 0 to 16 (no row for no colour set), displays 0 to 2. Reading never fails: a
// colour above 16 and the display 3 are stored as 0.
class DsplColor110_t : public DsplColorField_t<DsplColor110_t>
{
public:
    static constexpr Code_t gcDefaultColor = 0;
    static constexpr Code_t gcDefaultDspl = 0;
    static const std::array<std::pair<Code_t, odb::Color_t>, 17> mcColorArray;
    static const ColorTable_t mcColorTable;
    static const DsplTable_t& mcDsplTable;

    DsplColor110_t() : DsplColorField_t(0, 0) {}
    void Read(bin::istream& in);
};
} // namespace iog
