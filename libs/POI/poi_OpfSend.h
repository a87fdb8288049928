#pragma once
// The transfers of a built POI file that the sender's worker runs: saving it into a folder,
// installing it on a device and removing the custom POI files of ours from one. They know
// nothing of threads: they report through the progress, poll the cancel test and answer a
// cancel with glo::Terminate_t. Where the file goes the device says (odx::Device_t's custom
// POI queries).

#include "GLO/glo_SmartPtr.h"
#include "ODX/odx_Device.h"
#include "ODX/odx_RootIdentity.h"
#include "THR/thr_CancelRequested.h"

#include <optional>
#include <string>
#include <vector>

namespace poi
{
using DevicePtr_t = glo::SmartPtr_t<odx::Device_t>;

// The identity of the folder on this computer that holds a device's files (a mounted
// volume's root, or a device folder kept on disk), kept by a removal from its first listing
// to its last check; none for a device reached through a protocol.
using KeptRoot_t = std::optional<odx::RootIdentity_t>;

// What a removal lists before it starts: the files where custom POI files go, and the
// identity of the folder they were listed in.
struct PoiListing_t
{
    KeptRoot_t root;
    std::vector<std::wstring> files;
};

// Saves the POI file into a folder: odx::CopyFile to base + ".opf" with a cancel test of its
// own that nothing sets (the one given is not passed on), so that only a quit of the program
// stops it (odx::EndCopiesForQuit). Throws as odx::CopyFile.
void SavePoi(const std::wstring& source, const std::wstring& base,
             const thr::CancelRequested_t& cancel, odx::XferProgress_t& progress);

// Installs the file temp as the device's custom POI file of that name (CustomPoiLocation):
// onto a mounted volume through odx::CopyFile (the volume checked first), on other devices
// through the file interface, a cancelled transfer removing what it sent. Throws
// poi::Exception_t for a device without file access (its display name in the text), as
// CustomPoiLocation, and the device layer's and the copy's exceptions; glo::Terminate_t when
// cancelled.
void SendOpfFile(const std::wstring& temp, odx::Device_t& device, const std::wstring& name,
                 odx::XferProgress_t& progress, thr::CancelRequested_t& cancel);

// Deletes the device's custom POI files that this program made (their header names our
// creator); other files, unreadable ones and those lying outside the device's POI folders
// stay. Returns one line per file of ours that stays (empty when none), and on a mounted
// volume or a device folder kept on disk one per file below the POI folders whose name is not
// UTF-8 text (which no wide path names, so that it stays whoever made it), one per such
// folder that the search for custom POI files would enter and one per folder below them that
// cannot be read (each saying that it may hold some), ten of each kind and the rest counted.
// A POI folder, or a folder on its way, that is a link, and each link below the POI folders
// named as a POI file is, get a line saying so (ten, the rest counted).
// Throws poi::Exception_t for a device without file access, the device layer's exceptions,
// and glo::Terminate_t when cancelled. The device's root is the one kept (the first
// listing's), or else the one met at the start; where it is gone or another folder stands at
// its place (another folder made at the name, another volume mounted at the point), before
// the removal, before any file or after the last, it throws as odx::CheckVolume or with
// poi::Exception_t naming the folder, and no file is removed from that other folder.
std::wstring RemoveOpfFiles(odx::Device_t& device, odx::XferProgress_t& progress,
                            thr::CancelRequested_t& cancel, const KeptRoot_t& kept = std::nullopt);

// The files the device holds where custom POI files go, made by us or not, as absolute paths
// spelled as on the disk (none on a device without file access), with the identity of their
// root. Throws as RemoveOpfFiles where the device's volume or folder is gone.
PoiListing_t CustomPoiFiles(odx::Device_t& device);

// Of the listed files, those seen gone from the device: on a mounted volume or a device
// folder kept on disk, each one's folder was reached from the root of the listing's identity
// and holds it no more; on other devices, the file interface no longer knows it. A file that
// cannot be reached is not gone. Throws as RemoveOpfFiles where the device, its volume or its
// folder is gone or is another than the listing's, looked at before the files and after them.
std::vector<std::wstring> FilesSeenGone(odx::Device_t& device, const PoiListing_t& listing);

// The device path of the custom POI file of that name (odx::Device_t::CustomPoiLocation);
// where the device's description names no place, throws poi::Exception_t with a worded
// text.
std::wstring CustomPoiLocation(odx::Device_t& device, const std::wstring& name);

// Whether path + ".opf" exists on the computer.
bool CheckIfFileExists(const std::wstring& path);
// Whether the device holds a custom POI file of that name; false for a device without file
// access (serial-protocol devices among them).
bool CheckIfFileExistsOnDevice(const std::wstring& name, const DevicePtr_t& device);
} // namespace poi
