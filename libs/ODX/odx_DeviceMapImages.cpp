/*
 * Supports map image transfers to a device: it picks image types and free file names, finds the
 * part number a map set takes, and copies the built image and the named-trails files through the
 * device interface. NamedTrailsFiles gathers paths and a total size, CheckNamedTrailsSpace can
 * test that total, and SendNamedTrailsFiles takes the same list and copies. Part numbers come from
 * a shared manager that NamedTrailsPartNumber opens on the given file. When space is short,
 * TellExcess leaves by exception, so the copy after the check does not start.
 */
#include "ODX/odx_DeviceMapImages.h"

#include "FIL/fil_File.h"
#include "GLO/glo_Case.h"
#include "GLO/glo_Exception.h"
#include "MPL/core/mpl_NamedTrail.h"
#include "ODB/maps/odb_Map.h"
#include "ODX/odx_ExcessText.h"
#include "ODX/odx_Identifiers.h"
#include "TDB/tdb_ProductDir.h"
#include "TDB/tdb_ProductUtilities.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_SmartTempFile.h"
#include "WIN/win_WPath.h"

#include <algorithm>
#include <limits>

namespace odx
{
namespace
{
// A part number names a file in the named-trails folder: one that would name another folder,
// or cut the name short, has no file.
bool IsPlainFileName(const std::wstring& name)
{
    // The explicit length 2 keeps the null character in the search set; built from the bare
    // literal, the string would end after the slash. "A/B" is refused, "A.B" passes.
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(std::wstring(L"/\0", 2)) == std::wstring::npos;
}

std::uint32_t ProgressTotal(std::uint64_t size)
{
    // Clamps before the cast, since the cast alone would wrap: 4294967297 bytes would give a total
    // of 1, here they give 4294967295.
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(size, std::numeric_limits<std::uint32_t>::max()));
}

void TellExcess(tui::MessageBoxIntf_t& messageBox, std::uint64_t needed, std::uint64_t available)
{
    messageBox.Ask(ExcessText(needed, available), tui::gcStyleWarning);
    throw glo::ExitThread_t();
}
} // namespace

std::vector<std::wstring> MapImageFileTypes(const odb::Database_t& maps, XferDirection_t direction)
{
    if (direction != XferDirection_t::eToDevice)
        return {gcIMGFormat2, gcIMGFormat1, gcIMG};
    // The empty test must come first, because begin() of a map set without maps may not be
    // dereferenced. The first map's product decides for the whole set.
    const bool second =
        !maps.map_empty() &&
        tdb::ProductDir().FindProduct(maps.maps().begin()->ProductId()).mDataFormat == 1;
    return {second ? gcIMGFormat2 : gcIMGFormat1, gcIMG};
}

std::wstring FreeMapImagePath(const DeviceXferIntf_t& xfer, const std::wstring& location,
                              const std::wstring& name)
{
    const win::WPath_t parts(location);
    std::wstring candidate = parts.Folder() + name + parts.Extension();
    for (std::uint32_t counter = 1; xfer.FileExists(xfer.AbsolutePath(candidate));)
    {
        // Tested before the increment, which would otherwise wrap the counter to 0 and run through
        // names already tried.
        if (counter == std::numeric_limits<std::uint32_t>::max())
            throw glo::Exception_t(__FILE__, __LINE__,
                                   std::string("Could not find a file to write map data to"), "",
                                   false);
        ++counter;
        candidate = parts.Folder() + name + L" " + std::to_wstring(counter) + parts.Extension();
    }
    return candidate;
}

glo::Optional_t<std::wstring> NamedTrailsPartNumber(const std::wstring& path)
{
    // Open must come before the read: DbPartNumber takes no path and answers for the database the
    // manager has open.
    mpl::NamedTrailDbManager()->Open(path);
    const std::wstring partNumber =
        glo::toupperstr(mpl::NamedTrailDbManager()->DbPartNumber(), win::AsciiEncoding());
    if (partNumber.empty())
        return {};
    return glo::Optional_t<std::wstring>(partNumber);
}

glo::Optional_t<std::wstring> MapSetPartNumber(const odb::Database_t& maps)
{
    // The set folds repeated products: ids 7, 7, 7 leave one entry and go on, while 7 and 9 leave
    // two and give unknown, as does a map set without maps.
    std::set<std::uint32_t> products;
    for (const odb::Map_t& map : maps.maps())
        products.insert(map.ProductId());
    if (products.size() != 1)
        return {};
    const glo::Optional_t<std::wstring> trails = tdb::NamedTrailsFileOf(*products.begin());
    if (!trails.IsKnown())
        return {};
    return NamedTrailsPartNumber(trails.Value());
}

void NamedTrailsFiles(const std::set<std::uint32_t>& ids,
                      std::multimap<Capability_t, std::wstring>& files, std::uint64_t& totalSize)
{
    // Only the total is reset; entries already in files stay, and new ones are added to them.
    totalSize = 0;
    for (const std::uint32_t id : ids)
    {
        const glo::Optional_t<std::wstring> trails = tdb::NamedTrailsFileOf(id);
        if (!trails.IsKnown())
            continue;
        files.emplace(Capability_t::eNamedTrails, trails.Value());
        // A size that cannot be taken counts nothing; the file stays listed.
        try
        {
            totalSize += win::FileSize(trails.Value());
        }
        catch (const glo::Exception_t&)
        {
        }
    }
}

void SendNamedTrailsFiles(const DeviceXferIntf_t& xfer,
                          const std::multimap<Capability_t, std::wstring>& files,
                          const std::wstring& folder, XferProgress_t& progress,
                          thr::CancelRequested_t& cancel)
{
    const auto [first, last] = files.equal_range(Capability_t::eNamedTrails);
    for (auto entry = first; entry != last; ++entry)
    {
        const std::wstring& path = entry->second;
        if (!win::FileExists(path))
            continue;
        const glo::Optional_t<std::wstring> partNumber = NamedTrailsPartNumber(path);
        if (!partNumber.IsKnown() || !IsPlainFileName(partNumber.Value()))
            continue;
        const std::wstring target = folder + partNumber.Value() + win::WPath_t(path).Extension();
        fil::File_t source(path, fil::FileIntf_t::eRead, fil::FileIntf_t::eShareRead);
        const std::uint64_t size = source.Size();
        // Checked before the cast to 32 bits and before any of this file is sent; files copied
        // earlier in the loop are not taken back.
        if (size > std::numeric_limits<std::uint32_t>::max())
            throw glo::OutOfRange_t(__FILE__, __LINE__, L"named-trails file size");
        progress.Phase(thr::TransferPhase_t::eFileCopy, static_cast<std::uint32_t>(size));
        xfer.SendFile(source, target, progress, cancel);
    }
}

void SendMapImageFile(const DeviceXferIntf_t& xfer, const win::SmartTempFile_t& image,
                      const std::wstring& location, thr::TransferPhase_t phase,
                      XferProgress_t& progress, thr::CancelRequested_t& cancel,
                      tui::MessageBoxIntf_t& messageBox)
{
    fil::File_t source(image.Path(), fil::FileIntf_t::eRead, fil::FileIntf_t::eShareRead);
    // Example for the two tests below: with 500 MB free and an old image of 600 MB at the
    // location, a new one of 900 MB fails the first but passes the second (1100 MB), so it is sent
    // without a message.
    const std::uint64_t size = source.Size();
    // What removing the old image frees is asked only when the new one does not fit beside it.
    if (xfer.FreeSpace() < size)
        if (const std::uint64_t space = xfer.FreeSpace(location); space < size)
            TellExcess(messageBox, size, space);
    progress.Phase(phase, ProgressTotal(size));
    xfer.SendFile(source, location, progress, cancel);
}

void CheckNamedTrailsSpace(const DeviceXferIntf_t& xfer, std::uint64_t totalSize,
                           tui::MessageBoxIntf_t& messageBox)
{
    // The comparison is strict, so a total that exactly fills the free space passes.
    const std::uint64_t space = xfer.FreeSpace();
    if (space < totalSize)
        TellExcess(messageBox, totalSize, space);
}
} // namespace odx
