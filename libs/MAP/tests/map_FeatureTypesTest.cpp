#include "MAP/map_FeatureTypes.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
struct FeatureTypeCase_t
{
    std::uint16_t mType;
    std::uint8_t mSubtype;
    std::uint32_t mClass;
};

TEST(FeatureTypes, AreaSubtypesFallBackToTheirTypeThenToNoEntry)
{
    const FeatureTypeCase_t cases[] = {{0x8b, 20, 19}, // no row of its own: 0x8b answers
                                       {0x8b, 6, 19},
                                       {0x8b, 16, 24},
                                       {0x8e, 18, 39},
                                       {0x8e, 9, 38},
                                       {0x8e, 17, 42},
                                       {0x89, 10, 3},
                                       {0x89, 200, 2},
                                       {0x4a, 0, 22},
                                       {0x8d, 0, 22},
                                       {0x8d, 1, 23},
                                       {0x90, 0, 54},
                                       {0x93, 7, map::MapAreas_t::NoEntry},
                                       {0x11, 0, map::MapAreas_t::NoEntry}};
    for (const FeatureTypeCase_t& c : cases)
        EXPECT_EQ(map::MapAreas().Lookup(c.mType, c.mSubtype), c.mClass)
            << std::hex << c.mType << "/" << std::dec << int(c.mSubtype);
    EXPECT_EQ(map::MapAreas_t::NoEntry, 55u);
}

TEST(FeatureTypes, LineClasses)
{
    const FeatureTypeCase_t cases[] = {{0x20, 0, map::MapLines_t::MinorContour},
                                       {0x49, 2, map::MapLines_t::MajorContour},
                                       {0x49, 5, map::MapLines_t::MajorDepthContour},
                                       {0x43, 3, map::MapLines_t::MarineDepthContour},
                                       {0x4d, 3, 30},
                                       {0x4d, 9, 29},
                                       {0x4e, 0, 46},
                                       {0x6d, 0, 46},
                                       {0x6e, 0, map::MapLines_t::NoEntry},
                                       {0x2a, 0, map::MapLines_t::NoEntry},
                                       {0x17, 0, map::MapLines_t::NoEntry},
                                       {0x42, 0, map::MapLines_t::NoEntry}};
    for (const FeatureTypeCase_t& c : cases)
        EXPECT_EQ(map::MapLines().Lookup(c.mType, c.mSubtype), c.mClass)
            << std::hex << c.mType << "/" << std::dec << int(c.mSubtype);
    EXPECT_EQ(map::MapLines_t::NoEntry, 47u);
}

TEST(FeatureTypes, PointClasses)
{
    const FeatureTypeCase_t cases[] = {
        {0x107, 4, map::MapPoints_t::NoEntry}, // only 0x107/16 has a row
        {0x107, 16, map::MapPoints_t::FishingPoint},
        {0x114, 13, 13},
        {0x114, 5, 5},
        {0x0d, 7, 13},
        {0x05, 0, 5},
        {0x1d, 4, map::MapPoints_t::TideCurrentStation},
        {0x110, 0, 24},
        {0x59, 0, 27},
        {0x5a, 0, 26},
        {0x13b, 1, map::MapPoints_t::ContourLabel},
        {0x116, 0, 39},
        {0x117, 0, map::MapPoints_t::NoEntry}};
    for (const FeatureTypeCase_t& c : cases)
        EXPECT_EQ(map::MapPoints().Lookup(c.mType, c.mSubtype), c.mClass)
            << std::hex << c.mType << "/" << std::dec << int(c.mSubtype);
    EXPECT_EQ(map::MapPoints_t::NoEntry, 40u);
}

// Every row's key answers its class, no class reaches the no-entry value, and the only keys
// listed twice are the two repeated area rows.
template <class Table>
void CheckFeatureTypeRows(const Table& table, std::size_t rowCount, std::size_t keyCount,
                          std::uint32_t noEntry)
{
    const auto rows = Table::LookupArray();
    EXPECT_EQ(rows.size(), rowCount);
    std::map<std::uint32_t, std::uint32_t> keys;
    for (const map::FeatureTypeRow_t& row : rows)
    {
        EXPECT_LT(row.mClass, noEntry);
        EXPECT_EQ(table.Lookup(row.mType, row.mSubtype), row.mClass)
            << std::hex << row.mType << "/" << std::dec << int(row.mSubtype);
        const auto [at, added] = keys.emplace(row.mType << 16 | row.mSubtype, row.mClass);
        EXPECT_TRUE(added || at->second == row.mClass);
    }
    EXPECT_EQ(keys.size(), keyCount);
}

TEST(FeatureTypes, TablesHoldTheirRows)
{
    CheckFeatureTypeRows(map::MapAreas(), 121, 119, map::MapAreas_t::NoEntry);
    CheckFeatureTypeRows(map::MapLines(), 128, 128, map::MapLines_t::NoEntry);
    CheckFeatureTypeRows(map::MapPoints(), 114, 114, map::MapPoints_t::NoEntry);
}
} // namespace
