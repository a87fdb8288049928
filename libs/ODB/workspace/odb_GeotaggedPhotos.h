#pragma once
// The workspace folder of geotagged photos, where photo waypoints keep their pictures.

#include "GLO/glo_Optional.h"

#include <string>

namespace odb
{
// The workspace followed by "GeotaggedPhotos/", taken at the first call as the other
// workspace folders are (odb_WorkspaceFolders.h).
const std::wstring& GeoTaggedPhotosFilePath();
// The path's file name in the geotagged-photos folder when a file exists there; unknown
// otherwise and for an empty path.
glo::Optional_t<std::wstring> AdjustGeotaggedPhotoPath(const std::wstring& path);
// The path lies inside the geotagged-photos folder once normalised.
bool IsInGeoTaggedPhotosFolder(const std::wstring& path);
} // namespace odb
