/*
 * Serves map files to the engine through its table of file hooks, from a folder or from memory.
 * Opening finds or creates the host's shared file for a name and wraps it in a handle with its own
 * position. The read, seek, tell and page hooks first move the shared file to that position, then
 * do their work and turn exceptions into a status. Hosts and open handles are counted together as
 * users of the hooks, which are installed for the first and removed after the last.
 */
#include "mapwriter/mdbw_TileHost.h"

#include "UNT/MDB/core/mdb_HostFile.h"

#include "FIL/fil_CachedReadFile.h"
#include "FIL/fil_FileIntf.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace mdbw
{
namespace
{
std::atomic<int> gTileHostOpenFiles{0};

// The hosts and open files that use the hooks, and the file hooks the first of them replaced.
std::mutex gTileHostHooksLock;
// A host is one user and so is an open handle: a host with two open files makes three, and the
// hooks go back when the third is released. Guarded by gTileHostHooksLock.
int gTileHostHooksUsers = 0;
MDB_host_hooks_type gTileHostReplaced{};

void TileHostInstall();

void TileHostUse()
{
    const std::lock_guard<std::mutex> lock(gTileHostHooksLock);
    if (gTileHostHooksUsers++ == 0)
        TileHostInstall();
}

// Puts back the file hooks the first user replaced, after the last user.
void TileHostRelease()
{
    const std::lock_guard<std::mutex> lock(gTileHostHooksLock);
    if (--gTileHostHooksUsers != 0)
        return;
    // The current table is read afresh and just the file hooks are changed, so other hooks set in
    // the meantime stay. The list must match the one in TileHostInstall.
    MDB_host_hooks_type hooks = MDB_get_host_hooks();
    hooks.fopen = gTileHostReplaced.fopen;
    hooks.fclose = gTileHostReplaced.fclose;
    hooks.fread = gTileHostReplaced.fread;
    hooks.fseek = gTileHostReplaced.fseek;
    hooks.ftell = gTileHostReplaced.ftell;
    hooks.get_fbuf = gTileHostReplaced.get_fbuf;
    hooks.is_omp_file = gTileHostReplaced.is_omp_file;
    MDB_set_host_hooks(&hooks);
}

// A read-only file over bytes in memory, served in pages; reads count on their host.
class TileHostMemoryFile_t : public fil::FileIntf_t
{
public:
    // The bytes are borrowed, by clones too. The page size must not be 0, as GetBuffer takes a
    // remainder by it.
    TileHostMemoryFile_t(const std::uint8_t* bytes, std::uint32_t size, std::uint32_t page)
        : mBytes(bytes), mSize(size), mPage(page)
    {
    }

    std::uint64_t Size() const override { return mSize; }
    std::uint64_t Read(void* buffer, std::uint64_t n) override
    {
        // mPosition stays at or below mSize, so the subtraction cannot wrap. A read near the end
        // is cut short here, not refused.
        n = std::min<std::uint64_t>(n, mSize - mPosition);
        // An empty file may have a null data pointer, which memcpy must not get even for zero
        // bytes.
        if (n > 0)
            std::memcpy(buffer, mBytes + mPosition, n);
        mPosition += n;
        return n;
    }
    std::uint64_t ReadAt(std::uint64_t position, void* buffer, std::uint64_t n) override
    {
        AbsoluteSeek(position);
        return Read(buffer, n);
    }
    void Write(const void*, std::uint64_t) override { throw std::logic_error("read-only"); }
    std::uint64_t CurrentPosition() const override { return mPosition; }
    // A step to before the start wraps to a huge unsigned value, which AbsoluteSeek refuses:
    // position 2 with offset -5 gives 2^64 - 3.
    std::uint64_t RelativeSeek(std::int64_t offset) override
    {
        return AbsoluteSeek(
            static_cast<std::uint64_t>(static_cast<std::int64_t>(mPosition) + offset));
    }
    std::uint64_t AbsoluteSeek(std::uint64_t position) override
    {
        if (position > mSize)
            throw std::out_of_range("seek beyond the end");
        return mPosition = position;
    }
    std::uint32_t GetBuffer(const unsigned char** data, std::uint32_t* before) override
    {
        if (mPosition >= mSize)
        {
            *data = nullptr;
            return 0;
        }
        // Offers the rest of the current page without moving. At position 5000 of 10000 bytes with
        // pages of 4096, the page runs from 4096 to 8192: 3192 bytes are left, and before is 905,
        // as it counts the current byte too.
        const std::uint64_t start = mPosition - mPosition % mPage;
        const std::uint64_t end = std::min<std::uint64_t>(start + mPage, mSize);
        *data = mBytes + mPosition;
        if (before)
            *before = static_cast<std::uint32_t>(mPosition - start + 1);
        return static_cast<std::uint32_t>(end - mPosition);
    }
    glo::SmartPtr_t<fil::FileIntf_t> CloneForRead() const override
    {
        return glo::SmartPtr_t<fil::FileIntf_t>(new TileHostMemoryFile_t(mBytes, mSize, mPage));
    }
    bool IsOpen() const override { return true; }
    void Close() override {}

private:
    const std::uint8_t* mBytes;
    std::uint64_t mSize;
    std::uint64_t mPage;
    std::uint64_t mPosition = 0;
};

// A handle of the hooks: a file object shared by every handle of one name on one host, and
// the handle's own position.
struct TileHostFile_t
{
    fil::FileIntf_t* file;
    TileHost_t* host;
    std::string name;
    std::uint64_t position;
};

// The handle's file, moved to the handle's position; null for a null handle.
fil::FileIntf_t* TileHostFileOf(MDB_file_hndl_type handle)
{
    if (!handle)
        return nullptr;
    auto* h = reinterpret_cast<TileHostFile_t*>(handle);
    try
    {
        // Handles of one name share the file and so its position. A hook must set its own position
        // here first and, after a move, store the result with TileHostKeepPosition; without either
        // step one handle would disturb another.
        h->file->AbsoluteSeek(h->position);
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
    return h->file;
}

void TileHostKeepPosition(MDB_file_hndl_type handle)
{
    auto* h = reinterpret_cast<TileHostFile_t*>(handle);
    h->position = h->file->CurrentPosition();
}

// The handle takes a reference on the file and a use of the hooks; TileHostClose gives back both.
MDB_file_hndl_type TileHostAdopt(fil::FileIntf_t* file, TileHost_t* host, const std::string& name)
{
    TileHostUse();
    file->AddRef();
    ++gTileHostOpenFiles;
    return reinterpret_cast<MDB_file_hndl_type>(new TileHostFile_t{file, host, name, 0});
}
} // namespace

// Nested in TileHost_t so that the hooks, which are plain functions, can reach its private
// members.
struct TileHost_t::Access_t
{
    static TileHost_t& Of(MDB_user_hndl_type_struct* handle)
    {
        return *reinterpret_cast<TileHost_t*>(handle);
    }

    static int Open(MDB_user_hndl_type_struct* handle, MDB_file_hndl_type* slot, const char* name)
    {
        if (!slot || *slot || !handle || !name)
            return 1;
        TileHost_t& host = Of(handle);
        // This creates an empty entry for a new name. A failed open erases it again, so that a
        // later try starts afresh.
        auto& shared = host.mShared[name];
        try
        {
            if (!shared.first)
            {
                if (host.mInMemory)
                {
                    const auto found = host.mFiles.find(name);
                    // The file points into the vector held in mFiles, so that entry must not be
                    // changed through Files() while a handle is open.
                    if (found != host.mFiles.end())
                        shared.first = new TileHostMemoryFile_t(
                            found->second.data(), static_cast<std::uint32_t>(found->second.size()),
                            host.mPageSize);
                }
                else
                    shared.first = new fil::CachedReadFile_t(
                        host.mFolder + std::wstring(name, name + std::strlen(name)), host.mPages);
            }
        }
        catch (const std::exception&)
        {
        }
        if (!shared.first)
        {
            host.mShared.erase(name);
            return 1;
        }
        ++shared.second;
        *slot = TileHostAdopt(shared.first, &host, name);
        return 0;
    }

    // One handle fewer on the file; the last one ends the host's share of it.
    static void Release(TileHost_t* host, const std::string& name)
    {
        // Files from OpenMemoryFile have no host. For the others the host must still exist, so its
        // handles have to be closed before it is destroyed.
        if (!host)
            return;
        const auto shared = host->mShared.find(name);
        if (shared != host->mShared.end() && --shared->second.second == 0)
            host->mShared.erase(shared);
    }

    static bool IsOmp(MDB_user_hndl_type_struct* handle) { return Of(handle).mOmp; }

    static void Count(MDB_file_hndl_type handle, std::uint32_t bytes)
    {
        TileHost_t* host = reinterpret_cast<TileHostFile_t*>(handle)->host;
        if (host)
        {
            ++host->mReads;
            host->mBytes += bytes;
        }
    }
};

namespace
{
int TileHostClose(MDB_file_hndl_type* slot)
{
    if (!slot || !*slot)
        return 1;
    auto* handle = reinterpret_cast<TileHostFile_t*>(*slot);
    // The host's entry goes first, while the handle's name still exists and before the handle's
    // reference on the file is given up.
    TileHost_t::Access_t::Release(handle->host, handle->name);
    handle->file->RemoveRef();
    delete handle;
    *slot = nullptr;
    --gTileHostOpenFiles;
    TileHostRelease();
    return 0;
}

int TileHostRead(MDB_file_hndl_type handle, std::int32_t offset, void* destination,
                 std::uint32_t count, const mdb_ltoh_type* ltoh)
{
    fil::FileIntf_t* file = TileHostFileOf(handle);
    if (!file)
        return 1;
    try
    {
        const int status = mdb::HostFileRead(*file, offset, destination, count);
        // Stored before the status is looked at, so a read that returns a failure also leaves the
        // handle where the file now stands.
        TileHostKeepPosition(handle);
        if (status != 0)
            return status;
        // Failed reads do not get here: they are not counted, and their destination is not passed
        // to the callback.
        TileHost_t::Access_t::Count(handle, count);
        if (ltoh && ltoh->callback)
            ltoh->callback(destination, ltoh->user);
        return 0;
    }
    catch (const std::exception&)
    {
        return 1;
    }
}

std::uint32_t TileHostSeek(MDB_file_hndl_type handle, std::int32_t offset, int mode)
{
    constexpr std::uint32_t bad = 0xFFFFFFFFu;
    fil::FileIntf_t* file = TileHostFileOf(handle);
    if (!file)
        return bad;
    try
    {
        const std::uint32_t position = mdb::HostFileSeek(*file, offset, mode);
        TileHostKeepPosition(handle);
        return position;
    }
    catch (const std::exception&)
    {
        return bad;
    }
}

std::uint32_t TileHostTell(MDB_file_hndl_type handle)
{
    fil::FileIntf_t* file = TileHostFileOf(handle);
    try
    {
        return file ? mdb::HostFileTell(*file) : 0;
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

std::uint32_t TileHostPage(MDB_file_hndl_type handle, const std::uint8_t** data,
                           std::uint32_t* before)
{
    *data = nullptr;
    fil::FileIntf_t* file = TileHostFileOf(handle);
    if (!file)
        return 0;
    try
    {
        // The position is not stored back, so looking at a page does not move the handle.
        return mdb::HostFilePage(*file, data, before);
    }
    catch (const std::exception&)
    {
        *data = nullptr;
        return 0;
    }
}

bool TileHostIsOmp(const char*, const char*, MDB_user_hndl_type_struct* handle)
{
    return handle && TileHost_t::Access_t::IsOmp(handle);
}

// Called with gTileHostHooksLock held, so it must not lock it again. It runs for the first user
// alone; a second run would save these same hooks as the ones to put back.
void TileHostInstall()
{
    gTileHostReplaced = MDB_get_host_hooks();
    MDB_host_hooks_type hooks = gTileHostReplaced;
    hooks.fopen = TileHost_t::Access_t::Open;
    hooks.fclose = TileHostClose;
    hooks.fread = TileHostRead;
    hooks.fseek = TileHostSeek;
    hooks.ftell = TileHostTell;
    hooks.get_fbuf = TileHostPage;
    hooks.is_omp_file = TileHostIsOmp;
    MDB_set_host_hooks(&hooks);
}
} // namespace

TileHost_t::TileHost_t(const std::wstring& folder, bool omp, std::uint64_t pages)
    : mFolder(folder), mInMemory(false), mOmp(omp), mPageSize(0), mPages(pages)
{
    TileHostUse();
}

TileHost_t::TileHost_t(std::map<std::string, Bytes_t> files, bool omp, std::uint32_t page_size)
    : mFiles(std::move(files)), mInMemory(true), mOmp(omp), mPageSize(page_size), mPages(0)
{
    TileHostUse();
}

TileHost_t::~TileHost_t()
{
    TileHostRelease();
}

// The handle is this object's address, which Access_t::Of casts back, so it is good for as long as
// the host lives.
MDB_user_hndl_type_struct* TileHost_t::Handle()
{
    return reinterpret_cast<MDB_user_hndl_type_struct*>(this);
}

int TileHost_t::OpenFiles()
{
    return gTileHostOpenFiles.load();
}

// With no host, the reads are not counted and the file is not shared by name.
MDB_file_hndl_type OpenMemoryFile(const std::uint8_t* bytes, std::uint32_t size,
                                  std::uint32_t page_size)
{
    return TileHostAdopt(new TileHostMemoryFile_t(bytes, size, page_size), nullptr, std::string());
}
} // namespace mdbw
