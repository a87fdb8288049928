#pragma once
// The transfers of a built POI file that the sender's worker runs: saving it into a folder,
// installing it on a device and removing the custom POI files of ours from one. They know
// nothing of threads: they report through the progress, poll the cancel test and answer a
// cancel with glo::Terminate_t. Where the file goes the device says (odx::Device_t's custom
// POI queries).

#include "GLO/glo_SmartPtr.h"
#include "ODX/odx_Device.h"
#include "THR/thr_CancelRequested.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace poi
{
using DevicePtr_t = glo::SmartPtr_t<odx::Device_t>;

// The folders on this computer that a removal listed: the one that holds the device's files
// (a mounted volume's root, or a device folder kept on disk) and each that a listed file lies
// in, held open from the listing to the end of the removal's count (poi_OpfSend.cpp). The
// removal reads, removes and counts only in them, whatever their paths name meanwhile; and
// while they are held, a volume unmounted stays whole and its numbers are given to no other,
// and a plain unmount fails as busy.
class ListedFolders_t;

// What a removal lists before it starts: the files where custom POI files go, and the folders
// they were listed in, held open until the last copy of the listing goes (none for a device
// reached through a protocol).
struct PoiListing_t
{
    std::shared_ptr<const ListedFolders_t> folders;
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
// creator) among the files listed (CustomPoiFiles; with no listing given, one made at the
// start); other files, unreadable ones and those lying outside the device's POI folders stay.
// Returns one line per file of ours that stays (empty when none), and on a mounted volume or
// a device folder kept on disk one per file below the POI folders whose name is not UTF-8
// text (which no wide path names, so that it stays whoever made it), one per such folder that
// the search for custom POI files would enter and one per folder below them that cannot be
// read (each saying that it may hold some), ten of each kind and the rest counted. A POI
// folder, or a folder on its way, that is a link, and each link below the POI folders named
// as a POI file is, get a line saying so (ten, the rest counted).
// On a mounted volume or a device folder kept on disk, each file is read and removed in the
// folder it was listed in, through the descriptor held. Before the removal, before each file
// and before its removal, the root's path and the file's folder's path must still lead to the
// folders held; where another folder stands at either place (another folder made at the name,
// another volume mounted at the point, a folder bind-mounted over it), or none, it throws as
// odx::CheckVolume or with poi::Exception_t naming the folder, and nothing is read or removed
// in the other folder; so too after the last file for the root. A walk to the file's folder
// that fails otherwise (no descriptor left, no access) throws poi::Exception_t with its cause
// (win::FailureCause).
// Throws poi::Exception_t for a device without file access, the device layer's exceptions,
// and glo::Terminate_t when cancelled.
std::wstring RemoveOpfFiles(odx::Device_t& device, odx::XferProgress_t& progress,
                            thr::CancelRequested_t& cancel,
                            const std::optional<PoiListing_t>& listing = std::nullopt);

// Where a removal on a mounted volume or a device folder kept on disk stands with a file of
// ours: its name just seen to be the file read, and the file moved aside to a name of its own,
// to be compared and removed there.
enum class RemovalStep_t
{
    eChecked,
    eMovedAside
};
// Called at each step with the file's listed path.
using RemovalHook_t = std::function<void(RemovalStep_t step, const std::wstring& path)>;
// Replaces the hook the removals call (by default one that does nothing; an empty function
// restores it), returning the one it replaces. For tests, which act there as another program
// would; not while removals run.
RemovalHook_t SetRemovalHook(RemovalHook_t hook);

// The files the device holds where custom POI files go, made by us or not, as absolute paths
// spelled as on the disk (none on a device without file access), with the folders they lie in
// held open (up to a bound, within the process's limit of descriptors; a file past it is
// listed without its folder, and no removal takes it). Throws as RemoveOpfFiles where the device's
// volume or folder is gone, or another stands at its place by the listing's end.
PoiListing_t CustomPoiFiles(odx::Device_t& device);

// Of the listed files, those seen gone from the device: on a mounted volume or a device
// folder kept on disk, the folder held that each was listed in holds it no more, wherever
// that folder's path leads now; on other devices, the file interface no longer knows it. A
// file that cannot be looked at, or whose folder is not held, is not gone. Throws
// poi::Exception_t where the folder held for the device's files cannot be asked (or none was
// held on a device that has one), and as RemoveOpfFiles on a device reached through a
// protocol.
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
