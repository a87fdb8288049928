#pragma once
// ADM user-data images: a disk image on a memory card whose user-data partition ("USERDATA")
// holds one ADM list file per kind of data (docs/adm.md, docs/img-disk-images.md). Reading
// takes the kinds chosen for the transfer from the image into a database; writing makes a
// new image sized to the card's free space. Proximity waypoints go with waypoints.
//
// Which partition holds the user data: of none, nothing is read and "USERDATA" is made of
// every unpartitioned sector; of one, partition 0, unless it holds maps ("VANTRELL.VTL" when
// reading; also a name holding ".OMP" or ".TRE" when writing), which reads as empty and gets
// a "USERDATA" partition behind the maps when written; of two, partition 1; of more, nothing
// is read and writing is refused.

#include "GLO/glo_Optional.h"
#include "GLO/glo_SmartPtr.h"
#include "ODX/odx_XferTypes.h"

#include <cstdint>
#include <string>

namespace dsk
{
class Disk_t;
}
namespace odb
{
class Database_t;
}
namespace thr
{
class CancelRequested_t;
class Progress_t;
} // namespace thr
namespace tui
{
class MessageBoxIntf_t;
}

namespace odx
{
// Learns which kind of data an image transfer is at.
class AdmImagePhaseChangeIntf_t
{
public:
    virtual ~AdmImagePhaseChangeIntf_t() = default;
    virtual void TransferringWaypoints() = 0;
    virtual void TransferringProximityWaypoints() = 0;
    virtual void TransferringRoutes() = 0;
    virtual void TransferringTracks() = 0;
};

// Opens the image file read-only, counts one step on the progress and reads the image. Only a
// regular file reached through no link at its end is opened: anything else is fil::BadFile_t,
// a file that cannot be opened fil::FileNotFound_t (or its kin). A damaged image (dsk::BadStream_t,
// dsk::BadImageHeader_t, fil::BadFile_t, fil::BadFilePosition_t) or ADM file
// (adm::InvalidFileFormat_t, adm::VersionMismatch_t) fails the read and leaves the database as it
// was.
void ReadAdmFile(thr::Progress_t& progress, const thr::CancelRequested_t& cancel,
                 const std::wstring& path, const XferTypes_t& types, odb::Database_t& database);
// The same, telling the user (style 48, table "ODX") about a card that cannot be read before
// the failure passes on: a damaged one, and one of a newer ADM version.
void ReadAdmFile(tui::MessageBoxIntf_t& questions, thr::Progress_t& progress,
                 const thr::CancelRequested_t& cancel, const std::wstring& path,
                 const XferTypes_t& types, odb::Database_t& database);
// The files of the user-data partition that exist, in the order proximity waypoints,
// waypoints, routes, tracks, each one read whole; missing files are skipped. A read that
// fails leaves the database as it was.
void ReadAdmImage(thr::Progress_t& progress, AdmImagePhaseChangeIntf_t& listener,
                  const glo::SmartPtr_t<dsk::Disk_t>& disk, const XferTypes_t& types,
                  odb::Database_t& database);

// Makes a new image in the existing file at the path (callers pass a temporary file that
// they then send to the card; a regular file reached through no link, as for reading), of the
// largest geometry that fits the free space (none given, or 4,294,967,295 bytes and more, counts as
// 4,294,967,295), and writes the chosen kinds into it. When nothing fits, or the image runs full,
// the user is told that the card (named in the text) has not enough free space, and the transfer
// ends with glo::ExitThread_t.
void WriteAdmFile(tui::MessageBoxIntf_t& questions, const thr::CancelRequested_t& cancel,
                  const odb::Database_t& database, const XferTypes_t& types,
                  const std::wstring& cardName, const glo::Optional_t<std::uint64_t>& freeSpace,
                  const std::wstring& path);
// Formats the user-data partition anew and writes a file per chosen kind: waypoints, then
// proximity waypoints when the database holds any, routes, tracks. dsk::DiskFull_t when the
// image has no room; odx::Exception_t, with nothing changed, for an image of more than two
// partitions.
void WriteAdmImage(thr::Progress_t& progress, AdmImagePhaseChangeIntf_t& listener,
                   const odb::Database_t& database, const XferTypes_t& types,
                   const glo::SmartPtr_t<dsk::Disk_t>& disk);
} // namespace odx
