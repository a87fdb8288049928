#pragma once
// The time-zone records of a time-zone map's LBL time-zone section: a zone's UTC offset, the
// dates it is valid between and its daylight-saving rules, read for one instant. Pure: the
// section's bytes in, the zone's answer out; every read stays inside the section.

#include <cstddef>
#include <cstdint>

namespace mpl
{
// Seconds between 1970-01-01 and the engine's epoch, 1989-12-31 00:00:00 UTC.
inline constexpr std::int64_t gcEngineEpoch = 631065600;

// The engine's time of an instant since 1970, and back; 0 stays 0 both ways.
inline std::int64_t EngineTimeOf(std::int64_t unixTime)
{
    return unixTime == 0 ? 0 : unixTime - gcEngineEpoch;
}
inline std::int64_t UnixTimeOf(std::int64_t engineTime)
{
    return engineTime == 0 ? 0 : engineTime + gcEngineEpoch;
}

struct ZoneAnswer_t
{
    enum Status_t
    {
        // The record is valid for the instant's local date.
        eHit,
        // The record is valid on other dates only.
        eMiss,
        // A read ran outside the section, or a date was announced in a section without dates.
        eError,
    };
    Status_t status = eMiss;
    // The record was valid for the date, also when one of its rules then failed to read.
    bool valid = false;
    // Seconds.
    std::int32_t utcOffset = 0;
    std::int32_t dstOffset = 0;
    // The daylight-saving period [start, end) in engine seconds; 0 without one.
    std::int64_t dstStart = 0;
    std::int64_t dstEnd = 0;
};

// Bit 0 of the section flags: the records carry no readable dates.
inline constexpr std::uint32_t gcZoneSectionWithoutDates = 1;

// The answer of the record at the offset of the section for the engine time.
ZoneAnswer_t DecodeZoneRecord(const std::uint8_t* section, std::size_t length,
                              std::uint32_t sectionFlags, std::uint32_t recordOffset,
                              std::int64_t engineTime);
} // namespace mpl
