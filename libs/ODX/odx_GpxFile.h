#pragma once
// GPX files of devices: the user-data file of a card or of a described device, written from a
// database and read into one, limited to the kinds of data the user chose for the transfer
// (KeepXferTypes). The extension mode comes from the device's description and is passed to
// the GPX writer unchanged.

#include "GPXEX/gpxex_Constants.h"
#include "ODX/odx_XferTypes.h"

#include <string>

namespace odb
{
class Database_t;
}
namespace ofi
{
class Database_t;
}
namespace thr
{
class CancelRequested_t;
class Progress_t;
} // namespace thr

namespace odx
{
// The chosen kinds of the database, from a copy (the database is never changed), as a GPX
// 1.1 file, with the geocache and the namespace-prefix stylesheets. Failures and a
// cancellation are the GPX writer's (gpxex::WriteDocument), which leaves the file at the path
// as it was. The first form cannot be cancelled.
void WriteGpxFile(const odb::Database_t& database, const XferTypes_t& types,
                  gpxex::WriteExtensionMode_t mode, const std::wstring& path);
void WriteGpxFile(const odb::Database_t& database, const XferTypes_t& types,
                  gpxex::WriteExtensionMode_t mode, const std::wstring& path,
                  const thr::CancelRequested_t& cancel);
// All of the library's geographic data, not limited by kind, each route that a trip day of
// the library holds carrying the day's trip metadata (ofi::GetTripExtensions).
void WriteGpxFile(const ofi::Database_t& database, gpxex::WriteExtensionMode_t mode,
                  const std::wstring& path, const thr::CancelRequested_t& cancel);

// Reads a GPX file of any version the GPX reader takes into the database, counts two steps
// on the progress, then keeps the chosen kinds: the kinds left out also go from what the
// database held before. The reader's failures (gpxex::InvalidGpxFile_t for a damaged file)
// pass on, and a cancellation is glo::Terminate_t; either leaves the database as it was.
void ReadGpxFile(thr::Progress_t& progress, const std::wstring& path, const XferTypes_t& types,
                 odb::Database_t& database, const thr::CancelRequested_t& cancel);
// The same into the library's geographic database.
void ReadGpxFile(thr::Progress_t& progress, const std::wstring& path, const XferTypes_t& types,
                 ofi::Database_t& database, const thr::CancelRequested_t& cancel);
} // namespace odx
