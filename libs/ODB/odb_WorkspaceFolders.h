#pragma once
// The workspace folders that hold a database's side files, and the checks that keep the
// paths a record names inside them. Each folder path is computed at its first call and kept
// for the life of the process.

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

// True when the path, its symbolic links resolved, lies inside the folder and is not the
// folder itself: the only paths a record may have deleted.
bool LiesStrictlyInside(const std::wstring& folder, const std::wstring& path);
} // namespace odb
