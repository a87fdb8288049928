#pragma once
// One source file of a build with its alert settings, and the settings a file name gives.
//
// A base name ending in "_<number><unit>" (unit without regard to case) asks for a
// proximity alert: m, km, ft, yd, mi by distance, kmh, mph, kn by speed. The number is
// digits with an optional decimal part; values are limited to gcMaxAlertDistance and
// gcMaxAlertSpeed, as the per-file page limits them.

#include <cstdint>
#include <string>

namespace poi
{
inline constexpr double gcMaxAlertDistance = 65000.0; // metres
inline constexpr double gcMaxAlertSpeed = 55.0;       // metres per second

enum AlertKind_t : std::int32_t
{
    eAlertBySpeed = 0,
    eAlertByDistance = 1
};

struct FileInfo_t
{
    std::wstring mPath;
    // The file's points raise a proximity alert.
    bool mProximity = false;
    // The file's alert settings are dropped (its points are kept).
    bool mIgnore = false;
    // AlertKind_t; any value but 0 counts as by distance.
    std::int32_t mAlertKind = eAlertByDistance;
    double mSpeed = 0.0;    // metres per second
    double mDistance = 0.0; // metres
};

// The record of a source file with the alert its name asks for; without an alert suffix
// (or with an unknown unit) proximity off, by distance, 0, 0.
FileInfo_t FileInfoFromName(const std::wstring& path);

// The file's base name without extension and without a valid alert suffix.
std::wstring CategoryName(const std::wstring& path);

// The path without its extension: the companion files add ".bmp" and ".wav" to it.
std::wstring PathWithoutExtension(const std::wstring& path);
} // namespace poi
