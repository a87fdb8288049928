/*
 * Reads the header of each listed point-addressing file once, then answers the engine's side-file
 * hooks from that list. A handle is a position in the calling thread's list: iteration searches
 * onward from it, open turns it into a host file handle, and close ends that loan. The list must
 * be loaded before the hooks can find a file, and loading it again can change which file a handle
 * means.
 */
#include "MPL/factory/mpl_SidFile.h"

#include "MPL/databases/mpl_ProductFileFactory.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "MPL/host/mpl_HostFiles.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "UNT/MDB/sidefiles/mdb_Sid.h"

#include <mutex>

namespace mpl
{
SidFile_t::SidFile_t(const glo::SmartPtr_t<fil::FileIntf_t>& file) : mFile(file)
{
    MDB_sid_wa_type workArea;
    MDB_sid_init_wa(&workArea);
    MDB_file_hndl_type handle = AdoptHostFile(mFile);
    mValid = mdb_sid_open_wa(handle, &workArea) == MDB_STATUS_SUCCESS;
    if (mValid)
        mContentType = workArea.content_type;
    // Runs whether or not the header was accepted, as the work area may hold a second handle
    // either way. When it holds the same handle, only the close below runs, so one handle isn't
    // closed twice.
    if (workArea.sid_file != nullptr && workArea.sid_file != handle)
        mdb_fclose(&workArea.sid_file);
    mdb_fclose(&handle);
}

void SidFileManager_t::LoadFileList(const tdb::Family_t& family)
{
    // Files handed out outlive this, because mHandedOut holds its own reference to each side file.
    mFiles.clear();
    for (const std::wstring& name : family.mPointAddressFiles)
    {
        glo::SmartPtr_t<fil::FileIntf_t> file;
        try
        {
            file = ProductFileFactory().OpenProductFile(family.mFileSystemType, name);
        }
        catch (const glo::Exception_t&)
        {
            // A skipped file takes no position: if the second of three names throws, the third
            // file gets index 1.
            continue;
        }
        if (file.Get())
            mFiles.push_back(glo::SmartPtr_t<SidFile_t>(new SidFile_t(file)));
    }
}

bool SidFileManager_t::FileExists(std::uint16_t contentType, unsigned& index) const
{
    for (std::size_t i = index; i < mFiles.size(); ++i)
    {
        if (mFiles[i]->IsValid() && mFiles[i]->ContentType() == contentType)
        {
            index = static_cast<unsigned>(i);
            return true;
        }
    }
    return false;
}

bool SidFileManager_t::NextFileExists(std::uint16_t contentType, unsigned& index) const
{
    unsigned next = index + 1;
    // The largest unsigned index plus one wraps to 0, which would restart the search at the first
    // file.
    if (next == 0 || !FileExists(contentType, next))
        return false;
    index = next;
    return true;
}

fil::FileIntf_t* SidFileManager_t::Open(unsigned index) const
{
    if (index >= mFiles.size() || !mFiles[index]->IsValid())
        return nullptr;
    fil::FileIntf_t* file = mFiles[index]->File().Get();
    // Keyed by the file pointer, since that is all Close can recover from the engine's handle.
    mHandedOut.emplace(file, mFiles[index]);
    return file;
}

void SidFileManager_t::Close(fil::FileIntf_t* file) const
{
    mHandedOut.erase(file);
}

namespace
{
SidFileManager_t& SidManagerOfThread(MapFactory_t& factory)
{
    return MapFactoryImpl(factory).SidFiles();
}

int SidIterate(std::uint8_t kind, MDB_sid_hndl_type* sid, bool next)
{
    MapFactory_t factory = MapFactory();
    unsigned index = static_cast<unsigned>(*sid);
    const SidFileManager_t& files = SidManagerOfThread(factory);
    // Without a match the caller's handle is left as it was and the answer is 3.
    if (!(next ? files.NextFileExists(kind, index) : files.FileExists(kind, index)))
        return 3;
    *sid = index;
    return 0;
}
} // namespace

void InstallSidFileHooks()
{
    static std::once_flag installed;
    std::call_once(installed,
                   []
                   {
                       // The current table is copied and written back whole, so hooks not named
                       // here keep their values.
                       MDB_host_hooks_type hooks = MDB_get_host_hooks();
                       hooks.sid_iterate_first = SidIterateFirst;
                       hooks.sid_iterate_next = SidIterateNext;
                       hooks.sid_hndls_equal = SidHandlesEqual;
                       hooks.sid_open = SidOpen;
                       hooks.sid_close = SidClose;
                       hooks.premium_pnt_addr_supported = SidPremiumPointAddressSupported;
                       MDB_set_host_hooks(&hooks);
                   });
}

int SidIterateFirst(std::uint8_t kind, MDB_sid_hndl_type* sid)
{
    *sid = 0;
    return SidIterate(kind, sid, false);
}

int SidIterateNext(std::uint8_t kind, MDB_sid_hndl_type* sid)
{
    return SidIterate(kind, sid, true);
}

int SidHandlesEqual(MDB_sid_hndl_type a, MDB_sid_hndl_type b)
{
    return a == b ? 1 : 0;
}

int SidOpen(MDB_sid_hndl_type sid, MDB_file_hndl_type* file)
{
    MapFactory_t factory = MapFactory();
    // Wider handles are refused before the cast, which would cut 0x100000001 down to index 1.
    fil::FileIntf_t* opened =
        sid > 0xFFFFFFFFu ? nullptr : SidManagerOfThread(factory).Open(static_cast<unsigned>(sid));
    if (!opened)
        return 1;
    *file = AdoptHostFile(glo::SmartPtr_t<fil::FileIntf_t>(opened));
    return 0;
}

int SidClose(MDB_sid_hndl_type*, MDB_sid_wa_type* workArea)
{
    if (!workArea || !workArea->sid_file)
        return 0;
    MapFactory_t factory = MapFactory();
    // The file is looked up while the handle is still open; after mdb_fclose there is no handle to
    // ask.
    SidManagerOfThread(factory).Close(HostFile(workArea->sid_file));
    // The handle's share goes; the side file keeps its file open.
    mdb_fclose(&workArea->sid_file);
    return 0;
}

bool SidPremiumPointAddressSupported()
{
    return true;
}
} // namespace mpl
