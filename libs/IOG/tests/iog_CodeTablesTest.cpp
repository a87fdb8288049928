/*
 * Checks the tables that translate between wire codes and program values, and the field classes
 * built on them. The first tests look at the rows themselves: their number, their uniqueness and
 * the ends of their runs. The others go through the fields, where a code without a row has
 * different outcomes by class and by route: reading may fail the stream, store a substitute or
 * accept the code, setting a value falls back to a default code, and a colour constructor throws.
 */
#include "IOG/iog_Colors.h"
#include "IOG/iog_Displays.h"
#include "IOG/iog_LinkCodes.h"
#include "IOG/iog_Symbols.h"
#include "IOG/iog_WaypointClasses.h"

#include "BIN/bin_stringstream.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace iog
{
namespace
{
using T = odb::WaypointType_t;

// Sets drop duplicates, so a code or value that occurs twice leaves its set smaller than the row
// count: 4 rows with one repeated value give 3 values. Uniqueness on both sides is what makes a
// lookup by code and a lookup by value unambiguous.
template <class Table> std::size_t CheckOneToOne(const Table& table)
{
    std::set<std::uint32_t> codes;
    std::set<typename Table::Pair_t::second_type> values;
    std::size_t rows = 0;
    for (const auto& row : table)
    {
        codes.insert(row.first);
        values.insert(row.second);
        ++rows;
    }
    EXPECT_EQ(codes.size(), rows);
    EXPECT_EQ(values.size(), rows);
    return rows;
}

TEST(CodeTables, EveryTableIsOneToOneWithItsRowCount)
{
    EXPECT_EQ(CheckOneToOne(Color107_t::mcTable), 4U);
    EXPECT_EQ(CheckOneToOne(Color108_t::mcTable), 17U);
    EXPECT_EQ(CheckOneToOne(Color110_t::mcTable), 18U);
    EXPECT_EQ(CheckOneToOne(DsplColor109_t::mcColorTable), 17U);
    EXPECT_EQ(CheckOneToOne(DsplColor110_t::mcColorTable), 17U);
    EXPECT_EQ(CheckOneToOne(DsplColor109_t::mcDsplTable), 3U);
    EXPECT_EQ(CheckOneToOne(Dspl103_t::mcTable), 3U);
    EXPECT_EQ(CheckOneToOne(Dspl104_t::mcTable), 3U);
    // 249 built-in symbols, 0 to 248, and 64 custom ones, 500 to 563.
    EXPECT_EQ(CheckOneToOne(Smbl102_t::mcTable), 313U);
    EXPECT_EQ(CheckOneToOne(Smbl103_t::mcTable), 16U);
    // One row for 0, seven for 64 to 70 and five for 128 to 132. The accepted code 255 has no row
    // and is not counted.
    EXPECT_EQ(CheckOneToOne(Type108_t::mcTable), 13U);
    EXPECT_EQ(CheckOneToOne(Type110_t::mcTable), 14U);
    EXPECT_EQ(CheckOneToOne(Type150_t::mcTable), 7U);
    EXPECT_EQ(CheckOneToOne(Type151_t::mcTable), 3U);
    EXPECT_EQ(CheckOneToOne(Type152_t::mcTable), 5U);
    EXPECT_EQ(CheckOneToOne(Type154_t::mcTable), 8U);
    EXPECT_EQ(CheckOneToOne(Type210_t::mcTable), 4U);
    EXPECT_EQ(CheckOneToOne(Direction210_t::mcTable), 3U);
}

TEST(CodeTables, SymbolTableCoversBuiltInAndCustomSymbols)
{
    // Runs through the hole from 249 to 499 as well, where a symbol must not have a row.
    for (odb::Symbol_t symbol = 0; symbol <= 563; ++symbol)
    {
        const bool expected = symbol <= 248 || symbol >= 500;
        EXPECT_EQ(Smbl102_t::mcTable.FindBySecond(symbol) != Smbl102_t::mcTable.end(), expected)
            << symbol;
    }
}

TEST(CodeTables, SymbolRowsAtTheEndsOfEachRun)
{
    struct Case_t
    {
        std::uint32_t code;
        odb::Symbol_t symbol;
    };
    // Within a run, code and symbol rise together, so its two ends show the same difference: 8203
    // - 72 and 8221 - 90 are both 8131, and the next run starts at 8226 with 91. The last two
    // pairs are the substitutes used elsewhere: code 18 for an unknown code read and code 36 for a
    // symbol without a row.
    const Case_t cases[] = {
        {0, 0},       {19, 19},     {21, 20},    {37, 36},    {150, 37},    {167, 54},
        {169, 55},    {179, 65},    {8195, 66},  {8200, 71},  {8203, 72},   {8221, 90},
        {8226, 91},   {8227, 92},   {8233, 93},  {8246, 106}, {16384, 107}, {16388, 108},
        {16395, 115}, {16402, 116}, {8255, 117}, {8256, 118}, {8262, 119},  {8272, 120},
        {8269, 138},  {8282, 139},  {8286, 140}, {8285, 142}, {8289, 143},  {8288, 145},
        {8292, 146},  {8291, 148},  {8293, 149}, {181, 150},  {8249, 151},  {8251, 152},
        {8253, 154},  {184, 155},   {193, 164},  {8294, 165}, {8296, 167},  {8299, 168},
        {8305, 174},  {8308, 175},  {8309, 176}, {8313, 177}, {8320, 187},  {8321, 188},
        {8331, 189},  {8341, 190},  {8322, 191}, {8350, 217}, {8351, 218},  {8353, 220},
        {8277, 221},  {8280, 224},  {8382, 225}, {8384, 227}, {8354, 228},  {8357, 231},
        {8364, 232},  {8380, 248},  {7680, 500}, {7743, 563}, {18, 18},     {36, 35}};
    for (const Case_t& c : cases)
    {
        const auto row = Smbl102_t::mcTable.FindByFirst(c.code);
        // Stops here on a missing row, since the end iterator must not be dereferenced below.
        ASSERT_NE(row, Smbl102_t::mcTable.end()) << c.code;
        EXPECT_EQ(row->second, c.symbol) << c.code;
    }
    // Codes just beside a run, such as 20 between 19 and 21, or 7744 after the last custom symbol
    // at 7743.
    for (const std::uint32_t gap : {20U, 168U, 8201U, 8385U, 16385U, 7744U})
        EXPECT_EQ(Smbl102_t::mcTable.FindByFirst(gap), Smbl102_t::mcTable.end()) << gap;
}

TEST(CodeTables, TellingRowsOfTheSmallTables)
{
    // Rows that a plain copy of the code would get wrong. Colours from code 15 and 16 are one
    // higher than the code, while colour 0 sits at the far end, at 255 or 31.
    EXPECT_EQ(Color107_t::mcTable.FindByFirst(3)->second, 13);
    EXPECT_EQ(Color108_t::mcTable.FindByFirst(255)->second, 0);
    EXPECT_EQ(Color108_t::mcTable.FindByFirst(15)->second, 16);
    EXPECT_EQ(Color110_t::mcTable.FindByFirst(16)->second, 17);
    EXPECT_EQ(DsplColor109_t::mcColorTable.FindByFirst(31)->second, 0);
    // D110 has no code for colour 0 in its shared byte, unlike D109, where 31 stands for it.
    EXPECT_EQ(DsplColor110_t::mcColorTable.FindBySecond(0), DsplColor110_t::mcColorTable.end());
    EXPECT_EQ(Dspl103_t::mcTable.FindByFirst(0)->second, 1);
    EXPECT_EQ(Dspl104_t::mcTable.FindByFirst(5)->second, 2);
    EXPECT_EQ(Smbl103_t::mcTable.FindByFirst(15)->second, 67);
    EXPECT_EQ(Type108_t::mcTable.FindByFirst(64)->second, T::Airport);
    EXPECT_EQ(Type108_t::mcTable.FindByFirst(132)->second, T::MapLine);
    EXPECT_EQ(Type110_t::mcTable.FindByFirst(1)->second, T::Poi);
    EXPECT_EQ(Type150_t::mcTable.FindByFirst(4)->second, T::UserWaypoint);
    EXPECT_EQ(Type151_t::mcTable.FindByFirst(1)->second, T::Vor);
    EXPECT_EQ(Type154_t::mcTable.FindByFirst(7)->second, T::AirportNdb);
}

// The code stored after reading one wire value, or -1 when the stream failed.
template <class Field, class Wire> long ReadCode(Wire wire)
{
    bin::stringstream in;
    in << wire;
    Field field;
    field.Read(in);
    return in.fail() ? -1 : static_cast<long>(field.Code());
}

TEST(CodeTables, ReadingAcceptsTheClassCodesOnly)
{
    EXPECT_EQ(ReadCode<Color107_t>(std::uint8_t{3}), 3);
    EXPECT_EQ(ReadCode<Color107_t>(std::uint8_t{4}), -1);
    EXPECT_EQ(ReadCode<Color108_t>(std::uint8_t{255}), 255);
    EXPECT_EQ(ReadCode<Color108_t>(std::uint8_t{16}), -1);
    EXPECT_EQ(ReadCode<Color110_t>(std::uint8_t{16}), 16);
    EXPECT_EQ(ReadCode<Dspl103_t>(std::uint8_t{3}), -1);
    // A 0 is taken but stored as 3, whereas 2 is refused.
    EXPECT_EQ(ReadCode<Dspl104_t>(std::uint8_t{0}), 3);
    EXPECT_EQ(ReadCode<Dspl104_t>(std::uint8_t{5}), 5);
    EXPECT_EQ(ReadCode<Dspl104_t>(std::uint8_t{2}), -1);
    EXPECT_EQ(ReadCode<Smbl103_t>(std::uint8_t{16}), -1);
    // An unknown symbol does not fail the stream here: it is replaced by 18, so the record around
    // it can still be read. Smbl103_t above refuses its unknown codes instead.
    EXPECT_EQ(ReadCode<Smbl102_t>(std::uint16_t{20}), 18);
    EXPECT_EQ(ReadCode<Smbl102_t>(std::uint16_t{16402}), 16402);
    EXPECT_EQ(ReadCode<Smbl101_t>(std::uint8_t{200}), 18);
    EXPECT_EQ(ReadCode<Type108_t>(std::uint8_t{255}), 255);
    // Code 1 is the POI row that Type110_t has in addition, so the same byte passes there and
    // fails here.
    EXPECT_EQ(ReadCode<Type108_t>(std::uint8_t{1}), -1);
    EXPECT_EQ(ReadCode<Type108_t>(std::uint8_t{71}), -1);
    EXPECT_EQ(ReadCode<Type110_t>(std::uint8_t{1}), 1);
    EXPECT_EQ(ReadCode<Type150_t>(std::uint8_t{7}), -1);
    EXPECT_EQ(ReadCode<Type151_t>(std::uint8_t{3}), 3);
    EXPECT_EQ(ReadCode<Type151_t>(std::uint8_t{4}), -1);
    EXPECT_EQ(ReadCode<Type152_t>(std::uint8_t{5}), 5);
    EXPECT_EQ(ReadCode<Type152_t>(std::uint8_t{6}), -1);
    EXPECT_EQ(ReadCode<Type154_t>(std::uint8_t{9}), 9);
    EXPECT_EQ(ReadCode<Type154_t>(std::uint8_t{10}), -1);
    EXPECT_EQ(ReadCode<Type210_t>(std::uint16_t{255}), 255);
    EXPECT_EQ(ReadCode<Type210_t>(std::uint16_t{4}), -1);
    EXPECT_EQ(ReadCode<Direction210_t>(std::uint8_t{3}), -1);
}

TEST(CodeTables, AnUnacceptedCodeKeepsTheStoredOne)
{
    bin::stringstream in;
    in << std::uint8_t{128} << std::uint8_t{7};
    Type108_t field;
    field.Read(in);
    // Makes sure that the failure seen below comes from the second byte, 7, and not from the
    // first.
    ASSERT_FALSE(in.fail());
    field.Read(in);
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(field.Code(), 128U);
}

// Setting a value a class cannot express does not report anything; the field quietly takes its
// default code. The pairs below show the border: POI has a row in Type110_t but not in Type108_t,
// and symbol 500 has one but 249 does not.
TEST(CodeTables, ValuesWithoutARowGiveTheDefaultCode)
{
    Type108_t type108;
    type108.Value(T::Poi);
    EXPECT_EQ(type108.Code(), 0U);
    Type110_t type110;
    type110.Value(T::Poi);
    EXPECT_EQ(type110.Code(), 1U);
    Smbl102_t symbol;
    symbol.Value(249);
    EXPECT_EQ(symbol.Code(), 36U);
    symbol.Value(500);
    EXPECT_EQ(symbol.Code(), 7680U);
    Color108_t color;
    // Colour 17 belongs to code 16, which D110 knows and D108 does not.
    color.Value(17);
    EXPECT_EQ(color.Code(), 255U);
    Color107_t color107;
    color107.Value(1);
    EXPECT_EQ(color107.Code(), 0U);
    Dspl104_t display;
    display.Value(4);
    EXPECT_EQ(display.Code(), 3U);
    Type210_t link;
    link.Value(odb::Path_t::Type_t{7});
    EXPECT_EQ(link.Code(), 3U);
}

TEST(CodeTables, CodesWithoutARowReadAsUserWaypointsOrDirectLegs)
{
    // Five fields share this stream, so they must be read in the order written and with the same
    // widths; the last value takes two bytes.
    bin::stringstream in;
    in << std::uint8_t{255} << std::uint8_t{3} << std::uint8_t{5} << std::uint8_t{9}
       << std::uint16_t{255};
    Type108_t type108;
    Type151_t type151;
    Type152_t type152;
    Type154_t type154;
    Type210_t type210;
    type108.Read(in);
    type151.Read(in);
    type152.Read(in);
    type154.Read(in);
    type210.Read(in);
    ASSERT_FALSE(in.fail());
    EXPECT_EQ(type108.Value(), T::UserWaypoint);
    EXPECT_EQ(type151.Value(), T::UserWaypoint);
    EXPECT_EQ(type152.Value(), T::UserWaypoint);
    EXPECT_EQ(type154.Value(), T::UserWaypoint);
    EXPECT_EQ(type210.Value(), odb::Path_t::Direct);
}

// Reading and setting differ on purpose in this class. Codes 6 and 7 have rows and read as airport
// intersection and airport NDB, but setting these types gives 4. POI ends at 4 too, because it has
// no row.
TEST(CodeTables, Type154SendsAirportSubtypesAsUserWaypoints)
{
    Type154_t field;
    for (const auto type : {T::RunwayThreshold, T::AirportIntersection, T::AirportNdb, T::Poi})
    {
        field.Value(type);
        EXPECT_EQ(field.Code(), 4U) << type;
    }
    field.Value(T::Vor);
    EXPECT_EQ(field.Code(), 3U);
    bin::stringstream in;
    in << std::uint8_t{6} << std::uint8_t{8};
    field.Read(in);
    EXPECT_EQ(field.Value(), T::AirportIntersection);
    field.Read(in);
    EXPECT_EQ(field.Value(), T::UserWaypoint);
}

TEST(CodeTables, SharedDisplayAndColourByte)
{
    struct Case_t
    {
        std::uint8_t byte;
        bool fails109;
        odb::Color_t color109;
        odb::DisplayMode_t display109;
        odb::Color_t color110;
        odb::DisplayMode_t display110;
    };
    // Bits 0 to 4 hold the colour code and bits 5 and 6 the display code. 0xC2 is 1 10 00010:
    // display 2 and colour code 2, which is colour 3. Where D109 fails, its two expected values
    // are fillers and are not compared.
    const Case_t cases[] = {
        {0x3F, false, 0, 0, 1, 0}, // colour 31, display 1
        {0x7F, true, 0, 0, 1, 1},  // display 3: 110 stores 0
        {0x10, true, 0, 0, 17, 1}, // colour 16 only in D110
        {0x11, true, 0, 0, 1, 1},  // colour 17: 110 stores black
        {0xC2, false, 3, 2, 3, 2}, // bit 7 ignored
    };
    // Each class reads its own copy of the byte, so a failed D109 stream cannot affect the D110
    // result.
    for (const Case_t& c : cases)
    {
        bin::stringstream in109;
        in109 << c.byte;
        DsplColor109_t d109;
        d109.Read(in109);
        // Converted to int so that a failure message shows a number instead of a character.
        EXPECT_EQ(in109.fail(), c.fails109) << int{c.byte};
        if (!c.fails109)
        {
            EXPECT_EQ(d109.Color(), c.color109) << int{c.byte};
            EXPECT_EQ(d109.DisplayMode(), c.display109) << int{c.byte};
        }
        bin::stringstream in110;
        in110 << c.byte;
        DsplColor110_t d110;
        d110.Read(in110);
        EXPECT_FALSE(in110.fail());
        EXPECT_EQ(d110.Color(), c.color110) << int{c.byte};
        EXPECT_EQ(d110.DisplayMode(), c.display110) << int{c.byte};
    }
}

TEST(CodeTables, ColourConstructorsRefuseCodesWithoutARow)
{
    EXPECT_THROW(Color108_t(16), glo::OutOfRange_t);
    EXPECT_THROW(Color110_t(17), glo::OutOfRange_t);
    EXPECT_EQ(Color110_t(16).Value(), 17);
    EXPECT_EQ(Color108_t().Code(), 255U);
}

TEST(CodeTables, OneByteSymbolWritesWideCodesAsWaypoint)
{
    Smbl101_t symbol;
    // Symbol 500 has code 7680, or 0x1E00, which does not fit in one byte. Cutting it off would
    // send 0, a different symbol, so 18 is written instead.
    symbol.Value(500);
    bin::stringstream out;
    symbol.Write(out);
    EXPECT_EQ(out.Buffer(), std::vector<unsigned char>{18});
}
} // namespace
} // namespace iog
