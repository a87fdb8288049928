// The points of a category: unique names as the geographic database makes them, in its order,
// and the fields that go through.

#include "POI/poi_CategoryDatabase.h"
#include "POI/poi_CsvReader.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "ODB/database/odb_Database.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using namespace poi;

// Sets the name and leaves the other fields at their defaults. Tests that need more fill in the
// rest before adding the point.
Point_t Named(const std::wstring& name)
{
    Point_t point;
    point.mName = name;
    return point;
}

// Copies the points out in the order ForEach gives them, so the tests can check that order as well
// as the contents.
std::vector<Point_t> Walked(const CategoryDatabase_t& database)
{
    std::vector<Point_t> points;
    database.ForEach([&](const Point_t& point) { points.push_back(point); });
    return points;
}

TEST(CategoryDatabase, NumbersRepeatedNamesAndNamesTheNameless)
{
    // The category's own name matters here, because it is the stem of the names given to nameless
    // points: Cafes001, Cafes002.
    CategoryDatabase_t database(L"Cafes");
    // Traced in the order added: Cafe and Cafe1 stay as they are. The second Cafe finds 1 taken
    // and becomes Cafe2, and CAFE goes on to CAFE3, keeping its own capitals. The two empty names
    // become Cafes001 and Cafes002.
    for (const wchar_t* name : {L"Cafe", L"Cafe1", L"Cafe", L"CAFE", L"", L"Bar", L""})
        database.Add(Named(name));
    database.Complete();
    // Repeated and empty names are renamed, not merged or dropped, so seven points added are seven
    // points counted.
    EXPECT_EQ(database.Count(), 7u);
    std::vector<std::wstring> names;
    for (const Point_t& point : Walked(database))
        names.push_back(point.mName);
    // Names differing only in case are the same name.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Bar", L"Cafe", L"Cafe1", L"Cafe2", L"CAFE3",
                                                L"Cafes001", L"Cafes002"}));
}

// A large category is stopped while it is put in order, and starts again from Reset.
TEST(CategoryDatabase, CompletingPollsAStopAndResetStartsAgain)
{
    // One database serves both rounds and the check at the end, so whatever a stopped Complete
    // leaves behind has to be cleared by Reset.
    CategoryDatabase_t database(L"Cafes");
    // The first round has 300000 different names, the second 300000 empty ones that each need a
    // name made, so a stop is tried with both kinds of input.
    for (const bool unnamed : {false, true})
    {
        SCOPED_TRACE(unnamed);
        // In the second round this follows a Complete that was cut short; the points of the first
        // round must not count any more.
        database.Reset(L"Cafes");
        // There must be enough points for Complete to poll at least twice. With a small category
        // it could finish before the second poll, and nothing would be thrown.
        for (int i = 0; i < 300000; ++i)
            database.Add(Named(unnamed ? L"" : L"Cafe " + std::to_wstring(i)));
        int polls = 0;
        // The first poll returns normally and work goes on; the second throws out of the callback,
        // and the exception must reach the caller with its type unchanged.
        EXPECT_THROW(database.Complete(
                         [&polls]
                         {
                             if (++polls == 2)
                                 throw glo::Terminate_t(__FILE__, __LINE__);
                         }),
                     glo::Terminate_t);
        // Exactly two: after the callback has thrown, it is not called again.
        EXPECT_EQ(polls, 2);
    }
    database.Reset(L"Cafes");
    // Added in the reverse of name order, so A at the front shows that the points were sorted, and
    // that no Cafe point of the stopped rounds remains.
    for (const wchar_t* name : {L"B", L"A"})
        database.Add(Named(name));
    // A callback that does nothing lets Complete run to its end.
    database.Complete([] {});
    EXPECT_EQ(Walked(database).front().mName, L"A");
}

TEST(CategoryDatabase, KeepsPositionCommentProximityAddressAndPhones)
{
    Point_t point = Named(L"Blue");
    point.mPosition.LatDegrees(-33.5);
    point.mPosition.LonDegrees(151.25);
    point.mComment = L"open late";
    point.mProximity = 120.0;
    point.mStreetAddress = L"1 Main St";
    point.mPhones = {L"+61 2 1", L"+61 2 2"};
    CategoryDatabase_t database(L"Cafes");
    database.Add(point);
    database.Complete();
    // Walked returns a temporary list, so the point is copied out of it. With at(), an empty list
    // ends the test with an exception instead of reading past the end.
    const Point_t walked = Walked(database).at(0);
    // Compared exactly with the value the point itself holds, not with -33.5, so rounding in the
    // conversion from degrees plays no part.
    EXPECT_EQ(walked.mPosition.Lat(), point.mPosition.Lat());
    EXPECT_EQ(walked.mPosition.Lon(), point.mPosition.Lon());
    EXPECT_EQ(walked.mComment, point.mComment);
    EXPECT_EQ(walked.mProximity.Value(), 120.0);
    EXPECT_EQ(walked.mStreetAddress, point.mStreetAddress);
    EXPECT_EQ(walked.mPhones, point.mPhones);
    EXPECT_EQ(database.Count(), 1u);
}

// The names and descriptions of a geographic database of the points' waypoints, in its order,
// and those of the category.
using Walk_t = std::vector<std::pair<std::wstring, std::wstring>>;

// Feeds the same names in the same order to both sides and returns the category's walk first, the
// reference's second. The shared order matters, since the number a repeated name gets depends on
// the names before it.
std::pair<Walk_t, Walk_t> BothWalks(const std::vector<std::wstring>& names)
{
    odb::Database_t reference(odb::Name_t(L"Cafes"), gcMaxCsvRecordBytes);
    CategoryDatabase_t database(L"Cafes");
    for (const std::wstring& name : names)
    {
        odb::WaypointId_t key(odb::Name_t(name), odb::WaypointType_t::UserWaypoint);
        // Changes the key in place where its name is taken or empty. It has to run before the
        // insert, while the reference holds just the earlier names.
        reference.wpt_unique_key(key);
        odb::Waypoint_t waypoint{geo::Position_t()};
        // The two blanks at the end test how descriptions are kept. The expected text is read back
        // from the reference further down, so whatever the database makes of the blanks is what
        // the category must give.
        waypoint.Description(name + L"  ");
        reference.wpt_insert(key, waypoint);
        Point_t point = Named(name);
        point.mComment = name + L"  ";
        database.Add(point);
    }
    database.Complete();
    Walk_t expected;
    for (auto entry = reference.wpt_begin(); entry != reference.wpt_end(); ++entry)
        expected.emplace_back(entry->first.Name(), entry->second.Description());
    Walk_t walked;
    for (const Point_t& point : Walked(database))
        walked.emplace_back(point.mName, point.mComment);
    return {walked, expected};
}

// The category holds what a geographic database of its waypoints would: the same names, in
// the same order, and the descriptions as the database keeps them. The names mix letter
// cases, white space of every kind around them, letters whose upper case is longer ("ß",
// "ﬁ"), names that are already numbered, names of the category's own pattern ("Cafes001"),
// and names at the longest a name may be, which numbering cuts; once all different (the
// names need no numbering), once repeated.
TEST(CategoryDatabase, NamesAndOrdersThePointsAsTheGeographicDatabaseWould)
{
    // As many characters as the constant allows, so a number can be added to a repeat of it only
    // by cutting the name.
    const std::wstring longest(gcMaxCsvRecordBytes, L'L');
    const std::vector<std::wstring> different = {L"Cafe",
                                                 L"Cafe1",
                                                 L"caf\u00E9",
                                                 L"Stra\u00DFe",
                                                 L"\u0130stanbul",
                                                 L"istanbul",
                                                 L"\uFB01sh",
                                                 L"\u03A9mega",
                                                 L"\u01C4emal",
                                                 L"e\u0301mile",
                                                 L"\u00E9mile",
                                                 L"\U0001F642",
                                                 L"\u6771\u4EAC",
                                                 L"Cafes001",
                                                 L"\u2003Caf\u3000",
                                                 L"\vCa\f",
                                                 L"Tab\tIn",
                                                 L" a1",
                                                 L"a",
                                                 L"CAFE12345678",
                                                 L"CAFE1234567",
                                                 L"CAFE123456789A",
                                                 longest,
                                                 std::wstring(gcMaxCsvRecordBytes, L'\u00E9')};
    // The last seven entries are the very long names. Two of them start from a name one character
    // shorter and add blanks: with two spaces the text is one character over the longest, with one
    // no-break space exactly as long.
    std::vector<std::wstring> repeated = {L"Cafe",
                                          L"cafe",
                                          L"CAFE",
                                          L"Cafe1",
                                          L"Cafe1",
                                          L"caf\u00E9",
                                          L"CAF\u00C9",
                                          L"Stra\u00DFe",
                                          L"STRASSE",
                                          L"strasse",
                                          L"\u0130stanbul",
                                          L"istanbul",
                                          L"\uFB01sh",
                                          L"FISH",
                                          L"\u03A9mega",
                                          L"\u03C9MEGA",
                                          L"\u01C4emal",
                                          L"\u01C6emal",
                                          L"e\u0301mile",
                                          L"\u00E9mile",
                                          L"\U0001F642",
                                          L"\u6771\u4EAC",
                                          L"",
                                          L"   ",
                                          L"\u00A0",
                                          L"Cafes001",
                                          L"Cafes002",
                                          L"\u00A0Cafe\u3000",
                                          L"\u2003Cafe",
                                          L"Cafe\u0085",
                                          L"\vCafe\f",
                                          L"Tab\tIn",
                                          L" a1",
                                          L"A1",
                                          L"a",
                                          L"A",
                                          longest,
                                          longest,
                                          L"l" + longest.substr(1),
                                          std::wstring(gcMaxCsvRecordBytes, L'\u00E9'),
                                          std::wstring(gcMaxCsvRecordBytes, L'\u00C9'),
                                          longest.substr(1) + L"  ",
                                          longest.substr(1) + L"\u00A0"};
    // A fixed seed, and a generator whose output the standard defines, give the same names on each
    // run, so a failure can be repeated.
    std::mt19937 random(7);
    // Leaves the seven long names at the end of the list out of the draw; 3000 draws with them
    // would build many strings of 65536 characters. The 7 must change with the number of long
    // names. It is also taken before the loop, so names appended there are not drawn again.
    const std::size_t pool = repeated.size() - 7;
    for (int i = 0; i < 3000; ++i)
    {
        std::wstring name = repeated[random() % pool];
        // About a third of the names get a number from 0 to 39 at the end. "Cafe" can become
        // "Cafe1" or "Cafe12", which collides with numbers that repeats of "Cafe" are given.
        if (random() % 3 == 0)
            name += std::to_wstring(random() % 40);
        repeated.push_back(name);
    }
    // Pointers avoid copying the lists, and the address tells the trace below which list is
    // running.
    for (const std::vector<std::wstring>* names :
         std::initializer_list<const std::vector<std::wstring>*>{&different, &repeated})
    {
        SCOPED_TRACE(names == &different ? "different" : "repeated");
        const auto [walked, expected] = BothWalks(*names);
        // Must hold before the loop, which uses one index for both walks.
        ASSERT_EQ(walked.size(), expected.size());
        // The checks inside stop at the first difference, since one name out of place would shift
        // those after it and bury the cause.
        for (std::size_t i = 0; i < walked.size(); ++i)
        {
            ASSERT_EQ(walked[i].first, expected[i].first) << "at " << i;
            ASSERT_EQ(walked[i].second, expected[i].second) << "at " << i;
        }
    }
}
} // namespace
