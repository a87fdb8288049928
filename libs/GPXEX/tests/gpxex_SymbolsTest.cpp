// The symbol name table, both directions.
#include "GPXEX/gpxex_Symbols.h"

#include "GPXEX/gpxex_Document11.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_NoCaseCompare.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
using namespace gpxex;

TEST(Symbols, TableHoldsTheBuiltInAndCustomNamesOnlyAndNoNameTwiceIgnoringCase)
{
    // The count fits two runs of numbers with a gap between them: 0 to 253 are 254 entries, 500 to
    // 563 are 64, together 318.
    const SymbolTable_t& table = Symbols();
    EXPECT_EQ(table.size(), 318u);
    EXPECT_EQ(table.begin()->second, L"Anchor");
    EXPECT_EQ(table.at(141), L"Flag, Blue");
    EXPECT_EQ(table.at(253), L"Dog Unknown");
    EXPECT_EQ(table.at(500), L"Custom 0");
    EXPECT_EQ(table.rbegin()->first, 563);
    EXPECT_EQ(table.rbegin()->second, L"Custom 63");
    // The set compares without case, so insert reports false for a name that differs from an
    // earlier one only in case. SymbolFromName ignores case and could not tell two such names
    // apart.
    std::set<std::wstring, glo::WNoCaseLessThan_t> names;
    for (const auto& [symbol, name] : table)
    {
        EXPECT_TRUE(odb::IsValidSymbol(symbol)) << symbol;
        EXPECT_TRUE(names.insert(name).second) << symbol;
    }
}

TEST(Symbols, NamesOfSymbolsWithoutEntryThrow)
{
    EXPECT_EQ(SymbolName(0), L"Anchor");
    EXPECT_EQ(SymbolName(563), L"Custom 63");
    // Both edges of the gap, a number inside it, and one step beyond either end of the table.
    for (const odb::Symbol_t symbol : {254, 499, 564, -1, 300})
        EXPECT_THROW(SymbolName(symbol), glo::OutOfRange_t) << symbol;
}

TEST(Symbols, NamesMatchWholeTextIgnoringCaseElseWaypoint)
{
    const Document11_t document(WriteExtensionMode_t::Both);
    const struct
    {
        const wchar_t* name;
        odb::Symbol_t symbol;
    } cases[] = {
        {L"Flag, Blue", 141}, {L"flag, blue", 141}, {L"ANCHOR", 0},        {L"Custom 5", 505},
        {L"Custom 64", 18},   {L" Anchor", 18},     {L"Anchor ", 18},      {L"", 18},
        {L"Flag", 64},        {L"Waypoint", 18},    {L"Dog Unknown", 253},
    };
    // 18 is the fallback as well as Waypoint's own number. "Flag" has its own entry, 64, and is
    // not taken as the start of "Flag, Blue".
    for (const auto& c : cases)
        EXPECT_EQ(document.SymbolFromName(c.name), c.symbol) << c.name;
}
} // namespace
