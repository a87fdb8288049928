/*
 * Checks how a span of seconds is split into days, hours, minutes and seconds, rounded, and
 * written as clock text or as a phrase. NStr gives narrow text with English day words, while Str,
 * Duration and DurationWithRounding take their words from the string table of the current
 * language. Tests that depend on the language therefore set up a TestResources_t first and keep it
 * until they end.
 */
#include "GLO/glo_TimeSpan.h"

#include "GLO/glo_String.h"
#include "WIN/tests/win_TestResources.h"
#include "WIN/win_ResourceId.h"

#include <gtest/gtest.h>

#include <string>

TEST(TimeSpan, UnitsTruncateTowardZero)
{
    // 93784.5 is 86400 + 2 * 3600 + 3 * 60 + 4.5. For a negative span every part is negative.
    const struct
    {
        double seconds;
        std::int32_t days;
        std::int16_t hours;
        std::int16_t minutes;
        double rest;
    } cases[] = {
        {93784.5, 1, 2, 3, 4.5},
        {-93784.5, -1, -2, -3, -4.5},
        {59.75, 0, 0, 0, 59.75},
        {86400.0, 1, 0, 0, 0.0},
    };
    for (const auto& c : cases)
    {
        const glo::TimeSpan_t::Units_t units = glo::TimeSpan_t(c.seconds).Units();
        EXPECT_EQ(units.days, c.days) << c.seconds;
        EXPECT_EQ(units.hours, c.hours) << c.seconds;
        EXPECT_EQ(units.minutes, c.minutes) << c.seconds;
        EXPECT_DOUBLE_EQ(units.seconds, c.rest) << c.seconds;
    }
    // Minutes gives the whole span in minutes with its fraction, unlike the minutes field of
    // Units.
    EXPECT_DOUBLE_EQ(glo::TimeSpan_t(90.0).Minutes(), 1.5);
}

TEST(TimeSpan, RoundUnitsCarriesUpward)
{
    // 59.5 seconds round to 60, which carries through minutes and hours into a new day.
    glo::TimeSpan_t::Units_t units{0, 23, 59, 59.5};
    glo::TimeSpan_t::RoundUnits(units, 0, true);
    EXPECT_EQ(units.days, 1);
    EXPECT_EQ(units.hours, 0);
    EXPECT_EQ(units.minutes, 0);
    EXPECT_EQ(units.seconds, 0.0);

    units = {0, 23, 59, 59.5};
    // With false the carry stops at the hours, which may then reach 24.
    glo::TimeSpan_t::RoundUnits(units, 0, false);
    EXPECT_EQ(units.days, 0);
    EXPECT_EQ(units.hours, 24);

    units = {0, 0, 1, 30.0};
    // With 1 the seconds are rounded into the minutes, and exactly 30 rounds up.
    glo::TimeSpan_t::RoundUnits(units, 1, true);
    EXPECT_EQ(units.minutes, 2);
    EXPECT_EQ(units.seconds, 0.0);

    units = {0, 0, 1, 29.9};
    // With 2 the seconds keep their fraction and nothing is carried.
    glo::TimeSpan_t::RoundUnits(units, 2, true);
    EXPECT_EQ(units.minutes, 1);
    EXPECT_EQ(units.seconds, 29.9);
}

TEST(TimeSpan, ClockTexts)
{
    const win::test::TestResources_t english("C");
    // dayFlag 0 writes the days as a word, 1 adds them to the hours (24 + 2 = 26) and 2 leaves
    // them out. secFlag 0 rounds to whole seconds, 1 leaves the seconds out, and 2 shows
    // hundredths that are cut off, so 4.996 gives 04.99. hourFlag 1 leaves out the hours when they
    // are zero. The last two rows need more hours than 16 and 32 signed bits can hold: 2000 days
    // are 48000 hours.
    const struct
    {
        double seconds;
        unsigned dayFlag, secFlag, hourFlag;
        std::string text;
    } cases[] = {
        {93784.5, 0, 0, 0, "1 day 2:03:05"},
        {93784.5, 1, 0, 0, "26:03:05"},
        {93784.5, 1, 1, 0, "26:03"},
        {93784.5, 1, 2, 0, "26:03:04.50"},
        {93784.5, 2, 0, 0, "2:03:05"},
        {2 * 86400.0 + 3.0, 0, 0, 0, "2 days 0:00:03"},
        {86399.5, 0, 0, 0, "1 day 0:00:00"},
        {86399.5, 1, 0, 0, "24:00:00"},
        {59.6, 0, 0, 0, "0:01:00"},
        {59.6, 0, 0, 1, "1:00"},
        {65.0, 0, 0, 1, "1:05"},
        {65.0, 0, 1, 1, "1"},
        {3600.0, 0, 0, 1, "1:00:00"},
        {4.0, 0, 2, 1, "0:04"},
        {4.996, 0, 2, 1, "0:04.99"},
        {2000 * 86400.0, 1, 1, 0, "48000:00"},
        {1e8 * 86400.0, 1, 1, 0, "2400000000:00"},
    };
    for (const auto& c : cases)
    {
        const glo::TimeSpan_t span(c.seconds);
        EXPECT_EQ(span.NStr(c.dayFlag, c.secFlag, c.hourFlag), c.text) << c.seconds;
        EXPECT_EQ(span.Str(c.dayFlag, c.secFlag, c.hourFlag), glo::FromUtf8(c.text)) << c.seconds;
    }
    EXPECT_EQ(glo::TimeSpan_t(93784.5).Str(), L"1 day 2:03:05");
}

TEST(TimeSpan, StrUsesTheLocalizedDayWords)
{
    const win::test::TestResources_t german("de_DE.UTF-8");
    german.Write("strings/de/GLO.txt", "day\tTag\ndays\tTage\n");
    EXPECT_EQ(glo::TimeSpan_t(93784.5).Str(), L"1 Tag 2:03:05");
    EXPECT_EQ(glo::TimeSpan_t(2 * 86400.0).Str(), L"2 Tage 0:00:00");
    // The German table is still in place here, yet NStr keeps the English words.
    EXPECT_EQ(glo::TimeSpan_t(2 * 86400.0).NStr(0, 0, 0), "2 days 0:00:00");
}

TEST(TimeSpan, DurationPhrases)
{
    const win::test::TestResources_t english("C");
    // Duration cuts to whole seconds and then rounds up to minutes, so 61 gives 2 min and 3629
    // gives 61 minutes, or 1 h, 1 min. DurationWithRounding goes to the nearest minute and keeps
    // seconds for short spans. The sign is dropped. 1e12 is limited to 4294967295 seconds, which
    // is 1193046 hours and 28.25 minutes: 29 rounded up, 28 rounded to the nearest.
    const struct
    {
        double seconds;
        std::wstring shortForm;
        std::wstring longForm;
        std::wstring rounded;
    } cases[] = {
        {0.0, L"0 s", L"0 seconds", L"0 s"},
        {0.9, L"0 s", L"0 seconds", L"0 s"},
        {20.0, L"1 min", L"1 minutes", L"20 s"},
        {61.0, L"2 min", L"2 minutes", L"1 min"},
        {89.0, L"2 min", L"2 minutes", L"1 min"},
        {90.0, L"2 min", L"2 minutes", L"2 min"},
        {3599.0, L"1 h, 0 min", L"1 hour(s), 0 minutes", L"1 h, 0 min"},
        {3600.0, L"1 h, 0 min", L"1 hour(s), 0 minutes", L"1 h, 0 min"},
        {3629.0, L"1 h, 1 min", L"1 hour(s), 1 minutes", L"1 h, 0 min"},
        {-90.0, L"2 min", L"2 minutes", L"2 min"},
        {1e12, L"1193046 h, 29 min", L"1193046 hour(s), 29 minutes", L"1193046 h, 28 min"},
    };
    for (const auto& c : cases)
    {
        const glo::TimeSpan_t span(c.seconds);
        EXPECT_EQ(span.Duration(false), c.shortForm) << c.seconds;
        EXPECT_EQ(span.Duration(true), c.longForm) << c.seconds;
        EXPECT_EQ(span.DurationWithRounding(false), c.rounded) << c.seconds;
    }
}

TEST(TimeSpan, BuildDurationStringFillsTheTextOfTheLargestPart)
{
    const win::test::TestResources_t english("C");
    const win::ResourceId_t hoursAndMinutes(L"%2$@m after %1$@h", L"Test");
    const win::ResourceId_t minutes(L"%1$@m", L"Test");
    const win::ResourceId_t seconds(L"%1$@s", L"Test");
    const auto build = [&](std::uint32_t h, std::uint32_t m, std::uint32_t s)
    { return glo::TimeSpan_t::BuildDurationString(h, m, s, hoursAndMinutes, minutes, seconds); };
    // The largest part that is not zero picks the text, and smaller parts without a placeholder
    // are lost, here the 59 seconds. Parts are not carried either, so 60 minutes stay 60.
    EXPECT_EQ(build(2, 0, 59), L"0m after 2h");
    EXPECT_EQ(build(0, 60, 59), L"60m");
    EXPECT_EQ(build(0, 0, 4294967295u), L"4294967295s");
}

TEST(TimeSpan, DurationPhrasesAreLocalized)
{
    const win::test::TestResources_t german("de_DE.UTF-8");
    german.Write("strings/de/GLO.txt",
                 "%1$@ h, %2$@ min\t%2$@ Min. nach %1$@ Std.\n%1$@ min\t%1$@ Min.\n");
    // The translation names the minutes first, which works because placeholders go by number.
    EXPECT_EQ(glo::TimeSpan_t(3720.0).Duration(false), L"2 Min. nach 1 Std.");
    EXPECT_EQ(glo::TimeSpan_t(120.0).Duration(false), L"2 Min.");
    // The table has no entry for seconds, so the untranslated text is used.
    EXPECT_EQ(glo::TimeSpan_t(10.0).DurationWithRounding(false), L"10 s");
}
