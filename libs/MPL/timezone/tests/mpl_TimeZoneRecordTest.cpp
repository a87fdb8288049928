// Zone records and daylight-saving rules packed by a small encoder and decoded for instants
// around the rules' dates.
#include "MPL/timezone/mpl_TimeZoneRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <vector>

namespace
{
using ZoneBytes_t = std::vector<std::uint8_t>;

// Appends the low bytes of the value, least significant first, as ZoneReader_t reads them; bits
// beyond the width are dropped.
void ZonePut(ZoneBytes_t& bytes, std::uint32_t value, unsigned width)
{
    for (unsigned i = 0; i < width; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Holds years 2000 to 2127, as the decoder reads seven bits of year. 2011-01-01 becomes 5632 + 32
// + 1 = 5665.
std::uint32_t ZonePacked(int year, int month, int day)
{
    return static_cast<std::uint32_t>(((year - 2000) << 9) | (month << 5) | day);
}

// The defaults describe fixed days at 02:00 with one hour of saving, so a test sets only the
// fields it is about.
struct ZoneRuleSpec_t
{
    unsigned startKind = 0, endKind = 0;
    std::uint32_t startValue = 0, endValue = 0;
    unsigned startHour = 2, endHour = 2;
    // Bits 2-3 of the flags: 0 60 minutes, 1 30, 2 none, 3 the 16-bit saving below.
    unsigned savingCode = 0;
    std::uint32_t saving = 0;
    // -1 leaves out the byte and its flag; 0 writes a byte of 0.
    int startMinutes = -1, endMinutes = -1;
    // 0 means no date, which is free for this use because a packed date has a day of at least 1.
    std::uint32_t from = 0, until = 0;
    unsigned startWidth = 2, endWidth = 2;
    // Flag bit 22: fixed days count from 17.
    bool plusSixteen = false;
};

ZoneBytes_t ZoneRule(const ZoneRuleSpec_t& r)
{
    // The widths are stored less 1, so the default of two bytes appears as 1 in its two bits.
    std::uint32_t flags = (r.from != 0 ? 1u : 0u) | (r.until != 0 ? 2u : 0u) | (r.savingCode << 2) |
                          (r.startKind << 4) | (r.endKind << 7) | (r.startHour << 10) |
                          (r.startMinutes >= 0 ? 1u << 15 : 0u) | (r.endHour << 16) |
                          (r.endMinutes >= 0 ? 1u << 21 : 0u) | ((r.startWidth - 1) << 24) |
                          ((r.endWidth - 1) << 26) | (r.plusSixteen ? 1u << 22 : 0u);
    // The body is built before the size because the size depends on which optional fields are
    // present. Their order has to match ZoneReadRule and ZoneApplyRule.
    ZoneBytes_t body;
    ZonePut(body, flags, 4);
    if (r.from != 0)
        ZonePut(body, r.from, 2);
    if (r.until != 0)
        ZonePut(body, r.until, 2);
    if (r.savingCode == 3)
        ZonePut(body, r.saving, 2);
    if (r.startMinutes >= 0)
        ZonePut(body, static_cast<std::uint32_t>(r.startMinutes), 1);
    if (r.endMinutes >= 0)
        ZonePut(body, static_cast<std::uint32_t>(r.endMinutes), 1);
    ZonePut(body, r.startValue, r.startWidth);
    ZonePut(body, r.endValue, r.endWidth);
    // A two-byte size, so that the size's own encoding is read too.
    ZoneBytes_t rule;
    // The low bits 10 mark the two-byte form. A rule without optional fields has 4 + 2 + 2 = 8
    // bytes, so the size is written as 8 << 2 | 2 = 34.
    ZonePut(rule, static_cast<std::uint32_t>(body.size() << 2 | 2), 2);
    rule.insert(rule.end(), body.begin(), body.end());
    return rule;
}

// A record of the offset (hours, minutes, sign) and the rules, after `lead` filler bytes.
ZoneBytes_t ZoneRecord(unsigned hours, int minutes, bool negative,
                       const std::vector<ZoneBytes_t>& rules, std::uint32_t from = 0,
                       std::uint32_t until = 0, std::size_t lead = 3)
{
    // The filler puts the record at a nonzero offset and is not zero itself, so a decoder that
    // ignored the offset would read wrong flags.
    ZoneBytes_t bytes(lead, 0xEE);
    // A negative `minutes` leaves the minutes byte out. The rule count has six bits in the record,
    // so at most 63 rules fit.
    const std::uint32_t flags = (from != 0 ? 1u : 0u) | (until != 0 ? 2u : 0u) |
                                (minutes >= 0 ? 4u : 0u) | (negative ? 8u : 0u) |
                                (static_cast<std::uint32_t>(rules.size()) << 4) | (hours << 10);
    ZonePut(bytes, flags, 2);
    if (from != 0)
        ZonePut(bytes, from, 2);
    if (until != 0)
        ZonePut(bytes, until, 2);
    if (minutes >= 0)
        ZonePut(bytes, static_cast<std::uint32_t>(minutes), 1);
    for (const ZoneBytes_t& rule : rules)
        bytes.insert(bytes.end(), rule.begin(), rule.end());
    return bytes;
}

// timegm reads the fields as UTC, so the expected values do not depend on the zone of the machine
// running the tests.
std::int64_t ZoneUtc(int year, int month, int day, int hour = 0, int minute = 0)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return timegm(&t);
}

// The offset 3 must match the default `lead` of ZoneRecord; a record built with another lead
// cannot be decoded through this helper.
mpl::ZoneAnswer_t ZoneDecode(const ZoneBytes_t& bytes, std::int64_t unixTime,
                             std::uint32_t sectionFlags = 0)
{
    return mpl::DecodeZoneRecord(bytes.data(), bytes.size(), sectionFlags, 3,
                                 mpl::EngineTimeOf(unixTime));
}

// Date-rule values: month (1-12) in bits 0-3 less 1, weekday in 4-6.
std::uint32_t ZoneLastWeekday(int month, unsigned weekday)
{
    // For rules of kind 1, where all six week bits set mean the last such weekday.
    return static_cast<std::uint32_t>(month - 1) | weekday << 4 | 0x3Fu << 7;
}
std::uint32_t ZoneFirstWeekday(int month, unsigned weekday)
{
    // The week bits stay 0, which means the first such weekday in a rule of kind 1.
    return static_cast<std::uint32_t>(month - 1) | weekday << 4;
}
std::uint32_t ZoneRelative(int month, unsigned weekday, unsigned sub, unsigned day)
{
    // For rules of kind 2: `sub` chooses the side of the anchor day, and `day` is the anchor.
    return static_cast<std::uint32_t>(month - 1) | weekday << 4 | sub << 7 | day << 10;
}
std::uint32_t ZoneFixed(int month, unsigned day)
{
    // For rules of kind 0. Only days up to 15 fit the four bits; later ones need plusSixteen.
    return static_cast<std::uint32_t>(month - 1) | day << 4;
}
} // namespace

TEST(TimeZoneRecord, OffsetOfHoursMinutesAndSign)
{
    // The sign flag applies to the whole offset: -(5 * 60 + 30) * 60 = -19800. With no rules the
    // period stays 0.
    const mpl::ZoneAnswer_t india = ZoneDecode(ZoneRecord(5, 30, true, {}), ZoneUtc(2024, 7, 15));
    EXPECT_EQ(india.status, mpl::ZoneAnswer_t::eHit);
    EXPECT_EQ(india.utcOffset, -19800);
    EXPECT_EQ(india.dstOffset, 0);
    EXPECT_EQ(india.dstStart, 0);
    // Without a minutes byte the hours stand alone, 9 * 3600 = 32400.
    EXPECT_EQ(ZoneDecode(ZoneRecord(9, -1, false, {}), ZoneUtc(2024, 7, 15)).utcOffset, 32400);
}

TEST(TimeZoneRecord, SecondSundayOfMarchToFirstSundayOfNovember)
{
    ZoneRuleSpec_t us;
    us.startKind = 2;
    // The second Sunday is written as the first Sunday on or after the 8th.
    us.startValue = ZoneRelative(3, 0, 1, 8);
    us.endKind = 1;
    us.endValue = ZoneFirstWeekday(11, 0);
    const ZoneBytes_t record = ZoneRecord(5, -1, true, {ZoneRule(us)});
    const mpl::ZoneAnswer_t july = ZoneDecode(record, ZoneUtc(2024, 7, 15, 12));
    EXPECT_EQ(july.status, mpl::ZoneAnswer_t::eHit);
    EXPECT_EQ(july.utcOffset, -18000);
    EXPECT_EQ(july.dstOffset, 3600);
    // 8 March 2024 is a Friday, so the start is the 10th at 02:00 standard time, 07:00 UTC. The
    // end at 02:00 daylight time on 3 November is only four hours behind UTC, hence 06:00.
    EXPECT_EQ(mpl::UnixTimeOf(july.dstStart), ZoneUtc(2024, 3, 10, 7));
    EXPECT_EQ(mpl::UnixTimeOf(july.dstEnd), ZoneUtc(2024, 11, 3, 6));
    // Another year, other Sundays.
    const mpl::ZoneAnswer_t later = ZoneDecode(record, ZoneUtc(2025, 1, 15));
    // The instant lies in January, before the period, yet the period of its own year is returned.
    // 8 March and 1 November 2025 are both Saturdays, so each date is the Sunday after.
    EXPECT_EQ(mpl::UnixTimeOf(later.dstStart), ZoneUtc(2025, 3, 9, 7));
    EXPECT_EQ(mpl::UnixTimeOf(later.dstEnd), ZoneUtc(2025, 11, 2, 6));
}

TEST(TimeZoneRecord, DateRulesAcrossMonthsAndYears)
{
    struct Case
    {
        const char* what;
        ZoneRuleSpec_t rule;
        std::int64_t instant;
        std::int64_t start;
        std::int64_t end;
    };
    // The start falls after the end within a year, so the decoder has to move one of them, and the
    // instant decides which.
    ZoneRuleSpec_t octApr;
    octApr.startValue = ZoneFixed(10, 1);
    octApr.endValue = ZoneFixed(4, 1);
    ZoneRuleSpec_t lastOct;
    lastOct.startKind = 1;
    // Covers the last weekday when it is also the last day of the month: 31 October 2021 is a
    // Sunday and 31 December 2021 a Friday.
    lastOct.startValue = ZoneLastWeekday(10, 0);
    lastOct.endKind = 1;
    lastOct.endValue = ZoneLastWeekday(12, 5);
    ZoneRuleSpec_t beforeFirst;
    beforeFirst.startKind = 2;
    // The Sunday before 1 January 2024 lies in the previous year. The day count simply runs back
    // over the year's edge, so start stays before end and no year is moved.
    beforeFirst.startValue = ZoneRelative(1, 0, 2, 1);
    beforeFirst.endValue = ZoneFixed(3, 1);
    ZoneRuleSpec_t sixteen = octApr;
    // The flag acts on both dates: the start moves from the 5th to the 21st and the end from the
    // 1st to the 17th.
    sixteen.startValue = ZoneFixed(10, 5);
    sixteen.plusSixteen = true;
    // The zone offset is 0 in these cases, so starts appear at 02:00 UTC and ends at 01:00, one
    // hour of saving earlier.
    const Case cases[] = {
        {"December: the end moves into the next year", octApr, ZoneUtc(2023, 12, 20),
         ZoneUtc(2023, 10, 1, 2), ZoneUtc(2024, 4, 1, 1)},
        {"February: the start moves into the previous year", octApr, ZoneUtc(2024, 2, 20),
         ZoneUtc(2023, 10, 1, 2), ZoneUtc(2024, 4, 1, 1)},
        {"fixed days plus 16", sixteen, ZoneUtc(2023, 12, 20), ZoneUtc(2023, 10, 21, 2),
         ZoneUtc(2024, 4, 17, 1)},
        {"last Sunday of October on the 31st", lastOct, ZoneUtc(2021, 11, 5),
         ZoneUtc(2021, 10, 31, 2), ZoneUtc(2021, 12, 31, 1)},
        {"last Sunday before January 1 is in December", beforeFirst, ZoneUtc(2024, 2, 1),
         ZoneUtc(2023, 12, 31, 2), ZoneUtc(2024, 3, 1, 1)},
    };
    for (const Case& c : cases)
    {
        const mpl::ZoneAnswer_t a =
            ZoneDecode(ZoneRecord(0, -1, false, {ZoneRule(c.rule)}), c.instant);
        EXPECT_EQ(a.status, mpl::ZoneAnswer_t::eHit) << c.what;
        EXPECT_EQ(mpl::UnixTimeOf(a.dstStart), c.start) << c.what;
        EXPECT_EQ(mpl::UnixTimeOf(a.dstEnd), c.end) << c.what;
    }
}

TEST(TimeZoneRecord, AFailingRuleEndsTheSearchWithoutAPeriod)
{
    ZoneRuleSpec_t weekTwo;
    weekTwo.startKind = 1;
    // Week 2 is neither the first (0) nor the last (0x3F), so ZoneRuleDay refuses it.
    weekTwo.startValue = ZoneFirstWeekday(3, 0) | 2u << 7;
    weekTwo.endValue = ZoneFixed(10, 1);
    ZoneRuleSpec_t good;
    good.startValue = ZoneFixed(3, 1);
    good.endValue = ZoneFixed(10, 1);
    const mpl::ZoneAnswer_t a = ZoneDecode(
        ZoneRecord(1, -1, false, {ZoneRule(weekTwo), ZoneRule(good)}), ZoneUtc(2024, 7, 1));
    // The good rule behind the failing one must not be used: taking it would give a dstOffset of
    // 3600 and a start on 1 March. The zone itself is still a hit with its own offset.
    EXPECT_EQ(a.status, mpl::ZoneAnswer_t::eHit);
    EXPECT_EQ(a.utcOffset, 3600);
    EXPECT_EQ(a.dstOffset, 0);
    EXPECT_EQ(a.dstStart, 0);
    EXPECT_EQ(a.dstEnd, 0);
}

TEST(TimeZoneRecord, SavingValueAndTheMinutesReadAfterIt)
{
    // The saving and both minute values differ, so reading the fields in the wrong order would
    // change the results.
    ZoneRuleSpec_t r;
    r.savingCode = 3;
    r.saving = 45;
    r.startMinutes = 30;
    r.endMinutes = 15;
    r.startValue = ZoneFixed(10, 1);
    r.endValue = ZoneFixed(4, 1);
    const mpl::ZoneAnswer_t a =
        ZoneDecode(ZoneRecord(10, -1, false, {ZoneRule(r)}), ZoneUtc(2024, 1, 10));
    // The saving is stored in minutes and answered in seconds, 45 * 60 = 2700.
    EXPECT_EQ(a.dstOffset, 2700);
    // 02:30 local standard time is 16:30 UTC the day before; 02:15 local summer time less
    // 10 h 45 min is 15:30 UTC the day before.
    EXPECT_EQ(mpl::UnixTimeOf(a.dstStart), ZoneUtc(2023, 9, 30, 16, 30));
    EXPECT_EQ(mpl::UnixTimeOf(a.dstEnd), ZoneUtc(2024, 3, 31, 15, 30));
}

TEST(TimeZoneRecord, ValidityDatesOfRecordsAndRules)
{
    // The record's own dates decide between hit and miss, on the local date.
    const ZoneBytes_t dated =
        ZoneRecord(2, -1, false, {}, ZonePacked(2020, 1, 1), ZonePacked(2024, 6, 30));
    // The until date is inclusive: 12:00 UTC is 14:00 local on 30 June, the last valid day.
    EXPECT_EQ(ZoneDecode(dated, ZoneUtc(2024, 6, 30, 12)).status, mpl::ZoneAnswer_t::eHit);
    // 23:00 UTC is already 01:00 on 1 July at two hours ahead, so the record no longer applies
    // although the UTC date still does.
    EXPECT_EQ(ZoneDecode(dated, ZoneUtc(2024, 6, 30, 23)).status, mpl::ZoneAnswer_t::eMiss);
    // 21:00 UTC is 23:00 local on 31 December, one hour before the first valid day.
    EXPECT_EQ(ZoneDecode(dated, ZoneUtc(2019, 12, 31, 21)).status, mpl::ZoneAnswer_t::eMiss);
    // A section without dates cannot hold a dated record.
    EXPECT_EQ(ZoneDecode(dated, ZoneUtc(2022, 1, 1), mpl::gcZoneSectionWithoutDates).status,
              mpl::ZoneAnswer_t::eError);

    // Of two rules the first that applies is taken; a later rule stops the walk.
    ZoneRuleSpec_t old;
    old.until = ZonePacked(2010, 12, 31);
    old.startValue = ZoneFixed(4, 1);
    old.endValue = ZoneFixed(9, 1);
    // Copies the old rule and changes its dates and its start, so the start in the answer tells
    // which rule was used.
    ZoneRuleSpec_t current = old;
    current.until = 0;
    current.from = ZonePacked(2011, 1, 1);
    current.startValue = ZoneFixed(3, 1);
    ZoneRuleSpec_t future = current;
    future.from = ZonePacked(2030, 1, 1);
    // The old rule ended in 2010, so the walk has to skip it by its size and reach the current
    // one, which starts on 1 March and not on 1 April.
    const mpl::ZoneAnswer_t now = ZoneDecode(
        ZoneRecord(0, -1, false, {ZoneRule(old), ZoneRule(current)}), ZoneUtc(2024, 5, 1));
    EXPECT_EQ(mpl::UnixTimeOf(now.dstStart), ZoneUtc(2024, 3, 1, 2));
    // The rule from 2030 stands first and ends the walk for 2005, although the old rule behind it
    // would apply. The record stays a hit without a period.
    const mpl::ZoneAnswer_t early = ZoneDecode(
        ZoneRecord(0, -1, false, {ZoneRule(future), ZoneRule(old)}), ZoneUtc(2005, 5, 1));
    EXPECT_EQ(early.status, mpl::ZoneAnswer_t::eHit);
    EXPECT_EQ(early.dstStart, 0);
}

TEST(TimeZoneRecord, ReadsStayInsideTheSection)
{
    ZoneRuleSpec_t r;
    r.startValue = ZoneFixed(3, 1);
    r.endValue = ZoneFixed(10, 1);
    // The record has 16 bytes: 3 of filler, 2 of flags, 1 of minutes, 2 of rule size and 8 of
    // rule. The explicit 0 for minutes puts the minutes byte there to be cut.
    const ZoneBytes_t whole = ZoneRecord(1, 0, false, {ZoneRule(r)});
    const std::int64_t engineTime = mpl::EngineTimeOf(ZoneUtc(2024, 7, 1));
    EXPECT_EQ(mpl::DecodeZoneRecord(whole.data(), whole.size(), 0, 3, engineTime).dstOffset, 3600);
    // An offset equal to the length is the first one outside the section and is refused before any
    // read.
    EXPECT_EQ(mpl::DecodeZoneRecord(whole.data(), whole.size(), 0,
                                    static_cast<std::uint32_t>(whole.size()), engineTime)
                  .status,
              mpl::ZoneAnswer_t::eError);
    EXPECT_EQ(mpl::DecodeZoneRecord(nullptr, 0, 0, 0, engineTime).status,
              mpl::ZoneAnswer_t::eError);
    // Cut anywhere: the fixed fields make an error; inside the rule the zone was found, with
    // its offset but without a period.
    for (std::size_t cut = 4; cut < whole.size(); ++cut)
    {
        // Only the length is shortened and the bytes after the cut remain, so a read past it would
        // find real data and show up in the results.
        const mpl::ZoneAnswer_t a = mpl::DecodeZoneRecord(whole.data(), cut, 0, 3, engineTime);
        EXPECT_EQ(a.status, mpl::ZoneAnswer_t::eError) << cut;
        // From 6 bytes on, flags and minutes are complete and the offset is known. At 4 the flags
        // are cut, and at 5 the minutes byte is missing.
        EXPECT_EQ(a.valid, cut >= 6) << cut;
        EXPECT_EQ(a.dstOffset, 0) << cut;
        EXPECT_EQ(a.dstEnd, 0) << cut;
    }
}

TEST(TimeZoneRecord, EngineTimeKeepsZero)
{
    // 0 stands for "no period" in the answers, so it must pass through unchanged; shifting it
    // would turn a missing start into 631065600.
    EXPECT_EQ(mpl::EngineTimeOf(0), 0);
    EXPECT_EQ(mpl::UnixTimeOf(0), 0);
    // Any other value moves by the epoch difference: one day after the engine's epoch is 86400.
    EXPECT_EQ(mpl::EngineTimeOf(631065600 + 86400), 86400);
    EXPECT_EQ(mpl::UnixTimeOf(86400), 631065600 + 86400);
}
