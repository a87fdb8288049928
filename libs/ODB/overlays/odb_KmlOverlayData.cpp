/*
 * Builds a KML overlay's record from a list of ground overlays, compares two records, deletes the
 * overlay's folder and carries the record to and from a document stream. Read and Write must keep
 * the same field order, with the data version choosing the form of the box and whether the draw
 * order is present. The folder path is converted on the way out and back, so Read does that step
 * last, once the stream is known to be good.
 */
#include "ODB/overlays/odb_KmlOverlayData.h"

#include "GEO/geo_Stream.h"
#include "GLO/glo_Exception.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "WIN/win_AppWorkspace.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PathContainment.h"

namespace odb
{
namespace
{
// The first data version whose folder paths are relative to the workspace alone.
constexpr std::uint16_t gcRelativeFolderDataVersion = 175;
} // namespace

KmlOverlayData_t::KmlOverlayData_t(
    const std::vector<std::pair<KmlGroundOverlayId_t, KmlGroundOverlay_t>>& govls,
    const geo::Box_t& box, const std::wstring& folderPath)
    : mBox(box), mFolderPath(folderPath), mAllDownloaded(true)
{
    // An empty list leaves the record marked as all downloaded. An id listed twice is kept once in
    // the set, but a downloadable entry is counted both times.
    for (const auto& [id, govl] : govls)
    {
        mIds.insert(id);
        if (govl.ImageIsDownloadable())
            ++mDownloadableCount;
        if (govl.DownloadState() < 2)
            mAllDownloaded = false;
    }
}

bool KmlOverlayData_t::equal(const KmlOverlayData_t& other) const
{
    if (!mBox.Equals(other.mBox) || mIds.size() != other.mIds.size())
        return false;
    // Both sets iterate in key order, so walking them in pairs compares them fully. The size test
    // above keeps this iterator from running past its end.
    auto theirs = other.mIds.begin();
    for (const KmlGroundOverlayId_t& id : mIds)
        if (!(id == *theirs++))
            return false;
    return true;
}

void KmlOverlayData_t::CleanupFilesOnDisk() const
{
    try
    {
        if (win::LiesStrictlyInside(KmlFilesPath(), mFolderPath))
            win::RemoveFolderAndContents(mFolderPath);
    }
    catch (const std::exception&)
    {
    }
}

void KmlOverlayData_t::Read(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    const std::uint16_t version = DataVersion(in);
    KmlOverlayData_t read;
    if (version >= gcCurrentLayoutDataVersion)
        in >> read.mBox;
    else
    {
        geo::BoxWithAlt_t box;
        in >> box;
        read.mBox = box;
    }
    String_t folder;
    folder.Read(in);
    stream >> read.mDownloadableCount >> read.mAllDownloaded;
    ReadTime(in, read.mCreationTime);
    std::uint32_t count = 0;
    // The stream is tested before each id, so a count larger than the data ends the loop soon
    // after the first failed read. The id inserted by that read is dropped with the temporary
    // record below.
    if (ReadCount(stream, count, 1))
        for (std::uint32_t i = 0; i < count && !stream.fail(); ++i)
        {
            KmlGroundOverlayId_t id;
            id.Read(in);
            read.mIds.insert(id);
        }
    if (version >= gcDrawOrderDataVersion)
        stream >> read.mDrawOrder;
    if (stream.fail())
        return;
    read.mFolderPath = folder.Str();
    if (!read.mFolderPath.empty())
    {
        try
        {
            read.mFolderPath = version >= gcRelativeFolderDataVersion
                                   ? win::wsp::RelativeToAbsolutePath(read.mFolderPath)
                                   : win::wsp::ToWorkspaceAbsolutePath(read.mFolderPath);
        }
        catch (const glo::Exception_t&)
        {
            // A path that cannot be converted is reported like truncated data: the stream fails
            // and this record keeps its old values.
            stream.setstate(bin::ios::gcFail);
            return;
        }
    }
    *this = read;
}

void KmlOverlayData_t::Write(doc::Output_t& out) const
{
    bin::ostream& stream = out.Stream();
    if (DataVersion(out) >= gcCurrentLayoutDataVersion)
        out << mBox;
    else
        out << geo::BoxWithAlt_t(mBox);
    String_t(win::wsp::AbsoluteToRelativePath(mFolderPath)).Write(out);
    stream << mDownloadableCount << mAllDownloaded;
    WriteTime(out, mCreationTime);
    stream << static_cast<std::uint32_t>(mIds.size());
    for (const KmlGroundOverlayId_t& id : mIds)
        id.Write(out);
    if (DataVersion(out) >= gcDrawOrderDataVersion)
        stream << mDrawOrder;
}
} // namespace odb
