// The name tables and the display texts of the criteria.
#include "OFI/ofi_Types.h"

#include "GLO/glo_Exception.h"
#include "OFI/ofi_ListCriteriaFactories.h"
#include "OFI/ofi_ListDataCriteria.h"
#include "OFI/ofi_ListDateCriteria.h"
#include "OFI/ofi_ListGeoCriteria.h"
#include "OFI/ofi_ListNameCriteria.h"
#include "OFI/tests/ofi_TestLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;
// TimeSpan_t is built from seconds, so lengths given in days are multiplied by this.
constexpr double scDaySeconds = 86400.0;

class TypesTest : public ::testing::Test, protected FilledGeographic_t
{
protected:
    // Bases are constructed before members, so geographic exists when library is built from it,
    // and outlives it.
    Database_t library{geographic};
};

TEST_F(TypesTest, TablesHoldTheirKeysAndRefuseOthers)
{
    EXPECT_EQ(ComparisonNames().size(), 6u);
    EXPECT_EQ(ComparisonNames().at(eIsAtLeast), L"is at least");
    EXPECT_EQ(SimpleComparisonNames().size(), 2u);
    EXPECT_EQ(SimpleComparisonNames().at(eIsNot), L"is not");
    EXPECT_EQ(UserDataTypeNames().count(eKmlOverlayData), 0u);
    EXPECT_EQ(LookupStringsForDataType(eRasterImageryData),
              std::make_pair(std::wstring(L"Corvaine Imagery"), std::wstring(L"Corvaine Imagery")));
    EXPECT_EQ(StringsForGeocacheStatus(eCouldNotFind), L"Couldn't find");
    EXPECT_THROW(LookupStringsForDataType(eKmlOverlayData), glo::OutOfRange_t);
    // The casts make values for which the tables hold no text; the lookups must throw for them,
    // not return an empty text.
    EXPECT_THROW(StringForComparisonType(static_cast<Comparison_t>(6)), glo::OutOfRange_t);
    EXPECT_THROW(StringsForGeocacheStatus(static_cast<StatusType_t>(3)), glo::OutOfRange_t);
    // Built once: the same texts on every call.
    EXPECT_EQ(&ComparisonNames(), &ComparisonNames());
    // Comparing addresses, not texts, shows that the lookup returns a reference to one stored
    // string.
    EXPECT_EQ(&StringForComparisonType(eIs), &StringForComparisonType(eIs));
}

TEST_F(TypesTest, RelativeTextsCountWholeUnits)
{
    struct Case_t
    {
        double days;
        ListCriteria_t::DateUnitsType_t units;
        const wchar_t* text;
    };
    // Whole units are counted and a rest is dropped: 10 days are 10 / 7 = 1.43 weeks and count as
    // one, half a day counts as 0. A count of one leaves out the number and takes the singular; 0
    // takes the plural.
    for (const Case_t& c : std::vector<Case_t>{{1, ListCriteria_t::eDays, L"Last Day"},
                                               {14, ListCriteria_t::eWeeks, L"Last 2 Weeks"},
                                               {10, ListCriteria_t::eWeeks, L"Last Week"},
                                               {0.5, ListCriteria_t::eDays, L"Last 0 Days"},
                                               {62, ListCriteria_t::eMonths, L"Last 2 Months"},
                                               {365, ListCriteria_t::eYears, L"Last Year"}})
    {
        // The class and the factory are two ways to the same text, so each case is checked through
        // both.
        EXPECT_EQ(ListRelDateCriteria_t(glo::TimeSpan_t(c.days * scDaySeconds), c.units, library)
                      .ListName(),
                  c.text);
        EXPECT_EQ(CreateListCriteriaForRelativeDate(eDateCreated, eInTheLast, library, c.units,
                                                    glo::TimeSpan_t(c.days * scDaySeconds))
                      ->ListName(),
                  c.text);
    }
}

TEST_F(TypesTest, DateTextsByKind)
{
    // The fields are day, month, year, while the texts put the month first: {5, 3, 2013} reads
    // 3/5/2013. A day and month that differ let the test catch a swap.
    const ListCriteria_t::DateType_t march5{5, 3, 2013};
    EXPECT_EQ(CreateListCriteriaForAbsoluteDate(eDateCreated, eOnDate, library, march5)->ListName(),
              L"On 3/5/2013");
    EXPECT_EQ(
        CreateListCriteriaForAbsoluteDate(eDateModified, eBeforeDate, library, march5)->ListName(),
        L"Before 3/5/2013");
    EXPECT_EQ(
        CreateListCriteriaForAbsoluteDate(eDateCreated, eAfterDate, library, march5)->ListName(),
        L"After 3/5/2013");
    EXPECT_EQ(CreateListCriteriaForYesterday(eDateCreated, eYesterday, library)->ListName(),
              L"Yesterday");
    // These texts depend on the kind alone: the units and the one-day span passed along do not
    // show, so eThisYear reads This Year even with eDays.
    for (const auto& [kind, text] :
         std::vector<std::pair<ListDateCriteriaType_t, std::wstring>>{{eToday, L"Today"},
                                                                      {eThisWeek, L"This Week"},
                                                                      {eThisMonth, L"This Month"},
                                                                      {eThisYear, L"This Year"}})
        EXPECT_EQ(CreateListCriteriaForRelativeDate(eDateCreated, kind, library,
                                                    ListCriteria_t::eDays,
                                                    glo::TimeSpan_t(scDaySeconds))
                      ->ListName(),
                  text);
}

TEST_F(TypesTest, DataTypeTextsAreTitleCasedButRasterImagery)
{
    struct Case_t
    {
        UserDataType_t type;
        const wchar_t* text;
    };
    for (const Case_t& c : std::vector<Case_t>{{eWaypointData, L"Waypoints"},
                                               {eRouteData, L"Routes"},
                                               {ePhotoWaypointData, L"Photo Waypoints"},
                                               {eCustomMapData, L"Orvelt Custom Maps"},
                                               {eRasterImageryData, L"Corvaine Imagery"}})
        EXPECT_EQ(ListDataTypeCriteria_t(c.type).ListName(), c.text);
    // Construction and ListName stand in one statement, so the test passes whichever of the two
    // throws.
    EXPECT_THROW(ListDataTypeCriteria_t(eKmlOverlayData).ListName(), glo::OutOfRange_t);
}

TEST_F(TypesTest, GeocacheAndOtherTexts)
{
    EXPECT_EQ(ListGeoTerrainCriteria_t(2.5f, eIs).ListName(), L"Terrain Is 2.5");
    EXPECT_EQ(ListGeoDifficultyCriteria_t(3.0f, eIsAtLeast).ListName(),
              L"Difficulty Is At Least 3");
    // 4.25 is exact in binary and lies midway between 4.2 and 4.3; the lower one, with the even
    // digit, is expected. Above, 3.0 shows without a decimal.
    EXPECT_EQ(ListGeoAwesomenessCriteria_t(4.25f, eIsLessThan).ListName(),
              L"Awesomeness Is Less Than 4.2");
    EXPECT_EQ(ListGeoSizeCriteria_t(odb::SizeSmall, eIsNot).ListName(), L"Size Is Not Small");
    EXPECT_EQ(ListGeoTypeCriteria_t(odb::TypeTraditional, eIs).ListName(),
              L"Type Is Traditional Cache");
    // The table's "Couldn't find" becomes "Couldn't Find" here: the text is title-cased, but the
    // letter after the apostrophe stays small.
    EXPECT_EQ(ListGeoStatusCriteria_t(eCouldNotFind, eIs, library).ListName(),
              L"Status Is Couldn't Find");
    // Unlike StringsForGeocacheStatus, the criterion does not throw for a status without a text:
    // its name stops after the comparison, with no blank at the end.
    EXPECT_EQ(ListGeoStatusCriteria_t(static_cast<StatusType_t>(5), eIsNot, library).ListName(),
              L"Status Is Not");
    EXPECT_THROW(ListGeoTerrainCriteria_t(2.5f, static_cast<Comparison_t>(6)).ListName(),
                 glo::OutOfRange_t);
    // Neither the symbol number nor the comparison appears in the text.
    EXPECT_EQ(ListWptSymbolCriteria_t(44, eIsNot).ListName(), L"Waypoint Symbol");
    EXPECT_EQ(ListUnlistedCriteria_t(library).ListName(), L"Unlisted Data");
    // A name is shown as given, without title case.
    EXPECT_EQ(ListNameCriteria_t(odb::Name_t(L"my HIKE"), library).ListName(), L"my HIKE");
}
} // namespace
