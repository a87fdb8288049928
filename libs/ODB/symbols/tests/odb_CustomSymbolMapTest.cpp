/*
 * Checks which file names the custom symbol map accepts, which file wins when a number comes
 * twice, and how indexes are given out. The names are added in a chosen order and need no files on
 * disk.
 */
#include "ODB/symbols/odb_CustomSymbolMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
odb::CustomSymbolMap_t Listed(const std::vector<std::wstring>& names)
{
    odb::CustomSymbolMap_t map(254);
    for (const auto& name : names)
        map.Add(name);
    return map;
}

TEST(CustomSymbolMap, HigherPriorityExtensionWinsInEitherOrder)
{
    for (const auto& names : {std::vector<std::wstring>{L"3.bmp", L"3.png"},
                              std::vector<std::wstring>{L"3.png", L"3.bmp"}})
    {
        const odb::CustomSymbolMap_t map = Listed(names);
        ASSERT_EQ(map.Elements().size(), 1U);
        EXPECT_EQ(map.FindSymbol(503)->mFileName, L"3.png");
        EXPECT_EQ(map.FindSymbol(503)->mIndex, 254U);
    }
}

TEST(CustomSymbolMap, IndexesFollowTheFirstSightingOfEachNumber)
{
    // 5.jpg takes index 254 and 12.png takes 255. 5.png then replaces the file of 505 without
    // using an index, so the next free one is 256.
    const odb::CustomSymbolMap_t map = Listed({L"5.jpg", L"12.png", L"5.png"});
    EXPECT_EQ(map.FindSymbol(505)->mIndex, 254U);
    EXPECT_EQ(map.FindSymbol(505)->mFileName, L"5.png");
    EXPECT_EQ(map.FindSymbol(512)->mIndex, 255U);
    EXPECT_EQ(map.FindIndex(255)->mSymbol, 512);
    EXPECT_EQ(map.EndIndex(), 256U);
    // Same number and extension: the first listed stays.
    EXPECT_EQ(Listed({L"7.png", L"07.png"}).FindSymbol(507)->mFileName, L"7.png");
}

TEST(CustomSymbolMap, AcceptedAndRejectedNames)
{
    // 64 is past the last number, ".png" has an empty base, and "1.2.png" splits at its last dot
    // into the base "1.2". The long row of nines must not wrap round to a small number.
    for (const std::wstring name : {L"64.png", L"-1.png", L"1a.png", L"1.PNG", L"1.gif", L".png",
                                    L"5", L"99999999999999999999.png", L"5.png.txt", L"1.2.png"})
        EXPECT_TRUE(Listed({name}).Elements().empty()) << name.c_str();
    const std::vector<std::pair<std::wstring, odb::Symbol_t>> accepted = {
        {L"0063.tga", 563}, {L"0.jpeg", 500}, {L"007.tif", 507}, {L"8.tiff", 508}};
    for (const auto& [name, symbol] : accepted)
    {
        const odb::CustomSymbolMap_t map = Listed({name});
        ASSERT_EQ(map.Elements().size(), 1U) << name.c_str();
        EXPECT_EQ(map.Elements().front().mSymbol, symbol);
    }
}
} // namespace
