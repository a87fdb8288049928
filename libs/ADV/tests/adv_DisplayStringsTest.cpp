// Display texts of adventure values: difficulty names, dates, lengths, durations, elevations,
// tags, the cover-art address and the largest length and duration.
#include "ADV/adv_DisplayStrings.h"

#include "ADV/tests/adv_TestSettings.h"

#include "MAT/mat_Units.h"
#include "WIN/tests/win_TestResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Sets the user's distance and elevation units for one test and restores metric after.
class ChosenUnits_t
{
public:
    // The units are shared by the whole process, so the choice applies to all code that formats
    // values while this object lives.
    ChosenUnits_t(mat::DistUnitsTypes_t distance, mat::ElevationUnits_t elevation)
    {
        mat::Units().DistUnitsType(distance);
        mat::Units().ElevUnitsType(elevation);
    }
    // Sets metric outright and not the units found at construction. Of two objects alive together,
    // the first to end would therefore also undo the choice of the other.
    ~ChosenUnits_t()
    {
        mat::Units().DistUnitsType(mat::DistUnitsMetric);
        mat::Units().ElevUnitsType(mat::ElevationUnitsMeters);
    }
};

TEST(DisplayStrings, DifficultyNamesCoverEveryLevel)
{
    const struct
    {
        // Levels 0 and 1 share a name, and everything from 5 up to the largest unsigned value is
        // "Advanced"; no level is out of range.
        unsigned int level;
        const wchar_t* name;
    } cases[] = {{0, L"Beginner"},     {1, L"Beginner"},          {2, L"Moderate"},
                 {3, L"Intermediate"}, {4, L"Experienced"},       {5, L"Advanced"},
                 {6, L"Advanced"},     {4294967295u, L"Advanced"}};
    for (const auto& c : cases)
        EXPECT_EQ(adv::StringForDifficulty(c.level), c.name) << c.level;

    // Created after the loop above, which expects the English names. The English name is the key
    // of the translation file, separated from its translation by a tab.
    const win::test::TestResources_t german("de_DE.UTF-8");
    german.Write("strings/de/ADV.txt", "Advanced\tFortgeschritten\n");
    EXPECT_EQ(adv::StringForDifficulty(9), L"Fortgeschritten");
    EXPECT_EQ(adv::StringForDifficulty(2), L"Moderate") << "no translation: the key";
}

TEST(DisplayStrings, DurationsTakeTheShortFormWithMinutesRoundedUp)
{
    const struct
    {
        // Whole minutes are rounded up before hours are split off: 3599 s is 59.98 min, thus 60,
        // shown as 1 h, 0 min; 3661 s is 61.02 min, thus 62, shown as 1 h, 2 min. Zero alone is
        // given in seconds.
        double seconds;
        const wchar_t* text;
    } cases[] = {{0, L"0 s"},           {59, L"1 min"},        {60, L"1 min"},
                 {3599, L"1 h, 0 min"}, {3600, L"1 h, 0 min"}, {3661, L"1 h, 2 min"}};
    for (const auto& c : cases)
        EXPECT_EQ(adv::DurationString(glo::TimeSpan_t(c.seconds)), c.text) << c.seconds;
}

TEST(DisplayStrings, UnknownValuesGiveTheEmptyText)
{
    EXPECT_EQ(adv::DurationString(glo::Optional_t<glo::TimeSpan_t>()), L"");
    EXPECT_EQ(adv::ElevationString(glo::Optional_t<double>()), L"");
    EXPECT_EQ(adv::DatePostedString(glo::Optional_t<glo::Time_t>()), L"");
}

TEST(DisplayStrings, DatePostedIsTheLongLocalDateWithoutTime)
{
    const glo::Time_t posted(2019, 3, 7, 23, 30, 0);
    const std::wstring text = adv::DatePostedString(posted);
    EXPECT_EQ(text, posted.ToStringLocal(2, 0));
    EXPECT_NE(text, posted.ToStringLocal(1, 0)) << "the long style, not the short one";
    EXPECT_NE(text.find(L"2019"), std::wstring::npos) << text;
    // Neither the year, the month nor the day contains "23", so finding it would mean that the
    // hour was printed.
    EXPECT_EQ(text.find(L"23"), std::wstring::npos) << "no time of day: " << text;
}

TEST(DisplayStrings, LengthsAndElevationsFollowTheUsersUnits)
{
    {
        // The block ends the metric choice before the statute one is made, so the two never
        // overlap.
        const ChosenUnits_t metric(mat::DistUnitsMetric, mat::ElevationUnitsMeters);
        const auto& distance = mat::Units().DistanceConverter();
        EXPECT_EQ(adv::LengthString(0), L"0 m");
        EXPECT_EQ(adv::LengthString(250), L"250 m");
        // The expected text comes from the converter itself, which leaves its digits and
        // separators open; the next check only pins the unit to kilometres.
        EXPECT_EQ(adv::LengthString(12345), distance.AsString(12345.0, true, {}));
        EXPECT_NE(adv::LengthString(12345).find(L" km"), std::wstring::npos);
        EXPECT_EQ(adv::ElevationString(1234.4), L"1234 m");
    }
    const ChosenUnits_t statute(mat::DistUnitsStatute, mat::ElevationUnitsFeet);
    EXPECT_EQ(adv::LengthString(0), L"0 ft");
    // 16093 m is about 10 miles, far enough for the major unit instead of feet.
    EXPECT_NE(adv::LengthString(16093).find(L" mi"), std::wstring::npos);
    // 100 m is 328.08 ft, shown without decimals.
    EXPECT_EQ(adv::ElevationString(100.0), L"328 ft");
}

TEST(DisplayStrings, TagsJoinWithBareCommasAndKeepEmptyTags)
{
    const struct
    {
        // Tags are neither trimmed, merged nor dropped: there is one comma fewer than tags, so an
        // empty tag shows as two commas in a row.
        std::vector<std::wstring> tags;
        const wchar_t* text;
    } cases[] = {{{}, L""},
                 {{L"a"}, L"a"},
                 {{L"a", L"b", L"c"}, L"a,b,c"},
                 {{L"a", L"", L"b"}, L"a,,b"},
                 {{L" a ", L"a"}, L" a ,a"}};
    for (const auto& c : cases)
        EXPECT_EQ(adv::TagsString(c.tags), c.text);
}

TEST(DisplayStrings, CoverArtAddressHasOneSlashAndAnEncodedName)
{
    const struct
    {
        const wchar_t* base;
        // The name is encoded as a single path segment: its slashes become %2F and cannot add a
        // folder level. Other characters are encoded by their UTF-8 bytes, so U+00E9 becomes
        // %C3%A9, while - ~ _ and . stay.
        const wchar_t* name;
        const wchar_t* url;
    } cases[] = {
        {L"https://s.example/a/1", L"cover.jpg", L"https://s.example/a/1/WebPreview/cover.jpg"},
        {L"https://s.example/a/1/", L"cover.jpg", L"https://s.example/a/1/WebPreview/cover.jpg"},
        {L"", L"cover.jpg", L"/WebPreview/cover.jpg"},
        {L"b", L"my cover.jpg", L"b/WebPreview/my%20cover.jpg"},
        {L"b", L"../x/y", L"b/WebPreview/..%2Fx%2Fy"},
        {L"b", L"caf\u00e9-~_.png", L"b/WebPreview/caf%C3%A9-~_.png"},
        {L"b", L"a&b?c#d", L"b/WebPreview/a%26b%3Fc%23d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adv::CoverArtImageUrl(c.base, c.name), c.url) << c.base << " " << c.name;
}

TEST(DisplayStrings, LargestDurationAndLengthInTheUsersMajorUnit)
{
    // The largest 32-bit count of seconds, 4294967295, divided by 3600 is 1193046.47, cut to whole
    // hours.
    EXPECT_EQ(adv::MaxDurationHours(), 1193046u);
    const struct
    {
        mat::DistUnitsTypes_t units;
        // 4294967295 m in the chosen unit, cut and not rounded: 2668768.95 statute miles give
        // 2668768, and 2319096.8 nautical miles give 2319096. Despite its name the function
        // answers in kilometres under metric units.
        unsigned int largest;
    } cases[] = {{mat::DistUnitsStatute, 2668768u},
                 {mat::DistUnitsMetric, 4294967u},
                 {mat::DistUnitsNauticalMeters, 2319096u},
                 {mat::DistUnitsStatute, 2668768u}};
    // Statute comes first and again last, so a value remembered from an earlier call would be
    // noticed.
    for (const auto& c : cases)
    {
        const ChosenUnits_t units(c.units, mat::ElevationUnitsMeters);
        EXPECT_EQ(adv::MaxLengthMiles(), c.largest) << "at once after switching to " << c.units;
    }
}
} // namespace
