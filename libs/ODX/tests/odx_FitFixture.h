/*
 * Turns plain structs into the bytes of a FIT file. The two builders work alike: a definition
 * message lists the fields, then each struct follows as a data message with its values in that
 * same order. The definition and the chain of writes must be changed together, since nothing in
 * the data names its fields.
 */
#pragma once
// FIT files of saved locations, activity records and courses, built byte by byte with the
// decoder tests' file builder, for the device-data tests, the benchmark and the fuzz seeds.

#include "fit-decoder/tests/fit_FitBytes.h"

#include "TST/tst_LeBytes.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace odx::test
{
inline constexpr std::uint16_t gcFitLocation = 29;
inline constexpr std::uint16_t gcFitCourse = 31;
// The values that FIT reserves for a missing time and a missing position; structs start with them.
inline constexpr std::uint32_t gcFitNoTime = 0xFFFFFFFF;
inline constexpr std::int32_t gcFitNoPosition = 0x7FFFFFFF;

// Maps 180 degrees to 2^31, so 90 gives 1073741824 and -90 its negative. The argument must stay
// below 180, which itself would be one past the largest 32-bit value.
inline std::int32_t Semicircles(double degrees)
{
    return static_cast<std::int32_t>(std::lround(degrees * 2147483648.0 / 180.0));
}

// Every field invalid unless given.
struct FitLocation_t
{
    std::string name;
    std::int32_t lat = gcFitNoPosition;
    std::int32_t lon = gcFitNoPosition;
    std::uint16_t symbol = 0xFFFF;
    // Stored: (metres + 500) × 5.
    std::uint16_t altitude = 0xFFFF;
    std::string comment;
    std::uint32_t timestamp = gcFitNoTime;
};

// Altitude has the same stored form as in FitLocation_t. The defaults are the invalid values of
// each width, with 0x7F for the signed temperature.
struct FitRecord_t
{
    std::int32_t lat = gcFitNoPosition;
    std::int32_t lon = gcFitNoPosition;
    std::uint32_t timestamp = gcFitNoTime;
    std::uint16_t altitude = 0xFFFF;
    std::uint8_t heartRate = 0xFF;
    std::uint8_t cadence = 0xFF;
    std::uint16_t power = 0xFFFF;
    std::int8_t temperature = 0x7F;
};

inline FitLocation_t FitLocationAt(const std::string& name, std::int32_t lat, std::int32_t lon)
{
    FitLocation_t location;
    location.name = name;
    location.lat = lat;
    location.lon = lon;
    return location;
}

inline FitRecord_t FitRecordAt(std::int32_t lat, std::int32_t lon,
                               std::uint32_t timestamp = gcFitNoTime)
{
    FitRecord_t record;
    record.lat = lat;
    record.lon = lon;
    record.timestamp = timestamp;
    return record;
}

// Adds the bytes one at a time; the cast keeps those above 0x7F from being taken as negative
// numbers.
inline void PutBytes(fit_test::FitBytes& fit, const std::string& bytes)
{
    for (const char c : bytes)
        fit.Put({static_cast<unsigned char>(c)});
}

inline std::string FitLocations(const std::vector<FitLocation_t>& locations)
{
    using namespace fit_test;
    FitBytes fit;
    // Each entry gives field number, size in bytes and base type. The sizes add up to 48, which
    // each location below must fill exactly, so the two texts are written at 16 bytes whatever
    // their length.
    fit.Definition(0, gcFitLocation,
                   {{253, 4, gcUint32},
                    {0, 16, gcString},
                    {1, 4, gcSint32},
                    {2, 4, gcSint32},
                    {3, 2, gcUint16},
                    {4, 2, gcUint16},
                    {6, 16, gcString}});
    for (const FitLocation_t& l : locations)
    {
        // Opens the data message with no payload; the bytes put next are its payload.
        fit.Data(0, {});
        PutBytes(fit, tst::LeBytes_t()
                          .U32(l.timestamp)
                          .Text(l.name, 16)
                          .I32(l.lat)
                          .I32(l.lon)
                          .U16(l.symbol)
                          .U16(l.altitude)
                          .Text(l.comment, 16)
                          .Str());
    }
    return fit.File();
}

// Records, after a course message of that name when one is given.
inline std::string FitRecords(const std::vector<FitRecord_t>& records,
                              const std::string* courseName = nullptr)
{
    using namespace fit_test;
    FitBytes fit;
    // A null pointer leaves the course message out, while an empty string writes one with an empty
    // name.
    if (courseName != nullptr)
    {
        // Uses local message number 1, so that it does not clash with the definition of the
        // records, which is 0.
        fit.Definition(1, gcFitCourse, {{5, 16, gcString}});
        fit.Data(1, {});
        PutBytes(fit, tst::LeBytes_t().Text(*courseName, 16).Str());
    }
    // The fields add up to 19 bytes a record.
    fit.Definition(0, gcRecord,
                   {{253, 4, gcUint32},
                    {0, 4, gcSint32},
                    {1, 4, gcSint32},
                    {2, 2, gcUint16},
                    {3, 1, gcUint8},
                    {4, 1, gcUint8},
                    {7, 2, gcUint16},
                    {13, 1, gcSint8}});
    // Temperature goes out as its unsigned bit pattern: -5 becomes 0xFB, which the signed base
    // type turns back into -5.
    for (const FitRecord_t& r : records)
    {
        fit.Data(0, {});
        PutBytes(fit, tst::LeBytes_t()
                          .U32(r.timestamp)
                          .I32(r.lat)
                          .I32(r.lon)
                          .U16(r.altitude)
                          .U8(r.heartRate)
                          .U8(r.cadence)
                          .U16(r.power)
                          .U8(static_cast<std::uint8_t>(r.temperature))
                          .Str());
    }
    return fit.File();
}
} // namespace odx::test
