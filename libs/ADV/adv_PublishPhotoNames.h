#pragma once
// The file names the photos of an adventure get in its publish folder: the photo file's own
// name, made unique among the photos (compared without case) by "-2", "-3", ... before the
// extension, in the database's table order, so that the copies, their previews and the
// publish GPX file agree on one name per photo.

#include "ODB/database/odb_Database.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <map>
#include <string>

namespace adv
{
// Every geotagged-photo waypoint with a photo path, by key.
std::map<odb::WaypointId_t, std::wstring> PublishPhotoNames(const odb::Database_t& database);
} // namespace adv
