#pragma once
// The workspace folders that hold a database's side files, and the checks that keep the
// paths a record names inside them. Each folder path is computed at its first call and kept
// for the life of the process.

#include <cstddef>
#include <string>

namespace odb
{
inline constexpr const wchar_t* gcJnxOverlaysFolder = L"JnxFiles";
inline constexpr const wchar_t* gcKmlOverlaysFolder = L"KmlOverlays";
inline constexpr const wchar_t* gcGeotaggedPhotosFolder = L"GeotaggedPhotos";
inline constexpr const wchar_t* gcRecordedSonarFolder = L"SonarRecordings";
inline constexpr const wchar_t* gcActivityImagesFolder = L"ActivityImages";
inline constexpr const wchar_t* gcOcsOverlaysFolder = L"OcsOverlays";

// The workspace followed by the folder name and "/".
const std::wstring& JnxFilesPath();
const std::wstring& KmlFilesPath();
const std::wstring& ActivityImagesFilePath();
const std::wstring& SonarRecordingsFolderPath();

// The longest file name, in bytes of UTF-8, that a record's text becomes.
inline constexpr std::size_t gcMaxFileNameBytes = 255;

// A record's text as one file name with the extension: "/", "\", NUL and control characters
// become "_" and the name is cut to whole characters so that both fit gcMaxFileNameBytes.
// Throws glo::InvalidInput_t when the result would be empty, "." or "..".
std::wstring FileNameOf(const std::wstring& name, const std::wstring& extension = std::wstring());
// The path when it stays strictly inside the folder, its symbolic links resolved; else
// throws glo::InvalidInput_t naming it. For every path a record's text helped build.
const std::wstring& CheckedInside(const std::wstring& folder, const std::wstring& path);
} // namespace odb
