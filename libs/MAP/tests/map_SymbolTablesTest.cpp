/*
 * Pins the lookup tables that turn a point type, or a local symbol number, into an image index.
 * Rows of known answers cover listed, unlisted and special subtypes, and two sweeps count the
 * entries, so that a lost or extra one shows even where no row names it. The lookups are plain
 * functions of their arguments, and the tests share no state and can run in any order.
 */
#include "MAP/map_SymbolTables.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
struct SymbolCase_t
{
    std::uint16_t mType;
    std::uint8_t mSubtype;
    int mImage;
};

TEST(SymbolTables, DefaultImagesOfTypesAndSubtypes)
{
    // Image 1 is the answer for what the table does not list, and 0 is a listed answer of its own,
    // as for 0x103/1. Subtypes without an image of their own can fall back within the type:
    // 0x16/23 gives 47 like 0x16/0, whereas 0x107/13 gives 1.
    const SymbolCase_t cases[] = {
        {0x01, 0, 1},    {0x01, 200, 1},                 // not listed
        {0x43, 0, 2},    {0x43, 9, 2},   {0x43, 255, 2}, // listed without sub-styles
        {0x16, 0, 47},   {0x16, 1, 41},  {0x16, 22, 62},   {0x16, 23, 47},   {0x1b, 5, 45},
        {0x1c, 8, 73},   {0x1c, 11, 69}, {0x2f, 4, 8},     {0x110, 22, 137}, {0x2f, 23, 76},
        {0x137, 6, 34},  {0x2b, 7, 147}, {0x72, 0, 162},   {0x72, 2, 1},     {0x102, 23, 92},
        {0x102, 25, 88}, {0x103, 1, 0},  {0x107, 14, 291}, {0x107, 13, 1},   {0x13b, 1, 0},
        {0x13b, 2, 1},   {0x14, 3, 0},   {0x56, 0, 1},     {0x300, 0, 1}};
    for (const SymbolCase_t& c : cases)
        EXPECT_EQ(map::LookupDefaultSymbolImage(c.mType, c.mSubtype), c.mImage)
            << std::hex << c.mType << "/" << std::dec << int(c.mSubtype);
}

TEST(SymbolTables, DefaultTableListsEightyOneTypesAndEveryImageExists)
{
    // A type counts as listed when at least one of its 256 subtypes gives an image other than 1.
    // The set keeps a type once however many subtypes match, and a type whose images were all 1
    // would go uncounted.
    std::set<unsigned> listed;
    for (unsigned type = 0; type <= 0x1ff; ++type)
        for (unsigned subtype = 0; subtype <= 255; ++subtype)
        {
            const int image = map::LookupDefaultSymbolImage(static_cast<std::uint16_t>(type),
                                                            static_cast<std::uint8_t>(subtype));
            EXPECT_GE(image, 0);
            EXPECT_LT(image, 292);
            if (image != 1)
                listed.insert(type);
        }
    EXPECT_EQ(listed.size(), 81u);
}

TEST(SymbolTables, MarineSetsOfNoaaAndIala)
{
    struct MarineCase_t
    {
        std::uint16_t mType;
        std::uint8_t mSubtype;
        int mNoaa;
        int mIala;
    };
    // The two sets differ for some subtypes and agree for others: 0x102/0 is 276 against 152,
    // while 0x102/13 is 277 in both. A type in neither set, 0x16, gives 1.
    const MarineCase_t cases[] = {
        {0x102, 0, 276, 152},   {0x102, 12, 276, 152}, {0x102, 13, 277, 277}, {0x102, 21, 272, 272},
        {0x102, 22, 278, 160},  {0x102, 23, 92, 92},   {0x102, 24, 97, 97},   {0x102, 25, 276, 276},
        {0x102, 200, 276, 276}, {0x101, 10, 271, 271}, {0x101, 11, 271, 271}, {0x16, 0, 1, 1}};
    for (const MarineCase_t& c : cases)
    {
        EXPECT_EQ(map::LookupNoaaSymbolImage(c.mType, c.mSubtype), c.mNoaa)
            << std::hex << c.mType << "/" << std::dec << int(c.mSubtype);
        EXPECT_EQ(map::LookupIALASymbolImage(c.mType, c.mSubtype), c.mIala)
            << std::hex << c.mType << "/" << std::dec << int(c.mSubtype);
    }
}

TEST(SymbolTables, OverridesOfLocalSymbols)
{
    // These ten symbols up to 128 give 0, either through a pair with image 0 or for want of a
    // pair. The result does not tell the two apart. Of the 129 symbols from 0 to 128, that leaves
    // 119 overridden.
    const std::set<unsigned> noOverride = {7, 9, 41, 85, 87, 116, 121, 125, 96, 97};
    unsigned overridden = 0;
    for (unsigned symbol = 0; symbol <= 300; ++symbol)
    {
        const int image = map::LookupOverrideSymbolImage(symbol);
        EXPECT_LT(image, 292) << symbol;
        if (image != 0)
            ++overridden;
        else
            EXPECT_TRUE(symbol > 128 || noOverride.count(symbol)) << symbol;
    }
    // 127 pairs, eight of them with image 0.
    EXPECT_EQ(overridden, 119u);
    EXPECT_EQ(map::LookupOverrideSymbolImage(0), 167);
    EXPECT_EQ(map::LookupOverrideSymbolImage(49), 133);
    EXPECT_EQ(map::LookupOverrideSymbolImage(98), 217);
    EXPECT_EQ(map::LookupOverrideSymbolImage(128), 277);
    EXPECT_EQ(map::LookupOverrideSymbolImage(0xFFFFFFFF), 0);
}
} // namespace
