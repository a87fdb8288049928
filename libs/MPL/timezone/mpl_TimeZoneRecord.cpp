/*
 * Decodes one zone record into an offset and, where a rule gives one, a daylight-saving period.
 * DecodeZoneRecord reads the fixed fields, works out the local standard date and walks the rules
 * until one applies to that date. ZoneReader_t carries the read position through the helpers, so
 * they must run in the order in which the fields are stored. Dates are handled as day counts since
 * 1970 and turned into engine seconds at the end.
 */
#include "MPL/timezone/mpl_TimeZoneRecord.h"

namespace mpl
{
namespace
{
constexpr std::int64_t gcZoneDaySeconds = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (month 1-12, any day).
constexpr std::int64_t ZoneDaysOf(std::int64_t year, int month, std::int64_t day)
{
    // The year is counted from March, which puts the leap day at its end; January and February
    // belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Rounds down for negative years too: year -1 gives era -1, where plain division would give 0.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m, for example
    // 31 for April.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 1989-12-31 the era is 4 and the day of the era 142384, so 584388 + 142384 - 719468 =
    // 7304.
    return era * 146097 + dayOfEra - 719468;
}

struct ZoneDate_t
{
    std::int64_t year;
    int month;
    int day;

    // Orders dates by a single number. Month fits in four bits and day in five, so neither spills
    // over: 2024-06-30 gives 1036510 and 2024-07-01 gives 1036513.
    std::int64_t Key() const { return (year * 16 + month) * 32 + day; }
};

// The inverse of ZoneDaysOf. Day 7304 becomes 726772, which is day 142384 of era 4, then year 389
// of the era and day 305 of its March-based year, and so 1989-12-31.
ZoneDate_t ZoneDateOf(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365; the last term keeps the final day of the era
    // in year 399.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return ZoneDate_t{yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// 0 Sunday ... 6 Saturday (1970-01-01 was a Thursday).
int ZoneWeekday(std::int64_t days)
{
    // Day 0 must give 4, Thursday. The remainder is negative for early days, so day -5 gives -1
    // and is lifted to 6, a Saturday.
    const std::int64_t w = (days + 4) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

// The engine's days of a date: days since 1970 less the epoch's.
constexpr std::int64_t gcZoneEpochDays = ZoneDaysOf(1989, 12, 31);

// Little-endian reads that fail outside the section.
class ZoneReader_t
{
public:
    // The bytes are borrowed and must outlive the reader. The start may lie past the end; the next
    // Read then fails.
    ZoneReader_t(const std::uint8_t* bytes, std::size_t length, std::size_t at)
        : mBytes(bytes), mLength(length), mAt(at)
    {
    }

    bool Read(unsigned width, std::uint32_t& value)
    {
        // Compares with the bytes left instead of adding to the position, so a large position
        // cannot wrap around. A failed read changes neither the position nor the value.
        if (mAt > mLength || mLength - mAt < width)
            return false;
        value = 0;
        for (unsigned i = 0; i < width; ++i)
            value |= static_cast<std::uint32_t>(mBytes[mAt + i]) << (8 * i);
        mAt += width;
        return true;
    }

    // The variable-length size: its first byte's low bits give its length.
    bool ReadSize(std::uint32_t& value)
    {
        std::uint32_t first = 0;
        if (!Read(1, first))
            return false;
        std::uint32_t rest = 0;
        // The low bits 1, 10, 100 and 000 announce one, two, three and four bytes in all, holding
        // 7, 14, 21 and 29 bits of size. The bytes 34, 0 give (34 >> 2) + (0 << 6) = 8.
        if ((first & 1) != 0)
            value = first >> 1;
        else if ((first & 2) != 0)
        {
            if (!Read(1, rest))
                return false;
            value = (first >> 2) + (rest << 6);
        }
        else
        {
            if (!Read((first & 4) != 0 ? 2 : 3, rest))
                return false;
            value = (first >> 3) + (rest << 5);
        }
        return true;
    }

    std::size_t At() const { return mAt; }

private:
    const std::uint8_t* mBytes;
    std::size_t mLength;
    std::size_t mAt;
};

// A packed date: bits 0-4 day, 5-8 month, 9-15 year minus 2000.
ZoneDate_t ZonePackedDate(std::uint32_t packed)
{
    // The packed value 12510 is 24 << 9 | 6 << 5 | 30, or 2024-06-30. Month and day are taken as
    // they come, without a range check.
    return ZoneDate_t{2000 + static_cast<std::int64_t>(packed >> 9),
                      static_cast<int>((packed >> 5) & 0xF), static_cast<int>(packed & 0x1F)};
}

// The optional valid-from and valid-until dates; false on a read failure.
struct ZoneValidity_t
{
    bool hasFrom = false;
    bool hasUntil = false;
    ZoneDate_t from{};
    ZoneDate_t until{};

    bool Applies(const ZoneDate_t& date) const
    {
        // Both bounds are inclusive, and a missing bound leaves that side open.
        return (!hasFrom || from.Key() <= date.Key()) && (!hasUntil || date.Key() <= until.Key());
    }
};

// The reader must stand just after the flags. The from date is stored before the until date, and
// each takes two bytes only when its flag is set.
bool ZoneReadValidity(ZoneReader_t& reader, std::uint32_t flags, std::uint32_t sectionFlags,
                      ZoneValidity_t& validity)
{
    validity.hasFrom = (flags & 1) != 0;
    validity.hasUntil = (flags & 2) != 0;
    if ((validity.hasFrom || validity.hasUntil) && (sectionFlags & gcZoneSectionWithoutDates) != 0)
        return false;
    std::uint32_t packed = 0;
    if (validity.hasFrom)
    {
        if (!reader.Read(2, packed))
            return false;
        validity.from = ZonePackedDate(packed);
    }
    if (validity.hasUntil)
    {
        if (!reader.Read(2, packed))
            return false;
        validity.until = ZonePackedDate(packed);
    }
    return true;
}

int ZoneMonthLength(std::int64_t year, int month)
{
    // The distance between the first days of two neighbouring months; December looks to January of
    // the next year.
    return static_cast<int>(
        ZoneDaysOf(year + (month == 12 ? 1 : 0), month == 12 ? 1 : month + 1, 1) -
        ZoneDaysOf(year, month, 1));
}

// The day (days since 1970) of a date rule in the year; false when the rule fails.
bool ZoneRuleDay(std::uint32_t value, unsigned kind, bool addSixteen, std::int64_t year,
                 std::int64_t& days)
{
    // Months are stored from 0, so stored values 12 to 15 name no month and fail the rule.
    const int month = static_cast<int>(value & 0xF) + 1;
    const int weekday = static_cast<int>((value >> 4) & 7);
    if (month > 12)
        return false;
    const std::int64_t first = ZoneDaysOf(year, month, 1);
    const int length = ZoneMonthLength(year, month);
    if (kind == 0)
    {
        // Four bits reach day 15; the added 16 covers the days up to 31. A day the month does not
        // have fails the rule, such as 31 April.
        const int day = static_cast<int>((value >> 4) & 0xF) + (addSixteen ? 16 : 0);
        if (day < 1 || day > length)
            return false;
        days = first + day - 1;
        return true;
    }
    if (kind == 1)
    {
        // 0 picks the first such weekday of the month and 0x3F the last. November 2024 starts on a
        // Friday, so its first Sunday is (0 - 5 + 7) % 7 = 2 days later, on the 3rd.
        const std::uint32_t week = (value >> 7) & 0x3F;
        if (week == 0)
            days = first + (weekday - ZoneWeekday(first) + 7) % 7;
        else if (week == 0x3F)
        {
            const std::int64_t last = first + length - 1;
            days = last - (ZoneWeekday(last) - weekday + 7) % 7;
        }
        else
            return false;
        return true;
    }
    // Kind 2: relative to day d of the month, which may run into the next or previous month.
    const std::int64_t anchor = first + static_cast<std::int64_t>((value >> 10) & 0x1F) - 1;
    const unsigned sub = (value >> 7) & 7;
    const int anchorDay = ZoneWeekday(anchor);
    // In order: the weekday after the anchor, on or after it, before it, on or before it, and
    // otherwise the anchor itself. The first Sunday on or after 8 March 2024, a Friday, is the
    // 10th.
    switch (sub)
    {
    case 0:
        days = anchor + 1 + (weekday - ZoneWeekday(anchor + 1) + 7) % 7;
        break;
    case 1:
        days = anchor + (weekday - anchorDay + 7) % 7;
        break;
    case 2:
        days = anchor - 1 - (ZoneWeekday(anchor - 1) - weekday + 7) % 7;
        break;
    case 3:
        days = anchor - (anchorDay - weekday + 7) % 7;
        break;
    default:
        days = anchor;
        break;
    }
    return true;
}

// One daylight-saving rule's fields after its size.
struct ZoneRule_t
{
    std::uint32_t flags = 0;
    ZoneValidity_t validity;
    // Saving, start and end minutes are all in minutes; the hours of start and end stay in the
    // flags.
    std::int32_t saving = 0;
    std::int32_t startMinutes = 0;
    std::int32_t endMinutes = 0;
};

bool ZoneReadRule(ZoneReader_t& reader, std::uint32_t sectionFlags, ZoneRule_t& rule)
{
    // The fields follow each other without markers: flags, dates, saving, start minutes, end
    // minutes. Leaving the reader at the wrong byte here would spoil the two date values that
    // ZoneApplyRule reads next.
    if (!reader.Read(4, rule.flags) ||
        !ZoneReadValidity(reader, rule.flags, sectionFlags, rule.validity))
        return false;
    std::uint32_t value = 0;
    switch ((rule.flags >> 2) & 3)
    {
    case 0:
        rule.saving = 60;
        break;
    case 1:
        rule.saving = 30;
        break;
    case 2:
        rule.saving = 0;
        break;
    default:
        if (!reader.Read(2, value))
            return false;
        rule.saving = static_cast<std::int32_t>(value);
        break;
    }
    if ((rule.flags & (1u << 15)) != 0)
    {
        if (!reader.Read(1, value))
            return false;
        rule.startMinutes = static_cast<std::int32_t>(value);
    }
    if ((rule.flags & (1u << 21)) != 0)
    {
        if (!reader.Read(1, value))
            return false;
        rule.endMinutes = static_cast<std::int32_t>(value);
    }
    return true;
}

// The period of the first applying rule (reader just past the rule's fixed fields); false on a
// read failure. A rule that cannot give dates leaves the answer without a period.
bool ZoneApplyRule(ZoneReader_t& reader, const ZoneRule_t& rule, const ZoneDate_t& date,
                   std::int32_t offsetMinutes, ZoneAnswer_t& answer)
{
    const unsigned startWidth = ((rule.flags >> 24) & 3) + 1;
    const unsigned endWidth = ((rule.flags >> 26) & 3) + 1;
    const unsigned startKind = (rule.flags >> 4) & 7;
    const unsigned endKind = (rule.flags >> 7) & 7;
    // An unsupported width or kind gives up the period, not the zone, hence true.
    if (startWidth == 4 || endWidth == 4 || startKind > 2 || endKind > 2)
        return true;
    std::uint32_t startValue = 0;
    std::uint32_t endValue = 0;
    if (!reader.Read(startWidth, startValue) || !reader.Read(endWidth, endValue))
        return false;
    const bool sixteen = (rule.flags & (1u << 22)) != 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
    if (!ZoneRuleDay(startValue, startKind, sixteen, date.year, start) ||
        !ZoneRuleDay(endValue, endKind, sixteen, date.year, end))
        return true;
    const std::int64_t today = ZoneDaysOf(date.year, date.month, date.day);
    // A start later than the end means the period spans New Year, so one end moves to a
    // neighbouring year. For October to April, a date in February takes last October, and one in
    // December takes next April.
    if (start > end)
    {
        if (start > today)
        {
            if (!ZoneRuleDay(startValue, startKind, sixteen, date.year - 1, start))
                return true;
        }
        else if (end < today && !ZoneRuleDay(endValue, endKind, sixteen, date.year + 1, end))
            return true;
    }
    const std::int64_t startHour = (rule.flags >> 10) & 0x1F;
    const std::int64_t endHour = (rule.flags >> 16) & 0x1F;
    // The start is given in standard time and the end in daylight time, so the saving is
    // subtracted from the end alone. At -300 minutes, a start at 02:00 is 120 + 300 = 420 minutes,
    // 07:00 UTC, and an end at 02:00 is 360 minutes, 06:00 UTC.
    answer.dstStart = (start - gcZoneEpochDays) * gcZoneDaySeconds +
                      (startHour * 60 + rule.startMinutes - offsetMinutes) * 60;
    answer.dstEnd = (end - gcZoneEpochDays) * gcZoneDaySeconds +
                    (endHour * 60 + rule.endMinutes - offsetMinutes - rule.saving) * 60;
    answer.dstOffset = rule.saving * 60;
    return true;
}
} // namespace

ZoneAnswer_t DecodeZoneRecord(const std::uint8_t* section, std::size_t length,
                              std::uint32_t sectionFlags, std::uint32_t recordOffset,
                              std::int64_t engineTime)
{
    ZoneAnswer_t answer;
    // Error is the starting state, so any early return reports it; only a date mismatch or a
    // completed walk replaces it.
    answer.status = ZoneAnswer_t::eError;
    if (section == nullptr || recordOffset >= length)
        return answer;
    ZoneReader_t reader(section, length, recordOffset);
    std::uint32_t flags = 0;
    ZoneValidity_t validity;
    // The 16 flag bits hold the two date flags, the minutes flag, the sign, six bits of rule count
    // and five bits of hours.
    if (!reader.Read(2, flags) || !ZoneReadValidity(reader, flags, sectionFlags, validity))
        return answer;
    std::uint32_t minutes = 0;
    if ((flags & 4) != 0 && !reader.Read(1, minutes))
        return answer;
    std::int32_t offset = static_cast<std::int32_t>(((flags >> 10) & 0x1F) * 60 + minutes);
    // The sign covers hours and minutes together: 5 h 30 min becomes -330, not -270.
    if ((flags & 8) != 0)
        offset = -offset;

    // The date is that of local standard time, without daylight saving, since the saving is not
    // known before a rule is chosen.
    const std::int64_t local = engineTime + offset * 60;
    // Rounds down, so that an instant before the engine's epoch falls on the day it belongs to and
    // not on the epoch day.
    const std::int64_t localDays =
        (local >= 0 ? local : local - (gcZoneDaySeconds - 1)) / gcZoneDaySeconds;
    const ZoneDate_t date = ZoneDateOf(gcZoneEpochDays + localDays);
    if (!validity.Applies(date))
    {
        answer.status = ZoneAnswer_t::eMiss;
        return answer;
    }
    // Set before the rules are read, so a rule that cannot be read costs the period but not the
    // offset.
    answer.valid = true;
    answer.utcOffset = offset * 60;

    const unsigned rules = (flags >> 4) & 0x3F;
    for (unsigned i = 0; i < rules; ++i)
    {
        std::uint32_t size = 0;
        if (!reader.ReadSize(size))
            return answer;
        // The size counts the bytes after itself. Moving by it skips the date values of a rule
        // that does not apply.
        const std::size_t next = reader.At() + size;
        ZoneRule_t rule;
        if (!ZoneReadRule(reader, sectionFlags, rule))
            return answer;
        if (rule.validity.Applies(date))
        {
            if (!ZoneApplyRule(reader, rule, date, offset, answer))
            {
                answer.dstOffset = 0;
                answer.dstStart = answer.dstEnd = 0;
                return answer;
            }
            // The first rule that applies ends the walk, even when it could give no period.
            break;
        }
        // Rules are expected in order of their start, so one that starts in a later year ends the
        // walk. One that starts later in the same year is passed over.
        if (rule.validity.hasFrom && rule.validity.from.year > date.year)
            break;
        reader = ZoneReader_t(section, length, next);
    }
    // A hit needs no daylight period; a zone without rules ends here with its offset and zeros.
    answer.status = ZoneAnswer_t::eHit;
    return answer;
}
} // namespace mpl
