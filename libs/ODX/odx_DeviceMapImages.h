#pragma once
// What the map image transfers of memory cards and described devices share: the free name
// for one more image in a map folder, the named-trails database that goes with a map set,
// the copy of a built image and of the named-trails files. Paths handed to the file
// interface are relative to the device root.

#include "GLO/glo_Optional.h"
#include "ODB/database/odb_Database.h"
#include "ODX/odx_Capability.h"
#include "ODX/odx_DeviceXferIntf.h"
#include "ODX/odx_XferDirection.h"
#include "THR/thr_TransferPhase.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace thr
{
class CancelRequested_t;
}
namespace tui
{
class MessageBoxIntf_t;
}
namespace win
{
class SmartTempFile_t;
}

namespace odx
{
// The image file types a description is asked for, preferred first: to receive "IMG-Format2",
// "IMG-Format1", "IMG"; to send "IMG-Format2" when the product of the first map has the data
// format 1, else "IMG-Format1" (also for a map set without maps), then "IMG". The product is
// looked up in the product directory (tdb::ProductDir_t::ProductNotFound_t when missing).
std::vector<std::wstring> MapImageFileTypes(const odb::Database_t& maps, XferDirection_t direction);

// The first of folder + name + extension, folder + name + " 2" + extension, " 3", ... (the
// folder and extension those of the location) at which no file exists. glo::Exception_t
// "Could not find a file to write map data to" when the counter reaches 2^32 - 1 and that
// name is taken too.
std::wstring FreeMapImagePath(const DeviceXferIntf_t& xfer, const std::wstring& location,
                              const std::wstring& name);

// The part number of the named-trails database, read through the calling thread's manager
// and upper-cased (ASCII letters only); unknown when it is empty. glo::Exception_t for a file
// the manager cannot open.
glo::Optional_t<std::wstring> NamedTrailsPartNumber(const std::wstring& path);

// The part number the image of the map set takes: that of the family's named-trails
// database when every map is of one product; unknown otherwise.
glo::Optional_t<std::wstring> MapSetPartNumber(const odb::Database_t& maps);

// The named-trails files of the products (capability 6 each, in product order; two products
// of one family list its file twice) and the sum of their sizes; total 0 and nothing listed
// for products without one. A size that cannot be taken adds nothing to the sum; the file
// stays listed.
void NamedTrailsFiles(const std::set<std::uint32_t>& ids,
                      std::multimap<Capability_t, std::wstring>& files, std::uint64_t& totalSize);

// Copies the files listed under capability 6 into the folder (relative, ending in "/"), each
// named by its part number and its own extension; a file without part number, or whose part
// number is no plain file name, is not copied. Phase eFileCopy with each file's size as
// total; a file of 4 GiB or more throws glo::OutOfRange_t.
void SendNamedTrailsFiles(const DeviceXferIntf_t& xfer,
                          const std::multimap<Capability_t, std::wstring>& files,
                          const std::wstring& folder, XferProgress_t& progress,
                          thr::CancelRequested_t& cancel);

// Copies the built image to the location (relative) once its size (64-bit) fits the free
// space there, which counts a file being replaced; otherwise shows odx::ExcessText (style 48)
// and throws glo::ExitThread_t. The phase has the size as total (at most 2^32 - 1). The copy
// replaces the old file only when it is complete.
void SendMapImageFile(const DeviceXferIntf_t& xfer, const win::SmartTempFile_t& image,
                      const std::wstring& location, thr::TransferPhase_t phase,
                      XferProgress_t& progress, thr::CancelRequested_t& cancel,
                      tui::MessageBoxIntf_t& messageBox);
// The same check and message for the named-trails files against the free space of the
// whole medium.
void CheckNamedTrailsSpace(const DeviceXferIntf_t& xfer, std::uint64_t totalSize,
                           tui::MessageBoxIntf_t& messageBox);
} // namespace odx
