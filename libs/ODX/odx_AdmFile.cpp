#include "ODX/odx_AdmFile.h"

#include "ADM/adm_Exception.h"
#include "ADM/adm_FileReader.h"
#include "ADM/adm_FileWriter.h"
#include "DSK/dsk_Directory.h"
#include "DSK/dsk_Disk.h"
#include "DSK/dsk_Exception.h"
#include "DSK/dsk_File.h"
#include "DSK/dsk_Geometry.h"
#include "DSK/dsk_Partition.h"
#include "DSK/dsk_SizePlan.h"
#include "FIL/fil_Exception.h"
#include "GLO/glo_Exception.h"
#include "MPL/media/mpl_FileMedia.h"
#include "ODB/database/odb_Database.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_WholeRead.h"
#include "THR/thr_Progress.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_RegularFile.h"
#include "WIN/win_ResourceString.h"

#include <fcntl.h>

#include <cerrno>
#include <limits>

namespace odx
{
namespace
{
const std::wstring scMapFileName = L"VANTRELL.VTL";
const std::wstring scProxWaypointFileName = L"USERDATA.PRX";
const std::wstring scWaypointFileName = L"USERDATA.WPT";
const std::wstring scRouteFileName = L"USERDATA.RTE";
const std::wstring scTrackFileName = L"USERDATA.TRK";
const std::wstring scUserDataLabel = L"USERDATA";

// Opening an image reads this many blocks ahead; a new image caches more while it is written.
constexpr std::size_t gcOpenCacheBlocks = 8;
constexpr std::size_t gcCreateCacheBlocks = 32;
// The largest image: the free space is counted in 32 bits.
constexpr std::uint64_t gcLargestImage = std::numeric_limits<std::uint32_t>::max();

class AdmPhaseChange_t : public AdmImagePhaseChangeIntf_t
{
public:
    void TransferringWaypoints() override {}
    void TransferringProximityWaypoints() override {}
    void TransferringRoutes() override {}
    void TransferringTracks() override {}
};

std::wstring AdmText(const wchar_t* english)
{
    return win::WResourceString_t(win::ResourceId_t(english, L"ODX"), __FILE__, __LINE__).Str();
}

std::wstring NotEnoughSpaceText(const std::wstring& cardName)
{
    const win::WResourceString_t text(
        win::ResourceId_t(L"There is not enough free disk space on %1$@.\nPlease free up some "
                          L"space and try again.",
                          L"ODX"),
        __FILE__, __LINE__);
    return text.Replace(cardName, __FILE__, __LINE__);
}

// The image file as a medium, opened through its descriptor, so that what is read or written
// is the regular file that was checked, reached through no link at its end (a link is
// fil::BadFile_t, a file that cannot be opened fil::FileNotFound_t and the like).
glo::SmartPtr_t<dsk::Media_t> ImageMedium(const std::wstring& path, bool readOnly,
                                          const thr::CancelRequested_t& cancel)
{
    std::uint64_t size = 0;
    const int fd = win::OpenRegularFile(path, size, O_NOFOLLOW | (readOnly ? 0 : O_RDWR));
    if (fd == win::gcNotRegularFile || (fd < 0 && errno == ELOOP))
        throw fil::BadFile_t(__FILE__, __LINE__, path);
    if (fd < 0)
        fil::ThrowOpenError(__FILE__, __LINE__, path, errno);
    return glo::SmartPtr_t<dsk::Media_t>(new mpl::FileMedia_t(fd, path, readOnly, cancel));
}

// The user-data partition of an image to read; null when it has none.
dsk::Partition_t* PartitionToRead(dsk::Disk_t& disk)
{
    switch (disk.PartitionCount())
    {
    case 1:
    {
        dsk::Partition_t& only = disk.GetPartition(0);
        return only.RootDirectory().FileExists(scMapFileName) ? nullptr : &only;
    }
    case 2:
        return &disk.GetPartition(1);
    default:
        return nullptr;
    }
}

void ReadList(const std::wstring& name, const dsk::Directory_t& root,
              const glo::SmartPtr_t<dsk::Disk_t>& disk, adm::FileReader_t& reader,
              thr::Progress_t& progress)
{
    dsk::File_t file(name, root, dsk::File_t::eRead, disk);
    reader.Read(file, progress);
    file.Close();
}

bool HoldsMaps(const dsk::Directory_t& root)
{
    for (const dsk::File_t file : root)
    {
        const std::wstring name = file.Name();
        if (name == scMapFileName || name.find(L".OMP") != std::wstring::npos ||
            name.find(L".TRE") != std::wstring::npos)
            return true;
    }
    return false;
}

dsk::Partition_t& NewUserDataPartition(dsk::Disk_t& disk)
{
    const dsk::PartitionParams_t params(static_cast<std::uint32_t>(disk.UnpartitionedSectors()));
    return disk.CreatePartition(scUserDataLabel, params, !disk.IsPreprogrammed());
}

// The user-data partition of an image to write, made where it is missing.
dsk::Partition_t& PartitionToWrite(dsk::Disk_t& disk)
{
    switch (disk.PartitionCount())
    {
    case 0:
        return NewUserDataPartition(disk);
    case 1:
    {
        dsk::Partition_t& only = disk.GetPartition(0);
        if (!HoldsMaps(only.RootDirectory()))
            return only;
        if (disk.UnpartitionedSectors() == 0)
            disk.PartitionMagic();
        return NewUserDataPartition(disk);
    }
    case 2:
        return disk.GetPartition(1);
    default:
        throw Exception_t(__FILE__, __LINE__,
                          AdmText(L"The user data cannot be written to this card: its image "
                                  L"holds more than two partitions."));
    }
}

template <class Write>
void WriteList(const std::wstring& name, const dsk::Directory_t& root,
               const glo::SmartPtr_t<dsk::Disk_t>& disk, Write write)
{
    dsk::File_t file(name, root, dsk::File_t::eWrite, disk);
    write(file);
    file.Close();
}
} // namespace

void ReadAdmFile(thr::Progress_t& progress, const thr::CancelRequested_t& cancel,
                 const std::wstring& path, const XferTypes_t& types, odb::Database_t& database)
{
    glo::SmartPtr_t<dsk::Media_t> medium = ImageMedium(path, true, cancel);
    const glo::SmartPtr_t<dsk::Disk_t> disk(new dsk::Disk_t(medium, gcOpenCacheBlocks));
    progress.Increment(1);
    thr::Progress_t own;
    AdmPhaseChange_t nothing;
    ReadAdmImage(own, nothing, disk, types, database);
}

void ReadAdmFile(tui::MessageBoxIntf_t& questions, thr::Progress_t& progress,
                 const thr::CancelRequested_t& cancel, const std::wstring& path,
                 const XferTypes_t& types, odb::Database_t& database)
{
    const auto unreadable = [&questions]
    {
        questions.Ask(
            AdmText(L"There was a problem reading from the card.  Please try re-writing it."),
            tui::gcStyleWarning);
    };
    try
    {
        ReadAdmFile(progress, cancel, path, XferTypes_t(types), database);
    }
    // The image layer names damaged directories and a path that is no regular file apart
    // from a damaged first sector; to the user they are one unreadable card.
    catch (const dsk::BadStream_t&)
    {
        unreadable();
        throw;
    }
    catch (const dsk::BadImageHeader_t&)
    {
        unreadable();
        throw;
    }
    catch (const fil::BadFilePosition_t&)
    {
        unreadable();
        throw;
    }
    catch (const fil::BadFile_t&)
    {
        unreadable();
        throw;
    }
    catch (const adm::InvalidFileFormat_t&)
    {
        unreadable();
        throw;
    }
    catch (const adm::VersionMismatch_t&)
    {
        const win::WResourceString_t text(
            win::ResourceId_t(
                L"Some or all of the data on this card cannot be read by this version of %1$@.",
                L"ODX"),
            __FILE__, __LINE__);
        questions.Ask(text.Replace(win::AppMetaData().ProductName(), __FILE__, __LINE__),
                      tui::gcStyleWarning);
        throw;
    }
}

void ReadAdmImage(thr::Progress_t& progress, AdmImagePhaseChangeIntf_t& listener,
                  const glo::SmartPtr_t<dsk::Disk_t>& disk, const XferTypes_t& types,
                  odb::Database_t& database)
{
    dsk::Partition_t* const partition = PartitionToRead(*disk);
    if (partition == nullptr)
        return;
    const dsk::Directory_t root = partition->RootDirectory();
    ReadWhole(database,
              [&]
              {
                  adm::FileReader_t reader(database);
                  const auto read =
                      [&](const std::wstring& name, void (AdmImagePhaseChangeIntf_t::*phase)())
                  {
                      if (!root.FileExists(name))
                          return;
                      (listener.*phase)();
                      ReadList(name, root, disk, reader, progress);
                  };
                  if (types.Waypoints())
                  {
                      read(scProxWaypointFileName,
                           &AdmImagePhaseChangeIntf_t::TransferringProximityWaypoints);
                      read(scWaypointFileName, &AdmImagePhaseChangeIntf_t::TransferringWaypoints);
                  }
                  if (types.Routes())
                      read(scRouteFileName, &AdmImagePhaseChangeIntf_t::TransferringRoutes);
                  if (types.Tracks())
                      read(scTrackFileName, &AdmImagePhaseChangeIntf_t::TransferringTracks);
              });
}

void WriteAdmFile(tui::MessageBoxIntf_t& questions, const thr::CancelRequested_t& cancel,
                  const odb::Database_t& database, const XferTypes_t& types,
                  const std::wstring& cardName, const glo::Optional_t<std::uint64_t>& freeSpace,
                  const std::wstring& path)
{
    const auto notEnoughSpace = [&]
    {
        questions.Ask(NotEnoughSpaceText(cardName), tui::gcStyleWarning);
        throw glo::ExitThread_t();
    };
    glo::SmartPtr_t<dsk::Media_t> medium = ImageMedium(path, false, cancel);
    const std::uint64_t bytes = freeSpace.IsKnown() && freeSpace.Value() < gcLargestImage
                                    ? freeSpace.Value()
                                    : gcLargestImage;
    dsk::Geometry_t geometry;
    try
    {
        geometry = dsk::LargestGeometryFittingIn(static_cast<std::uint32_t>(bytes));
    }
    catch (const glo::OutOfRange_t&)
    {
        notEnoughSpace();
    }
    const glo::SmartPtr_t<dsk::Disk_t> disk(
        new dsk::Disk_t(medium, gcCreateCacheBlocks, geometry, false));
    try
    {
        thr::Progress_t own;
        AdmPhaseChange_t nothing;
        WriteAdmImage(own, nothing, database, types, disk);
        disk->Close();
    }
    catch (const dsk::DiskFull_t&)
    {
        notEnoughSpace();
    }
}

void WriteAdmImage(thr::Progress_t& progress, AdmImagePhaseChangeIntf_t& listener,
                   const odb::Database_t& database, const XferTypes_t& types,
                   const glo::SmartPtr_t<dsk::Disk_t>& disk)
{
    dsk::Partition_t& partition = PartitionToWrite(*disk);
    partition.FormatForUserData();
    const dsk::Directory_t root = partition.RootDirectory();
    adm::FileWriter_t writer(database);
    if (types.Waypoints())
    {
        listener.TransferringWaypoints();
        WriteList(scWaypointFileName, root, disk,
                  [&](dsk::File_t& file) { writer.WriteUserWaypoints(file, progress); });
        if (!database.prx_empty())
        {
            listener.TransferringProximityWaypoints();
            WriteList(scProxWaypointFileName, root, disk,
                      [&](dsk::File_t& file) { writer.WriteProxWaypoints(file, progress); });
        }
    }
    if (types.Routes())
    {
        listener.TransferringRoutes();
        WriteList(scRouteFileName, root, disk,
                  [&](dsk::File_t& file) { writer.WriteRoutes(file, progress); });
    }
    if (types.Tracks())
    {
        listener.TransferringTracks();
        WriteList(scTrackFileName, root, disk,
                  [&](dsk::File_t& file) { writer.WriteTracks(file, progress); });
    }
}
} // namespace odx
