// What each smart-list criterion wants, how a smart list combines them, the factories, the
// stored records and the criteria counts of a library.
#include "OFI/ofi_ListCriteria.h"

#include "GLO/glo_Exception.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "ODB/geocaches/odb_GeocacheVisit.h"
#include "OFI/ofi_ListCriteriaFactories.h"
#include "OFI/ofi_ListDataCriteria.h"
#include "OFI/ofi_ListDateCriteria.h"
#include "OFI/ofi_ListGeoCriteria.h"
#include "OFI/ofi_ListNameCriteria.h"
#include "OFI/ofi_UserSmartList.h"
#include "OFI/tests/ofi_TestLibrary.h"
#include "TST/tst_TimeZone.h"
#include "WIN/win_Encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <stdlib.h>
#include <string>
#include <time.h>
#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;
using Bytes_t = std::vector<unsigned char>;
// Seconds in a day. Times and spans here are counted in seconds, so a week is 7 * scDay = 604800.
constexpr long scDay = 86400;

// A negative argument gives a time still to come: Ago(-60) is a minute ahead of the clock.
glo::Time_t Ago(long seconds)
{
    return glo::Time_t(glo::Time_t().Get() - seconds);
}

// Runs the check until it ran within one second of the clock, so that a check at a boundary
// of whole seconds cannot fail by a tick.
void WithinOneSecond(const std::function<void()>& check)
{
    // The check may run up to three times, so it must be repeatable and must not change what the
    // test relies on afterwards.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const glo::Time_t before;
        check();
        if (glo::Time_t() == before)
            return;
    }
}

// A track of a single point at 0/0 that carries only a time, which makes that time the one a date
// criterion can take from it.
odb::Track_t StartingAt(const glo::Time_t& time)
{
    odb::Track_t track;
    track.push_back(odb::Trackpoint_t(At(0, 0), time, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}));
    return track;
}

// An empty optional gives a waypoint without a creation time, the case that date criteria have to
// refuse.
odb::Waypoint_t CreatedAt(const glo::Optional_t<glo::Time_t>& time)
{
    odb::Waypoint_t waypoint(At(0, 0));
    waypoint.CreationTime(time);
    return waypoint;
}

// The waypoint as a file holding that modification time gives it back.
odb::Waypoint_t ModifiedAt(odb::Waypoint_t waypoint, const glo::Time_t& time)
{
    // The modification time is first set to the current one, only to have a known number that can
    // be found in the written bytes and overwritten there.
    waypoint.UpdateTimeStamp();
    const std::int32_t stamped = waypoint.ModificationTime().Value().Get();
    bin::stringstream stream;
    {
        // The writer lives in its own block, so that it is gone before the buffer is searched and
        // changed.
        doc::Output_t out(stream, odb::DatabaseInfo(), L"");
        waypoint.Write(out);
    }
    Bytes_t& bytes = stream.Buffer();
    // The byte 1 in front of the four bytes of the stamp narrows the search. The callers pass
    // creation times at least an hour old, so those cannot be taken for the stamp just made.
    const Bytes_t pattern = Join({Bytes_t{1}, I32(stamped)});
    const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    EXPECT_NE(at, bytes.end());
    const Bytes_t replaced = I32(time.Get());
    // The offset 1 steps over the leading byte of the pattern. Four bytes replace four bytes, so
    // the rest of the record keeps its place and stays readable.
    std::copy(replaced.begin(), replaced.end(), at + 1);
    bin::stringstream in(bytes);
    doc::Input_t input(in, odb::DatabaseInfo(), L"");
    odb::Waypoint_t read;
    read.Read(input);
    EXPECT_FALSE(in.fail());
    return read;
}

// The one number becomes terrain, difficulty and awesomeness alike, so that a single cache can be
// put to the three rating criteria with the same expected answer.
odb::Waypoint_t Geocache(float terrain, const std::wstring& container = L"Small",
                         const std::wstring& type = L"Traditional Cache")
{
    odb::GeocacheData_t data;
    data.Terrain(terrain);
    data.Difficulty(terrain);
    data.Awesomeness(terrain);
    data.Container(container);
    data.CacheType(type);
    odb::Waypoint_t waypoint(At(0, 0));
    waypoint.GeocacheData(data);
    return waypoint;
}

// The name is the same GC1 under which Visit() logs its visits; the status criterion needs that
// match to find them.
const odb::WaypointId_t gcCache = Key(L"GC1", odb::WaypointType_t::Geocache);

// The geographic comes from the base class and is therefore complete before the library member is
// built on it, and outlives it.
class CriteriaTest : public ::testing::Test, protected FilledGeographic_t
{
protected:
    // The stored record of the criterion, texts in UTF-8 as the data file sets them.
    static Bytes_t Record(const ListCriteriaPtr_t& criterion)
    {
        // The encoding must be set before the criterion is written: the ö of a list name is
        // expected as the two bytes C3 B6.
        bin::stringstream stream;
        stream.encodingp(win::Utf8Encoding());
        doc::Output_t out(stream, Info(182), L"");
        criterion->Write(out);
        return stream.Buffer();
    }

    // Logs a visit to GC1 that took place the given number of seconds ago, so a smaller number
    // means a later visit. The key tells visits apart; each call in a test uses another one.
    void Visit(std::int64_t key, odb::GeocacheVisit_t::VisitType_t result, long ago)
    {
        geographic.visit_insert(
            key, odb::GeocacheVisit_t(L"GC1", result, Ago(ago), L"", {}, {}, {}, false, {}));
    }

    Database_t library{geographic};
};

TEST_F(CriteriaTest, ASmartListCombinesItsCriteriaByTheMatchAllFlag)
{
    const odb::Waypoint_t& a = geographic.wpt_find(Key(L"A"))->second;
    for (const bool matchAll : {true, false})
    {
        // Without criteria there is nothing that could fail and nothing that could match:
        // match-all then wants any record put to it here, match-any wants none.
        UserSmartList_t empty(odb::Name_t(L"Smart"), List_t::eUserSmartList, {}, matchAll);
        EXPECT_EQ(empty.Wants(Key(L"A"), a), matchAll);
        EXPECT_EQ(empty.Wants(TrackKey(L"Walk"), odb::Track_t()), matchAll);
    }
    // A is a waypoint but no geocache, so it meets the first criterion and fails the second.
    // Match-all refuses it, match-any takes it; the route AB meets neither.
    UserSmartList_t list(odb::Name_t(L"Smart"), List_t::eUserSmartList,
                         {CreateListCriteriaForUserDataType(eWaypointData),
                          CreateListCriteriaForUserDataType(eGeocacheData)},
                         true);
    EXPECT_FALSE(list.Wants(Key(L"A"), a));
    list.MatchAll(false);
    EXPECT_TRUE(list.Wants(Key(L"A"), a));
    EXPECT_FALSE(list.Wants(Named(L"AB"), odb::Route_t()));
    // The list is in match-any mode at this point, so once its criteria are cleared it wants
    // nothing, as the empty list above.
    list.ClearCriterias();
    EXPECT_TRUE(list.Criteria().empty());
    EXPECT_FALSE(list.Wants(Key(L"A"), a));
}

TEST_F(CriteriaTest, DataTypesWantTheirKindOfRecord)
{
    // One row of the table: the data type asked for and the expected answers, in the order in
    // which the records are put to the criterion below.
    struct Case_t
    {
        UserDataType_t type;
        std::vector<bool> wanted;
    };
    // Waypoint of type 0, 14, 17, 1; route; track; KML; JNX.
    for (const Case_t& c : std::vector<Case_t>{
             {eWaypointData, {true, true, true, false, false, false, false, false}},
             {eRouteData, {false, false, false, false, true, false, false, false}},
             {eTrackData, {false, false, false, false, false, true, false, false}},
             {eGeocacheData, {false, false, true, false, false, false, false, false}},
             {ePhotoWaypointData, {false, true, false, false, false, false, false, false}},
             {eKmlOverlayData, {false, false, false, false, false, false, true, false}},
             {eCustomMapData, {false, false, false, false, false, false, true, false}},
             {eRasterImageryData, {false, false, false, false, false, false, false, true}}})
    {
        // Waypoint data covers the types 0, 14 and 17 but not 1, so a photo or a geocache meets
        // two data types at once. KML overlays and custom maps give the same answers, as both look
        // for a KML overlay record.
        const ListDataTypeCriteria_t criterion(c.type);
        const odb::Waypoint_t waypoint(At(0, 0));
        // The eight answers are compared as one vector, so a failure shows the whole row. The
        // order here must stay that of the columns in the table.
        const std::vector<bool> wanted{
            criterion.Wants(Key(L"W"), waypoint),
            criterion.Wants(Key(L"P", odb::WaypointType_t::GeotaggedPhoto), waypoint),
            criterion.Wants(gcCache, waypoint),
            criterion.Wants(Key(L"M", odb::WaypointType_t::Airport), waypoint),
            criterion.Wants(Named(L"R"), odb::Route_t()),
            criterion.Wants(TrackKey(L"T"), odb::Track_t()),
            criterion.Wants(Kml(L"K"), odb::KmlOverlayData_t()),
            criterion.Wants(Jnx(L"J"), odb::JnxOverlayData_t())};
        EXPECT_EQ(wanted, c.wanted) << c.type;
    }
}

TEST_F(CriteriaTest, SymbolsCompareByEqualityOnly)
{
    odb::Waypoint_t flag(At(0, 0));
    flag.Symbol(44);
    const odb::Waypoint_t other(At(0, 0)); // the default symbol, 141
    EXPECT_TRUE(ListWptSymbolCriteria_t(44, eIs).Wants(Key(L"W"), flag));
    EXPECT_FALSE(ListWptSymbolCriteria_t(44, eIs).Wants(Key(L"W"), other));
    EXPECT_TRUE(ListWptSymbolCriteria_t(44, eIsNot).Wants(Key(L"W"), other));
    // Being no waypoint is not the same as having another symbol: a route is refused even by
    // eIsNot.
    EXPECT_FALSE(ListWptSymbolCriteria_t(44, eIsNot).Wants(Named(L"R"), odb::Route_t()));
    // Symbol numbers have no order, so a less-than comparison is an error and throws instead of
    // answering no.
    EXPECT_THROW(ListWptSymbolCriteria_t(44, eIsLessThan).Wants(Key(L"W"), flag),
                 glo::OutOfRange_t);
}

TEST_F(CriteriaTest, RatingsCompareInSinglePrecisionWithATenthAsEquality)
{
    // The rating is that of the cache; the criterion's own value is 2.5 throughout.
    struct Case_t
    {
        Comparison_t comparison;
        float rating;
        bool wanted;
    };
    // Only eIs and eIsNot allow a tenth of difference. In single precision 2.6 and 2.4 both lie
    // about 0.0999999 from 2.5, just inside a tenth, and count as equal, while 2.7 does not. The
    // ordering comparisons are exact: 2.4 is less than 2.5 and not at least 2.5, although eIs
    // accepts it.
    for (const Case_t& c : std::vector<Case_t>{{eIs, 2.4f, true},
                                               {eIs, 2.6f, true},
                                               {eIs, 2.55f, true},
                                               {eIs, 2.7f, false},
                                               {eIsNot, 3.0f, true},
                                               {eIsNot, 2.55f, false},
                                               {eIsLessThan, 2.4f, true},
                                               {eIsLessThan, 2.5f, false},
                                               {eIsGreaterThan, 2.5f, false},
                                               {eIsAtMost, 2.5f, true},
                                               {eIsAtLeast, 2.5f, true},
                                               {eIsAtLeast, 2.4f, false}})
    {
        const odb::Waypoint_t cache = Geocache(c.rating);
        EXPECT_EQ(ListGeoTerrainCriteria_t(2.5f, c.comparison).Wants(gcCache, cache), c.wanted)
            << c.comparison << " " << c.rating;
        EXPECT_EQ(ListGeoDifficultyCriteria_t(2.5f, c.comparison).Wants(gcCache, cache), c.wanted);
        EXPECT_EQ(ListGeoAwesomenessCriteria_t(2.5f, c.comparison).Wants(gcCache, cache), c.wanted);
    }
    // The six comparisons have the values 0 to 5, so 6 is the first one outside. The criteria
    // differ here: terrain answers no, while difficulty and awesomeness throw.
    const auto beyond = static_cast<Comparison_t>(6);
    EXPECT_FALSE(ListGeoTerrainCriteria_t(2.5f, beyond).Wants(gcCache, Geocache(2.5f)));
    EXPECT_THROW(ListGeoDifficultyCriteria_t(2.5f, beyond).Wants(gcCache, Geocache(2.5f)),
                 glo::OutOfRange_t);
    EXPECT_THROW(ListGeoAwesomenessCriteria_t(2.5f, beyond).Wants(gcCache, Geocache(2.5f)),
                 glo::OutOfRange_t);
}

TEST_F(CriteriaTest, UnknownRatingsAndEmptyTextsAreWantedByNoComparison)
{
    // A rating of 0 and an empty text stand for unknown. Zero must not be compared as a number, or
    // eIsLessThan would want it, since 0 is below 2.5.
    const odb::Waypoint_t unrated = Geocache(0.0f, L"", L"");
    for (const Comparison_t comparison : {eIs, eIsNot, eIsLessThan, eIsGreaterThan})
    {
        EXPECT_FALSE(ListGeoTerrainCriteria_t(2.5f, comparison).Wants(gcCache, unrated));
        EXPECT_FALSE(ListGeoDifficultyCriteria_t(2.5f, comparison).Wants(gcCache, unrated));
        EXPECT_FALSE(ListGeoAwesomenessCriteria_t(2.5f, comparison).Wants(gcCache, unrated));
    }
    // An unknown size or type is refused by eIsNot too: it does not count as being different from
    // the one asked for.
    for (const Comparison_t comparison : {eIs, eIsNot})
    {
        EXPECT_FALSE(ListGeoSizeCriteria_t(odb::SizeSmall, comparison).Wants(gcCache, unrated));
        EXPECT_FALSE(
            ListGeoTypeCriteria_t(odb::TypeTraditional, comparison).Wants(gcCache, unrated));
    }
    // The same criteria with known values, to show that the refusals above come from the missing
    // texts and not from the criteria.
    const odb::Waypoint_t small = Geocache(2.5f);
    EXPECT_TRUE(ListGeoSizeCriteria_t(odb::SizeSmall, eIs).Wants(gcCache, small));
    EXPECT_TRUE(ListGeoSizeCriteria_t(odb::SizeLarge, eIsNot).Wants(gcCache, small));
    EXPECT_TRUE(ListGeoTypeCriteria_t(odb::TypeTraditional, eIs).Wants(gcCache, small));
    EXPECT_THROW(ListGeoSizeCriteria_t(odb::SizeSmall, eIsAtMost).Wants(gcCache, small),
                 glo::OutOfRange_t);
    EXPECT_THROW(ListGeoTypeCriteria_t(odb::TypeTraditional, eIsAtMost).Wants(gcCache, small),
                 glo::OutOfRange_t);
}

TEST_F(CriteriaTest, OnlyGeocachesWithGeocacheDataAreWanted)
{
    // Two halves of a geocache: bare gets the key of a geocache but has no geocache data, rated
    // has the data but is asked about under the key of an ordinary waypoint.
    const odb::Waypoint_t bare(At(0, 0));
    const odb::Waypoint_t rated = Geocache(2.5f);
    // Size, type and status are chosen so that rated would pass the comparison itself: Small is
    // not Large, Traditional is not Virtual, and GC1 has no visit. Its refusal below must
    // therefore come from the key.
    const std::vector<ListCriteriaPtr_t> criteria{
        ListCriteriaPtr_t(new ListGeoTerrainCriteria_t(2.5f, eIsNot)),
        ListCriteriaPtr_t(new ListGeoDifficultyCriteria_t(2.5f, eIsNot)),
        ListCriteriaPtr_t(new ListGeoAwesomenessCriteria_t(2.5f, eIsNot)),
        ListCriteriaPtr_t(new ListGeoSizeCriteria_t(odb::SizeLarge, eIsNot)),
        ListCriteriaPtr_t(new ListGeoTypeCriteria_t(odb::TypeVirtual, eIsNot)),
        ListCriteriaPtr_t(new ListGeoStatusCriteria_t(eUnattempted, eIs, library))};
    for (const ListCriteriaPtr_t& criterion : criteria)
    {
        EXPECT_FALSE(criterion->Wants(gcCache, bare)) << criterion->CriteriaType();
        EXPECT_FALSE(criterion->Wants(Key(L"W"), rated)) << "not of type 17";
        EXPECT_FALSE(criterion->Wants(Named(L"AB"), odb::Route_t()));
        EXPECT_FALSE(criterion->Wants(TrackKey(L"Walk"), odb::Track_t()));
    }
}

TEST_F(CriteriaTest, StatusFollowsTheLatestLoggedVisit)
{
    const odb::Waypoint_t cache = Geocache(2.5f);
    // Each question builds a new criterion, so the visits logged between the questions are taken
    // into account.
    const auto wants = [&](StatusType_t status, Comparison_t comparison)
    { return ListGeoStatusCriteria_t(status, comparison, library).Wants(gcCache, cache); };
    // No visit.
    EXPECT_TRUE(wants(eUnattempted, eIs));
    // A cache without visits is unattempted, and for that reason also not found and not a failed
    // search; eIsNot is the plain opposite of eIs here.
    EXPECT_TRUE(wants(eFound, eIsNot));
    EXPECT_TRUE(wants(eCouldNotFind, eIsNot));
    EXPECT_FALSE(wants(eFound, eIs));
    EXPECT_FALSE(wants(eCouldNotFind, eIs));
    EXPECT_FALSE(wants(eUnattempted, eIsNot));
    // An ordering comparison gets a plain no from the status criterion, unlike symbol, size and
    // type, which throw.
    EXPECT_FALSE(wants(eUnattempted, eIsLessThan));

    // One failed search is enough to end the unattempted state, although the cache was not found.
    Visit(1, odb::GeocacheVisit_t::eNotFound, 100);
    EXPECT_TRUE(wants(eCouldNotFind, eIs));
    EXPECT_FALSE(wants(eUnattempted, eIs));
    EXPECT_TRUE(wants(eUnattempted, eIsNot));

    // A later find decides; a still later visit of result 3 is never the latest.
    Visit(2, odb::GeocacheVisit_t::eFound, 50);
    // This visit is 10 seconds old and the find 50, yet the status stays found, because visits of
    // this result are passed over when the latest one is sought.
    Visit(3, odb::GeocacheVisit_t::eOther, 10);
    EXPECT_TRUE(wants(eFound, eIs));
    EXPECT_FALSE(wants(eCouldNotFind, eIs));
}

TEST_F(CriteriaTest, RelativeDatesReachBackTheirSpanToTheSecond)
{
    // The length of the span is given in seconds; the unit beside it does not multiply it. 7.0 *
    // scDay is one week although the unit is days.
    const ListRelDateCriteria_t week(glo::TimeSpan_t(7.0 * scDay), ListCriteria_t::eDays, library);
    WithinOneSecond(
        [&]
        {
            // The far end belongs to the span: a time exactly 604800 seconds back is wanted, one
            // of 604801 seconds is not. A tick of the clock between Ago() and the check would move
            // that border, hence the guard.
            EXPECT_TRUE(week.Wants(Key(L"W"), CreatedAt(Ago(7 * scDay))));
            EXPECT_FALSE(week.Wants(Key(L"W"), CreatedAt(Ago(7 * scDay + 1))));
            // The present moment is wanted by this criterion; the date criteria in the next test
            // refuse it.
            EXPECT_TRUE(week.TimeIsWanted(glo::Time_t()));
        });
    // Neither a time still to come nor a missing creation time is wanted, however long the span
    // is.
    EXPECT_FALSE(week.Wants(Key(L"W"), CreatedAt(Ago(-60))));
    EXPECT_FALSE(week.Wants(Key(L"W"), CreatedAt({})));
    // A span that carries past the end of the time range counts as reached.
    const ListRelDateCriteria_t endless(glo::TimeSpan_t(4e9), ListCriteria_t::eDays, library);
    // 1 + 4e9 is more than a signed 32-bit count of seconds can hold, 2147483647 at most. The sum
    // must not wrap to a past time, which would make the answer no.
    EXPECT_TRUE(endless.TimeIsWanted(glo::Time_t(1L)));
}

TEST_F(CriteriaTest, DateCriteriaRefuseNowAndApplyTheirKind)
{
    const ListCriteriaPtr_t lastWeek = CreateListCriteriaForRelativeDate(
        eDateCreated, eInTheLast, library, ListCriteria_t::eWeeks, glo::TimeSpan_t(7.0 * scDay));
    // The cast to a reference throws if the factory returns another kind of criterion, so it also
    // checks the type of what was made.
    const auto& date = dynamic_cast<const ListDateCriteria_t&>(*lastWeek);
    EXPECT_EQ(date.DateCriteriaType(), eInTheLast);
    // The near end is left out: a time equal to the clock is refused, while one a day old is
    // wanted.
    WithinOneSecond([&] { EXPECT_FALSE(date.TimeIsWanted(glo::Time_t())); });
    EXPECT_TRUE(date.TimeIsWanted(Ago(scDay)));

    // Kinds 4, 6, 7 and 8 are spans of 1, 7, 31 and 365 days before now.
    struct Span_t
    {
        ListDateCriteriaType_t kind;
        ListCriteria_t::DateUnitsType_t units;
        long days;
    };
    // These kinds reach back from the present moment and do not follow the calendar: eToday is the
    // last 86400 seconds, not the time since midnight, and a month is 31 days whatever the current
    // one has.
    for (const Span_t& s : std::vector<Span_t>{{eToday, ListCriteria_t::eDays, 1},
                                               {eThisWeek, ListCriteria_t::eWeeks, 7},
                                               {eThisMonth, ListCriteria_t::eMonths, 31},
                                               {eThisYear, ListCriteria_t::eYears, 365}})
    {
        const ListCriteriaPtr_t period = CreateListCriteriaForRelativeDate(
            eDateCreated, s.kind, library, s.units, glo::TimeSpan_t(double(s.days * scDay)));
        const auto& criterion = dynamic_cast<const ListDateCriteria_t&>(*period);
        // Ten seconds on either side of the border leave room for a tick of the clock, so no guard
        // is needed. For eToday the two ages are 86390 and 86410 seconds.
        EXPECT_TRUE(criterion.TimeIsWanted(Ago(s.days * scDay - 10))) << s.kind;
        EXPECT_FALSE(criterion.TimeIsWanted(Ago(s.days * scDay + 10))) << s.kind;
    }
}

TEST_F(CriteriaTest, CalendarDatesAreUtcDaysWithTheirEndsIncluded)
{
    // The order is day, month, year, the reverse of the arguments of glo::Time_t below.
    const ListCriteria_t::DateType_t march5{5, 3, 2013};
    const auto wants = [&](ListDateCriteriaType_t kind, const glo::Time_t& t)
    {
        // The criterion is a temporary that lives until the end of the whole return expression, so
        // the reference to it is still valid when TimeIsWanted is called.
        return dynamic_cast<const ListDateCriteria_t&>(
                   *CreateListCriteriaForAbsoluteDate(eDateCreated, kind, library, march5))
            .TimeIsWanted(t);
    };
    const glo::Time_t first(2013, 3, 5, 0, 0, 0);
    const glo::Time_t last(2013, 3, 5, 23, 59, 59);
    // The seconds just outside the day: 23:59:59 on the 4th of March and 00:00:00 on the 6th.
    const glo::Time_t before(first.Get() - 1);
    const glo::Time_t after(last.Get() + 1);
    EXPECT_EQ((std::vector<bool>{wants(eOnDate, before), wants(eOnDate, first),
                                 wants(eOnDate, last), wants(eOnDate, after)}),
              (std::vector<bool>{false, true, true, false}));
    // The first second of the day counts as before the date as well as on it; the second after it
    // no longer counts as before.
    EXPECT_EQ((std::vector<bool>{wants(eBeforeDate, before), wants(eBeforeDate, first),
                                 wants(eBeforeDate, glo::Time_t(first.Get() + 1))}),
              (std::vector<bool>{true, true, false}));
    // In the same way the last second of the day, 23:59:59, is both on the date and after it.
    EXPECT_EQ((std::vector<bool>{wants(eAfterDate, glo::Time_t(last.Get() - 1)),
                                 wants(eAfterDate, last), wants(eAfterDate, after)}),
              (std::vector<bool>{false, true, true}));
    // After a date still means up to the present: a time a minute ahead is refused although it
    // lies after March 5th.
    EXPECT_FALSE(wants(eAfterDate, Ago(-60))) << "a future time";
}

TEST_F(CriteriaTest, YesterdayIsThePreviousLocalDayAlsoAcrossADaylightSavingChange)
{
    // The criterion is made before any time zone is pinned and then asked under two of them, so it
    // has to work out its day when asked and not when made.
    const ListCriteriaPtr_t made =
        CreateListCriteriaForYesterday(eDateCreated, eYesterday, library);
    const auto& yesterday = dynamic_cast<const ListDateCriteria_t&>(*made);
    // The local date of now, built as a UTC time.
    const auto todayStart = []
    {
        // The local calendar date is read as if it were UTC. At 23:30 UTC on March 4th, a zone one
        // hour ahead already has March 5th, and the result is March 5th, 00:00:00 UTC.
        const glo::Time_t now;
        return glo::Time_t(now.YearLocal(), now.MonthLocal(), now.DayLocal(), 0, 0, 0);
    };
    {
        // Without an offset or a change of clocks, yesterday is the 86400 seconds before today's
        // midnight: its first second belongs to it, today's midnight does not. The block ends the
        // pinned zone before the next one is set.
        const tst::PinnedTimeZone_t zone("UTC0");
        const glo::Time_t today = todayStart();
        EXPECT_TRUE(yesterday.TimeIsWanted(glo::Time_t(today.Get() - scDay)));
        EXPECT_TRUE(yesterday.TimeIsWanted(glo::Time_t(today.Get() - 1)));
        EXPECT_FALSE(yesterday.TimeIsWanted(glo::Time_t(today.Get() - scDay - 1)));
        EXPECT_FALSE(yesterday.TimeIsWanted(today));
    }
    // Summer time (UTC+1) began yesterday at noon: yesterday had 23 hours. The rule counts
    // days of the year from 0 and may run over the year's end.
    std::tm utc{};
    const std::time_t now = std::time(nullptr);
    gmtime_r(&now, &utc);
    // One hour ahead of UTC, the local date is already the next one from 23:00 UTC on. tm_yday
    // counts from 0, as the day numbers in the rule do.
    const int localDay = utc.tm_yday + (utc.tm_hour == 23 ? 1 : 0);
    // On the first local day of a year, yesterday has no day number in the current year, so the
    // rule could not be written for it.
    if (localDay == 0 || localDay > 364)
        GTEST_SKIP() << "yesterday lies in another year";
    const int start = localDay - 1;
    // A POSIX time zone rule: AAA without offset, BBB one hour ahead of it by default, then the
    // days on which summer time begins and ends, each at 12 o'clock. If today is day 340, this
    // gives AAA0BBB,339/12,34/12, as (339 + 60) % 365 is 34.
    const std::string rule =
        "AAA0BBB," + std::to_string(start) + "/12," + std::to_string((start + 60) % 365) + "/12";
    const tst::PinnedTimeZone_t zone(rule.c_str());
    const glo::Time_t today = todayStart();
    // The lost hour moves the start of yesterday: its first wanted second is 23 * 3600 = 82800
    // seconds before today's midnight, and the one before that is already refused. A fixed step of
    // 86400 seconds would want both.
    EXPECT_TRUE(yesterday.TimeIsWanted(glo::Time_t(today.Get() - 23 * 3600)));
    EXPECT_FALSE(yesterday.TimeIsWanted(glo::Time_t(today.Get() - 23 * 3600 - 1)));
    // A time still to come is never wanted: in the hour before midnight UTC, the last second of
    // the local yesterday, read as UTC, still lies ahead.
    const glo::Time_t lastSecond(today.Get() - 1);
    // The expected answer depends on the time of day at which the test runs, so it is computed
    // from the clock.
    EXPECT_EQ(yesterday.TimeIsWanted(lastSecond), lastSecond < glo::Time_t());
    EXPECT_FALSE(yesterday.TimeIsWanted(today));
}

TEST_F(CriteriaTest, RoutesAndTracksAreDatedByTheirTimesOrTheirFirstVia)
{
    // The five kinds of record are put to the same criterion, the last 24 hours, and differ only
    // in where their time comes from.
    const ListRelDateCriteria_t day(glo::TimeSpan_t(double(scDay)), ListCriteria_t::eDays, library);
    // A track without points has no time; with points, its first point's.
    EXPECT_FALSE(day.Wants(TrackKey(L"T"), odb::Track_t()));
    EXPECT_TRUE(day.Wants(TrackKey(L"T"), StartingAt(Ago(60))));

    // Route AB has no via times: the creation time of A decides.
    const odb::Route_t& ab = geographic.rte_find(Named(L"AB"))->second;
    EXPECT_FALSE(day.Wants(Named(L"AB"), ab));
    // The route itself stays as it was; only the stored waypoint A gets a new creation time. That
    // the answer changes shows that the criterion looks the waypoint up in the geographic through
    // the library.
    geographic.wpt_update(Key(L"A"), CreatedAt(Ago(60)), false);
    EXPECT_TRUE(day.Wants(Named(L"AB"), ab));

    // A departure time at the first via decides before the waypoint.
    odb::Route_t timed = geographic.rte_find(Named(L"CD"))->second;
    // CD is refused as stored, so the yes after the next step can only come from the departure
    // time. The route is a copy, so the stored one is not touched.
    EXPECT_FALSE(day.Wants(Named(L"CD"), timed));
    timed.via_begin()->DepartureTime(Ago(60));
    EXPECT_TRUE(day.Wants(Named(L"CD"), timed));
    // A route without vias has neither a departure time nor a first waypoint to fall back on, and
    // is refused.
    EXPECT_FALSE(day.Wants(Named(L"Empty"), odb::Route_t()));

    odb::KmlOverlayData_t kml;
    // A KML overlay is dated by its own creation time, while the JNX overlay below has no time
    // that could meet the span.
    kml.CreationTime(Ago(60));
    EXPECT_TRUE(day.Wants(Kml(L"K"), kml));
    EXPECT_FALSE(day.Wants(Jnx(L"J"), odb::JnxOverlayData_t()));
}

TEST_F(CriteriaTest, DateModifiedTakesAWaypointsModificationTimeOnly)
{
    // The two criteria are alike except for their type, so different answers for the same record
    // can only come from the time each one reads.
    const ListCriteriaPtr_t modified = CreateListCriteriaForRelativeDate(
        eDateModified, eToday, library, ListCriteria_t::eDays, glo::TimeSpan_t(double(scDay)));
    const ListCriteriaPtr_t created = CreateListCriteriaForRelativeDate(
        eDateCreated, eToday, library, ListCriteria_t::eDays, glo::TimeSpan_t(double(scDay)));
    EXPECT_EQ(modified->CriteriaType(), eDateModified);
    // Created 30 days ago and modified an hour ago; fresh below is the reverse. With the pair, a
    // criterion that read the wrong time, or accepted either of them, would fail.
    const odb::Waypoint_t old = ModifiedAt(CreatedAt(Ago(30 * scDay)), Ago(3600));
    EXPECT_TRUE(modified->Wants(Key(L"W"), old));
    EXPECT_FALSE(created->Wants(Key(L"W"), old));
    const odb::Waypoint_t fresh = ModifiedAt(CreatedAt(Ago(3600)), Ago(30 * scDay));
    EXPECT_FALSE(modified->Wants(Key(L"W"), fresh));
    EXPECT_TRUE(created->Wants(Key(L"W"), fresh));

    // Tracks and overlays by the same times as for type 0; a route falls back to the
    // modification time of its first via's waypoint.
    EXPECT_TRUE(modified->Wants(TrackKey(L"T"), StartingAt(Ago(60))));
    const odb::Route_t& ab = geographic.rte_find(Named(L"AB"))->second;
    // The update has to keep the modification time that came with the waypoint. If it stamped the
    // current time, the route would count as modified within the day and the next check would
    // fail.
    geographic.wpt_update(Key(L"A"), fresh, false);
    EXPECT_FALSE(modified->Wants(Named(L"AB"), ab));
    EXPECT_TRUE(created->Wants(Named(L"AB"), ab));
    // With old in place of fresh, the first via's waypoint was modified an hour ago, and the same
    // unchanged route is now wanted.
    geographic.wpt_update(Key(L"A"), old, false);
    EXPECT_TRUE(modified->Wants(Named(L"AB"), ab));
}

TEST_F(CriteriaTest, TheListNameCriterionFollowsItsListButNeverTheUnlistedDataList)
{
    // The unlisted-data list gets the very name the criterion looks for, so that only its type can
    // keep it from being chosen.
    const std::int32_t unlisted =
        library.AddList(List_t(odb::Name_t(L"Hike"), List_t::eUnlistedData));
    ListNameCriteria_t criterion(odb::Name_t(L"hike"), library);
    // The refresh turns the name into a list id; -1 stands for no list found.
    criterion.UpdateSmartListContents();
    EXPECT_EQ(criterion.ListId(), -1) << "not the unlisted-data list, even by its name";

    // A list of the same name but of a normal type. The criterion asks for hike in lower case and
    // still finds it, so case does not matter.
    const std::int32_t hike = AddNamedList(library, L"Hike");
    library.AddWaypointToList(Key(L"A"), hike);
    library.AddWaypointToList(Key(L"B"), unlisted);
    criterion.UpdateSmartListContents();
    EXPECT_EQ(criterion.ListId(), hike);
    // Finding the list by name leaves the criterion's own spelling alone; only a real rename
    // replaces it.
    EXPECT_EQ(criterion.ListName(), L"hike");
    EXPECT_TRUE(criterion.Wants(Key(L"A"), CreatedAt({})));
    // B is on the unlisted-data list named Hike, not on the list with the found id, so the id
    // decides and not the name.
    EXPECT_FALSE(criterion.Wants(Key(L"B"), CreatedAt({})));

    // Renamed: the next refresh finds it by the kept id and takes its name.
    const_cast<List_t&>(*library.GetList(hike)).Name(odb::Name_t(L"Alps"));
    // The name was changed on the list object itself and the criterion was not told. A search for
    // hike would now fail, so the kept id has to be tried first.
    criterion.UpdateSmartListContents();
    EXPECT_EQ(criterion.ListId(), hike);
    EXPECT_EQ(criterion.ListName(), L"Alps");
    // A rename told while a list still bears the name changes nothing; otherwise it is taken.
    criterion.UpdateListName(L"Other");
    // The list still bears the name Alps that the criterion holds, so the announced name Other is
    // ignored.
    EXPECT_EQ(criterion.ListName(), L"Alps");
    // Now no list is called Alps any more, and the announced name is accepted without a refresh.
    // The id stays valid, so A is still wanted.
    const_cast<List_t&>(*library.GetList(hike)).Name(odb::Name_t(L"Dolomites"));
    criterion.UpdateListName(L"Dolomites");
    EXPECT_EQ(criterion.ListName(), L"Dolomites");
    EXPECT_TRUE(criterion.Wants(Key(L"A"), CreatedAt({})));

    // Its list gone (here: a library without it), it keeps its name and wants nothing.
    Database_t other(geographic);
    // A second library on the same geographic, without a Dolomites list: waypoint A exists there,
    // but the criterion has no list to look in.
    ListNameCriteria_t orphan(odb::Name_t(L"Dolomites"), other);
    orphan.UpdateSmartListContents();
    EXPECT_EQ(orphan.ListId(), -1);
    EXPECT_EQ(orphan.ListName(), L"Dolomites");
    EXPECT_FALSE(orphan.Wants(Key(L"A"), CreatedAt({})));
    // Because the name was kept while no list was found, the criterion connects again at the next
    // refresh, again without regard to case.
    const std::int32_t again = AddNamedList(other, L"DOLOMITES");
    orphan.UpdateSmartListContents();
    EXPECT_EQ(orphan.ListId(), again);
}

TEST_F(CriteriaTest, TheUnlistedCriterionWantsWhatNoOtherListHolds)
{
    // Being on the unlisted-data list must not count as being listed. A is on that list alone and
    // is wanted, while AB, on a normal list, is not.
    const std::int32_t unlisted = library.GetUnlistedDataList();
    const std::int32_t hike = AddNamedList(library, L"Hike");
    library.AddWaypointToList(Key(L"A"), unlisted);
    library.AddRouteToList(Named(L"AB"), hike);
    const ListUnlistedCriteria_t criterion(library);
    EXPECT_TRUE(criterion.Wants(Key(L"A"), CreatedAt({})));
    EXPECT_FALSE(criterion.Wants(Named(L"AB"), odb::Route_t()));
    // The records passed here are empty and only their keys are real: the answer depends on which
    // lists hold the key. These three are on no list at all.
    EXPECT_TRUE(criterion.Wants(TrackKey(L"Walk"), odb::Track_t()));
    EXPECT_TRUE(criterion.Wants(Kml(L"Map"), odb::KmlOverlayData_t()));
    EXPECT_TRUE(criterion.Wants(Jnx(L"Raster"), odb::JnxOverlayData_t()));
}

TEST_F(CriteriaTest, EveryCriterionWritesItsStoredRecord)
{
    // Copies the bytes of the number as they lie in memory, without any conversion, to compare
    // them with the stored form.
    const auto f32 = [](float value)
    {
        Bytes_t bytes(4);
        std::memcpy(bytes.data(), &value, 4);
        return bytes;
    };
    // The eight bytes of the double 604800.0, lowest byte first, which is seven days in seconds.
    const Bytes_t week = {0, 0, 0, 0, 0, 0x75, 0x22, 0x41}; // 604800.0
    struct Case_t
    {
        ListCriteriaPtr_t criterion;
        Bytes_t record;
    };
    const odb::Name_t hike(L"Hike");
    // A record opens with the number of the criterion type, followed by its own fields. At least
    // 2.5 terrain becomes 3, the float 2.5 and the comparison 5. A list name ends in the id -1, as
    // it was never refreshed. Date criteria share one layout of kind, date, span and unit, with
    // zeros where a part is not used: March 5th, 2013 is three 16-bit numbers, the year 2013 being
    // DD 07. Factory arguments that do not belong to the type leave no trace in the record.
    for (const Case_t& c : std::vector<Case_t>{
             {CreateListCriteriaForUserDataType(eRouteData), Join({I32(1), I32(1)})},
             {CreateListCriteriaForGeocache(eGeocacheSize, library, eFound, eIsNot,
                                            odb::TypeTraditional, 0, odb::SizeSmall, 0, 0),
              Join({I32(2), I32(odb::SizeSmall), I32(1)})},
             {CreateListCriteriaForGeocache(eGeocacheTerrain, library, eFound, eIsAtLeast,
                                            odb::TypeTraditional, 2.5f, odb::SizeSmall, 0, 0),
              Join({I32(3), f32(2.5f), I32(5)})},
             {CreateListCriteriaForGeocache(eGeocacheDifficulty, library, eFound, eIs,
                                            odb::TypeTraditional, 0, odb::SizeSmall, 1.5f, 0),
              Join({I32(4), f32(1.5f), I32(0)})},
             {CreateListCriteriaForWptSymbolsUnlistedAndListedNames(eWaypointSymbol, library, eIs,
                                                                    141, hike),
              Join({I32(5), I32(141), I32(0)})},
             {CreateListCriteriaForWptSymbolsUnlistedAndListedNames(eListName, library, eIs, 141,
                                                                    odb::Name_t(L"Wörth")),
              Join({I32(6), Text("W\xC3\xB6rth"), I32(-1)})},
             {CreateListCriteriaForGeocache(eGeocacheStatus, library, eCouldNotFind, eIs,
                                            odb::TypeTraditional, 0, odb::SizeSmall, 0, 0),
              Join({I32(7), I32(1), I32(0)})},
             {CreateListCriteriaForGeocache(eGeocacheType, library, eFound, eIsNot,
                                            odb::TypeVirtual, 0, odb::SizeSmall, 0, 0),
              Join({I32(8), I32(odb::TypeVirtual), I32(1)})},
             {CreateListCriteriaForWptSymbolsUnlistedAndListedNames(eUnlisted, library, eIs, 141,
                                                                    hike),
              I32(9)},
             {CreateListCriteriaForGeocache(eGeocacheAwesomeness, library, eFound, eIsLessThan,
                                            odb::TypeTraditional, 0, odb::SizeSmall, 0, 4.0f),
              Join({I32(10), f32(4.0f), I32(2)})},
             {CreateListCriteriaForAbsoluteDate(eDateModified, eOnDate, library, {5, 3, 2013}),
              Join({I32(11), I32(1), Bytes_t{5, 0, 3, 0, 0xDD, 0x07}, Bytes_t(8, 0), I32(0)})},
             {CreateListCriteriaForRelativeDate(eDateCreated, eThisWeek, library,
                                                ListCriteria_t::eWeeks, glo::TimeSpan_t(604800.0)),
              Join({I32(0), I32(6), Bytes_t(6, 0), week, I32(1)})},
             {CreateListCriteriaForYesterday(eDateCreated, eYesterday, library),
              Join({I32(0), I32(5), Bytes_t(6, 0), Bytes_t(8, 0), I32(0)})},
             // A plain relative criterion is stored as a date criterion of type 0, kind 0.
             {ListCriteriaPtr_t(new ListRelDateCriteria_t(glo::TimeSpan_t(604800.0),
                                                          ListCriteria_t::eMonths, library)),
              Join({I32(0), I32(0), Bytes_t(6, 0), week, I32(2)})}})
        EXPECT_EQ(Record(c.criterion), c.record) << c.criterion->CriteriaType();
}

TEST_F(CriteriaTest, FactoriesRefuseTypesTheyDoNotBuild)
{
    // Each factory builds only its own group of types and throws for others, so a wrong call
    // cannot return an unsuitable or empty criterion.
    EXPECT_THROW(CreateListCriteriaForGeocache(eListName, library, eFound, eIs, odb::TypeVirtual, 0,
                                               odb::SizeSmall, 0, 0),
                 glo::OutOfRange_t);
    EXPECT_THROW(CreateListCriteriaForWptSymbolsUnlistedAndListedNames(eGeocacheSize, library, eIs,
                                                                       141, odb::Name_t(L"Hike")),
                 glo::OutOfRange_t);
    // The requested type has to survive in the result, even with a default span; otherwise a
    // criterion for modified dates would be taken for one for created dates.
    EXPECT_EQ(CreateListCriteriaForRelativeDate(eDateModified, eToday, library,
                                                ListCriteria_t::eDays, glo::TimeSpan_t())
                  ->CriteriaType(),
              eDateModified);
}

TEST_F(CriteriaTest, TheSpanInWholeDisplayUnits)
{
    struct Case_t
    {
        double days;
        ListCriteria_t::DateUnitsType_t units;
        std::int32_t value;
    };
    // The span is divided by 1, 7, 31 or 365 days and the fraction is cut off, not rounded: 13
    // days are 1 week, 364 days are 0 years, and 62 days are 2 months.
    for (const Case_t& c : std::vector<Case_t>{{1.9, ListCriteria_t::eDays, 1},
                                               {13.0, ListCriteria_t::eWeeks, 1},
                                               {14.0, ListCriteria_t::eWeeks, 2},
                                               {62.0, ListCriteria_t::eMonths, 2},
                                               {364.0, ListCriteria_t::eYears, 0},
                                               {730.0, ListCriteria_t::eYears, 2}})
        EXPECT_EQ(ListRelDateCriteria_t(glo::TimeSpan_t(c.days * scDay), c.units, library)
                      .DateValueForCurrentUnits(),
                  c.value)
            << c.days;
}

TEST_F(CriteriaTest, UserSmartListCountsCountTheCriteriaOfType3ListsOnly)
{
    // The one list that is to be counted, with id 0 and two criteria of different types.
    library.AddUserSmartListWithIdAndCriteria(
        0, List_t::eUserSmartList, odb::Name_t(L"Smart"), gcAllData, -1,
        {CreateListCriteriaForWptSymbolsUnlistedAndListedNames(eListName, library, eIs, 141,
                                                               odb::Name_t(L"Hike")),
         CreateListCriteriaForGeocache(eGeocacheSize, library, eFound, eIs, odb::TypeVirtual, 0,
                                       odb::SizeSmall, 0, 0)},
        true);
    // A smart list of another type. Its user data criterion must not show up in the counts below.
    library.AddUserSmartListWithIdAndCriteria(
        1, List_t::eRecentDownloads, odb::Name_t(L"Downloads"), gcAllData, -1,
        {CreateListCriteriaForUserDataType(eRouteData)}, true);
    ListCriteriaCounts_t counts;
    // A leftover value, to show that the call sets the counts anew and does not add to what it
    // finds.
    counts.mUserDataType = 9;
    // The result is the number of lists, not of criteria: one list with two criteria gives 1.
    EXPECT_EQ(library.UserSmartListCounts(counts), 1);
    EXPECT_EQ(counts.mListName, 1);
    // A geocache criterion is counted twice over, in the total for geocaches and under its own
    // type.
    EXPECT_EQ(counts.mGeocache, 1);
    EXPECT_EQ(counts.mGeocacheSize, 1);
    EXPECT_EQ(counts.mUserDataType, 0);
    EXPECT_EQ(counts.mGeocacheStatus + counts.mRelativeDate + counts.mWaypointSymbol, 0);
    EXPECT_EQ(library.UserSmartListCount(), 1u);
    EXPECT_TRUE(library.GetUserSmartListMatchAllCriteria(0));
    // An id that no list has gives false and does not throw, so false alone does not tell that the
    // list exists.
    EXPECT_FALSE(library.GetUserSmartListMatchAllCriteria(7));
}
} // namespace
