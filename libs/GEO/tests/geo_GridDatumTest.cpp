/*
 * Checks the table that links each grid to a datum identifier and a flag, and the lookup that
 * hands out references into it.
 */
#include "GEO/geo_GridDatum.h"

#include <gtest/gtest.h>

namespace
{
TEST(GridDatum, OneRowPerGrid)
{
    const auto& map = geo::GridDatumMap();
    // Keys are unique, so 42 of them between 0 and 41 leave no gap.
    ASSERT_EQ(map.size(), 42u);
    EXPECT_EQ(map.begin()->first, 0);
    EXPECT_EQ(map.rbegin()->first, 41);
    struct Case
    {
        geo::Grids_t grid;
        std::int32_t datum;
        bool flag;
    };
    const Case cases[] = {{geo::eBritNationalGrid, 95, false},
                          {geo::eUtmGrid, 124, true},
                          {geo::eRT90Grid, 124, false},
                          {geo::eSwedishRT99Grid, 129, false},
                          {geo::eIrishTransMercGrid, 52, false}};
    for (const auto& c : cases)
    {
        const auto& info = geo::GetAssociatedDatumInfo(c.grid);
        EXPECT_EQ(info.datum, c.datum) << c.grid;
        EXPECT_EQ(info.flag, c.flag) << c.grid;
    }
    // A set flag implies WGS84, but not the reverse: RT90 has datum 124 with the flag cleared.
    for (const auto& [grid, info] : map)
        EXPECT_TRUE(!info.flag || info.datum == geo::eWGS84) << grid;
    EXPECT_EQ(&geo::GetAssociatedDatumInfo(geo::eUtmGrid),
              &geo::GetAssociatedDatumInfo(geo::eUtmGrid));
}

// The DeathTest suffix makes GoogleTest run this suite before the others. Identifier 42 is one
// past the last grid.
TEST(GridDatumDeathTest, UnknownGridHalts)
{
    EXPECT_DEATH(geo::GetAssociatedDatumInfo(static_cast<geo::Grids_t>(42)), "");
}
} // namespace
