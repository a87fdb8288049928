/*
 * Checks the ready-made type filters through the functions that return them: which pairs of type
 * and subtype they pass, whether they list what passes or what is blocked, and how many elements
 * they hold. The cases are rows of a table, and one loop per test asks the filter of a row and
 * compares the answer. The behaviour rows probe single pairs, often on both sides of a boundary,
 * while the element counts notice an entry added or lost that no probed pair touches. The last
 * test ties two filters together, as one is built from the other's element with the mode turned
 * round.
 */
#include "MAP/map_PresetFilters.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct FilterCase_t
{
    const char* mName;
    // A pointer to the function and not to the filter: the row just names it, and the filter is
    // fetched when the loop calls mFilter().
    const mpl::Filter_t& (*mFilter)();
    std::uint16_t mType;
    std::uint8_t mSubtype;
    bool mPasses;
};

TEST(PresetFilters, PassOrBlockTheirTypes)
{
    // What a listed pair means depends on the mode. ServiceFilter is exclusive, so 0x2f/3 is
    // blocked because it is listed and 0x01/0 passes because it is not. AllLineFilter is
    // inclusive, so 0x6d/9 passes because it is listed. Neighbouring rows pin single subtypes: 3
    // and 5 of 0x2f are blocked, while 4 between them passes.
    const FilterCase_t cases[] = {
        {"Service", map::ServiceFilter, 0x2f, 3, false},
        {"Service", map::ServiceFilter, 0x2f, 5, false},
        {"Service", map::ServiceFilter, 0x2f, 31, false},
        {"Service", map::ServiceFilter, 0x2f, 4, true},
        {"Service", map::ServiceFilter, 0x110, 4, true},
        {"Service", map::ServiceFilter, 0x110, 0, false},
        {"Service", map::ServiceFilter, 0x2b, 4, false},
        {"Service", map::ServiceFilter, 0x01, 0, true},
        {"Runway", map::RunwayAreaFilter, 0x8e, 9, true},
        {"Runway", map::RunwayAreaFilter, 0x8e, 8, false},
        {"Runway", map::RunwayAreaFilter, 0x8e, 12, false},
        {"Runway", map::RunwayAreaFilter, 0x8e, 13, false},
        {"Runway", map::RunwayAreaFilter, 0x8e, 17, false},
        {"Runway", map::RunwayAreaFilter, 0x0e, 200, true},
        {"AllLine", map::AllLineFilter, 0x42, 0, false},
        {"AllLine", map::AllLineFilter, 0x41, 1, false},
        {"AllLine", map::AllLineFilter, 0x41, 2, true},
        {"AllLine", map::AllLineFilter, 0x47, 1, true},
        {"AllLine", map::AllLineFilter, 0x47, 3, false},
        {"AllLine", map::AllLineFilter, 0x6d, 9, true},
        {"AllLine", map::AllLineFilter, 0x6e, 0, false},
        {"Marine", map::MarineLineFilter, 0x29, 0, false},
        {"Marine", map::MarineLineFilter, 0x4b, 0, false},
        {"Marine", map::MarineLineFilter, 0x4c, 4, false},
        {"Marine", map::MarineLineFilter, 0x46, 18, true},
        {"ExcludeAllPoints", map::ExcludeAllPointsFilter, 0x143, 0, false},
        {"ExcludeAllPoints", map::ExcludeAllPointsFilter, 0x144, 0, true},
        {"ExcludeAllPoints", map::ExcludeAllPointsFilter, 0xffff, 7, true},
        {"ExcludeTide", map::ExcludeTideStationsFilter, 0x1d, 4, true},
        {"ExcludeTide", map::ExcludeTideStationsFilter, 0x1d, 5, true},
        {"ExcludeTide", map::ExcludeTideStationsFilter, 0x1d, 7, true},
        {"ExcludeTide", map::ExcludeTideStationsFilter, 0x1d, 8, true},
        {"ExcludeTide", map::ExcludeTideStationsFilter, 0x1d, 6, false},
        {"IncludeTide", map::IncludeTideStationsFilter, 0x1d, 3, true},
        {"IncludeTide", map::IncludeTideStationsFilter, 0x1d, 4, false},
        {"IncludeCurrent", map::IncludeCurrentStationsFilter, 0x1d, 8, true},
        {"IncludeCurrent", map::IncludeCurrentStationsFilter, 0x1d, 0, false},
        // A subtype of 32 or more takes bit (subtype AND 31).
        {"IncludeCurrent", map::IncludeCurrentStationsFilter, 0x1d, 36, true},
        {"Gpn", map::GpnFilter, 0x66, 24, false},
        {"Gpn", map::GpnFilter, 0x66, 25, true},
        {"SmallCity", map::SmallCityFilter, 0x114, 10, false},
        {"SmallCity", map::SmallCityFilter, 0x114, 9, true},
        {"Fishing", map::IncludeFishingPointsFilter, 0x2f, 4, true},
        {"Fishing", map::IncludeFishingPointsFilter, 0x2f, 5, false},
        {"ExcludeFishing", map::ExcludeFishingPointsFilter, 0x107, 16, false},
        {"ExcludeFishing", map::ExcludeFishingPointsFilter, 0x107, 4, true},
        {"Navaid", map::IncludeNavaidPointsFilter, 0x5c, 0, false},
        {"Navaid", map::IncludeNavaidPointsFilter, 0x102, 9, true},
        {"Popup", map::ExcludePointPopupFilter, 0x103, 2, false},
        {"Popup", map::ExcludePointPopupFilter, 0x103, 1, true},
        {"Park", map::ParkAreaFilter, 0x1b, 0, false},
        {"Park", map::ParkAreaFilter, 0x89, 14, true},
        {"Woods", map::WoodsAreaFilter, 0x8c, 3, true},
        {"Woods", map::WoodsAreaFilter, 0x8c, 4, false},
        {"PublicLand", map::PublicLandSurveyFilter, 0x93, 6, false},
        {"PublicLand", map::PublicLandSurveyFilter, 0x93, 10, true},
    };
    // The subtype is cast to int because a std::uint8_t would be streamed as a character, and
    // std::dec ends the std::hex set for the type. A failing first row is thus labelled "Service
    // 2f/3".
    for (const FilterCase_t& c : cases)
        EXPECT_EQ(c.mFilter().has(c.mType, c.mSubtype), c.mPasses)
            << c.mName << " " << std::hex << c.mType << "/" << std::dec << int(c.mSubtype);
}

TEST(PresetFilters, ModesAndElementCounts)
{
    struct CountCase_t
    {
        const char* mName;
        const mpl::Filter_t& (*mFilter)();
        std::size_t mElements;
        bool mExclusive;
    };
    // The number is that of the listed elements, whatever the mode. ExcludeAllPoints has 324, as
    // many as there are types from 0 to 0x143 (323), which agrees with the rows above where 0x143
    // is blocked and 0x144 passes.
    const CountCase_t cases[] = {
        {"AllLine", map::AllLineFilter, 89, false},
        {"Service", map::ServiceFilter, 23, true},
        {"MarineLine", map::MarineLineFilter, 57, false},
        {"ExcludeAllPoints", map::ExcludeAllPointsFilter, 324, true},
        {"ManMade", map::ManMadeAreaFilter, 12, false},
        {"Water", map::WaterAreaFilter, 17, false},
        {"Park", map::ParkAreaFilter, 12, false},
        {"Road", map::RoadFilter, 20, false},
        {"FishingLine", map::FishingLineFilter, 17, false},
        {"IncludeFishing", map::IncludeFishingPointsFilter, 9, false},
        {"IncludeNavaid", map::IncludeNavaidPointsFilter, 13, false},
        {"ExcludeTide", map::ExcludeTideStationsFilter, 1, true},
        {"IncludeContour", map::IncludeContourPointsFilter, 1, false},
    };
    for (const CountCase_t& c : cases)
    {
        EXPECT_EQ(c.mFilter().size(), c.mElements) << c.mName;
        EXPECT_EQ(c.mFilter().exclusive(), c.mExclusive) << c.mName;
    }
}

TEST(PresetFilters, TideStationFiltersShareOneElement)
{
    // Dereferencing begin() needs a filter that is not empty; the count test expects exactly one
    // element in this one. That element blocks its subtypes in the exclusive filter and passes the
    // same ones in an inclusive filter, so an edit to one of the two tide filters alone fails
    // here.
    EXPECT_TRUE(map::IncludeTideStationsFilter().Equals(
        mpl::Filter_t(*map::ExcludeTideStationsFilter().begin(), mpl::Filter_t::Inclusive)));
}
} // namespace
