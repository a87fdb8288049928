/*
 * Checks the table of datum names: one shared table, a name for each identifier, and an exception
 * for others.
 */
#include "GEO/geo_DatumNames.h"

#include <gtest/gtest.h>

namespace
{
TEST(DatumNames, OneNameForEachIdentifier)
{
    const auto& names = geo::DatumDisplayNames();
    EXPECT_EQ(&names, &geo::DatumDisplayNames());
    // With sorted, distinct keys, 132 entries running from 0 to 131 leave no gap.
    ASSERT_EQ(names.size(), 132u);
    EXPECT_EQ(names.begin()->first, 0);
    EXPECT_EQ(names.rbegin()->first, 131);
    EXPECT_EQ(geo::DatumDisplayName(geo::eWGS84), L"WGS 84");
    EXPECT_EQ(geo::DatumDisplayName(geo::eUserDefinedDatum), L"User Defined Datum");
    EXPECT_EQ(geo::DatumDisplayName(static_cast<geo::Datums_t>(8)), L"Astro Beacon \"E\"");
    EXPECT_EQ(geo::DatumDisplayName(geo::eOrdnanceSurveyGreatBritain), L"Ord Srvy Grt Britn");
}

TEST(DatumNames, UnknownIdentifiersThrowWithoutReason)
{
    // The two values just outside the range; the exception carries an empty reason.
    for (const std::int32_t id : {132, -1})
    {
        try
        {
            geo::DatumDisplayName(static_cast<geo::Datums_t>(id));
            ADD_FAILURE() << id;
        }
        catch (const geo::DatumNameNotFound_t& e)
        {
            EXPECT_TRUE(e.Reason().empty()) << id;
        }
    }
}
} // namespace
