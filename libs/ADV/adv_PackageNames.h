#pragma once
// The names of an adventure package: the files and folders joined to the package folder (a
// normalised path ending in "/"), the data types of the user-data files an adventure carries
// to a device, and the activity names. The layout of a package folder is in
// docs/adventure-package.md.

namespace adv
{
// The XML metadata document of the package, and its copy in the publish folder.
inline constexpr wchar_t gcAdventureAdvFilename[] = L"metadata.adv";
// The adventure's GPX file: written into the publish folder, read from the package folder.
inline constexpr wchar_t gcAdventureGpxFilename[] = L"adventure.gpx";
// The preview-track database written into the publish folder.
inline constexpr wchar_t gcAdventurePreviewTrackOdbFilename[] = L"previewTrack.odb";
// A server-side metadata document; no file of this name is read or written.
inline constexpr wchar_t gcServerAdvFilename[] = L"server_metadata.adv";

// Data types of the user-data file list. GeotaggedPhotos also stands for every file that is
// neither GPX nor KMZ.
inline constexpr wchar_t gcDeviceDataTypeGpsData[] = L"GpsData";
inline constexpr wchar_t gcDeviceDataTypeCustomMaps[] = L"CustomMaps";
inline constexpr wchar_t gcDeviceDataTypeGeotaggedPhotos[] = L"GeotaggedPhotos";

// Names joined to the package folder.
inline constexpr wchar_t gcPackageDatabaseFilename[] = L"data.odb";
inline constexpr wchar_t gcPackagePhotosFolder[] = L"Photos/";
inline constexpr wchar_t gcPackagePublishFolder[] = L"Publish/";
// Receives the contents of imported KMZ files.
inline constexpr wchar_t gcPackageKmlOverlaysFolder[] = L"KmlOverlays/";
// Joined through win::NormalizePath, so the leading "/" gives one separator at the join.
inline constexpr wchar_t gcPackageVideoThumbnailsFolder[] = L"/VideoThumbnails/";
// The photos folder of a bulk import, outside the package.
inline constexpr wchar_t gcBulkImportPhotosFolder[] = L"../../photos-cache/";
// Joined to the publish folder through win::NormalizePath.
inline constexpr wchar_t gcPublishWebPreviewFolder[] = L"/WebPreview/";

// The activity names, in their order of definition. "All Activities" is no activity type:
// the twenty from Hiking to Touring are (adv_ActivityTypes.h).
inline constexpr wchar_t gcActivityAll[] = L"All Activities";
inline constexpr wchar_t gcActivityHiking[] = L"Hiking";
inline constexpr wchar_t gcActivityRunning[] = L"Running";
inline constexpr wchar_t gcActivityOffRoading[] = L"Off Roading";
inline constexpr wchar_t gcActivityBicycling[] = L"Bicycling";
inline constexpr wchar_t gcActivityDirtBiking[] = L"Dirt Biking";
inline constexpr wchar_t gcActivityMotorcycling[] = L"Motorcycling";
inline constexpr wchar_t gcActivityWalking[] = L"Walking";
inline constexpr wchar_t gcActivityRockClimbing[] = L"Rock Climbing";
inline constexpr wchar_t gcActivityMountaineering[] = L"Mountaineering";
inline constexpr wchar_t gcActivityHunting[] = L"Hunting";
inline constexpr wchar_t gcActivitySkiing[] = L"Skiing";
inline constexpr wchar_t gcActivitySnowboarding[] = L"Snowboarding";
inline constexpr wchar_t gcActivityMountainBiking[] = L"Mountain Biking";
inline constexpr wchar_t gcActivityGeocaching[] = L"Geocaching";
inline constexpr wchar_t gcActivityGliding[] = L"Gliding";
inline constexpr wchar_t gcActivityHorsebackRiding[] = L"Horseback Riding";
inline constexpr wchar_t gcActivityTrekking[] = L"Trekking";
inline constexpr wchar_t gcActivityCrossCountrySkiing[] = L"Cross Country Skiing";
inline constexpr wchar_t gcActivityScenicDrive[] = L"Scenic Drive";
inline constexpr wchar_t gcActivityTouring[] = L"Touring";
} // namespace adv
