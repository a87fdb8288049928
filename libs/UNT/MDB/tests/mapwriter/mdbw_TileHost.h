#pragma once
// A host for the engine in tests, the fuzz targets and the benchmarks: its hooks open the
// files of a folder through the paged read cache (fil::CachedReadFile_t), or files held in
// memory served in pages of a chosen size, and count the reads. They read, seek and tell as
// the program's host does (mdb::HostFileRead: a read that would cross the end of a file
// fails), and answer with a status, never by an exception. Handles of one file name share one
// file object (and its page cache) while any of them is open; each handle keeps its own
// position. The hooks are installed in the engine's table while a host or an open file of
// this writer lives, and the file hooks they replaced are put back after the last of them.

#include "mapwriter/mdbw_Subfile.h"

#include "FIL/fil_CachedReadFile.h"
#include "UNT/MDB/core/mdb_Hooks.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace mdbw
{
class TileHost_t
{
public:
    // Maps in a folder ("/" at its end); omp: the host keeps its maps as OMP containers. Each
    // open file caches up to pages pages (fil::CachedReadFile_t::gcPageSize bytes each).
    TileHost_t(const std::wstring& folder, bool omp,
               std::uint64_t pages = fil::CachedReadFile_t::gcDefaultPages);
    // Maps in memory by file name, served in pages of page_size bytes.
    TileHost_t(std::map<std::string, Bytes_t> files, bool omp, std::uint32_t page_size = 4096);
    ~TileHost_t();
    TileHost_t(const TileHost_t&) = delete;
    TileHost_t& operator=(const TileHost_t&) = delete;

    // The engine's handle of this host.
    MDB_user_hndl_type_struct* Handle();
    // Files opened through the hooks and not yet closed, over all hosts.
    static int OpenFiles();

    void SetOmp(bool omp) { mOmp = omp; }
    std::map<std::string, Bytes_t>& Files() { return mFiles; }
    // mdb_fread calls and their bytes.
    std::uint64_t Reads() const { return mReads; }
    std::uint64_t BytesRead() const { return mBytes; }

    // The hooks' view of a host (implementation detail of the hooks).
    struct Access_t;

private:
    std::wstring mFolder;
    std::map<std::string, Bytes_t> mFiles;
    bool mInMemory;
    bool mOmp;
    std::uint32_t mPageSize;
    std::uint64_t mPages;
    // The open files by name with their handle counts: handles of one name share one file.
    std::map<std::string, std::pair<fil::FileIntf_t*, int>> mShared;
    std::uint64_t mReads = 0;
    std::uint64_t mBytes = 0;
};

// Opens an in-memory byte block as an engine file handle, in pages of page_size bytes; the
// block must outlive the handle. Close it with mdb_fclose (the hooks stay installed until then).
MDB_file_hndl_type OpenMemoryFile(const std::uint8_t* bytes, std::uint32_t size,
                                  std::uint32_t page_size);
} // namespace mdbw
